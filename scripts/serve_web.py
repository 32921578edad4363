"""Serves the web build (build/web) as a static site on 127.0.0.1 only.

    python3 scripts/serve_web.py [--port N] [SITE]

Prints the address to open; port 0 (or a port in use) takes a free one."""
import argparse
import contextlib
import functools
import http.server
import os
import sys
import threading


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly as it streams in only when it comes as such.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def end_headers(self):
        # A rebuilt site must not be mixed with an old .wasm from the browser's cache.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


class QuietHandler(SiteHandler):
    def log_message(self, *args):
        pass


def make_server(site, port=0, quiet=True):
    if not os.path.isfile(os.path.join(site, 'index.html')):
        raise RuntimeError('%s has no index.html: build it first (bash web.sh)' % site)
    handler = functools.partial(QuietHandler if quiet else SiteHandler, directory=site)
    try:
        return http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    except OSError:
        if port == 0:
            raise
        return http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)


@contextlib.contextmanager
def serve(site):
    """Serves the folder on a free port in a thread; yields the base address."""
    httpd = make_server(site)
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    try:
        yield 'http://127.0.0.1:%d/' % httpd.server_address[1]
    finally:
        httpd.shutdown()
        httpd.server_close()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('site', nargs='?', default=os.path.join(here, '..', 'build', 'web'))
    a = parser.parse_args()
    if not 0 <= a.port <= 65535:
        parser.error('--port: %d is no port number' % a.port)
    try:
        httpd = make_server(os.path.abspath(a.site), a.port, quiet=False)
    except (RuntimeError, OSError) as e:
        print('serve_web: %s' % e, file=sys.stderr)
        return 1
    print('Tessaron in the browser: http://127.0.0.1:%d/  (Ctrl-C stops the server)' % httpd.server_address[1],
          flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        httpd.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main())

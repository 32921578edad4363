"""The README's picture of the page: the editor on VGA in headless Chromium after a
Normal Scan of the built-in sample page, taken of the whole browser window.

    python3 tests/web/page_screenshot.py --site build/web --out docs/web-page.png
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'scripts')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--out', required=True)
    a = parser.parse_args()
    with open(os.path.join(SCRIPTS, 'scan_normal.script')) as f:
        script = f.read().replace('@I1@', '163').replace('@LIST_1@', '185')
    with browser.serve(os.path.abspath(a.site)) as base, browser.chromium(1000, 820) as driver:
        driver.get(base + 'index.html?start=manual')
        result = browser.call(driver, 'tessaron.runScript(args[0])',
                              {'adapter': 'vga', 'script': script, 'args': ['--scan-speed', '20000']})
        if result['code'] != 0:
            print('page_screenshot: the run ended with %d: %s' % (result['code'], result['reason']), file=sys.stderr)
            return 1
        driver.save_screenshot(a.out)
    return 0


if __name__ == '__main__':
    sys.exit(main())

"""Headless Chromium on the web build: the static server of scripts/serve_web.py and a
browser driven through ChromeDriver, shared by the browser tests and the web benchmark."""
import contextlib
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
from serve_web import serve  # noqa: E402,F401


def find_chromium():
    """CHROMIUM names the browser; else the first of Debian's names on PATH."""
    if os.environ.get('CHROMIUM'):
        return os.environ['CHROMIUM']
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError('no Chromium on PATH (install the chromium package or set CHROMIUM)')


@contextlib.contextmanager
def chromium(width=1280, height=900):
    """A headless Chromium with a fresh profile, so drive C: starts empty."""
    profile = tempfile.mkdtemp(prefix='tessaron-chromium-')
    options = webdriver.ChromeOptions()
    options.binary_location = find_chromium()
    for arg in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + profile, '--window-size=%d,%d' % (width, height)):
        options.add_argument(arg)
    # Chromium will not start as root with its sandbox; users are not root.
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver_path = os.environ.get('CHROMEDRIVER') or shutil.which('chromedriver') or '/usr/bin/chromedriver'
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    driver.set_script_timeout(900)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def call(driver, expression, *args):
    """Awaits a promise made by `expression` (arguments as args[0], ...) in the page."""
    result = driver.execute_async_script(
        'const done = arguments[arguments.length - 1];'
        'const args = Array.from(arguments).slice(0, -1);'
        'Promise.resolve().then(() => ' + expression + ').then(done, (e) => done({error: String(e)}));', *args)
    if isinstance(result, dict) and 'error' in result:
        raise RuntimeError(result['error'])
    return result

"""The README's pictures of the page: the editor on VGA in headless Chromium after a
Normal Scan of the built-in sample page, taken of the whole browser window; with
--phone on a phone's screen (390 x 844 CSS pixels, 3 device pixels each, touch).

    python3 tests/web/page_screenshot.py --site build/web --out docs/web-page.png
    python3 tests/web/page_screenshot.py --site build/web --phone --out docs/web-phone.png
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
    parser.add_argument('--phone', action='store_true')
    a = parser.parse_args()
    with open(os.path.join(SCRIPTS, 'scan_normal.script')) as f:
        script = f.read().replace('@I1@', '163').replace('@LIST_1@', '185')
    with browser.serve(os.path.abspath(a.site)) as base, browser.chromium(1000, 820) as driver:
        if a.phone:
            driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                   {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
            driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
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

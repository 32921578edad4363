"""The page on a phone or a tablet, and offline, in headless Chromium driven through the
DevTools protocol: touch strokes, the right button by the sticky control, a long press and
a two-finger tap, a pen and its barrel button, and text through the hidden field and the on-page keys, each against the
native headless run of the same input as a script; a phone's metrics; the offline start,
the manifest, the service worker and a new version taking over; the scanner picture's
threshold preview against the native 1-bit conversion of the same picture.

Each case is a function (driver, base, work, tools) -> list of failures, where tools holds
the native programs (editor, convert) and the test's comparison helpers."""
import base64
import json
import os
import shutil
import subprocess
import time

import browser

# The page started by hand, as a user's visit, on a fresh drive C:.
START_FRESH = "tessaron.start({program: 'editor', adapter: 'vga', arg: '4V', files: {}}); return true;"

CANVAS = "return document.getElementById('picture').toDataURL('image/png');"


def cdp(driver, command, params=None):
    return driver.execute_cdp_cmd(command, params or {})


def touch_on(driver):
    cdp(driver, 'Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})


def client_point(driver, x, y):
    """The page's CSS point at the middle of screen pixel (x, y)."""
    return driver.execute_script(
        "const c = document.getElementById('picture'), r = c.getBoundingClientRect();"
        "return [r.left + (arguments[0] + 0.5) * r.width / c.width, r.top + (arguments[1] + 0.5) * r.height / c.height];",
        x, y)


def touches(driver, kind, points):
    cdp(driver, 'Input.dispatchTouchEvent',
        {'type': kind, 'touchPoints': [{'x': x, 'y': y, 'id': i} for i, (x, y) in enumerate(points)]})


def settle(driver, seconds=0.6):
    """Until the program has taken every queued event and the canvas stands still."""
    deadline = time.monotonic() + 60
    while driver.execute_script('return tessaron.pendingInput()') and time.monotonic() < deadline:
        time.sleep(0.05)
    shot = driver.execute_script(CANVAS)
    while time.monotonic() < deadline:
        time.sleep(seconds)
        again = driver.execute_script(CANVAS)
        if again == shot:
            return base64.b64decode(shot.split(',', 1)[1])
        shot = again
    raise AssertionError('the canvas did not settle')


def stroke(driver, x1, y1, x2, y2, hold=0.0):
    """A finger from screen pixel (x1, y1) to (x2, y2) in steps of a few pixels; held
    still first for `hold` seconds (a long press)."""
    touches(driver, 'touchStart', [client_point(driver, x1, y1)])
    if hold:
        time.sleep(hold)
    steps = max(abs(x2 - x1), abs(y2 - y1)) // 4 or 1
    for i in range(1, steps + 1):
        touches(driver, 'touchMove', [client_point(driver, x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps)])
    touches(driver, 'touchEnd', [])


def tap(driver, x, y):
    touches(driver, 'touchStart', [client_point(driver, x, y)])
    touches(driver, 'touchEnd', [])


def start_page(driver, base):
    driver.get(base + 'index.html?start=manual')
    touch_on(driver)
    driver.execute_script(START_FRESH)
    browser_wait(driver, 'tessaron.running() && tessaron.firstFrameMs() !== null', 'a running editor')


def browser_wait(driver, expression, what, seconds=60):
    deadline = time.monotonic() + seconds
    while True:
        value = driver.execute_script('return ' + expression)
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('no ' + what + ' within %d s' % seconds)
        time.sleep(0.05)


def against_native(tools, work, script, web_png):
    """The canvas against the native headless run of the same input as a script."""
    case = tools['Case']('touch', 'vga', '', {}, arg='4V', text=script)
    tools['run_native'](case, tools['editor'], script, work)
    with open(os.path.join(work, 'native-screen.png'), 'rb') as f:
        native = f.read()
    failures = []
    tools['same_picture']('screen', native, web_png, work, failures)
    return failures


# Black pencil lines, then white ones across them by two ways to the right button: the
# sticky control (a right drag) and a long press (held, then dragged); then a
# two-finger tap, a right click, on the graphic tools' icon, which names it on the
# status line (a left click would open its list). The strokes are straight along an
# axis, so that how many of a finger's points the program sees between two polls makes
# no difference.
TOUCH_SCRIPT = '''drag 100 100 400 100
drag 100 200 400 200
drag 100 300 400 300
drag 150 90 150 310 right
drag 250 195 250 205 right
click 478 15 right
wait 2
'''


def touch_strokes_and_right_button(driver, base, work, tools):
    start_page(driver, base)
    for y in (100, 200, 300):
        stroke(driver, 100, y, 400, y)
    failures = []
    driver.find_element('id', 'right-button').click()
    if driver.execute_script("return document.getElementById('right-button').getAttribute('aria-pressed')") != 'true':
        failures.append('the Right button control does not show as on')
    stroke(driver, 150, 90, 150, 310)
    if driver.execute_script("return document.getElementById('right-button').classList.contains('on')"):
        failures.append('the Right button control stays on after the touch it was for')
    settle(driver)
    stroke(driver, 250, 195, 250, 205, hold=0.9)
    settle(driver)
    p = client_point(driver, 478, 15)
    touches(driver, 'touchStart', [p, (p[0] + 60, p[1] + 40)])
    touches(driver, 'touchEnd', [])
    web = settle(driver)
    return failures + against_native(tools, work, TOUCH_SCRIPT, web)


def pen(driver, x1, y1, x2, y2, barrel=False):
    """A pen from screen pixel (x1, y1) to (x2, y2), its barrel button held or not."""
    button, buttons = ('right', 2) if barrel else ('left', 1)

    def send(kind, x, y, held):
        p = client_point(driver, x, y)
        cdp(driver, 'Input.dispatchMouseEvent', {'type': kind, 'x': p[0], 'y': p[1], 'pointerType': 'pen',
                                                 'button': button if kind != 'mouseMoved' else 'none',
                                                 'buttons': held, 'clickCount': 1 if kind != 'mouseMoved' else 0})

    send('mouseMoved', x1, y1, 0)
    send('mousePressed', x1, y1, buttons)
    steps = max(abs(x2 - x1), abs(y2 - y1)) // 4 or 1
    for i in range(1, steps + 1):
        send('mouseMoved', x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps, buttons)
    send('mouseReleased', x2, y2, 0)


PEN_SCRIPT = 'drag 100 150 400 150\ndrag 200 140 200 160 right\nwait 2\n'


def pen_and_barrel_button(driver, base, work, tools):
    """A pen draws as the left button; with its barrel button held, as the right one."""
    start_page(driver, base)
    pen(driver, 100, 150, 400, 150)
    settle(driver)
    pen(driver, 200, 140, 200, 160, barrel=True)
    return against_native(tools, work, PEN_SCRIPT, settle(driver))


def finger_in_fine_adjustment(driver, base, work, tools):
    """Where the program slows the mouse (the fine adjustment of a Window Scan's part in
    the overview), a finger moves the cursor from where it is, as on a touchpad: a finger
    that lands anywhere and goes 40 pixels right moves the part, and one that lands
    elsewhere and goes 40 pixels left puts it back where it was."""
    driver.get(base + 'index.html?start=manual')
    touch_on(driver)
    driver.execute_script("tessaron.start({program: 'editor', adapter: 'vga', arg: '4V', files: {},"
                          " args: ['--scan-speed', '20000']}); return true;")
    browser_wait(driver, 'tessaron.running() && tessaron.firstFrameMs() !== null', 'a running editor')
    # As the monkey's start in the fine adjustment: a Window Scan of the sample page, the
    # part taken (a right click), File, the overview.
    for p in ((163, 15), (185, 48), (250, 90)):
        tap(driver, *p)
        settle(driver, 0.3)
    driver.find_element('css selector', '#keys button[data-key=F9]').click()
    browser_wait(driver, "tessaron.status().startsWith('Select image data to be copied')", 'the scanned part', 60)
    driver.find_element('id', 'right-button').click()
    tap(driver, 10, 42)
    settle(driver, 0.3)
    for p in ((127, 15), (150, 88)):
        tap(driver, *p)
        settle(driver, 0.3)
    browser_wait(driver, "tessaron.status().startsWith('Click LB to adjust image')", 'the fine adjustment', 20)
    tap(driver, 320, 240)
    browser_wait(driver, 'tessaron.pointerRelative()', 'relative pointer in the adjustment', 10)
    before = settle(driver)

    def finger(x, y, dx):
        touches(driver, 'touchStart', [client_point(driver, x, y)])
        for i in range(1, 11):
            touches(driver, 'touchMove', [client_point(driver, x + dx * i // 10, y)])
        touches(driver, 'touchEnd', [])
        return settle(driver)

    failures = []
    moved = finger(100, 400, 40)
    back = finger(500, 120, -40)
    pictures = {}
    for name, png in (('before', before), ('moved', moved), ('back', back)):
        pictures[name] = tools['grey_pixels'](png, work, 'adjust-%s.png' % name)[2]

    def shift(name):
        """How far across the picture's content moved from `before`: the offset that
        best matches the part's view (right) of the two screens."""
        a, b = pictures['before'], pictures[name]

        def misses(d):
            return sum(a[y * 640 + x] != b[y * 640 + x + d] for y in range(60, 440, 4) for x in range(400, 560, 2))
        return min(range(-60, 61), key=misses)

    moved_by, back_by = shift('moved'), shift('back')
    if moved_by == 0:
        failures.append('a finger moved nothing in the fine adjustment')
    elif abs(back_by) * 2 > abs(moved_by):
        failures.append('a finger that landed elsewhere and went back by as much moved the picture %d pixels from '
                        'where it was (%d after the first finger): the cursor followed where it landed' %
                        (back_by, moved_by))
    return failures


# The text tool in the 8 x 16 font (as the draw tools' scenario chooses it), and a caption
# of two lines.
TEXT_SETUP = [(268, 15), (290, 158), (290, 128), (400, 60)]
# A click on the page ends the text, as a person's would.
TEXT_SCRIPT = (''.join('click %d %d\n' % p for p in TEXT_SETUP) +
               'type "Tessaron\\rdraws"\nkey backspace\nwait 30\nclick 400 60\nwait 2\n')


def typed_text(driver, base, work, tools):
    start_page(driver, base)
    for p in TEXT_SETUP:
        tap(driver, *p)
        settle(driver, 0.3)
    failures = []
    in_field = "return document.activeElement === document.getElementById('type-field')"
    if not driver.execute_script(in_field):
        failures.append('a tap in the text tool does not put the focus in the text field (no keyboard opens)')
    # The Keyboard control closes it and opens it again.
    driver.find_element('id', 'keyboard').click()
    if driver.execute_script(in_field):
        failures.append('the Keyboard control does not take the focus from the text field')
    driver.find_element('id', 'keyboard').click()
    if not driver.execute_script(in_field):
        failures.append('the Keyboard control does not put the focus in the text field')
    # As a phone's keyboard gives it (text input) and as a keyboard's keys.
    cdp(driver, 'Input.insertText', {'text': 'Tess'})
    driver.find_element('id', 'type-field').send_keys('aron')
    settle(driver, 0.3)
    driver.find_element('css selector', '#keys button[data-key=Enter]').click()
    cdp(driver, 'Input.insertText', {'text': 'draws'})
    driver.find_element('css selector', '#keys button[data-key=Backspace]').click()
    if not driver.execute_script("return document.activeElement === document.getElementById('type-field')"):
        failures.append('an on-page key took the focus from the text field (the keyboard would close)')
    settle(driver, 0.3)
    tap(driver, 400, 60)
    web = settle(driver)
    return failures + against_native(tools, work, TEXT_SCRIPT, web)


def phone_layout(driver, base, work, tools):
    """390 x 844 at 3 device pixels a CSS pixel, mobile, touch: the whole screen on the
    page, as wide as it can be, nothing scrolling sideways; the menu folds the controls."""
    cdp(driver, 'Emulation.setDeviceMetricsOverride',
        {'width': 390, 'height': 844, 'deviceScaleFactor': 3, 'mobile': True})
    touch_on(driver)
    failures = []
    try:
        driver.get(base + 'index.html')
        browser_wait(driver, "tessaron.firstFrameMs() !== null && document.getElementById('picture').width === 640",
                     'first frame')
        time.sleep(0.5)
        m = driver.execute_script('''
            const r = document.getElementById('picture').getBoundingClientRect();
            const d = document.documentElement;
            return {left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height,
                    scrollWidth: d.scrollWidth, clientWidth: d.clientWidth, innerHeight: innerHeight,
                    menuShown: getComputedStyle(document.getElementById('menu')).display !== 'none',
                    touchAction: getComputedStyle(document.getElementById('picture')).touchAction};''')
        if m['scrollWidth'] > m['clientWidth']:
            failures.append('the page scrolls sideways: %d CSS pixels wide in %d' % (m['scrollWidth'], m['clientWidth']))
        if m['left'] < 0 or m['right'] > m['clientWidth'] or m['top'] < 0 or m['bottom'] > m['innerHeight']:
            failures.append('the screen is not all on the page: %s' % m)
        if m['width'] < m['clientWidth'] - 24:
            failures.append('the screen does not take the width: %.1f of %d CSS pixels' % (m['width'], m['clientWidth']))
        if abs(m['width'] / m['height'] - 4 / 3) > 0.01:
            failures.append('the screen is %.1f x %.1f, not 4:3' % (m['width'], m['height']))
        if m['menuShown']:
            failures.append('the controls are not folded into the menu')
        if m['touchAction'] != 'none':
            failures.append('touch-action on the screen is %s' % m['touchAction'])
        driver.find_element('id', 'menu-button').click()
        if not driver.execute_script("return getComputedStyle(document.getElementById('menu')).display !== 'none'"):
            failures.append('the menu does not open')
        elif driver.execute_script('return document.documentElement.scrollWidth > document.documentElement.clientWidth'):
            failures.append('the open menu makes the page scroll sideways')
        driver.find_element('id', 'menu-button').click()
        # Zoom: by the control, twice the size, and back; by two fingers spread apart.
        width = "return document.getElementById('picture').getBoundingClientRect().width"
        driver.find_element('id', 'zoom').click()
        zoomed = driver.execute_script(width)
        if abs(zoomed - 2 * m['width']) > 1:
            failures.append('"Zoom" makes the screen %.1f CSS pixels wide, not twice %.1f' % (zoomed, m['width']))
        if driver.execute_script('return document.documentElement.scrollWidth > document.documentElement.clientWidth'):
            failures.append('the zoomed screen makes the page scroll sideways')
        driver.find_element('id', 'zoom').click()
        driver.find_element('id', 'zoom').click()
        if abs(driver.execute_script(width) - m['width']) > 1:
            failures.append('"Zoom" does not come back to the whole screen')
        (ax, ay), (bx, by) = client_point(driver, 300, 240), client_point(driver, 340, 240)
        touches(driver, 'touchStart', [(ax, ay), (bx, by)])
        for i in range(1, 11):
            touches(driver, 'touchMove', [(ax - 10 * i, ay), (bx + 10 * i, by)])
        touches(driver, 'touchEnd', [])
        if driver.execute_script(width) < 1.5 * m['width']:
            failures.append('two fingers spread apart do not zoom the screen')
    finally:
        cdp(driver, 'Emulation.clearDeviceMetricsOverride')
    return failures


def offline_start(driver, base, work, tools):
    """One visit, then no network: the page starts again from the worker's cache, shows
    its first frame, and a script run there equals the native run. The worker controls
    the page and the manifest is valid, icons and all."""
    failures = []
    driver.get(base + 'index.html')
    browser_wait(driver, 'navigator.serviceWorker.controller !== null', 'service worker controlling the page', 60)
    manifest = cdp(driver, 'Page.getAppManifest')
    if manifest.get('errors'):
        failures.append('manifest errors: %s' % manifest['errors'])
    data = json.loads(manifest.get('data') or '{}')
    for key, want in (('name', 'Tessaron'), ('display', 'standalone'), ('start_url', 'index.html')):
        if data.get(key) != want:
            failures.append('the manifest\'s %s is %r, not %r' % (key, data.get(key), want))
    for icon in data.get('icons', []):
        size = driver.execute_script(
            'const i = new Image(); i.src = arguments[0];'
            'return i.decode().then(() => i.naturalWidth + "x" + i.naturalHeight, () => "none");', icon['src'])
        if size != icon['sizes']:
            failures.append('icon %s is %s, the manifest says %s' % (icon['src'], size, icon['sizes']))
    if not any(i.get('sizes') == '512x512' for i in data.get('icons', [])):
        failures.append('no 512 x 512 icon in the manifest')
    cdp(driver, 'Network.enable')
    cdp(driver, 'Network.emulateNetworkConditions',
        {'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
    try:
        driver.refresh()
        browser_wait(driver, 'window.tessaron && tessaron.firstFrameMs() !== null', 'first frame offline', 30)
        if not driver.execute_script('return navigator.serviceWorker.controller !== null'):
            failures.append('no service worker controls the page offline')
        script = 'drag 100 100 300 100\ndrag 300 100 200 250\nwait 2\n'
        driver.get(base + 'index.html?start=manual')
        web = browser.call(driver, 'tessaron.runScript(args[0])',
                           {'program': 'editor', 'adapter': 'vga', 'arg': '4V', 'script': script, 'files': {}})
        if web['code'] != 0:
            failures.append('the offline run ended with %d (%s)' % (web['code'], web['reason']))
        failures += against_native(tools, work, script, base64.b64decode(web['screenshot'].split(',', 1)[1]))
    finally:
        cdp(driver, 'Network.emulateNetworkConditions',
            {'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
    return failures


def new_version(driver, base, work, tools):
    """A rebuilt site (here: a changed page.css and its new worker) is noticed, said on the
    page, and after "Reload" the page runs on the new parts alone: one cache, the new file."""
    site = os.path.join(work, 'site')
    shutil.rmtree(site, ignore_errors=True)
    shutil.copytree(tools['site'], site)
    failures = []
    with browser.serve(site) as own:
        driver.get(own + 'index.html')
        browser_wait(driver, 'navigator.serviceWorker.controller !== null', 'service worker controlling the page')
        with open(os.path.join(site, 'page.css'), 'a') as f:
            f.write('\n/* rebuilt */\n')
        subprocess.run(['cmake', '-DSITE=' + site, '-DTEMPLATE=' + os.path.join(tools['source'], 'host', 'web', 'page',
                                                                                   'sw.js'),
                        '-P', os.path.join(tools['source'], 'host', 'web', 'make_worker.cmake')], check=True)
        browser.call(driver, 'tessaron.checkForUpdate()')
        browser_wait(driver, 'tessaron.updateReady() && !document.getElementById("update").hidden',
                     'notice of the new version')
        driver.find_element('id', 'update-now').click()
        time.sleep(0.5)
        try:
            driver.switch_to.alert.accept()  # a "leave page?" of a changed drive
        except Exception:
            pass
        browser_wait(driver, "window.tessaron && !tessaron.updateReady() && navigator.serviceWorker.controller", 'reload')
        css = browser.call(driver, "fetch('page.css').then((r) => r.text())")
        if 'rebuilt' not in css:
            failures.append('the page still gets the old page.css after the new version took over')
        names = browser.call(driver, 'caches.keys()')
        if len(names) != 1:
            failures.append('caches after the new version: %s (the old one should be gone)' % names)
        # The next visit of the other tests must not see this site's worker: same origin
        # is not shared (another port), but the worker goes anyway.
        browser.call(driver, 'navigator.serviceWorker.getRegistrations().then((rs) => '
                     'Promise.all(rs.map((r) => r.unregister())))')
    return failures


def threshold_preview(driver, base, work, tools):
    """The slider's picture, automatic and at set thresholds, equals the native 1-bit
    conversion of the same picture (grey below the threshold is ink, Otsu's when
    automatic), with paper beyond the picture's right edge to the head's width."""
    picture = os.path.join(work, 'grey.png')
    subprocess.run(['convert', '-size', '300x200', 'radial-gradient:black-white', '-colorspace', 'Gray', '-depth', '8',
                    '-strip', picture], check=True)
    start_page(driver, base)
    driver.execute_script("document.getElementById('document').value = 'picture';")
    driver.find_element('id', 'picture-file').send_keys(picture)
    browser_wait(driver, "!document.getElementById('picture-panel').hidden", 'the picture panel')
    failures = []
    for threshold in ('auto', 40, 128, 200):
        driver.execute_script('''
            const auto = document.getElementById('threshold-auto'), t = document.getElementById('threshold');
            auto.checked = arguments[0] === 'auto';
            if (!auto.checked) t.value = arguments[0];
            (auto.checked ? auto : t).dispatchEvent(new Event(auto.checked ? 'change' : 'input'));''', threshold)
        shot = driver.execute_script("return document.getElementById('threshold-preview').toDataURL('image/png')")
        web = base64.b64decode(shot.split(',', 1)[1])
        native = os.path.join(work, 'native-%s.pbm' % threshold)
        subprocess.run([tools['convert'], '--threshold', str(threshold), picture, native], check=True,
                       capture_output=True)
        w, h, native_grey = tools['grey_pixels'](open(native, 'rb').read(), work, 'native-%s.pbm' % threshold)
        ww, wh, web_grey = tools['grey_pixels'](web, work, 'preview-%s.png' % threshold)
        if wh != h or ww < w:
            failures.append('threshold %s: the preview is %dx%d, the picture %dx%d' % (threshold, ww, wh, w, h))
            continue
        inside = b''.join(web_grey[y * ww:y * ww + w] for y in range(h))
        beyond = b''.join(web_grey[y * ww + w:(y + 1) * ww] for y in range(h))
        if inside != native_grey:
            failures.append('threshold %s: the preview differs from the native 1-bit picture, first at %s' %
                            (threshold, tools['first_difference'](native_grey, inside, w)))
        if beyond.strip(b'\xff'):
            failures.append('threshold %s: ink beyond the picture\'s edge' % threshold)
    shown = driver.execute_script("return document.getElementById('threshold-value').textContent")
    if 'threshold 200' not in shown:
        failures.append('the page says %r for threshold 200' % shown)
    driver.find_element('id', 'picture-use').click()
    if not driver.execute_script("return document.getElementById('picture-panel').hidden"):
        failures.append('the panel stays after "Put it under the scanner"')
    return failures


CASES = [touch_strokes_and_right_button, pen_and_barrel_button, finger_in_fine_adjustment, typed_text, phone_layout, offline_start, new_version, threshold_preview]

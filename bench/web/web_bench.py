"""The web build's costs in headless Chromium, side by side with an empty page in
the same browser (a canvas and nothing else), so that the browser's own share shows:

  first frame: from the start of the page's load to the program's first picture on
               the canvas (goal: within 1 s);
  idle:        CPU of all the browser's processes, in % of one core, while the
               editor waits for input (goal: under 1 %);
  pointer:     the same while the pointer moves over the canvas, 60 moves a second;
               also beside a page that only moves a cursor canvas (a browser frame a
               move, the floor of any page whose cursor follows the pointer);
  touch drag:  the same while a finger draws on the canvas (DevTools touch events, 60
               moves a second: the editor's pencil draws all the while);
  offline:     the first frame of a start from the service worker's cache with the
               network off, beside the online start of the same run (goal: at most it).

    python3 bench/web/web_bench.py [--site build/web] [--runs 5] [--seconds 10]

Build the site first (bash web.sh). Prints medians over the runs (the editor's min..max) and the
median of the ratios editor / empty page, run by run."""
import argparse
import math
import os
import statistics
import sys
import tempfile
import time

# Debian's python3-selenium (which test-web.sh installs) is the system Python's: a
# python3 of its own first on the path (pyenv, a venv) runs this again with that one.
try:
    import selenium  # noqa: F401
except ImportError:
    system = '/usr/bin/python3'
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system] + sys.argv)
    sys.exit('web_bench: the selenium module is missing: install python3-selenium (apt-get install '
             'python3-selenium, or bash test-web.sh once) and run this with /usr/bin/python3')

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import browser  # noqa: E402

EMPTY_PAGE = '''<!DOCTYPE html><html><head><meta charset="utf-8"><title>empty</title></head><body>
<canvas id="picture" width="640" height="480" style="width:640px;height:480px;touch-action:none"></canvas>
<script>
document.getElementById('picture').addEventListener('mousemove', () => {});
document.getElementById('picture').addEventListener('pointermove', () => {});
window.tessaron = { firstFrameMs: () => performance.now() };
</script></body></html>
'''

# The least a page can do per pointer move that still changes the screen: a 16 x 16
# canvas over the picture moved by transform, as the editor's cursor is. Every move
# costs the browser a frame; the empty page's cost no frame at all.
FRAME_PAGE = '''<!DOCTYPE html><html><head><meta charset="utf-8"><title>a frame a move</title></head><body>
<div style="position:relative;line-height:0;display:inline-block">
<canvas id="picture" width="640" height="480" style="width:640px;height:480px;touch-action:none"></canvas>
<canvas id="cursor" width="16" height="16" style="position:absolute;left:0;top:0;pointer-events:none;will-change:transform">
</canvas></div>
<script>
const cursor = document.getElementById('cursor');
cursor.getContext('2d').fillRect(0, 0, 8, 8);
document.getElementById('picture').addEventListener('pointermove', (e) => {
  const r = e.target.getBoundingClientRect();
  cursor.style.transform = 'translate(' + (e.clientX - r.left) + 'px, ' + (e.clientY - r.top) + 'px)';
});
window.tessaron = { firstFrameMs: () => performance.now() };
</script></body></html>
'''

# Moves the pointer over the canvas for the given seconds, 60 times a second, as
# a mouse's pointer events on the page; resolves when done.
MOVE_POINTER = '''
const seconds = args[0];
const c = document.getElementById('picture');
return new Promise((resolve) => {
  const r = c.getBoundingClientRect();
  let i = 0;
  const t = setInterval(() => {
    const a = i++ / 30;
    const x = r.left + r.width * (0.5 + 0.4 * Math.cos(a)), y = r.top + r.height * (0.5 + 0.4 * Math.sin(a));
    c.dispatchEvent(new PointerEvent('pointermove', { clientX: x, clientY: y, bubbles: true, pointerType: 'mouse',
      pointerId: 1, isPrimary: true }));
  }, 1000 / 60);
  setTimeout(() => { clearInterval(t); resolve(i); }, seconds * 1000);
});
'''


def descendants(pid):
    """The process and all below it, from /proc."""
    children = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            continue
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def cpu_seconds(pids):
    ticks = os.sysconf('SC_CLK_TCK')
    total = 0.0
    for p in pids:
        try:
            with open('/proc/%d/stat' % p) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / ticks
        except OSError:
            continue
    return total


def browser_pids(driver):
    """Chromium's processes: below ChromeDriver, without ChromeDriver itself."""
    driver_pid = driver.service.process.pid
    return [p for p in descendants(driver_pid) if p != driver_pid]


def cpu_percent(driver, seconds, during=None):
    pids = browser_pids(driver)
    before, started = cpu_seconds(pids), time.monotonic()
    if callable(during):
        during(driver, seconds)
    elif during:
        browser.call(driver, '(() => {' + during + '})()', seconds)
    else:
        time.sleep(seconds)
    used, wall = cpu_seconds(pids) - before, time.monotonic() - started
    return 100.0 * used / wall


def touch_drag(driver, seconds):
    """A finger on the canvas going round for the given seconds, 60 moves a second."""
    r = driver.execute_script("const r = document.getElementById('picture').getBoundingClientRect();"
                              "return [r.left, r.top, r.width, r.height];")

    def at(i):
        a = i / 30
        return {'x': r[0] + r[2] * (0.5 + 0.4 * math.cos(a)), 'y': r[1] + r[3] * (0.5 + 0.4 * math.sin(a)), 'id': 0}

    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [at(0)]})
    started, i = time.monotonic(), 0
    while time.monotonic() - started < seconds:
        i += 1
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchMove', 'touchPoints': [at(i)]})
        time.sleep(max(0.0, started + i / 60 - time.monotonic()))
    driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})


def load(driver, url, wait_for_frame):
    driver.get(url)
    deadline = time.monotonic() + 60
    while True:
        ms = driver.execute_script('return window.tessaron && window.tessaron.firstFrameMs();')
        if ms is not None or not wait_for_frame:
            return ms
        if time.monotonic() > deadline:
            raise RuntimeError('no first frame within 60 s at ' + url)
        time.sleep(0.02)


def measure(driver, url, seconds):
    """One run: (first frame ms, idle CPU %, pointer moving CPU %, touch drag CPU %)."""
    frame = load(driver, url, True)
    # The start's work done and the page at its deepest rest: the program waits for input.
    time.sleep(6)
    idle = cpu_percent(driver, seconds)
    moving = cpu_percent(driver, seconds, MOVE_POINTER)
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    try:
        dragging = cpu_percent(driver, seconds, touch_drag)
    finally:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
    return frame, idle, moving, dragging


def offline_first_frames(driver, url):
    """(online, offline) first frame ms of the same page: once with the network, after
    the service worker has taken the site, and once with the network off."""
    load(driver, url, True)
    deadline = time.monotonic() + 60
    while not driver.execute_script('return navigator.serviceWorker.controller !== null'):
        if time.monotonic() > deadline:
            raise RuntimeError('no service worker controls ' + url)
        time.sleep(0.05)
    online = load(driver, url, True)
    driver.execute_cdp_cmd('Network.enable', {})
    conditions = {'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1}
    driver.execute_cdp_cmd('Network.emulateNetworkConditions', dict(conditions, offline=True))
    try:
        offline = load(driver, url, True)
    finally:
        driver.execute_cdp_cmd('Network.emulateNetworkConditions', dict(conditions, offline=False))
    return online, offline


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--site', default=os.path.join(here, '..', '..', 'build', 'web'))
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--seconds', type=float, default=10)
    a = parser.parse_args()
    site = tempfile.mkdtemp(prefix='tessaron-web-bench-')
    with open(os.path.join(site, 'index.html'), 'w') as f:
        f.write(EMPTY_PAGE)
    with open(os.path.join(site, 'frame.html'), 'w') as f:
        f.write(FRAME_PAGE)
    with browser.serve(os.path.abspath(a.site)) as base, browser.serve(site) as empty, \
            browser.chromium() as driver:
        # Both in turn, so that a drift of the machine's load hits both alike.
        editor, blank, starts, floor = [], [], [], []
        for _ in range(a.runs):
            editor.append(measure(driver, base + 'index.html?adapter=vga', a.seconds))
            blank.append(measure(driver, empty + 'index.html', a.seconds))
            load(driver, empty + 'frame.html', True)
            time.sleep(2)
            floor.append(cpu_percent(driver, a.seconds, MOVE_POINTER))
            starts.append(offline_first_frames(driver, base + 'index.html?adapter=vga'))
    names = ('first frame (ms)', 'idle CPU (% of a core)', 'pointer moving CPU (% of a core)',
             'touch drag CPU (% of a core)')
    rows = {name: ([x[i] for x in editor], [x[i] for x in blank]) for i, name in enumerate(names)}
    print('%-34s %10s %10s %10s %12s' % ('', 'editor', 'min..max', 'empty page', 'ratio'))
    for name, (ed, bl) in rows.items():
        m_ed, m_bl = statistics.median(ed), statistics.median(bl)
        ratio = statistics.median([x / y for x, y in zip(ed, bl) if y > 0]) if any(bl) else float('nan')
        print('%-34s %10.1f %4.1f..%-5.1f %10.1f %12.2f' % (name, m_ed, min(ed), max(ed), m_bl, ratio))
    moving = [x[2] for x in editor]
    print('%-34s %10.1f %4.1f..%-5.1f %10.1f %12.2f' % (
        '  beside a frame a move', statistics.median(moving), min(moving), max(moving), statistics.median(floor),
        statistics.median([x / y for x, y in zip(moving, floor) if y > 0])))
    # Offline beside the online start of the same run (the first row), and beside an
    # online start of the kept site (the worker serving it, the network there).
    first = [x[0] for x in editor]
    kept, offline = [x[0] for x in starts], [x[1] for x in starts]
    print('%-34s %10s %10s %10s %12s' % ('', 'offline', 'min..max', 'online', 'ratio'))
    for name, online in (('first frame offline (ms)', first), ('  beside the kept site online', kept)):
        print('%-34s %10.1f %4.1f..%-5.1f %10.1f %12.2f' % (
            name, statistics.median(offline), min(offline), max(offline), statistics.median(online),
            statistics.median([x / y for x, y in zip(offline, online) if y > 0])))
    print('goals: first frame within 1000 ms, idle under 1 % of a core, pointer moving at most 4 x the empty page, '
          'offline first frame at most the online one')
    return 0


if __name__ == '__main__':
    sys.exit(main())

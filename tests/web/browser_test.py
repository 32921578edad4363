"""The web build in headless Chromium against the native headless runner: the same
input scripts as the headless scenarios, run through the page's entry point
(tessaron.runScript) and by the native program (the editor, or the banner beside
it); the canvas at the script's end must equal the native screenshot pixel for
pixel, files saved on C: must equal the native ones byte for byte, and a print
job's pages must equal the native pages, with its PDF present. Then the page itself: a picked file kept on C: across a reload, the choices
taken from the address.

    python3 tests/web/browser_test.py --site build/web --editor build/debug/tessaron [-k NAME]
"""
import argparse
import base64
import dataclasses
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import phone_cases  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SCRIPTS = os.path.join(SOURCE, 'tests', 'scripts')


@dataclasses.dataclass
class Case:
    name: str
    adapter: str
    script: str
    variables: dict
    arg: str = ''
    options: tuple = ()           # host options of both runs
    picture: str = ''             # the document under the scanner, decoded by the browser
    drive_files: tuple = ()       # files the run saves on C:, compared byte for byte
    printer: bool = False         # the run prints on LPT1
    program: str = 'editor'       # or 'banner'
    text: str = ''                # the script itself, when no file is named


CASES = [
    Case('pen_vga', 'vga', 'editor_pen.txt', {'READOUT_X': '600'}),
    Case('pen_hercules', 'hercules', 'editor_pen.txt', {'READOUT_X': '690'}),
    Case('scan_picture_cga_model1', 'cga', 'scan_normal.script', {'I1': '163', 'LIST_1': '185'}, arg='1C',
         options=('--scan-speed', '20000'), picture='scan_document.png'),
    Case('scan_sample_hercules_model2', 'hercules', 'scan_normal.script', {'I1': '203', 'LIST_1': '225'},
         arg='2H', options=('--scan-speed', '20000')),
    Case('save_retrieve_vga', 'vga', 'files_save_retrieve.txt', {'WORK': '.'},
         drive_files=('SCENE.TIF', 'SCENE.PCX')),
    Case('print_laserjet_vga', 'vga', 'print_page.txt', {'TYPE_Y': '78', 'DENSITY': '330 96'}, printer=True),
    Case('banner_cga', 'cga', '', {}, program='banner', text='wait 50\n'),
]


def configure(case):
    if not case.script:
        return case.text
    with open(os.path.join(SCRIPTS, case.script)) as f:
        text = f.read()
    for name, value in case.variables.items():
        text = text.replace('@%s@' % name, value)
    left = re.findall(r'@[A-Z0-9_]+@', text)
    if left:
        raise AssertionError('%s: no value for %s' % (case.script, ', '.join(sorted(set(left)))))
    return text


def grey_pixels(png_bytes, work, name):
    """The picture as (width, height, bytes of grey), read by ImageMagick."""
    path = os.path.join(work, name)
    with open(path, 'wb') as f:
        f.write(png_bytes)
    pgm = subprocess.run(['convert', path, '-colorspace', 'gray', '-depth', '8', 'pgm:-'],
                         check=True, capture_output=True).stdout
    m = re.match(rb'P5\s+(\d+)\s+(\d+)\s+255\s', pgm)
    if not m:
        raise AssertionError('cannot read ' + path)
    return int(m.group(1)), int(m.group(2)), pgm[m.end():]


def first_difference(a, b, width):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return '(%d, %d)' % (i % width, i // width)
    return None


def same_picture(what, native_png, web_png, work, failures):
    nw, nh, native = grey_pixels(native_png, work, what + '-native.png')
    ww, wh, web = grey_pixels(web_png, work, what + '-web.png')
    if (nw, nh) != (ww, wh):
        failures.append('%s: %dx%d in the browser, %dx%d native' % (what, ww, wh, nw, nh))
    elif native != web:
        failures.append('%s: pixels differ, first at %s (see %s)' % (what, first_difference(native, web, nw), work))


def run_native(case, editor, script, work):
    drive = os.path.join(work, 'native-c')
    shutil.rmtree(drive, ignore_errors=True)
    shutil.rmtree(os.path.join(work, 'native-printer'), ignore_errors=True)
    os.makedirs(drive)
    with open(os.path.join(work, 'script.txt'), 'w') as f:
        f.write(script)
    program = editor if case.program == 'editor' else os.path.join(os.path.dirname(editor), 'tessaron-banner')
    command = [program, '--headless', '--adapter', case.adapter, '--script', os.path.join(work, 'script.txt'),
               '--screenshot', os.path.join(work, 'native-screen.png'), *case.options]
    if case.program == 'editor':
        command += ['--drive', 'C=' + drive]
    if case.picture:
        command += ['--scan-source', os.path.join(SCRIPTS, case.picture)]
    if case.printer:
        command += ['--lpt1', 'virtual:' + os.path.join(work, 'native-printer'), '--lpt2', 'none']
    if case.arg:
        command.append(case.arg)
    # A recovery copy of an unsaved page stays in the work folder, not the user's.
    environment = dict(os.environ, XDG_STATE_HOME=os.path.join(work, 'state'))
    done = subprocess.run(command, cwd=drive, capture_output=True, text=True, timeout=600, env=environment)
    if done.returncode != 0:
        raise AssertionError('native run ended with %d: %s' % (done.returncode, done.stderr.strip()))
    return drive


def run_web(case, driver, base, script):
    driver.get(base + 'index.html?start=manual')
    options = {'program': case.program, 'adapter': case.adapter, 'arg': case.arg, 'script': script, 'files': {},
               'args': list(case.options)}
    if case.picture:
        with open(os.path.join(SCRIPTS, case.picture), 'rb') as f:
            options['picture'] = base64.b64encode(f.read()).decode()
    if case.printer:
        options['args'] += ['--lpt2', 'none']
    return browser.call(driver, 'tessaron.runScript(args[0])', options)


def check(case, editor, driver, base, work):
    script = configure(case)
    failures = []
    native_drive = run_native(case, editor, script, work)
    started = time.monotonic()
    web = run_web(case, driver, base, script)
    seconds = time.monotonic() - started
    if web['code'] != 0:
        failures.append('the browser run ended with %d (%s); trace:\n%s' % (web['code'], web['reason'], web['trace']))
    with open(os.path.join(work, 'native-screen.png'), 'rb') as f:
        native_screen = f.read()
    web_screen = base64.b64decode(web['screenshot'].split(',', 1)[1])
    same_picture('screen', native_screen, web_screen, work, failures)
    for name in case.drive_files:
        with open(os.path.join(native_drive, name), 'rb') as f:
            native = f.read()
        saved = web['drive'].get(name)
        if saved is None:
            failures.append('%s is not on C: in the browser (there: %s)' % (name, ', '.join(web['drive'])))
        elif base64.b64decode(saved) != native:
            failures.append('%s on C: in the browser differs from the native save' % name)
    if case.printer:
        native_dir = os.path.join(work, 'native-printer')
        pages = sorted(n for n in os.listdir(native_dir) if n.endswith('.png'))
        if 'job-0001.pdf' not in web['printer']:
            failures.append('no job-0001.pdf from the browser printer (there: %s)' % ', '.join(web['printer']))
        elif not base64.b64decode(web['printer']['job-0001.pdf']).startswith(b'%PDF-'):
            failures.append('job-0001.pdf from the browser is no PDF')
        if not pages:
            failures.append('the native run printed no page')
        for page in pages:
            if page not in web['printer']:
                failures.append('no %s from the browser printer' % page)
                continue
            with open(os.path.join(native_dir, page), 'rb') as f:
                same_picture(page[:-4], f.read(), base64.b64decode(web['printer'][page]), work, failures)
    return failures, seconds


def wait_for(driver, expression, what, seconds=60):
    """Polls a JavaScript expression until it is truthy; returns its value."""
    deadline = time.monotonic() + seconds
    while True:
        value = driver.execute_script('return ' + expression)
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('no ' + what + ' within %d s' % seconds)
        time.sleep(0.05)


DRIVE_NAMES = "[...document.querySelectorAll('#drive-files a')].map((a) => a.textContent).join(' ')"


def drive_kept_across_visits(driver, base, work):
    """A file picked on the page lands on C: under a DOS name (a free one when the name
    is taken), is offered for download and is there again after a reload (IndexedDB)."""
    path = os.path.join(work, 'my notes.text')
    with open(path, 'w') as f:
        f.write('kept\n')
    driver.get(base + 'index.html')
    wait_for(driver, 'tessaron.running()', 'running program')
    driver.find_element('id', 'add-files').send_keys(path)
    names = wait_for(driver, DRIVE_NAMES + ".includes('MYNOTES.TEX') && " + DRIVE_NAMES, 'MYNOTES.TEX on C:')
    # The same name again takes a free one instead of replacing the first.
    driver.find_element('id', 'add-files').send_keys(path)
    names = wait_for(driver, DRIVE_NAMES + ".includes('MYNOTE~1.TEX') && " + DRIVE_NAMES, 'MYNOTE~1.TEX on C:')
    time.sleep(1.5)  # the page keeps C: a moment after the last change
    driver.refresh()
    wait_for(driver, 'tessaron.running()', 'running program after the reload')
    try:
        wait_for(driver, DRIVE_NAMES + ".includes('MYNOTES.TEX') && " + DRIVE_NAMES + ".includes('MYNOTE~1.TEX')",
                 'both files after the reload', 20)
    except AssertionError as e:
        return ['%s (before it: %s)' % (e, names)]
    return []


def address_chooses_adapter(driver, base, work):
    """?adapter=cga&arg=1C: the choices show it and the canvas has the CGA screen's size."""
    driver.get(base + 'index.html?adapter=cga&arg=1C&model=1')
    wait_for(driver, 'tessaron.firstFrameMs() !== null', 'first frame')
    failures = []
    chosen = driver.execute_script(
        "return [document.getElementById('adapter').value, document.getElementById('model').value]")
    if chosen != ['cga', '1']:
        failures.append('the page shows %s, not cga and model 1' % chosen)
    try:
        wait_for(driver, "document.getElementById('picture').width === 640 && "
                 "document.getElementById('picture').height === 200", 'a 640 x 200 canvas', 20)
    except AssertionError as e:
        failures.append(str(e))
    return failures


def open_is_refused(driver, base, work):
    """--open has nothing to convert in the browser: the run ends as with a bad option, saying why."""
    driver.get(base + 'index.html?start=manual')
    result = browser.call(driver, 'tessaron.runScript(args[0])',
                          {'program': 'editor', 'adapter': 'vga', 'arg': '', 'script': 'wait 2\n', 'files': {},
                           'args': ['--open', 'page.png']})
    if result['code'] != 2 or '--open is not available in the browser' not in result['reason']:
        return ['the run ended with %s (%s), not 2 for --open' % (result['code'], result['reason'])]
    return []


PAGE_CASES = [drive_kept_across_visits, address_chooses_adapter, open_is_refused]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--site', required=True)
    parser.add_argument('--editor', required=True)
    parser.add_argument('--convert', default='', help='the native converter (default: beside the editor)')
    parser.add_argument('--work', default='')
    parser.add_argument('-k', dest='only', default='', help='run the cases whose name contains this')
    a = parser.parse_args()
    work_root = a.work or tempfile.mkdtemp(prefix='tessaron-web-test-')
    cases = [c for c in CASES if a.only in c.name]
    failed = 0
    with browser.serve(os.path.abspath(a.site)) as base, browser.chromium() as driver:
        for case in cases:
            work = os.path.join(work_root, case.name)
            os.makedirs(work, exist_ok=True)
            try:
                failures, seconds = check(case, os.path.abspath(a.editor), driver, base, work)
            except Exception as e:  # a case that cannot run is a failed case
                failures, seconds = ['%s: %s' % (type(e).__name__, e)], 0
            if failures:
                failed += 1
                print('FAIL %s\n  %s' % (case.name, '\n  '.join(failures)), flush=True)
                for entry in driver.get_log('browser'):
                    print('  console: ' + entry['message'][:400])
            else:
                print('ok   %s (%.1f s in the browser)' % (case.name, seconds), flush=True)
        tools = {'editor': os.path.abspath(a.editor), 'site': os.path.abspath(a.site), 'source': SOURCE,
                 'convert': os.path.abspath(a.convert or os.path.join(os.path.dirname(a.editor), 'tessaron-convert')),
                 'Case': Case, 'run_native': run_native, 'same_picture': same_picture, 'grey_pixels': grey_pixels,
                 'first_difference': first_difference}
        pages = [c for c in PAGE_CASES + phone_cases.CASES if a.only in c.__name__]
        for case in pages:
            work = os.path.join(work_root, case.__name__)
            os.makedirs(work, exist_ok=True)
            try:
                failures = case(driver, base, work, tools) if case in phone_cases.CASES else case(driver, base, work)
            except Exception as e:  # a case that cannot run is a failed case
                failures = ['%s: %s' % (type(e).__name__, e)]
            if failures:
                failed += 1
                print('FAIL %s\n  %s' % (case.__name__, '\n  '.join(failures)), flush=True)
                for entry in driver.get_log('browser'):
                    print('  console: ' + entry['message'][:400])
            else:
                print('ok   %s' % case.__name__, flush=True)
        cases += pages
    print('%d of %d browser cases passed' % (len(cases) - failed, len(cases)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

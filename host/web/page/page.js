// The page around the machine: the canvas it draws on, the queue of pointer, key and
// button events its polls take (mouse, touch and pen alike), drive C: in the
// browser's storage, the printer's jobs, the picture under the scanner, the service
// worker that keeps the page for offline use. window.tessaron is the entry point for tests
// and benchmarks: start(options) and runScript(options).
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const picture = $('picture');
  const cursorCanvas = $('cursor');
  const pictureContext = picture.getContext('2d');
  const cursorContext = cursorCanvas.getContext('2d');
  const message = $('message');

  const params = new URLSearchParams(location.search);

  // Event records the program's polls take: type and three numbers (web_page.cpp).
  const ev = {
    pointerTo: 1, pointerBy: 2, button: 3, key: 4, scanButton: 5, picture: 6, focusLost: 7,
    resize: 8, squarePixels: 9, fitWidth: 10,
  };

  const run = {
    module: null,
    running: false,
    scripted: false,
    relative: false,
    queue: [],
    wake: null,
    waitTimer: 0,
    imageData: null,
    cssSize: '',
    cursorAt: null,
    scaleX: 1,
    scaleY: 1,
    dirty: false,
    firstFrameMs: null,
    scriptShot: null,
    ended: null,
    endedPromise: null,
    statusText: '',
  };

  // A prompt turn of the event loop, without the 4 ms clamp of nested timeouts.
  const channel = new MessageChannel();
  const soon = [];
  channel.port1.onmessage = () => soon.shift()();
  function callSoon(f) {
    soon.push(f);
    channel.port2.postMessage(0);
  }

  function wakeNow() {
    if (!run.wake) return;
    const w = run.wake;
    run.wake = null;
    clearTimeout(run.waitTimer);
    callSoon(w);
  }

  function pushEvent(type, a = 0, b = 0, c = 0) {
    run.queue.push([type, a | 0, b | 0, c | 0]);
    wakeNow();
  }

  // --- what the program calls (Module.page) ------------------------------------

  const page = {
    // The picture (one byte a pixel) of which the rectangle x, y, w, h changed.
    present(pixels, width, height, cssWidth, cssHeight, x, y, w, h) {
      if (picture.width !== width || picture.height !== height || !run.imageData) {
        picture.width = width;
        picture.height = height;
        run.imageData = pictureContext.createImageData(width, height);
        x = y = 0;
        w = width;
        h = height;
        drawn.rect = null;
      }
      if (w > 0 && h > 0) {
        const words = new Uint32Array(run.imageData.data.buffer);
        for (let row = y; row < y + h; ++row)
          for (let i = row * width + x, end = i + w; i < end; ++i) words[i] = pixels[i] ? 0xFFFFFFFF : 0xFF000000;
        const r = drawn.rect;
        drawn.rect = r ? [Math.min(r[0], x), Math.min(r[1], y), Math.max(r[2], x + w), Math.max(r[3], y + h)]
          : [x, y, x + w, y + h];
        drawSoon();
      }
      if (run.cssSize !== cssWidth + 'x' + cssHeight) {
        run.cssSize = cssWidth + 'x' + cssHeight;
        picture.style.width = cssWidth + 'px';
        picture.style.height = cssHeight + 'px';
        run.scaleX = cssWidth / width;
        run.scaleY = cssHeight / height;
        cursorCanvas.style.width = 16 * run.scaleX + 'px';
        cursorCanvas.style.height = 16 * run.scaleY + 'px';
        drawn.cursorMoved = true;
        drawSoon();
      }
      if (run.firstFrameMs === null) run.firstFrameMs = performance.now();
    },
    // The 16 x 16 cell of the cursor as the driver leaves it on the screen, its top
    // left at screen pixel (left, top): a small canvas of its own moved over the
    // picture, so that a moving pointer changes no more than that.
    cursor(visible, left, top, patch) {
      run.cursorAt = visible ? [left, top] : null;
      if (visible) {
        new Uint32Array(drawn.cell.data.buffer).set(patch);
        drawn.cell.changed = true;
      }
      drawn.cursorMoved = true;
      drawSoon();
    },
    nextEvent(out) {
      const e = run.queue.shift();
      if (!e) return 0;
      out.set(e);
      return 1;
    },
    wait(ms, wakeUp) {
      if (ms <= 0 || run.queue.length) {
        callSoon(wakeUp);
        return;
      }
      run.wake = wakeUp;
      run.waitTimer = setTimeout(() => {
        run.wake = null;
        wakeUp();
      }, ms);
    },
    bell,
    pointerMode(relative) {
      run.relative = !!relative;
      // Pointer Lock is for a mouse: it holds a finger's or a pen's coordinates still.
      if (run.relative && !document.pointerLockElement && lastPointer !== 'contact') lockPointer();
      if (!run.relative && document.pointerLockElement && !captureWanted()) document.exitPointerLock();
    },
    traceEvent(kind, text) {
      if (kind === 'write') {
        run.dirty = false;
        driveChanged();
      } else if (kind === 'printer') {
        showPrinterJobs();
      } else if (kind === 'status') {
        run.statusText = text;
      }
    },
    scriptEnded() {
      drawNow();
      run.scriptShot = picture.toDataURL('image/png');
    },
    programEnded(code, reason) {
      run.running = false;
      run.dirty = false;
      if (document.pointerLockElement) document.exitPointerLock();
      saveDrive();
      showPrinterJobs();
      if (!run.scripted)
        message.textContent = 'The program has ended' + (code ? ' (status ' + code + (reason ? ': ' + reason : '') + ')' : '') +
          '. Reload the page to start it again.';
      run.ended({ code, reason });
    },
  };

  // What changed since the browser last drew goes onto the canvases once an animation
  // frame: a pointer move changes the cursor and, a poll later, the readout, and the
  // two then reach the screen in one frame instead of two.
  const drawn = { rect: null, cell: cursorContext.createImageData(16, 16), cursorMoved: false, frame: 0,
    transform: '', visible: false };

  function drawSoon() {
    if (!drawn.frame) drawn.frame = requestAnimationFrame(drawNow);
  }

  // Also called before the canvas is read, so that a picture taken shows every change.
  function drawNow() {
    if (drawn.frame) cancelAnimationFrame(drawn.frame);
    drawn.frame = 0;
    const r = drawn.rect;
    if (r) {
      drawn.rect = null;
      pictureContext.putImageData(run.imageData, 0, 0, r[0], r[1], r[2] - r[0], r[3] - r[1]);
    }
    if (drawn.cell.changed) {
      drawn.cell.changed = false;
      cursorContext.putImageData(drawn.cell, 0, 0);
    }
    if (drawn.cursorMoved) {
      drawn.cursorMoved = false;
      placeCursor();
    }
  }

  // Only the transform and the visibility change, and only when they differ: no layout.
  function placeCursor() {
    const visible = !!run.cursorAt;
    if (visible) {
      const t = 'translate(' + run.cursorAt[0] * run.scaleX + 'px, ' + run.cursorAt[1] * run.scaleY + 'px)';
      if (t !== drawn.transform) cursorCanvas.style.transform = drawn.transform = t;
    }
    if (visible !== drawn.visible) {
      drawn.visible = visible;
      cursorCanvas.style.visibility = visible ? 'visible' : 'hidden';
    }
  }

  // --- sound -------------------------------------------------------------------

  let audio = null;
  // The BIOS bell: timer 2 at divisor 1331 (896 Hz) for a quarter of a second.
  function bell() {
    try {
      audio = audio || new AudioContext();
      if (audio.state === 'suspended') audio.resume();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 1193182 / 1331;
      volume.gain.value = 0.15;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.25);
    } catch (e) {
      // No sound on this page: the bell stays silent.
    }
  }

  // --- pointer -----------------------------------------------------------------

  function captureWanted() {
    return $('capture').checked;
  }

  function lockPointer() {
    try {
      const p = picture.requestPointerLock();
      if (p && p.catch) p.catch(() => {});
    } catch (e) {
      // Without a recent click the browser refuses; motion still comes relative.
    }
  }

  function screenPoint(e) {
    const r = picture.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return null;
    return [Math.floor((e.clientX - r.left) * picture.width / r.width),
      Math.floor((e.clientY - r.top) * picture.height / r.height)];
  }

  function relativeMotion(e) {
    const r = picture.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return;
    pushEvent(ev.pointerBy, Math.round(e.movementX * picture.width / r.width * 256),
      Math.round(e.movementY * picture.height / r.height * 256));
  }

  function pointerTo(e) {
    const p = screenPoint(e);
    if (p) pushEvent(ev.pointerTo, p[0], p[1]);
  }

  function pressButton(bit, down) {
    if (down) run.dirty = true;
    pushEvent(ev.button, bit, down ? 1 : 0);
  }

  // --- the mouse: the seamless pointer, or relative motion under Pointer Lock.

  const buttonBits = { 0: 1, 2: 2 };

  function onMouseMove(e) {
    if (run.relative || document.pointerLockElement) relativeMotion(e);
    else pointerTo(e);
  }

  function onMouseButton(e, down) {
    let bit = buttonBits[e.button];
    if (!bit) return;
    e.preventDefault();
    $('screen').focus();
    if (down && captureWanted() && !document.pointerLockElement) {
      // The click that takes the pointer is the page's, not the program's.
      lockPointer();
      return;
    }
    if (!run.relative && !document.pointerLockElement) pointerTo(e);
    // The sticky right button turns the next press into a right one, and its release.
    if (bit === 1 && down && right.sticky) {
      mouseRight = true;
      setSticky(false);
    }
    if (bit === 1 && mouseRight) {
      bit = 2;
      if (!down) mouseRight = false;
    }
    pressButton(bit, down);
  }
  let mouseRight = false;

  // --- touch and pen: a finger or a pen is the left button where it lands. The press
  // waits until the contact shows what it is: a move beyond a few pixels presses the
  // left button at the landing point and draws from there; a lift before that is a
  // click; a contact held still is the right button (a long press); a second finger
  // before the first has moved makes a two-finger tap the right button, or else a
  // pinch that zooms the screen. Where the program slows the mouse a finger moves the
  // cursor as on a touchpad: a tap clicks where the cursor is.

  const longPressMs = 500;
  const tapSlop = 8;  // CSS pixels
  const twoFingerTapMs = 400;

  const right = { sticky: false };
  const contacts = new Map();  // pointerId -> contact
  let gesture = null;           // two fingers: tap or pinch

  function setSticky(on) {
    right.sticky = on;
    const b = $('right-button');
    b.classList.toggle('on', on);
    b.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  function startPress(c, bit) {
    clearTimeout(c.timer);
    c.state = 'pressed';
    c.bit = bit;
    pressButton(bit, true);
  }

  function releaseContact(c) {
    clearTimeout(c.timer);
    if (c.state === 'pending') {
      // A tap: a click at the landing point (or where the cursor is, relative).
      startPress(c, c.right ? 2 : 1);
    }
    if (c.state === 'pressed') pressButton(c.bit, false);
    c.state = 'done';
    if (keysWanted() && document.activeElement !== typeField) setKeyboard(true);
  }

  function onContactDown(e) {
    if (e.pointerType === 'touch' && contacts.size >= 1) {
      // A second finger: a two-finger gesture, if the first has not begun a stroke.
      const first = [...contacts.values()][0];
      if (first.state !== 'pending' || contacts.size > 1) return;
      clearTimeout(first.timer);
      first.state = 'gesture';
      const second = contact(e);
      second.state = 'gesture';
      contacts.set(e.pointerId, second);
      gesture = { started: performance.now(), moved: false, first, second,
        distance: Math.hypot(e.clientX - first.x, e.clientY - first.y), zoom: view.zoom,
        midX: (e.clientX + first.x) / 2, midY: (e.clientY + first.y) / 2, panX: view.panX, panY: view.panY };
      return;
    }
    const c = contact(e);
    contacts.set(e.pointerId, c);
    // A pen's barrel button is the right button.
    c.right = right.sticky || (e.pointerType === 'pen' && (e.button === 2 || (e.buttons & 2) !== 0));
    if (right.sticky) setSticky(false);
    if (!run.relative) pointerTo(e);
    c.timer = setTimeout(() => {
      if (c.state === 'pending') startPress(c, 2);
    }, longPressMs);
  }

  function contact(e) {
    return { x: e.clientX, y: e.clientY, lastX: e.clientX, lastY: e.clientY, state: 'pending', bit: 0, timer: 0,
      right: false };
  }

  function onContactMove(e) {
    const c = contacts.get(e.pointerId);
    if (!c) return;
    if (c.state === 'gesture') {
      c.lastX = e.clientX;
      c.lastY = e.clientY;
      pinch();
      return;
    }
    if (c.state === 'pending' && Math.hypot(e.clientX - c.x, e.clientY - c.y) > tapSlop) {
      // A stroke: on a touchpad (relative) the finger only moves the cursor.
      if (run.relative) c.state = 'moving';
      else startPress(c, c.right ? 2 : 1);
    }
    if (run.relative) {
      relativeMotion({ movementX: e.clientX - c.lastX, movementY: e.clientY - c.lastY });
    } else if (c.state !== 'pending') {
      pointerTo(e);
    }
    c.lastX = e.clientX;
    c.lastY = e.clientY;
  }

  function onContactUp(e, cancelled) {
    const c = contacts.get(e.pointerId);
    if (!c) return;
    contacts.delete(e.pointerId);
    if (c.state === 'gesture') {
      if (gesture && !gesture.moved && !cancelled && performance.now() - gesture.started <= twoFingerTapMs &&
          !gesture.tapped) {
        // Both fingers' tap: a right click where the first landed.
        gesture.tapped = true;
        pressButton(2, true);
        pressButton(2, false);
      }
      if (!contacts.size) gesture = null;
      return;
    }
    if (c.state === 'moving') return;
    if (cancelled && c.state === 'pending') {
      c.state = 'done';
      return;
    }
    releaseContact(c);
  }

  // Two fingers apart or together zoom the screen about their middle; moved together
  // they pan it.
  function pinch() {
    const g = gesture;
    if (!g) return;
    const d = Math.hypot(g.second.lastX - g.first.lastX, g.second.lastY - g.first.lastY);
    const midX = (g.second.lastX + g.first.lastX) / 2, midY = (g.second.lastY + g.first.lastY) / 2;
    if (!g.moved && Math.abs(d - g.distance) < tapSlop && Math.hypot(midX - g.midX, midY - g.midY) < tapSlop) return;
    g.moved = true;
    setZoom(g.distance > 0 ? g.zoom * d / g.distance : g.zoom, g.panX + midX - g.midX, g.panY + midY - g.midY);
  }

  // The kind of the last pointer that went down: a mouse, or a finger or pen.
  let lastPointer = 'mouse';

  function onPointerDown(e) {
    if (!run.running || run.scripted) return;
    lastPointer = e.pointerType === 'mouse' ? 'mouse' : 'contact';
    if (e.pointerType === 'mouse') {
      onMouseButton(e, true);
      return;
    }
    if (document.pointerLockElement && !captureWanted()) document.exitPointerLock();
    e.preventDefault();
    try {
      picture.setPointerCapture(e.pointerId);
    } catch (err) {
      // A pointer the browser has already let go: its events come to the page anyway.
    }
    // The hidden text field keeps the focus while the device's keyboard is open.
    if (document.activeElement !== $('type-field')) $('screen').focus();
    onContactDown(e);
  }

  picture.addEventListener('pointerdown', onPointerDown);
  picture.addEventListener('pointermove', (e) => {
    if (!run.running || run.scripted) return;
    if (e.pointerType === 'mouse') {
      if (document.pointerLockElement !== picture) onMouseMove(e);
    } else {
      onContactMove(e);
    }
  });
  document.addEventListener('pointermove', (e) => {
    if (run.running && !run.scripted && e.pointerType === 'mouse' && document.pointerLockElement === picture)
      onMouseMove(e);
  });
  document.addEventListener('pointerup', (e) => {
    if (!run.running || run.scripted) return;
    if (e.pointerType === 'mouse') {
      if (e.target === picture || document.pointerLockElement === picture) onMouseButton(e, false);
    } else {
      onContactUp(e, false);
    }
  });
  document.addEventListener('pointercancel', (e) => {
    if (e.pointerType !== 'mouse') onContactUp(e, true);
  });
  // A mouse's other button while one is held comes as a pointer move with new buttons.
  picture.addEventListener('pointermove', (e) => {
    if (!run.running || run.scripted || e.pointerType !== 'mouse' || e.button < 0) return;
    onMouseButton(e, (e.buttons & (e.button === 2 ? 2 : 1)) !== 0);
  });
  picture.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('blur', () => pushEvent(ev.focusLost));
  $('right-button').addEventListener('click', () => setSticky(!right.sticky));

  // --- zoom: the screen larger than its place, for detail ----------------------

  const view = { zoom: 1, panX: 0, panY: 0 };

  function setZoom(zoom, panX, panY) {
    view.zoom = Math.min(8, Math.max(1, zoom));
    const stage = $('stage');
    // Panned no further than keeps the screen over its place.
    const limitX = (stage.offsetWidth * (view.zoom - 1)) / 2, limitY = (stage.offsetHeight * (view.zoom - 1)) / 2;
    view.panX = Math.min(limitX, Math.max(-limitX, panX));
    view.panY = Math.min(limitY, Math.max(-limitY, panY));
    if (view.zoom === 1) view.panX = view.panY = 0;
    stage.style.transform = view.zoom === 1 ? '' :
      'translate(' + view.panX + 'px, ' + view.panY + 'px) scale(' + view.zoom + ')';
    $('zoom').textContent = 'Zoom ' + (Math.round(view.zoom * 10) / 10) + '×';
  }
  $('zoom').addEventListener('click', () => {
    const steps = [1, 2, 4];
    const next = steps.find((z) => z > view.zoom + 0.01) || 1;
    setZoom(next, view.panX, view.panY);
  });

  // --- keys ----------------------------------------------------------------------

  // SDL key codes, which the key map of the native window reads as well: a key's
  // character, or its scan code with bit 30 set.
  const sdl = (scan) => (scan | 0x40000000) >>> 0;
  const sdlKeys = {
    Enter: 13, Backspace: 8, Tab: 9, Escape: 27, Delete: 127,
    ArrowRight: sdl(79), ArrowLeft: sdl(80), ArrowDown: sdl(81), ArrowUp: sdl(82),
    Insert: sdl(73), Home: sdl(74), PageUp: sdl(75), End: sdl(77), PageDown: sdl(78),
  };
  for (let i = 1; i <= 12; ++i) sdlKeys['F' + i] = sdl(57 + i);
  const kmod = { lshift: 0x1, lctrl: 0x40, lalt: 0x100, ralt: 0x200, num: 0x1000 };

  function onKeyDown(e) {
    if (!run.running || run.scripted) return;
    const typing = e.target === typeField;
    if (!typing && (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement)) return;
    // In the text field a character comes as its input, not as its key (the device's
    // keyboards give no key for most of theirs).
    if (typing && !(e.ctrlKey || e.altKey || e.metaKey) && [...e.key].length === 1) return;
    const plain = !(e.ctrlKey || e.altKey || e.shiftKey || e.metaKey);
    // F11 and F12 stay the browser's (full screen, its tools).
    if (plain && (e.key === 'F11' || e.key === 'F12')) return;
    if (e.metaKey) return;
    e.preventDefault();
    if (e.key === 'F9' && plain) {
      if (!e.repeat) pushEvent(ev.scanButton);
      return;
    }
    let mods = 0;
    if (e.shiftKey) mods |= kmod.lshift;
    if (e.ctrlKey) mods |= kmod.lctrl;
    if (e.getModifierState('AltGraph')) mods |= kmod.ralt;
    else if (e.altKey) mods |= kmod.lalt;
    if (e.getModifierState('NumLock')) mods |= kmod.num;
    let code = sdlKeys[e.key];
    let typed = 0;
    if (code === undefined && [...e.key].length === 1) {
      typed = e.key.codePointAt(0);
      code = e.key.toLowerCase().codePointAt(0);
    }
    if (code === undefined) return;
    run.dirty = true;
    pushEvent(ev.key, code, mods, typed);
  }
  document.addEventListener('keydown', onKeyDown);

  // The hidden text field: with the focus there a phone or a tablet opens its own
  // keyboard. What is typed there goes to the program one character a key, and the
  // field is emptied again.
  const typeField = $('type-field');

  function typeText(text) {
    for (const ch of text) {
      if (ch === '\n' || ch === '\r') {
        pushKey('Enter');
        continue;
      }
      const code = ch.codePointAt(0);
      if (code < 32) continue;
      run.dirty = true;
      pushEvent(ev.key, ch.toLowerCase().codePointAt(0), ch !== ch.toLowerCase() ? kmod.lshift : 0, code);
    }
  }

  function pushKey(name) {
    run.dirty = true;
    pushEvent(ev.key, sdlKeys[name], 0, 0);
  }

  typeField.addEventListener('beforeinput', (e) => {
    if (!run.running || run.scripted) return;
    e.preventDefault();
    if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText' || e.inputType === 'insertFromPaste')
      typeText(e.data || (e.dataTransfer && e.dataTransfer.getData('text/plain')) || '');
    else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') pushKey('Enter');
    else if (e.inputType === 'deleteContentBackward') pushKey('Backspace');
    else if (e.inputType === 'deleteContentForward') pushKey('Delete');
  });
  // What a keyboard's composition leaves (beforeinput cannot stop it) goes as typed.
  typeField.addEventListener('input', () => {
    if (typeField.value) {
      if (run.running && !run.scripted) typeText(typeField.value);
      typeField.value = '';
    }
  });

  function setKeyboard(open) {
    $('keyboard').classList.toggle('on', open);
    $('keyboard').setAttribute('aria-pressed', open ? 'true' : 'false');
    if (open) typeField.focus({ preventScroll: true });
    else if (document.activeElement === typeField) $('screen').focus();
  }
  $('keyboard').addEventListener('pointerdown', (e) => e.preventDefault());
  $('keyboard').addEventListener('click', () => setKeyboard(document.activeElement !== typeField));

  // The program reads a line of keys: its text tool's or a file name's prompt is on the
  // status line. A tap then opens the device's keyboard (only a tap's handler may).
  const keysPrompt = /^Text entry|file name/i;
  function keysWanted() {
    return keysPrompt.test(run.statusText);
  }
  typeField.addEventListener('blur', () => $('keyboard').classList.remove('on'));

  // The on-page keys: what the device's keyboards lack. A key's press keeps the focus
  // where it is, so that an open keyboard stays open.
  for (const b of document.querySelectorAll('#keys button[data-key]')) {
    b.addEventListener('pointerdown', (e) => e.preventDefault());
    b.addEventListener('click', () => {
      if (!run.running || run.scripted) return;
      if (b.dataset.key === 'F9') pushEvent(ev.scanButton);
      else pushKey(b.dataset.key);
    });
  }

  // --- layout --------------------------------------------------------------------

  // A narrow or portrait page (a phone): the screen takes the whole width at whatever
  // scale that is, and the controls fold into one menu (page.css, the same query).
  const narrow = window.matchMedia('(max-width: 760px), (orientation: portrait)');

  function sendRoom() {
    pushEvent(ev.fitWidth, narrow.matches ? 1 : 0);
    if (view.zoom !== 1) setZoom(view.zoom, view.panX, view.panY);
    const dpr = window.devicePixelRatio || 1;
    const top = $('screen').getBoundingClientRect().top + window.scrollY;
    const w = Math.max(1, document.documentElement.clientWidth - 16);
    const h = Math.max(200, window.innerHeight - top - 16);
    pushEvent(ev.resize, Math.floor(w * dpr), Math.floor(h * dpr), Math.round(dpr * 1000));
  }
  window.addEventListener('resize', sendRoom);
  narrow.addEventListener('change', sendRoom);
  $('menu-button').addEventListener('click', () => {
    const open = !document.body.classList.contains('menu-open');
    document.body.classList.toggle('menu-open', open);
    $('menu-button').setAttribute('aria-expanded', open ? 'true' : 'false');
    sendRoom();
  });
  document.addEventListener('fullscreenchange', sendRoom);

  // --- drive C: and the printer -------------------------------------------------

  // Changes on C: not yet in the browser's storage: closing the tab asks while any
  // are pending, so that a file the program has just written is not lost.
  let saveTimer = 0;
  let changesSaved = 0;
  let changesMade = 0;
  function saveDrive() {
    const m = run.module;
    if (!m || !m.driveIsStored) return;
    clearTimeout(saveTimer);
    const upTo = changesMade;
    m.FS.syncfs(false, (err) => {
      if (err) message.textContent = 'Drive C: could not be kept in the browser: ' + err;
      else changesSaved = Math.max(changesSaved, upTo);
    });
  }

  function driveChanged() {
    ++changesMade;
    showDrive();
    clearTimeout(saveTimer);
    saveTimer = setTimeout(saveDrive, 300);
  }

  function downloadLink(path, name, type) {
    const a = document.createElement('a');
    a.textContent = name;
    a.href = '#';
    a.addEventListener('click', (e) => {
      e.preventDefault();
      const bytes = run.module.FS.readFile(path);
      const url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
      const d = document.createElement('a');
      d.href = url;
      d.download = name;
      document.body.appendChild(d);
      d.click();
      d.remove();
      setTimeout(() => URL.revokeObjectURL(url), 10000);
    });
    return a;
  }

  function filesIn(folder) {
    const FS = run.module.FS;
    try {
      return FS.readdir(folder).filter((n) => n !== '.' && n !== '..' && FS.isFile(FS.stat(folder + '/' + n).mode)).sort();
    } catch (e) {
      return [];
    }
  }

  function showDrive() {
    if (!run.module) return;
    const list = $('drive-files');
    list.replaceChildren();
    for (const name of filesIn('/c')) {
      const li = document.createElement('li');
      li.append(downloadLink('/c/' + name, name), ' ' + run.module.FS.stat('/c/' + name).size + ' bytes');
      list.append(li);
    }
    if (!list.children.length) list.textContent = 'No files.';
  }

  function showPrinterJobs() {
    if (!run.module) return;
    const list = $('printer-jobs');
    list.replaceChildren();
    const names = filesIn('/lpt1');
    for (const pdf of names.filter((n) => /^job-\d+\.pdf$/.test(n))) {
      const job = pdf.slice(0, -4);
      const li = document.createElement('li');
      li.append(job + ': ', downloadLink('/lpt1/' + pdf, pdf, 'application/pdf'));
      for (const png of names.filter((n) => n.startsWith(job + '-page-') && n.endsWith('.png')))
        li.append(' ', downloadLink('/lpt1/' + png, png, 'image/png'));
      list.append(li);
    }
    if (!list.children.length) list.textContent = 'No jobs yet.';
  }

  // A DOS name for a file from the user's computer: 8.3, upper case, characters
  // DOS takes.
  function dosName(name) {
    const clean = (s) => s.toUpperCase().replace(/[^A-Z0-9_\-!#$%&'()@^`{}~]/g, '');
    const dot = name.lastIndexOf('.');
    const base = clean(dot > 0 ? name.slice(0, dot) : name).slice(0, 8) || 'FILE';
    const ext = dot > 0 ? clean(name.slice(dot + 1)).slice(0, 3) : '';
    return ext ? base + '.' + ext : base;
  }

  // A name not yet on C:, so that a file dropped on the page never replaces one
  // there: the base shortened to make room for ~1, ~2, ...
  function freeName(name) {
    const FS = run.module.FS;
    const taken = (n) => FS.analyzePath('/c/' + n).exists;
    if (!taken(name)) return name;
    const dot = name.indexOf('.');
    const base = dot < 0 ? name : name.slice(0, dot);
    const ext = dot < 0 ? '' : name.slice(dot);
    for (let n = 1; n < 100000; ++n) {
      const tail = '~' + n;
      const candidate = base.slice(0, 8 - tail.length) + tail + ext;
      if (!taken(candidate)) return candidate;
    }
    throw new Error('no free name on C: for ' + name);
  }

  async function addFiles(files) {
    if (!run.module) return;
    const added = [];
    for (const f of files) {
      const name = freeName(dosName(f.name));
      run.module.FS.writeFile('/c/' + name, new Uint8Array(await f.arrayBuffer()));
      added.push(name);
    }
    if (added.length) message.textContent = 'On drive C: ' + added.join(', ');
    driveChanged();
  }

  $('add-files').addEventListener('change', (e) => {
    addFiles([...e.target.files]);
    e.target.value = '';
  });
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    addFiles([...e.dataTransfer.files]);
  });

  // --- the document under the scanner -------------------------------------------

  // The picture in grey on white, as an 8-bit PGM file for the program.
  async function pictureAsPgm(blob) {
    const bitmap = await createImageBitmap(blob);
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext('2d');
    g.fillStyle = '#fff';
    g.fillRect(0, 0, c.width, c.height);
    g.drawImage(bitmap, 0, 0);
    const rgba = g.getImageData(0, 0, c.width, c.height).data;
    const header = new TextEncoder().encode('P5\n' + c.width + ' ' + c.height + '\n255\n');
    const out = new Uint8Array(header.length + c.width * c.height);
    out.set(header);
    for (let i = 0, o = header.length; i < rgba.length; i += 4, ++o)
      out[o] = Math.round(0.299 * rgba[i] + 0.587 * rgba[i + 1] + 0.114 * rgba[i + 2]);
    return out;
  }

  // A picture picked (or photographed) for the scanner is shown first as the head
  // will read it, 1 bit a pixel, with the threshold slider beside it (the same rule
  // as --scan-threshold: a grey below it is ink; automatic is Otsu's); only "Put it
  // under the scanner" hands it to the program.
  const pick = { name: '' };

  function previewPicture() {
    const m = run.module;
    const auto = $('threshold-auto').checked;
    $('threshold').disabled = auto;
    const taken = m._web_scan_preview(auto ? -1 : Number($('threshold').value));
    if (taken < 0) {
      $('threshold-value').textContent = 'no scanner in this run.';
      return false;
    }
    if (auto) $('threshold').value = taken;
    $('threshold-value').textContent = 'threshold ' + taken + (auto ? ' (automatic)' : '');
    const pbm = m.FS.readFile('/scan/preview.pbm');
    const head = /^P4\s+(\d+)\s+(\d+)\s/.exec(new TextDecoder().decode(pbm.subarray(0, 40)));
    const w = Number(head[1]), h = Number(head[2]);
    const bits = pbm.subarray(head[0].length);
    const c = $('threshold-preview');
    c.width = w;
    c.height = h;
    const g = c.getContext('2d');
    const img = g.createImageData(w, h);
    const words = new Uint32Array(img.data.buffer);
    const stride = (w + 7) >> 3;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x)
        words[y * w + x] = (bits[y * stride + (x >> 3)] & (0x80 >> (x & 7))) ? 0xFF000000 : 0xFFFFFFFF;
    g.putImageData(img, 0, 0);
    return true;
  }

  function closePicturePanel() {
    $('picture-panel').hidden = true;
  }

  $('threshold').addEventListener('input', previewPicture);
  $('threshold-auto').addEventListener('change', previewPicture);
  $('picture-use').addEventListener('click', () => {
    const auto = $('threshold-auto').checked;
    pushEvent(ev.picture, 1, auto ? 1 : 2, Number($('threshold').value));
    message.textContent = 'Under the scanner: ' + pick.name + ' (threshold ' + $('threshold').value +
      (auto ? ', automatic' : '') + ').';
    closePicturePanel();
    $('screen').focus();
  });
  $('picture-cancel').addEventListener('click', () => {
    closePicturePanel();
    $('document').value = pick.underScanner || 'sample';
  });

  $('document').addEventListener('change', (e) => {
    if (e.target.value === 'picture') {
      $('picture-file').click();
    } else if (e.target.value === 'camera') {
      $('camera-file').click();
    } else {
      pushEvent(ev.picture, 0);
      pick.underScanner = 'sample';
      closePicturePanel();
      message.textContent = 'Under the scanner: the sample page.';
    }
  });

  async function picturePicked(f) {
    if (!f || !run.module) return;
    try {
      run.module.FS.writeFile('/scan/picture.pgm', await pictureAsPgm(f));
    } catch (err) {
      message.textContent = 'Cannot read ' + f.name + ' as a picture.';
      $('document').value = pick.underScanner || 'sample';
      return;
    }
    pick.name = f.name;
    pick.underScanner = $('document').value;
    const own = run.module._web_scan_threshold();
    $('threshold-auto').checked = own < 0;
    if (own >= 0) $('threshold').value = own;
    $('picture-panel').hidden = false;
    $('picture-use').disabled = !previewPicture();
    $('picture-panel').scrollIntoView({ block: 'nearest' });
  }
  for (const id of ['picture-file', 'camera-file']) {
    $(id).addEventListener('change', (e) => {
      const f = e.target.files[0];
      e.target.value = '';
      picturePicked(f);
    });
  }
  $('scan-button').addEventListener('click', () => {
    pushEvent(ev.scanButton);
    $('screen').focus();
  });

  // --- start ---------------------------------------------------------------------

  $('square').addEventListener('change', (e) => {
    pushEvent(ev.squarePixels, e.target.checked ? 1 : 0);
    $('screen').focus();
  });
  $('fullscreen').addEventListener('click', () => $('stage').requestFullscreen());

  // Choices that need a new start go into the address, and the page starts again.
  for (const id of ['program', 'adapter', 'model', 'paper', 'capture']) {
    $(id).addEventListener('change', () => {
      const p = new URLSearchParams(location.search);
      const el = $(id);
      p.set(id, el.type === 'checkbox' ? (el.checked ? '1' : '0') : el.value);
      if (id === 'adapter' || id === 'model') p.delete('arg');
      location.search = p.toString();
    });
  }

  window.addEventListener('beforeunload', (e) => {
    const unsaved = run.module && run.module.driveIsStored && changesSaved < changesMade;
    if (unsaved) saveDrive();
    if (!run.dirty && !unsaved) return;
    e.preventDefault();
    e.returnValue = '';
  });

  const adapterLetters = { vga: 'V', ega: 'E', cga: 'C', hercules: 'H' };

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.head.appendChild(s);
    });
  }

  async function fetchData(FS) {
    FS.mkdir('/data');
    const list = await (await fetch('data/files.txt')).text();
    await Promise.all(list.split('\n').filter((n) => n).map(async (name) => {
      const r = await fetch('data/' + name);
      if (!r.ok) throw new Error('cannot load data/' + name);
      FS.writeFile('/data/' + name, new Uint8Array(await r.arrayBuffer()));
    }));
  }

  // options: program ("editor" or "banner"), adapter, arg (the editor's own DOS
  // argument), paper, capture, square, script (text), files ({NAME: Uint8Array}, on
  // a fresh drive C: instead of the stored one), picture (a Blob: the document under
  // the scanner), args (more host options).
  async function start(options) {
    if (run.module) throw new Error('the program has been started already');
    const o = Object.assign({ program: 'editor', adapter: 'vga' }, options);
    const banner = o.program === 'banner';
    run.scripted = typeof o.script === 'string';
    run.endedPromise = new Promise((resolve) => { run.ended = resolve; });
    await loadScript(banner ? 'tessaron-banner.js' : 'tessaron.js');
    const factory = banner ? window.createTessaronBanner : window.createTessaron;
    const stored = !o.files;
    const m = await factory({
      noInitialRun: true,
      page,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
    });
    run.module = m;
    const FS = m.FS;
    for (const d of ['/c', '/lpt1', '/scan', '/run']) FS.mkdir(d);
    if (stored) {
      FS.mount(m.IDBFS, {}, '/c');
      await new Promise((resolve) => FS.syncfs(true, (err) => {
        if (err) message.textContent = 'Drive C: from an earlier visit could not be read: ' + err;
        resolve();
      }));
      m.driveIsStored = true;
    } else {
      for (const [name, bytes] of Object.entries(o.files)) FS.writeFile('/c/' + name, bytes);
    }
    await fetchData(FS);
    const args = ['--adapter', o.adapter];
    if (!banner) args.push('--lpt1', 'virtual:/lpt1', '--paper', o.paper || 'letter');
    if (o.picture) {
      FS.writeFile('/scan/picture.pgm', await pictureAsPgm(o.picture));
      args.push('--scan-source', '/scan/picture.pgm');
    }
    if (o.capture) args.push('--capture-mouse');
    if (o.square) args.push('--square-pixels');
    if (run.scripted) {
      FS.writeFile('/run/script.txt', o.script);
      args.push('--script', '/run/script.txt', '--trace', '/run/trace.txt');
    }
    if (o.args) args.push(...o.args);
    if (o.arg) args.push(o.arg);
    run.running = true;
    sendRoom();
    showDrive();
    showPrinterJobs();
    m.callMain(args);
    return run.endedPromise;
  }

  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  // Runs a script as a headless run does (on the virtual clock) and gives back what
  // it left: the canvas when the script ended (or the last picture when the program
  // ended first), the trace, and every file on C: and of the printer, base64.
  async function runScript(options) {
    const files = {};
    for (const [name, b64] of Object.entries(options.files || {}))
      files[name] = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const picked = options.picture
      ? new Blob([Uint8Array.from(atob(options.picture), (c) => c.charCodeAt(0))]) : undefined;
    const result = await start(Object.assign({}, options, { files, picture: picked }));
    const FS = run.module.FS;
    const out = (folder) => Object.fromEntries(filesIn(folder).map((n) => [n, toBase64(FS.readFile(folder + '/' + n))]));
    let trace = '';
    try { trace = FS.readFile('/run/trace.txt', { encoding: 'utf8' }); } catch (e) { /* no trace */ }
    return {
      code: result.code,
      reason: result.reason,
      screenshot: run.scriptShot || (drawNow(), picture.toDataURL('image/png')),
      trace,
      drive: out('/c'),
      printer: out('/lpt1'),
    };
  }

  // --- offline: the service worker keeps the site; a new build waits until asked ----

  const worker = { registration: null, ready: false };

  function offerUpdate(waiting) {
    worker.ready = true;
    $('update').hidden = false;
    $('update-now').onclick = () => {
      // The reload follows once the new worker has taken over (controllerchange).
      worker.reloadWanted = true;
      waiting.postMessage('take-over');
    };
  }

  function watchForUpdates(reg) {
    worker.registration = reg;
    if (reg.waiting && navigator.serviceWorker.controller) offerUpdate(reg.waiting);
    reg.addEventListener('updatefound', () => {
      const installing = reg.installing;
      if (!installing) return;
      installing.addEventListener('statechange', () => {
        // The first worker of all takes the page at once; a later one is a new version.
        if (installing.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(installing);
      });
    });
  }

  if ('serviceWorker' in navigator && params.get('worker') !== '0') {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (worker.reloadWanted) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then(watchForUpdates, (e) => {
      console.warn('no offline copy of the page: ' + e);
    });
  }

  window.tessaron = {
    updateReady: () => worker.ready,
    checkForUpdate: () => (worker.registration ? worker.registration.update().then(() => true) : Promise.resolve(false)),
    pendingInput: () => run.queue.length,
    status: () => run.statusText,
    pointerRelative: () => run.relative,
    cursorAt: () => run.cursorAt,
    start,
    runScript,
    firstFrameMs: () => run.firstFrameMs,
    running: () => run.running,
  };

  // The page's own start, unless a test or benchmark starts it (?start=manual).
  for (const id of ['program', 'adapter', 'model', 'paper']) if (params.get(id)) $(id).value = params.get(id);
  $('capture').checked = params.get('capture') === '1';
  if (params.get('start') !== 'manual') {
    const adapter = $('adapter').value;
    const arg = params.has('arg') ? params.get('arg') : $('model').value + (adapterLetters[adapter] || '');
    start({
      program: $('program').value,
      adapter,
      arg,
      paper: $('paper').value,
      capture: $('capture').checked,
    }).catch((e) => { message.textContent = String(e); });
  }
  $('screen').focus();
})();

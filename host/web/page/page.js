// The page around the machine: the canvas it draws on, the queue of pointer, key and
// button events its polls take, drive C: in the browser's storage, the printer's
// jobs, the picture under the scanner. window.tessaron is the entry point for tests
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
    resize: 8, squarePixels: 9,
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
      }
      if (w > 0 && h > 0) {
        const words = new Uint32Array(run.imageData.data.buffer);
        for (let row = y; row < y + h; ++row)
          for (let i = row * width + x, end = i + w; i < end; ++i) words[i] = pixels[i] ? 0xFFFFFFFF : 0xFF000000;
        pictureContext.putImageData(run.imageData, 0, 0, x, y, w, h);
      }
      if (run.cssSize !== cssWidth + 'x' + cssHeight) {
        run.cssSize = cssWidth + 'x' + cssHeight;
        picture.style.width = cssWidth + 'px';
        picture.style.height = cssHeight + 'px';
        run.scaleX = cssWidth / width;
        run.scaleY = cssHeight / height;
        cursorCanvas.style.width = 16 * run.scaleX + 'px';
        cursorCanvas.style.height = 16 * run.scaleY + 'px';
        placeCursor();
      }
      if (run.firstFrameMs === null) run.firstFrameMs = performance.now();
    },
    // The 16 x 16 cell of the cursor as the driver leaves it on the screen, its top
    // left at screen pixel (left, top): a small canvas of its own moved over the
    // picture, so that a moving pointer changes no more than that.
    cursor(visible, left, top, patch) {
      run.cursorAt = visible ? [left, top] : null;
      if (visible) {
        const cell = cursorContext.createImageData(16, 16);
        new Uint32Array(cell.data.buffer).set(patch);
        cursorContext.putImageData(cell, 0, 0);
      }
      placeCursor();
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
      if (run.relative && !document.pointerLockElement) lockPointer();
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

  function placeCursor() {
    if (!run.cursorAt) {
      cursorCanvas.style.visibility = 'hidden';
      return;
    }
    cursorCanvas.style.transform =
      'translate(' + run.cursorAt[0] * run.scaleX + 'px, ' + run.cursorAt[1] * run.scaleY + 'px)';
    cursorCanvas.style.visibility = 'visible';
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

  function onPointerMove(e) {
    if (!run.running || run.scripted) return;
    if (run.relative || document.pointerLockElement) {
      relativeMotion(e);
      return;
    }
    const p = screenPoint(e);
    if (p) pushEvent(ev.pointerTo, p[0], p[1]);
  }

  const buttonBits = { 0: 1, 2: 2 };

  function onButton(e, down) {
    if (!run.running || run.scripted) return;
    const bit = buttonBits[e.button];
    if (!bit) return;
    e.preventDefault();
    $('screen').focus();
    if (down && captureWanted() && !document.pointerLockElement) {
      // The click that takes the pointer is the page's, not the program's.
      lockPointer();
      return;
    }
    if (!run.relative && !document.pointerLockElement) {
      const p = screenPoint(e);
      if (p) pushEvent(ev.pointerTo, p[0], p[1]);
    }
    if (down) run.dirty = true;
    pushEvent(ev.button, bit, down ? 1 : 0);
  }

  picture.addEventListener('mousemove', onPointerMove);
  document.addEventListener('mousemove', (e) => {
    if (document.pointerLockElement === picture) onPointerMove(e);
  });
  picture.addEventListener('mousedown', (e) => onButton(e, true));
  document.addEventListener('mouseup', (e) => {
    if (e.target === picture || document.pointerLockElement === picture) onButton(e, false);
  });
  picture.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('blur', () => pushEvent(ev.focusLost));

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
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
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

  // --- layout --------------------------------------------------------------------

  function sendRoom() {
    const dpr = window.devicePixelRatio || 1;
    const top = $('screen').getBoundingClientRect().top + window.scrollY;
    const w = Math.max(1, document.documentElement.clientWidth - 16);
    const h = Math.max(200, window.innerHeight - top - 16);
    pushEvent(ev.resize, Math.floor(w * dpr), Math.floor(h * dpr), Math.round(dpr * 1000));
  }
  window.addEventListener('resize', sendRoom);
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

  $('document').addEventListener('change', (e) => {
    if (e.target.value === 'picture') {
      $('picture-file').click();
    } else {
      pushEvent(ev.picture, 0);
      message.textContent = 'Under the scanner: the sample page.';
    }
  });
  $('picture-file').addEventListener('change', async (e) => {
    const f = e.target.files[0];
    e.target.value = '';
    if (!f || !run.module) return;
    try {
      run.module.FS.writeFile('/scan/picture.pgm', await pictureAsPgm(f));
      pushEvent(ev.picture, 1);
      message.textContent = 'Under the scanner: ' + f.name;
    } catch (err) {
      message.textContent = 'Cannot read ' + f.name + ' as a picture.';
      $('document').value = 'sample';
    }
  });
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
      screenshot: run.scriptShot || picture.toDataURL('image/png'),
      trace,
      drive: out('/c'),
      printer: out('/lpt1'),
    };
  }

  window.tessaron = {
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

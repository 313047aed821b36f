// The page's side of the browser backend and host: the canvas, pointer and keys, sound, fonts,
// MP3 decoding, message boxes, stored documents, the frame loop and `window.tessaril`.
// Included into the app's script before the compiled code (emcc --pre-js).

Module.tessarilPage = (function () {
  'use strict';
  const params = new URLSearchParams(window.location.search);
  // Longest gap and widest move between two presses that make a double click.
  const DOUBLE_CLICK_MS = 500;
  const DOUBLE_CLICK_SLOP = 4;
  const AUDIO_RATE = 44100;
  const AUDIO_CHUNK = 1024;  // frames per audio callback
  // step(n) lets the page take input and paint after running frames for this long (each pause
  // costs a paint of the page, so it is measured in time, not in frames).
  const STEP_YIELD_MS = 16;
  const DOWNLOAD_KEEP_MS = 60000;  // how long a downloaded recording's address stays valid
  const FRAME_MS = 33;  // the runtime's frame period
  // The display's refresh period before the page has seen it (most displays refresh at 60 Hz),
  // the longest gap between animation frames taken as a refresh, and how many refreshes the
  // learnt period averages over.
  const FIRST_DISPLAY_PERIOD_MS = 1000 / 60;
  const LONGEST_DISPLAY_PERIOD_MS = 50;
  const DISPLAY_PERIOD_SMOOTHING = 16;
  const POINTER_PRESS = 1, POINTER_MOVE = 2, POINTER_RELEASE = 3;
  // The simulator's own keys, by their function key numbers.
  const SIMULATOR_KEYS = {F2: 2, F5: 5, F6: 6, F9: 9, F12: 12};
  const CONTROL_KEYS = {Enter: 13, Backspace: 8, Escape: 27, Tab: 9};
  const RECORDING = /^recording-\d+\.gif$/;  // the name of the simulator key's recordings

  const page = {
    query: {
      paused: params.get('paused') === '1',
      capture: params.get('capture') === '1',
      replay: params.get('replay'),
    },
    fontBase: Module.tessarilFontBase || 'fonts/',
    replayLoaded: false,
    messages: [],
  };

  // Start-up's steps as marks and measures on the page's performance timeline ("tessaril ..."),
  // so that a tool can see where the time to the first frame goes.
  function mark(name) {
    performance.mark('tessaril ' + name);
  }
  function measureFrom(name, start) {
    performance.measure('tessaril ' + name, {start: start, end: performance.now()});
  }

  let width = 0, height = 0;
  let canvas = null, context = null, frameCanvas = null, frameContext = null, image = null;
  let imageAt = 0;  // where in wasm memory the picture lies when the page reads it there

  // The picture shown: the page's own, or a view of the runtime's in wasm memory, made again
  // when the memory has grown (which leaves earlier views empty).
  function currentImage() {
    const data = image.data;
    if (imageAt !== 0 && (data.buffer !== HEAPU8.buffer || data.byteOffset !== imageAt)) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, imageAt, width * height * 4),
                            width, height);
    }
    return image;
  }
  let started = false, closed = false;
  const pending = [];  // input that arrived before the app started

  // ---- Start-up: documents from the browser's storage, the journal to replay ----
  // Storage that cannot be opened (a private window, a full quota, storage blocked for the
  // site) leaves the app playing with its documents kept for this session only, and says so in
  // one line on the page.
  const STORAGE_REFUSED = 'Scores cannot be kept here: the browser does not let this page ' +
      'store them (a private window, or no room left). They last until the page is closed.';
  function storageRefused(error) {
    if (page.storageRefused) return;
    page.storageRefused = true;
    console.warn('Tessaril: the browser\'s storage could not be opened', error);
    const line = document.getElementById('storage-note');
    if (!line) return;
    line.textContent = STORAGE_REFUSED;
    line.hidden = false;
  }
  // The stored documents are read, path and entry, in one transaction as soon as the storage is
  // open, while the wasm still downloads and compiles; preRun writes them into the file system
  // (as IDBFS's own sync would), waiting for the read only if it is not done yet.
  let storedDocuments = null;
  function readStoredDocuments(db, resolve, reject) {
    const entries = [];
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
    transaction.onerror = function (event) {
      event.preventDefault();
      reject(transaction.error);
    };
    transaction.oncomplete = function () { resolve(entries); };
    transaction.objectStore(IDBFS.DB_STORE_NAME).openCursor().onsuccess = function (event) {
      const cursor = event.target.result;
      if (!cursor) return;
      entries.push([cursor.key, cursor.value]);  // in path order: a folder before its files
      cursor.continue();
    };
  }
  Module.preInit = Module.preInit || [];
  Module.preInit.push(function () {
    const reading = performance.now();
    storedDocuments = new Promise(function (resolve, reject) {
      IDBFS.getDB('/Documents', function (error, db) {
        if (error) return reject(error);
        try {
          readStoredDocuments(db, resolve, reject);
        } catch (e) {
          reject(e);
        }
      });
    }).finally(function () { measureFrom('documents read', reading); });
    storedDocuments.catch(function () {});  // taken up at preRun, which says so on the page
  });
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    mark('preRun');
    FS.mkdir('/Documents');
    FS.mount(IDBFS, {}, '/Documents');
    addRunDependency('tessaril-documents');
    const writing = performance.now();
    storedDocuments
      .then(function (entries) {
        entries.forEach(function (pair) {
          IDBFS.storeLocalEntry(pair[0], pair[1], function (error) {
            if (error) console.warn('Tessaril: a stored document could not be restored', error);
          });
        });
      })
      .catch(storageRefused)
      .finally(function () {
        measureFrom('documents written', writing);
        removeRunDependency('tessaril-documents');
      });
    if (!page.query.replay) return;
    addRunDependency('tessaril-replay');
    fetch(page.query.replay)
      .then(function (r) { return r.ok ? r.text() : Promise.reject(new Error(r.statusText)); })
      .then(function (text) {
        FS.writeFile('/tmp/replay.journal', text);
        page.replayLoaded = true;
      })
      .catch(function () {
        page.messageBox('Tessaril', 'journal ' + page.query.replay + ': cannot be read');
      })
      .finally(function () { removeRunDependency('tessaril-replay'); });
  });

  // ---- Documents: stored in IndexedDB whenever one is closed ----
  // A close writes every document to IndexedDB in one write transaction started in the same
  // task as the close (the database is open since start-up): a page reloaded right after a
  // save finds the saved files there. The copies a
  // save writes before renaming them over the originals (".savingN") are left out.
  let storing = 0;
  let storedWaiters = [];
  function storeFinished() {
    if (--storing > 0) return;
    const waiters = storedWaiters;
    storedWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }
  function putTree(store, path) {
    FS.readdir(path).forEach(function (name) {
      // The simulator key's GIF recordings are downloaded, never kept in the browser's storage.
      if (name === '.' || name === '..' || /\.saving\d+$/.test(name) || RECORDING.test(name)) {
        return;
      }
      const child = path + '/' + name;
      IDBFS.loadLocalEntry(child, function (error, entry) {
        if (error) return;
        IDBFS.storeRemoteEntry(store, child, entry, function () {});
        if (!entry.contents) putTree(store, child);
      });
    });
  }
  // The closes of one task (a frame may save several files; step(n) runs many frames in one
  // task) are stored together, in one transaction committed at once when its writes are
  // issued: a reload right after leaves every file of that moment stored, not some of them.
  let storeQueued = false;
  page.storeDocuments = function () {
    if (storeQueued || page.storageRefused) return;
    storeQueued = true;
    storing++;
    queueMicrotask(storeNow);
  };
  function storeNow() {
    storeQueued = false;
    const mount = FS.lookupPath('/Documents').node.mount;
    IDBFS.getDB(mount.mountpoint, function (error, db) {
      if (error) {
        console.warn('Tessaril: documents could not be stored', error);
        storeFinished();
        return;
      }
      let finished = false;
      const once = function (event) {
        if (event && event.type !== 'complete') {
          console.warn('Tessaril: documents could not be stored', event);
        }
        if (!finished) storeFinished();
        finished = true;
      };
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.oncomplete = once;
      transaction.onabort = once;
      putTree(transaction.objectStore(IDBFS.DB_STORE_NAME), '/Documents');
      if (transaction.commit) transaction.commit();
    });
  }
  page.documentsStored = function () {
    if (storing === 0) return Promise.resolve();
    return new Promise(function (resolve) { storedWaiters.push(resolve); });
  };

  // ---- The device on the page ----
  // The window's pictures may be smaller than the window (the device's skin in one
  // orientation); the canvas takes each picture's own size.
  page.openWindow = function (w, h) {
    canvas = document.getElementById('device');
    context = canvas.getContext('2d');
    frameCanvas = document.createElement('canvas');
    // Kept in main memory: the page only ever puts pixels into it and draws it.
    frameContext = frameCanvas.getContext('2d', {willReadFrequently: true});
    resize(w, h);
    window.addEventListener('resize', layout);
    listenForInput();
  };

  function resize(w, h) {
    width = w;
    height = h;
    frameCanvas.width = w;
    frameCanvas.height = h;
    image = frameContext.createImageData(w, h);
    imageAt = 0;
    changed = null;  // the new picture is handed over whole
    layout();
  }

  page.closeWindow = function () {
    if (closed || !canvas) return;
    closed = true;
    settleGifs();
    canvas.style.visibility = 'hidden';
    textField().blur();
    const note = document.getElementById('ended');
    if (note) note.hidden = false;
  };

  // A frame may hand over several changed areas; each is copied into the picture at once, and
  // the canvas takes what changed once per animation frame (showFrame), however many frames ran
  // or areas came: in chromium, putting pixels into a canvas that was drawn from since it was
  // last painted cost several milliseconds a time, far more than the frame itself.
  let changed = null;  // [left, top, right, bottom] of what is not shown yet
  page.present = function (rgba, rowPixels, w, h, x, y, rw, rh) {
    if (w !== width || h !== height) resize(w, h);
    if (rowPixels === w) {
      // The picture's rows follow one another in wasm memory: the canvas takes them from
      // there, without a copy.
      imageAt = rgba;
    } else {
      copyRows(rgba, rowPixels, x, y, rw, rh);
    }
    if (changed === null) {
      changed = [x, y, x + rw, y + rh];
      // Shown before the page is next painted (the frame loop's own animation frame shows it
      // at once after running the frames).
      window.requestAnimationFrame(showFrame);
      return;
    }
    changed = [Math.min(changed[0], x), Math.min(changed[1], y),
               Math.max(changed[2], x + rw), Math.max(changed[3], y + rh)];
  };

  // Copies an area of a picture whose rows are `rowPixels` apart into the page's own picture
  // (a picture narrower than its rows comes only with a new size, so the picture is the page's
  // own one already).
  function copyRows(rgba, rowPixels, x, y, rw, rh) {
    const data = image.data;
    for (let row = y; row < y + rh; ++row) {
      const from = rgba + (row * rowPixels + x) * 4;
      data.set(HEAPU8.subarray(from, from + rw * 4), (row * width + x) * 4);
    }
  }

  function showFrame() {
    if (changed === null) return;
    const area = changed;
    changed = null;
    frameContext.putImageData(currentImage(), 0, 0, area[0], area[1], area[2] - area[0],
                              area[3] - area[1]);
    draw();
  }

  // ---- Phones: the application screen alone ----
  // A small touch screen shows the app's screen alone, as large as the viewport allows, with
  // the device's home and rotate buttons as page buttons whose presses enter as the skin's own
  // taps do. ?skin=1 shows the device anyway and ?skin=0 the screen alone on any browser.
  const PHONE_LONGEST_SHORT_SIDE = 600;  // CSS pixels: a phone's screen is narrower than this
  const skinParam = params.get('skin');
  const phone = skinParam === '0' || (skinParam !== '1' &&
      window.matchMedia('(pointer: coarse)').matches &&
      Math.min(window.screen.width, window.screen.height) <= PHONE_LONGEST_SHORT_SIDE);
  const PART_FIELDS = 8;
  let partsBuffer = 0;
  // The part of the window picture the page shows: the whole picture, or on a phone the
  // application screen, with the home and rotate buttons' centres.
  function view() {
    if (!phone || !started) return {x: 0, y: 0, w: width, h: height};
    if (!partsBuffer) partsBuffer = _malloc(PART_FIELDS * 4);
    _tessaril_web_device_parts(partsBuffer);
    const f = HEAP32.subarray(partsBuffer >> 2, (partsBuffer >> 2) + PART_FIELDS);
    return {x: f[0], y: f[1], w: f[2], h: f[3], home: [f[4], f[5]], rotate: [f[6], f[7]]};
  }
  let shown = {x: 0, y: 0, w: 1, h: 1};

  function tapPart(name) {
    startAudio();
    const at = view()[name];
    if (!at) return;
    deliver(function () {
      _tessaril_web_pointer(POINTER_PRESS, at[0], at[1], 1);
      _tessaril_web_pointer(POINTER_RELEASE, at[0], at[1], 1);
    });
  }
  function setUpPhonePage() {
    if (!phone) return;
    document.body.classList.add('phone');
    const bar = document.getElementById('phone-bar');
    if (!bar) return;
    bar.hidden = false;
    document.getElementById('home-button').addEventListener('click', function () {
      tapPart('home');
    });
    document.getElementById('rotate-button').addEventListener('click', function () {
      tapPart('rotate');
    });
    const full = document.getElementById('fullscreen-button');
    if (document.fullscreenEnabled && document.documentElement.requestFullscreen) {
      full.hidden = false;
      full.addEventListener('click', function () {
        if (document.fullscreenElement) document.exitFullscreen();
        else document.documentElement.requestFullscreen().catch(function () {});
      });
    }
  }

  function draw() {
    context.imageSmoothingEnabled = false;
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.drawImage(frameCanvas, shown.x, shown.y, shown.w, shown.h, 0, 0, canvas.width,
                      canvas.height);
  }

  // Whole device pixels per window pixel where the window fits that way (crisp at any
  // devicePixelRatio, since the backing store is sized in device pixels); otherwise scaled
  // down to fit. A phone's screen fills the viewport's width or height, each canvas pixel
  // taking the nearest picture pixel.
  function layout() {
    if (!canvas) return;
    shown = view();
    const ratio = window.devicePixelRatio || 1;
    const box = document.getElementById('stage').getBoundingClientRect();
    const availableWidth = Math.max(1, window.innerWidth - 2 * box.left);
    const availableHeight = Math.max(1, window.innerHeight - box.top -
        (document.body.scrollHeight - box.bottom));
    const whole = Math.floor(Math.min(availableWidth * ratio / shown.w,
                                      availableHeight * ratio / shown.h));
    let cssWidth, cssHeight;
    if (whole >= 1 && !phone) {
      canvas.width = shown.w * whole;
      canvas.height = shown.h * whole;
      cssWidth = canvas.width / ratio;
      cssHeight = canvas.height / ratio;
    } else {
      const scale = Math.min(availableWidth / shown.w, availableHeight / shown.h);
      cssWidth = shown.w * scale;
      cssHeight = shown.h * scale;
      canvas.width = Math.max(1, Math.round(cssWidth * ratio));
      canvas.height = Math.max(1, Math.round(cssHeight * ratio));
    }
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    const turn = document.getElementById('turn-note');
    if (turn) turn.hidden = !(phone && shown.w > shown.h && window.innerHeight > window.innerWidth);
    if (image) draw();
    matchMedia('(resolution: ' + ratio + 'dppx)').addEventListener('change', layout, {once: true});
  }

  // Window coordinates (x, y) of the device to the page's CSS pixels: the centre of that pixel.
  page.pagePoint = function (x, y) {
    const box = canvas.getBoundingClientRect();
    return {x: box.left + (x - shown.x + 0.5) * box.width / shown.w,
            y: box.top + (y - shown.y + 0.5) * box.height / shown.h};
  };

  function windowPoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    return {x: shown.x + Math.floor((clientX - box.left) * shown.w / box.width),
            y: shown.y + Math.floor((clientY - box.top) * shown.h / box.height)};
  }

  function insideShape(p) {
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return false;
    return currentImage().data[(p.y * width + p.x) * 4 + 3] !== 0;
  }

  // ---- Input: through the runtime's event path, once the app has started ----
  function deliver(call) {
    if (!started) {
      pending.push(call);
      return;
    }
    call();
    followTextFocus();
  }

  function flushPending() {
    while (pending.length > 0) pending.shift()();
    followTextFocus();
  }

  let activePointer = null;
  let lastPress = {time: -Infinity, x: 0, y: 0};

  function listenForInput() {
    canvas.addEventListener('pointerdown', function (e) {
      startAudio();
      window.focus();  // inside another page's frame, the first click gives the app the keys
      if (activePointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
      const p = windowPoint(e.clientX, e.clientY);
      if (!insideShape(p)) return;
      e.preventDefault();
      activePointer = e.pointerId;
      canvas.setPointerCapture(e.pointerId);
      const quick = e.timeStamp - lastPress.time < DOUBLE_CLICK_MS &&
          Math.abs(p.x - lastPress.x) <= DOUBLE_CLICK_SLOP &&
          Math.abs(p.y - lastPress.y) <= DOUBLE_CLICK_SLOP;
      lastPress = quick ? {time: -Infinity, x: 0, y: 0} : {time: e.timeStamp, x: p.x, y: p.y};
      deliver(function () { _tessaril_web_pointer(POINTER_PRESS, p.x, p.y, quick ? 2 : 1); });
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId !== activePointer && (activePointer !== null || e.pointerType !== 'mouse')) {
        return;
      }
      const p = windowPoint(e.clientX, e.clientY);
      deliver(function () { _tessaril_web_pointer(POINTER_MOVE, p.x, p.y, 1); });
    });
    const release = function (e) {
      if (e.pointerId !== activePointer) return;
      activePointer = null;
      const p = windowPoint(e.clientX, e.clientY);
      deliver(function () { _tessaril_web_pointer(POINTER_RELEASE, p.x, p.y, 1); });
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    document.addEventListener('keydown', onKeyDown);
    const field = textField();
    field.addEventListener('input', onTextInput);
  }

  function sendChar(code, shift) {
    deliver(function () { _tessaril_web_char(code, shift ? 1 : 0); });
  }

  function onKeyDown(e) {
    startAudio();
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key in SIMULATOR_KEYS) {
      e.preventDefault();
      const code = SIMULATOR_KEYS[e.key];
      deliver(function () {
        _tessaril_web_simulator_key(code);
        afterFrames();
      });
      return;
    }
    // A phone's soft keyboard reports keys as 229 and delivers the text to the field's input
    // event instead.
    if (e.keyCode === 229 || e.key === 'Unidentified' || e.key === 'Process') return;
    let code = -1;
    if (e.key in CONTROL_KEYS) code = CONTROL_KEYS[e.key];
    else if (e.key.length === 1 && e.key.charCodeAt(0) <= 0xFF) code = e.key.charCodeAt(0);
    if (code < 0) return;
    e.preventDefault();
    sendChar(code, e.shiftKey);
  }

  function onTextInput(e) {
    const field = e.target;
    if (e.inputType === 'deleteContentBackward') sendChar(8, false);
    else if (e.inputType === 'insertLineBreak') sendChar(13, false);
    else if (e.data) {
      for (const ch of e.data) {
        const code = ch.charCodeAt(0);
        if (ch.length === 1 && code <= 0xFF) sendChar(code, ch !== ch.toLowerCase());
      }
    }
    field.value = ' ';  // one character to delete, so Backspace keeps reporting
  }

  function textField() {
    return document.getElementById('keys');
  }

  // The phone's keyboard comes up for a focused text field, which a canvas is not: the hidden
  // field has the focus exactly while the runtime's characters go to an edit field, so a touch
  // on a button leaves the keyboard down and a touch on an edit field brings it up. Checked
  // after every input the runtime takes (a press is then still a user gesture, which a phone
  // needs before it shows its keyboard) and after every frame (the app may move the focus).
  function followTextFocus() {
    if (!started || closed) return;
    const field = textField();
    const wants = _tessaril_web_wants_text() !== 0;
    const focused = document.activeElement === field;
    if (wants && !focused) {
      if (field.value === '') field.value = ' ';
      field.focus({preventScroll: true});
    } else if (!wants && focused) {
      field.blur();
    }
  }

  // ---- Sound: pulled from the mixer's ring by the audio callback ----
  // In a secure context an AudioWorklet plays the sound on the browser's audio thread: it asks
  // the page for the next chunk whenever it holds fewer than OUTPUT_CHUNKS_AHEAD, and the page
  // pulls that chunk from the mixer's ring. Elsewhere (no worklets outside secure contexts) a
  // ScriptProcessor pulls the chunks itself. Either way the ring, the capture and the delay
  // bound are the mixer's; only the last hop to the speaker differs.
  const OUTPUT_CHUNKS_AHEAD = 2;
  const WORKLET_SOURCE = `
    class TessarilOutput extends AudioWorkletProcessor {
      constructor() {
        super();
        this.chunks = [];
        this.at = 0;
        this.asked = 0;
        this.port.onmessage = (e) => { this.asked--; this.chunks.push(e.data); };
        this.ask();
      }
      ask() {
        while (this.chunks.length + this.asked < ${OUTPUT_CHUNKS_AHEAD}) {
          this.asked++;
          this.port.postMessage(0);
        }
      }
      process(inputs, outputs) {
        const left = outputs[0][0], right = outputs[0][1];
        for (let i = 0; i < left.length; ++i) {
          const chunk = this.chunks[0];
          if (!chunk) { left[i] = 0; right[i] = 0; continue; }
          left[i] = chunk[2 * this.at];
          right[i] = chunk[2 * this.at + 1];
          if (2 * ++this.at >= chunk.length) { this.chunks.shift(); this.at = 0; }
        }
        this.ask();
        return true;
      }
    }
    registerProcessor('tessaril-output', TessarilOutput);`;
  let audio = null, audioBuffer = 0;
  page.audioOutput = 'none';  // which path the sound takes: 'worklet' or 'script processor'
  function pullChunk() {
    _tessaril_web_audio_pull(audioBuffer, AUDIO_CHUNK);
    return HEAPF32.subarray(audioBuffer >> 2, (audioBuffer >> 2) + AUDIO_CHUNK * 2);
  }
  function playThroughWorklet() {
    const url = URL.createObjectURL(new Blob([WORKLET_SOURCE], {type: 'text/javascript'}));
    return audio.audioWorklet.addModule(url).then(function () {
      URL.revokeObjectURL(url);
      const node = new AudioWorkletNode(audio, 'tessaril-output',
                                        {numberOfInputs: 0, outputChannelCount: [2]});
      node.port.onmessage = function () { node.port.postMessage(pullChunk().slice()); };
      node.connect(audio.destination);
      page.audioOutput = 'worklet';
    });
  }
  function playThroughScriptProcessor() {
    const node = audio.createScriptProcessor(AUDIO_CHUNK, 0, 2);
    node.onaudioprocess = function (e) {
      const left = e.outputBuffer.getChannelData(0);
      const right = e.outputBuffer.getChannelData(1);
      const samples = pullChunk();
      for (let i = 0; i < left.length; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    };
    node.connect(audio.destination);
    page.audioOutput = 'script processor';
  }
  function startAudio() {
    startDecodings();
    // Music keeps playing with a phone's ringer switch off, where the browser allows it.
    if (navigator.audioSession) navigator.audioSession.type = 'playback';
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context({sampleRate: AUDIO_RATE});
    audioBuffer = _malloc(AUDIO_CHUNK * 2 * 4);
    if (window.isSecureContext && audio.audioWorklet && window.AudioWorkletNode) {
      playThroughWorklet().catch(function (error) {
        console.warn('Tessaril: the audio worklet could not start', error);
        playThroughScriptProcessor();
      });
    } else {
      playThroughScriptProcessor();
    }
    const report = function () { _tessaril_web_audio_running(audio.state === 'running' ? 1 : 0); };
    audio.addEventListener('statechange', report);
    report();
    if (audio.state === 'suspended') audio.resume();
  }
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden && audio && audio.state !== 'running') audio.resume();
  });

  // ---- Fonts: the site's font files as faces, drawn by canvas text ----
  // Every face the site ships is loaded before the app starts (a run dependency), so the
  // runtime's question whether a face is usable is answered at once and never waits.
  const faces = {};
  const facesUsable = {};
  let glyphCanvas = null, glyphContext = null;
  function faceFamily(file) {
    return 'tessaril-' + file.replace(/[^A-Za-z0-9]/g, '-');
  }
  // Each face's loading, a Promise of whether it can be used, started at most once.
  function faceLoading(file) {
    if (faces[file] === undefined) {
      const loading = performance.now();
      const early = (window.tessarilEarlyFonts || {})[file];
      const download = early || fetch(page.fontBase + file).then(function (response) {
        if (!response.ok) throw new Error(response.statusText);
        return response.arrayBuffer();
      });
      faces[file] = download
        .then(function (bytes) { return new FontFace(faceFamily(file), bytes).load(); })
        .then(function (face) {
          document.fonts.add(face);
          facesUsable[file] = true;
          return true;
        })
        .catch(function () { return false; })
        .finally(function () { measureFrom('face ' + file, loading); });
    }
    return faces[file];
  }
  page.faceLoaded = function (file) {
    return facesUsable[file] ? 1 : 0;
  };
  // Every face the site ships starts loading with the page, beside the app's own files, rather
  // than one after another when the app first asks for each; the app starts once all are
  // loaded or have failed.
  const shipped = document.querySelector('meta[name="tessaril-fonts"]');
  const shippedFaces = shipped ? shipped.content.split(' ').filter(Boolean).map(faceLoading) : [];
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('tessaril-fonts');
    Promise.all(shippedFaces).finally(function () { removeRunDependency('tessaril-fonts'); });
  });
  function glyphSurface(file, pixelHeight) {
    if (!glyphCanvas) {
      glyphCanvas = document.createElement('canvas');
      glyphContext = glyphCanvas.getContext('2d', {willReadFrequently: true});
    }
    glyphContext.font = pixelHeight + 'px "' + faceFamily(file) + '"';
    return glyphContext;
  }
  page.faceAscent = function (file, pixelHeight) {
    const metrics = glyphSurface(file, pixelHeight).measureText('H');
    return Math.ceil(metrics.fontBoundingBoxAscent);
  };
  page.renderGlyph = function (file, pixelHeight, code, out) {
    const ch = String.fromCharCode(code);
    const m = glyphSurface(file, pixelHeight).measureText(ch);
    const left = Math.floor(-m.actualBoundingBoxLeft) - 1;
    const right = Math.ceil(m.actualBoundingBoxRight) + 1;
    const top = Math.ceil(m.actualBoundingBoxAscent) + 1;
    const bottom = Math.ceil(m.actualBoundingBoxDescent) + 1;
    const w = right - left, h = top + bottom;
    const fields = [left, top, Math.round(m.width), 0, 0, 0];
    if (code > 32 && w > 0 && h > 0) {
      glyphCanvas.width = w;
      glyphCanvas.height = h;
      const g = glyphSurface(file, pixelHeight);  // resizing resets the context's font
      g.fillStyle = '#fff';
      g.textBaseline = 'alphabetic';
      g.fillText(ch, -left, top);
      const pixels = g.getImageData(0, 0, w, h).data;
      const coverage = _malloc(w * h);
      for (let i = 0; i < w * h; ++i) HEAPU8[coverage + i] = pixels[4 * i + 3];
      fields[3] = w;
      fields[4] = h;
      fields[5] = coverage;
    }
    for (let i = 0; i < fields.length; ++i) HEAP32[(out >> 2) + i] = fields[i];
  };

  // ---- MP3: the browser's decoder at 44100 Hz stereo, beside the frames ----
  // The runtime hands a music file's bytes over when the app adds it and takes the samples
  // once the decoding has finished (music played before then starts when they are there).
  // Decoding is the largest piece of work of a start and no sound plays before the player's
  // first press anyway, so the decodings start only after the first frame has run (or at the
  // first press): the first frame does not wait for them, nor share the cores with them.
  const decodings = new Map();  // content key: Promise of the decoding (null when it failed)
  const decoded = new Map();    // content key: the finished decoding, or null
  const tickets = [null];       // a ticket (its index) names the content key it decodes
  let allowDecoding = null;
  const decodingAllowed = new Promise(function (resolve) { allowDecoding = resolve; });
  function contentKey(bytes) {
    let hash = 0x811c9dc5;
    for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193);
    return bytes.length + ':' + (hash >>> 0);
  }
  // The decoding of `bytes` (a copy is kept), started once decodings are allowed, or the one
  // there already for the same content.
  function decodeBytes(bytes) {
    const key = contentKey(bytes);
    if (decodings.has(key)) return key;
    const copy = bytes.slice().buffer;
    decodings.set(key, decodingAllowed
      .then(function () {
        const decoding = performance.now();
        return new OfflineAudioContext(2, 1, AUDIO_RATE).decodeAudioData(copy)
          .finally(function () { measureFrom('mp3 decoded ' + key, decoding); });
      })
      .then(function (audio) { return interleave(audio); })
      .catch(function () { return null; })
      .then(function (samples) {
        decoded.set(key, samples);
        return samples;
      }));
    return key;
  }
  // The decoding as interleaved 16-bit stereo samples, the runtime's own form, written a slice
  // at a time between the page's other work into a buffer the runtime keeps (it grows with each
  // slice, so its fresh memory is touched a little at a time too): taking it inside a frame
  // then costs nothing. The result names the buffer and its length in frames.
  const INTERLEAVE_SLICE_FRAMES = 65536;
  async function interleave(audio) {
    const left = audio.getChannelData(0);
    const right = audio.numberOfChannels > 1 ? audio.getChannelData(1) : left;
    const buffer = _tessaril_web_mp3_buffer(audio.length);
    for (let from = 0; from < audio.length; from += INTERLEAVE_SLICE_FRAMES) {
      const to = Math.min(audio.length, from + INTERLEAVE_SLICE_FRAMES);
      const samples = _tessaril_web_mp3_extend(buffer, to) >> 1;  // the heap may move: look again
      for (let i = from; i < to; ++i) {
        const l = Math.round(left[i] * 32768);
        const r = Math.round(right[i] * 32768);
        HEAP16[samples + 2 * i] = l < -32768 ? -32768 : l > 32767 ? 32767 : l;
        HEAP16[samples + 2 * i + 1] = r < -32768 ? -32768 : r > 32767 ? 32767 : r;
      }
      await yieldToPage();
    }
    mark('mp3 ready');
    return {buffer: buffer, frames: audio.length};
  }
  function startDecodings() {
    if (!allowDecoding) return;
    allowDecoding();
    allowDecoding = null;
    mark('mp3 decodings started');
  }
  // The music files the site lists lie beside the page under their asset paths, outside the
  // packed data. The page's head fetched each one; the app starts once the bytes are written
  // into its file system at the same paths. A file that could not be downloaded is left out,
  // so the runtime finds it missing just as it would on the desktop.
  const musicDownloads = [];
  const early = window.tessarilEarlyMusic || {};
  for (const path of Object.keys(early)) {
    const bytes = early[path].then(function (download) { return download ? download.bytes : null; });
    musicDownloads.push({path: '/' + path, bytes: bytes});
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (musicDownloads.length === 0) return;
    addRunDependency('tessaril-music');
    Promise.all(musicDownloads.map(function (download) { return download.bytes; }))
      .then(function (files) {
        files.forEach(function (bytes, i) {
          if (!bytes) return;
          const path = musicDownloads[i].path;
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes);
        });
      })
      .catch(function (error) { console.warn('Tessaril: music could not be stored', error); })
      .finally(function () { removeRunDependency('tessaril-music'); });
  });
  Module.onRuntimeInitialized = function () {
    mark('runtime initialized');
  };

  // ---- The app's memory, made ready while the wasm downloads and compiles ----
  // The page creates the wasm memory itself before the module is there. The app's start fills
  // tens of megabytes with its pictures, and the first write to each page of fresh memory costs
  // the system a fault; writing each page once (its own value back, so nothing changes even
  // once the module has put its data there) while the page waits for the download moves that
  // cost off the start. A slice at a time, so the page stays responsive.
  const MEMORY_PAGE_BYTES = 4096;
  const MEMORY_SLICE_BYTES = 1 << 20;
  function touchMemory(from) {
    // Once the module is there the page has no more waiting to fill: the app's start touches
    // the rest itself.
    if (Module['asm'] || runtimeInitialized) return;
    const heap = HEAPU8;
    const end = Math.min(heap.length, from + MEMORY_SLICE_BYTES);
    for (let i = from; i < end; i += MEMORY_PAGE_BYTES) heap[i] = heap[i];
    if (end < heap.length) setTimeout(function () { touchMemory(end); }, 0);
  }
  setTimeout(function () { touchMemory(0); }, 0);
  // The runtime's side: a ticket for the bytes' decoding; then, each time it asks, the
  // decoding's length in frames (-1 when the browser cannot decode the bytes, -2 while it
  // decodes); then which of the runtime's buffers holds the samples, and whether no other
  // ticket waits for them (the runtime may then take the buffer itself rather than a copy, and
  // a later ticket for the same bytes decodes them afresh).
  const MP3_UNDER_WAY = -2, MP3_FAILED = -1;
  let decodedMusic = null;
  page.startMp3 = function (data, size) {
    tickets.push(decodeBytes(HEAPU8.subarray(data, data + size)));
    return tickets.length - 1;
  };
  page.decodedMp3 = function (ticket) {
    const key = tickets[ticket];
    if (!decoded.has(key)) return MP3_UNDER_WAY;
    decodedMusic = decoded.get(key);
    tickets[ticket] = null;
    const last = !tickets.includes(key);
    if (last) {
      decoded.delete(key);
      decodings.delete(key);
    }
    if (!decodedMusic) return MP3_FAILED;
    decodedMusic = {buffer: decodedMusic.buffer, frames: decodedMusic.frames, last: last};
    return decodedMusic.frames;
  };
  page.decodedMp3Buffer = function (last) {
    HEAP32[last >> 2] = decodedMusic.last ? 1 : 0;
    const buffer = decodedMusic.buffer;
    decodedMusic = null;
    return buffer;
  };

  // ---- Message boxes and debug output ----
  page.messageBox = function (caption, text) {
    page.messages.push({caption: caption, text: text});
    console.log('[message box] ' + caption + ': ' + text);
    const list = document.getElementById('messages');
    if (!list) return;
    const box = document.createElement('div');
    box.className = 'message';
    const title = document.createElement('strong');
    title.textContent = caption;
    const body = document.createElement('pre');
    body.textContent = text;
    const ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.addEventListener('click', function () { box.remove(); });
    box.append(title, body, ok);
    list.append(box);
  };
  page.debugOutput = function (text) {
    console.log(text.replace(/\n$/, ''));
  };

  // ---- The frame loop ----
  // The display's refresh period, learnt from the spacing of the animation frames. Gaps far
  // longer than a frame (a busy or hidden page) say nothing about the display and are left out.
  let displayPeriod = FIRST_DISPLAY_PERIOD_MS;
  let lastAnimationFrame = null;
  function learnDisplayPeriod(time) {
    if (lastAnimationFrame !== null) {
      const gap = time - lastAnimationFrame;
      if (gap > 0 && gap < LONGEST_DISPLAY_PERIOD_MS) {
        displayPeriod += (gap - displayPeriod) / DISPLAY_PERIOD_SMOOTHING;
      }
    }
    lastAnimationFrame = time;
  }

  // Frames are shown on the display's refreshes, so each animation frame runs the frames that
  // fall due before the middle of the next refresh interval: a frame due a fraction of a
  // millisecond after a refresh then runs on it rather than a whole refresh late (and its
  // follower does not have to catch up). The frames' due times stay 33 ms apart, so as many
  // frames run per second as before, and a stall is still made up by at most 10 frames.
  function onAnimationFrame(time) {
    window.requestAnimationFrame(onAnimationFrame);
    learnDisplayPeriod(time);
    if (closed) return;
    _tessaril_web_tick(time + Math.min(displayPeriod, FRAME_MS) / 2);
    showFrame();
    afterFrames();
    decodeWaitingPictures(time);
  }

  // Pictures the app added that wait to be decoded (each is decoded anyway when first drawn):
  // after the first frame, each animation frame decodes some while half of its refresh period
  // is left, so that they are ready before the screens that need them.
  let picturesWaiting = true;
  function decodeWaitingPictures(time) {
    if (!picturesWaiting || !firstFrameRun) return;
    const until = time + displayPeriod / 2;
    while (performance.now() < until) {
      if (!_tessaril_web_decode_waiting()) {
        picturesWaiting = false;
        return;
      }
    }
  }

  // ---- GIF recordings: ranges asked for by gif(from, to), and the simulator key's files ----
  const gifsUnderWay = [];  // {id, from, to, resolve, reject}
  function settleGifs() {
    for (let i = 0; i < gifsUnderWay.length;) {
      const gif = gifsUnderWay[i];
      const status = UTF8ToString(_tessaril_web_gif_status(gif.id));
      const name = 'gif(' + gif.from + ', ' + gif.to + ')';
      if (status === '' && !closed) {
        ++i;
        continue;
      }
      gifsUnderWay.splice(i, 1);
      if (status === '') {
        gif.reject(new Error(name + ': the app ended at frame ' + _tessaril_web_frame()));
      } else if (status[0] === '!') {
        gif.reject(new Error(name + ': ' + status.slice(1)));
      } else {
        gif.resolve(base64(FS.readFile(status)));
        FS.unlink(status);
      }
    }
  }
  // The page's frames `from` to `to` (both included, frame 0 right after start-up) as a GIF,
  // recorded as the frames run: a Promise of the file's bytes in base64.
  function recordGif(from, to) {
    const name = 'gif(' + from + ', ' + to + ')';
    if (!Number.isInteger(from) || !Number.isInteger(to) || from < 0 || to < from) {
      return Promise.reject(new Error(name + ': the frames must be whole numbers, ' +
                                      '0 <= from <= to'));
    }
    return new Promise(function (resolve, reject) {
      gifsUnderWay.push({id: _tessaril_web_gif(from, to), from: from, to: to,
                         resolve: resolve, reject: reject});
      settleGifs();
    });
  }
  // The simulator key's recording, once written whole, is downloaded as a file of its own and
  // taken out of the app's documents.
  function downloadRecording() {
    const path = UTF8ToString(_tessaril_web_finished_recording());
    if (path === '') return;
    const bytes = FS.readFile(path);
    FS.unlink(path);
    const url = URL.createObjectURL(new Blob([bytes], {type: 'image/gif'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = path.slice(path.lastIndexOf('/') + 1);
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, DOWNLOAD_KEEP_MS);
  }
  // The offline copy (service worker), set up once the first frame has run; browsers offer
  // workers only to secure contexts (https, or a server on this machine), and elsewhere the
  // app plays as a plain page.
  let workerAsked = false;
  function setUpOfflineCopy() {
    if (workerAsked) return;
    workerAsked = true;
    if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('Tessaril: the offline copy could not be set up', error);
    });
  }

  let firstFrameRun = false;
  function afterFrames() {
    if (!started) return;
    if (!firstFrameRun && _tessaril_web_frame() >= 1) {
      firstFrameRun = true;
      startDecodings();
      setUpOfflineCopy();
    }
    if (gifsUnderWay.length > 0) settleGifs();
    downloadRecording();
  }

  // Lets the page take its input and paint between runs of frames: a message to itself comes
  // back as soon as the page is idle, where a chain of timeouts would be held back to 4 ms each.
  const yieldChannel = new MessageChannel();
  const yieldWaiters = [];
  yieldChannel.port1.onmessage = function () { yieldWaiters.shift()(); };
  function yieldToPage() {
    return new Promise(function (resolve) {
      yieldWaiters.push(resolve);
      yieldChannel.port2.postMessage(0);
    });
  }

  function base64(bytes) {
    let text = '';
    const piece = 0x8000;
    for (let i = 0; i < bytes.length; i += piece) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + piece));
    }
    return btoa(text);
  }

  // The interface for tests and tools.
  const tessaril = {
    frame: function () { return _tessaril_web_frame(); },
    state: function () { return UTF8ToString(_tessaril_web_state()); },
    screenshot: function () {
      const path = UTF8ToString(_tessaril_web_screenshot());
      if (path === '') throw new Error('no screen to take');
      return 'data:image/png;base64,' + base64(FS.readFile(path));
    },
    journal: function (text) {
      const pointer = allocateUTF8(String(text));
      const ok = _tessaril_web_journal(pointer);
      _free(pointer);
      if (!ok) throw new Error(UTF8ToString(_tessaril_web_journal_error()));
      return true;
    },
    pause: function () { _tessaril_web_pause(1); },
    resume: function () { _tessaril_web_pause(0); },
    step: async function (n) {
      let slice = performance.now();
      for (let i = 0; i < n; ++i) {
        const ran = _tessaril_web_step();
        afterFrames();
        if (!ran) break;
        if (performance.now() - slice >= STEP_YIELD_MS) {
          await yieldToPage();
          slice = performance.now();
        }
      }
      return _tessaril_web_frame();
    },
    capture: function () {
      if (!page.query.capture) throw new Error('the page was not opened with ?capture=1');
      const size = _malloc(4);
      const data = _tessaril_web_capture(size);
      const bytes = HEAPU8.subarray(data, data + HEAP32[size >> 2]);
      _free(size);
      return base64(bytes);
    },
    pagePoint: function (x, y) { return page.pagePoint(x, y); },
    // Added for tests that compare files: every document as {name: base64 of its bytes}, and a
    // Promise that resolves once the closed documents are in the browser's storage.
    documents: function () {
      const out = {};
      for (const name of FS.readdir('/Documents')) {
        const path = '/Documents/' + name;
        if (FS.isFile(FS.stat(path).mode)) out[name] = base64(FS.readFile(path));
      }
      return out;
    },
    documentsStored: function () { return page.documentsStored(); },
    // Every message box shown so far, as {caption, text}.
    messages: function () { return page.messages.slice(); },
    // For the figures: how long the last frame run by step() took inside the runtime (its
    // logic, sound and composition, and the picture handed to the canvas), in milliseconds.
    lastStepMs: function () { return _tessaril_web_last_step_ms(); },
    gif: recordGif,
  };

  page.started = function (ok) {
    mark('started');
    if (!ok) {
      page.messageBox('Tessaril', 'The app could not start.');
      return;
    }
    started = true;
    setUpPhonePage();
    layout();
    if (page.query.paused) _tessaril_web_pause(1);
    window.tessaril = tessaril;
    flushPending();
    window.requestAnimationFrame(onAnimationFrame);
  };

  return page;
})();

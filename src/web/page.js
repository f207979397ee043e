// The web page's side of the game: the board on a canvas, the keys, the
// clock, the speaker through Web Audio, the data files in the browser's
// storage (IndexedDB), the page's buttons, and the hooks the tests use
// (window.zembaqix). The program calls it through page_library.js.
var ZqPage = (function () {
  'use strict';

  const kColumns = 80;
  const kRows = 25;
  const kCells = kColumns * kRows;
  const kCellWidth = 8;
  const kCellHeight = 16;
  const kWidth = kColumns * kCellWidth;
  const kHeight = kRows * kCellHeight;
  const kBlinkBit = 0x80;
  const kBlinkFlipMs = 250;
  // Pixel rows of the underline cursor within the 16-row cell.
  const kUnderlineTop = 14;
  // The 16 PC colours, in attribute order.
  const kPalette = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500,
    0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff,
    0xffff55, 0xffffff,
  ];
  // The speaker's timer input, and the time after the last sound when the
  // audio output is closed.
  const kPitHz = 1193182;
  const kAudioIdleMs = 3000;
  const kSpeakerLevel = 0.15;
  // How far ahead of the audio clock a speaker change is placed.
  const kAudioLeadSeconds = 0.05;
  // The data files the game changes; the others come with the page.
  const kSavedFiles = ['ZEMBAQIX.WIN', 'ZEMBAQIX.CFG', 'ZEMBAQIX.QUE'];
  const kBankFiles = ['ZEMBAQIX.ANS', 'ZEMBAQIX.QUE'];
  const kDefaultDirectory = '/zembaqix';
  const kDatabase = 'zembaqix';
  const kStore = 'files';
  const kLockName = 'zembaqix-files';
  // Loaded quizzes: each in a folder of its own, played by ?quiz=NAME.
  const kQuizDirectory = '/quizzes';
  const kQuizBuildDirectory = '/quiz-build';
  // What the last "Load a quiz" said, shown again once its page is open.
  const kQuizReportKey = 'zembaqix-quiz-report';

  // Bits of the modifier word handed with a key (see zembaqix_web.cc).
  const kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8, kNumLock = 16,
        kCapsLock = 32;

  const state = {
    platform: 0,
    font: null,         // Uint8Array of 256 x 16 rows
    unicode: null,      // code page 437 -> Unicode
    drawn: new Uint8Array(kCells * 2),
    cursor: {visible: false, row: 0, column: 0, underline: true},
    blinkVisible: true,
    blinkTimer: 0,
    wake: null,
    waitTimer: 0,
    waitingForKey: false,
    keyWaits: 0,        // how many waits for a key began
    over: false,
    startMs: performance.now(),
    hiddenSinceMs: document.hidden ? performance.now() : -1,
    hiddenTotalMs: 0,
    directory: kDefaultDirectory,
    bank: '',
    quiz: '',
  };

  const canvas = document.getElementById('board');
  const context = canvas.getContext('2d', {alpha: false});
  const image = context.createImageData(kWidth, kHeight);
  const pixels = new Uint32Array(image.data.buffer);
  const colours = kPalette.map(
      (rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) |
                ((rgb >> 16) & 0xff)) >>> 0);

  // --- The address: the command line's words and the bank's folder.
  const words = [];
  for (const part of location.search.replace(/^\?/, '').split('&')) {
    if (!part) continue;
    const word = decodeURIComponent(part.replace(/\+/g, ' '));
    const bank = /^(bank|quiz)=(.*)$/i.exec(word);
    if (bank) {
      // A folder beside the page, or a loaded quiz's name: letters, digits,
      // '-', '_' and '.' only.
      if (/^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(bank[2])) {
        state[bank[1].toLowerCase()] = bank[2];
      }
      continue;
    }
    words.push(word);
  }
  if (state.quiz) {
    state.bank = '';
    state.directory = kQuizDirectory + '/' + state.quiz;
  } else if (state.bank) {
    state.directory = '/banks/' + state.bank;
  }

  // --- The clock: page time less the time the page was hidden.
  function clockMs() {
    const now =
        state.hiddenSinceMs >= 0 ? state.hiddenSinceMs : performance.now();
    return now - state.startMs - state.hiddenTotalMs;
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      if (state.hiddenSinceMs < 0) state.hiddenSinceMs = performance.now();
    } else if (state.hiddenSinceMs >= 0) {
      state.hiddenTotalMs += performance.now() - state.hiddenSinceMs;
      state.hiddenSinceMs = -1;
    }
    scheduleBlink();
    resume();
  });

  // --- Waiting.
  function wait(timeoutMs, forKey, wakeUp) {
    state.wake = wakeUp;
    state.waitingForKey = forKey;
    if (forKey) ++state.keyWaits;
    // A hidden page's clock stands still: only a key or its being shown
    // again ends the wait.
    if (timeoutMs >= 0 && !document.hidden) {
      state.waitTimer = setTimeout(resume, Math.max(0, timeoutMs));
    }
  }
  function resume() {
    if (!state.wake) return;
    clearTimeout(state.waitTimer);
    state.waitTimer = 0;
    state.waitingForKey = false;
    const wakeUp = state.wake;
    state.wake = null;
    // The program goes on after the event handler has finished.
    Promise.resolve().then(() => wakeUp(0));
  }

  // --- Drawing.
  // Draws cell `index` from `state.drawn` into the image.
  function drawCell(index) {
    const character = state.drawn[index * 2];
    const attribute = state.drawn[index * 2 + 1];
    const foreground = colours[attribute & 15];
    const background = colours[(attribute >> 4) & 7];
    const hidden = (attribute & kBlinkBit) !== 0 && !state.blinkVisible;
    const row = (index / kColumns) | 0;
    const column = index % kColumns;
    const cursor = state.cursor;
    const hasCursor = cursor.visible && state.blinkVisible &&
        cursor.row === row && cursor.column === column;
    const glyph = character * kCellHeight;
    let at = row * kCellHeight * kWidth + column * kCellWidth;
    for (let y = 0; y < kCellHeight; ++y, at += kWidth) {
      const cursorRow = hasCursor && (!cursor.underline || y >= kUnderlineTop);
      const bits = cursorRow ? 0xff : hidden ? 0 : state.font[glyph + y];
      for (let x = 0; x < kCellWidth; ++x) {
        pixels[at + x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
  // Puts the drawn cells of row `row`, columns `first`..`last`, on the
  // canvas.
  function putRow(row, first, last) {
    context.putImageData(
        image, 0, 0, first * kCellWidth, row * kCellHeight,
        (last - first + 1) * kCellWidth, kCellHeight);
  }
  // Draws the cells in `indices` (in order) and puts them on the canvas.
  function drawCells(indices) {
    let row = -1, first = 0, last = 0;
    for (const index of indices) {
      drawCell(index);
      const r = (index / kColumns) | 0;
      const c = index % kColumns;
      if (r !== row) {
        if (row >= 0) putRow(row, first, last);
        row = r;
        first = c;
      }
      last = c;
    }
    if (row >= 0) putRow(row, first, last);
    stats.cellsDrawn += indices.length;
    stats.lastDrawMs = performance.now();
    if (window.zembaqix.onDraw) window.zembaqix.onDraw(stats.lastDrawMs, indices);
  }

  function show(pagePointer, visible, row, column, underline) {
    const page = HEAPU8.subarray(pagePointer, pagePointer + kCells * 2);
    const old = state.cursor;
    const changed = [];
    const cursorMoved = old.visible !== visible || old.row !== row ||
        old.column !== column || old.underline !== underline;
    const oldCursor = old.row * kColumns + old.column;
    const newCursor = row * kColumns + column;
    state.cursor = {visible, row, column, underline};
    for (let i = 0; i < kCells; ++i) {
      const differs = page[i * 2] !== state.drawn[i * 2] ||
          page[i * 2 + 1] !== state.drawn[i * 2 + 1];
      if (differs) {
        state.drawn[i * 2] = page[i * 2];
        state.drawn[i * 2 + 1] = page[i * 2 + 1];
      }
      if (differs || (cursorMoved && (i === oldCursor || i === newCursor))) {
        changed.push(i);
      }
    }
    if (changed.length) drawCells(changed);
    scheduleBlink();
  }

  // Whether anything on the board changes with the blink phase.
  function blinks() {
    if (state.cursor.visible) return true;
    for (let i = 1; i < kCells * 2; i += 2) {
      if (state.drawn[i] & kBlinkBit) return true;
    }
    return false;
  }
  // Keeps one timer for the next blink flip while something blinks and
  // the page can be seen; none otherwise.
  function scheduleBlink() {
    const needed = state.font !== null && !document.hidden && blinks();
    if (!needed) {
      clearTimeout(state.blinkTimer);
      state.blinkTimer = 0;
      if (!state.blinkVisible) flipBlink(true);
      return;
    }
    if (state.blinkTimer) return;
    const now = performance.now();
    const next = (Math.floor(now / kBlinkFlipMs) + 1) * kBlinkFlipMs;
    state.blinkTimer = setTimeout(() => {
      state.blinkTimer = 0;
      flipBlink(Math.floor(performance.now() / kBlinkFlipMs) % 2 === 0);
      scheduleBlink();
    }, next - now);
  }
  // Redraws what blinks in phase `visible`.
  function flipBlink(visible) {
    if (visible === state.blinkVisible) return;
    state.blinkVisible = visible;
    const cells = [];
    const cursor = state.cursor.visible ?
        state.cursor.row * kColumns + state.cursor.column : -1;
    for (let i = 0; i < kCells; ++i) {
      if ((state.drawn[i * 2 + 1] & kBlinkBit) || i === cursor) cells.push(i);
    }
    if (cells.length) drawCells(cells);
  }

  // The board as 25 lines of text.
  function screenText() {
    const lines = [];
    for (let row = 0; row < kRows; ++row) {
      let line = '';
      for (let column = 0; column < kColumns; ++column) {
        const code = state.drawn[(row * kColumns + column) * 2];
        line += String.fromCodePoint(state.unicode ? state.unicode[code] : code);
      }
      lines.push(line);
    }
    return lines;
  }

  // --- Fitting the board to the window: a 4:3 box as large as fits,
  // sized in whole device pixels so the scaled pixels stay sharp.
  function fit() {
    const bar = document.getElementById('bar');
    const keys = document.getElementById('touch-keys');
    const ratio = window.devicePixelRatio || 1;
    const width = window.innerWidth;
    const height = window.innerHeight - (bar ? bar.offsetHeight : 0) -
        (keys && !keys.hidden ? keys.offsetHeight : 0);
    const boxWidth = Math.max(1, Math.min(width, height * 4 / 3));
    const deviceWidth = Math.max(4, Math.floor(boxWidth * ratio / 4) * 4);
    const deviceHeight = deviceWidth * 3 / 4;
    canvas.style.width = deviceWidth / ratio + 'px';
    canvas.style.height = deviceHeight / ratio + 'px';
  }
  window.addEventListener('resize', fit);
  if (window.matchMedia) {
    // A change of zoom or of screen changes the device pixel ratio.
    const watchRatio = () => {
      const query =
          window.matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      const once = () => {
        query.removeEventListener('change', once);
        fit();
        watchRatio();
      };
      query.addEventListener('change', once);
    };
    watchRatio();
  }

  // --- Full screen, where Esc stays the game's key (held down, it leaves).
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    const element = document.documentElement;
    if (!element.requestFullscreen) return;
    element.requestFullscreen().then(() => {
      if (navigator.keyboard && navigator.keyboard.lock) {
        navigator.keyboard.lock(['Escape']).catch(() => {});
      }
    }, () => {});
  }
  document.addEventListener('fullscreenchange', () => {
    const note = document.getElementById('full-screen-note');
    if (note) note.hidden = !document.fullscreenElement;
    if (!document.fullscreenElement && navigator.keyboard &&
        navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    fit();
  });

  // --- Keys.
  function modifiers(event) {
    const has = (name) => event.getModifierState && event.getModifierState(name);
    return (event.shiftKey ? kShift : 0) | (event.ctrlKey ? kCtrl : 0) |
        (event.altKey ? kAlt : 0) | (has('AltGraph') ? kAltGraph : 0) |
        (has('NumLock') ? kNumLock : 0) | (has('CapsLock') ? kCapsLock : 0);
  }
  // Hands a key to the game; true when the game took it.
  function pressKey(code, key, held) {
    if (!state.platform) return false;
    // Called directly, not through ccall: while the program sleeps in a
    // wait, ccall would take the call for one that suspends.
    const codeText = newString(code);
    const keyText = newString(key);
    const taken = _zq_web_key(state.platform, codeText, keyText, held);
    _free(codeText);
    _free(keyText);
    if (taken) resume();
    return taken !== 0;
  }
  window.addEventListener('keydown', (event) => {
    startAudio();
    if (event.code === 'Enter' && event.altKey) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (state.over) {
      if (event.code === 'Enter' || event.code === 'NumpadEnter') {
        event.preventDefault();
        playAgain();
      }
      return;
    }
    // The browser's own shortcuts (Ctrl or the command key with a key)
    // stay the browser's; the game uses none of them.
    if (event.metaKey || (event.ctrlKey && !event.altKey)) return;
    if (event.target && event.target.id === 'typing') return;
    if (pressKey(event.code, event.key, modifiers(event))) {
      event.preventDefault();
      event.stopPropagation();
    }
  }, true);
  // Text from a keyboard that sends no key codes (a phone's).
  function typeText(text) {
    if (!state.platform || !text) return;
    const utf8 = newString(text);
    _zq_web_text(state.platform, utf8);
    _free(utf8);
    resume();
  }

  // --- The speaker.
  const audio = {
    context: null,
    oscillator: null,
    gain: null,
    tap: null,
    anchorClockMs: 0,
    anchorTime: -1,
    idleTimer: 0,
    on: false,
    divisor: 0,
  };
  // Opens the audio output on the first key or tap (browsers allow sound
  // only after a gesture).
  function startAudio() {
    if (audio.context || !window.AudioContext) return;
    const context = new AudioContext();
    audio.context = context;
    audio.oscillator = context.createOscillator();
    audio.oscillator.type = 'square';
    audio.gain = context.createGain();
    audio.gain.gain.value = 0;
    audio.tap = context.createAnalyser();
    audio.tap.fftSize = 2048;
    audio.oscillator.connect(audio.gain);
    audio.gain.connect(context.destination);
    audio.gain.connect(audio.tap);
    audio.oscillator.start();
    if (!audio.on) closeAudioLater();
  }
  // The audio clock's time for `stampMs` of the page's clock.
  function audioTime(stampMs) {
    const now = audio.context.currentTime;
    let time = audio.anchorTime + (stampMs - audio.anchorClockMs) / 1000;
    if (audio.anchorTime < 0 || time < now || time > now + 1) {
      audio.anchorClockMs = stampMs;
      audio.anchorTime = now + kAudioLeadSeconds;
      time = audio.anchorTime;
    }
    return time;
  }
  function speaker(on, divisor, stampMs) {
    audio.on = on;
    audio.divisor = divisor;
    stats.speakerChanges.push({on, divisor, ms: stampMs});
    if (stats.speakerChanges.length > 1000) stats.speakerChanges.shift();
    if (!audio.context) return;
    clearTimeout(audio.idleTimer);
    audio.idleTimer = 0;
    if (audio.context.state !== 'running') {
      audio.context.resume();
      audio.anchorTime = -1;
    }
    const time = audioTime(stampMs);
    const gain = audio.gain.gain;
    if (on) {
      audio.oscillator.frequency.setValueAtTime(kPitHz / (divisor || 65536),
                                                time);
    }
    // About a millisecond's fade instead of a click.
    gain.setTargetAtTime(on ? kSpeakerLevel : 0, time, 0.0003);
    if (!on) closeAudioLater();
  }
  // Suspends the audio output after a few seconds of silence.
  function closeAudioLater() {
    audio.idleTimer = setTimeout(() => {
      audio.idleTimer = 0;
      if (!audio.on && audio.context) audio.context.suspend();
    }, kAudioIdleMs);
  }
  // The pitch the speaker sounds now, from the samples of the tap (0 when
  // silent).
  function measuredPitch() {
    if (!audio.tap) return 0;
    const samples = new Float32Array(audio.tap.fftSize);
    audio.tap.getFloatTimeDomainData(samples);
    let crossings = 0, first = -1, last = -1;
    for (let i = 1; i < samples.length; ++i) {
      if (samples[i - 1] < 0 && samples[i] >= 0) {
        if (first < 0) first = i;
        last = i;
        ++crossings;
      }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * audio.context.sampleRate / (last - first);
  }

  // --- The data files, kept in IndexedDB under their full paths.
  const files = {
    database: null,
    kept: new Map(),   // path -> signature of what is kept
    locked: false,
    release: null,
  };
  function openDatabase() {
    if (files.database) return Promise.resolve(files.database);
    return new Promise((resolve) => {
      if (!window.indexedDB) {
        resolve(null);
        return;
      }
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kStore);
      request.onsuccess = () => {
        files.database = request.result;
        resolve(files.database);
      };
      request.onerror = () => resolve(null);
    });
  }
  // The stored files of `paths` (missing ones left out).
  function readStored(paths) {
    return openDatabase().then((database) => new Promise((resolve) => {
      const found = new Map();
      if (!database) {
        resolve(found);
        return;
      }
      const store = database.transaction(kStore, 'readonly').objectStore(kStore);
      let left = paths.length;
      for (const path of paths) {
        const request = store.get(path);
        request.onsuccess = () => {
          if (request.result instanceof Uint8Array) found.set(path, request.result);
          if (--left === 0) resolve(found);
        };
        request.onerror = () => {
          if (--left === 0) resolve(found);
        };
      }
    }));
  }
  function pathOf(name) {
    return state.directory + '/' + name;
  }
  // What identifies a file's present version: a renamed-in file is a new
  // node, a write changes the time or the size.
  function signature(path) {
    try {
      const node = FS.lookupPath(path).node;
      return node.id + ':' + node.timestamp + ':' + (node.usedBytes || 0);
    } catch (error) {
      return '';
    }
  }
  function readFile(path) {
    try {
      return FS.readFile(path);
    } catch (error) {
      return null;
    }
  }
  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) return false;
    }
    return true;
  }
  // A short fingerprint of the bank's answer file: a kept question order
  // belongs to the bank it was shuffled for.
  function bankPrint() {
    return printOf(readFile(pathOf('ZEMBAQIX.ANS')));
  }
  function printOf(bytes) {
    if (!bytes) return '';
    let hash = 2166136261;
    for (let i = 0; i < bytes.length; ++i) {
      hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
    }
    return bytes.length + ':' + hash;
  }
  // Lays the stored versions of the data files into the play folder, each
  // written beside and renamed over the old one; only what differs.
  function layIn(stored) {
    const print = new TextEncoder().encode(bankPrint());
    const sameBank = sameBytes(stored.get(pathOf('.bank')), print);
    for (const name of kSavedFiles) {
      const path = pathOf(name);
      const bytes = stored.get(path);
      if (!bytes || (name === 'ZEMBAQIX.QUE' && !sameBank)) continue;
      if (!sameBytes(bytes, readFile(path))) {
        FS.writeFile(path + '.web', bytes);
        FS.rename(path + '.web', path);
      }
      files.kept.set(path, signature(path));
    }
  }
  function storedPaths() {
    return kSavedFiles.map(pathOf).concat([pathOf('.bank')]);
  }
  // A bank's folder with the default screens in it.
  function makeBankDirectory() {
    FS.mkdirTree(state.directory);
    for (const name of ['ZEMBAQIX.SCR', 'ZEMBAQIX.OPN']) {
      FS.writeFile(state.directory + '/' + name,
                   FS.readFile(kDefaultDirectory + '/' + name));
    }
  }
  // Fetches a bank's files from its folder beside the page.
  function fetchBank() {
    makeBankDirectory();
    return Promise.all(kBankFiles.map((name) =>
      fetch(state.bank + '/' + name).then((response) => {
        if (!response.ok) throw new Error(name + ': ' + response.status);
        return response.arrayBuffer();
      }).then((data) => {
        FS.writeFile(state.directory + '/' + name, new Uint8Array(data));
      }).catch(() => {
        // The game says which bank file is missing.
      })));
  }
  // Lays in a loaded quiz's answer file from the storage (the game says
  // so when it is missing); its question order comes with the saved files.
  function storedQuiz() {
    makeBankDirectory();
    const path = pathOf('ZEMBAQIX.ANS');
    return readStored([path]).then((stored) => {
      if (stored.has(path)) FS.writeFile(path, stored.get(path));
    });
  }
  function loadFiles() {
    const bank = state.quiz ? storedQuiz() :
                 state.bank ? fetchBank() : Promise.resolve();
    return bank.then(() => readStored(storedPaths())).then(layIn);
  }
  function filesChanged() {
    if (files.locked) return true;
    for (const name of kSavedFiles) {
      const path = pathOf(name);
      const now = signature(path);
      if (now && now !== files.kept.get(path)) return true;
    }
    return false;
  }
  // Keeps the changed files in one transaction, then gives the lock back.
  function saveFiles() {
    const changed = [];
    for (const name of kSavedFiles) {
      const path = pathOf(name);
      const now = signature(path);
      if (now && now !== files.kept.get(path)) changed.push({path, now});
    }
    const done = () => {
      files.locked = false;
      if (files.release) {
        files.release();
        files.release = null;
      }
    };
    if (!changed.length) {
      done();
      return Promise.resolve();
    }
    return openDatabase().then((database) => new Promise((resolve) => {
      if (!database) {
        for (const file of changed) files.kept.set(file.path, file.now);
        resolve();
        return;
      }
      const transaction = database.transaction(kStore, 'readwrite');
      const store = transaction.objectStore(kStore);
      for (const file of changed) store.put(readFile(file.path), file.path);
      store.put(new TextEncoder().encode(bankPrint()), pathOf('.bank'));
      transaction.oncomplete = () => {
        for (const file of changed) files.kept.set(file.path, file.now);
        ++stats.saves;
        resolve();
      };
      transaction.onerror = transaction.onabort = () => resolve();
    })).then(done);
  }
  // Takes the lock that all pages of the game share, then lays in what
  // another page saved since.
  function lockFiles() {
    if (files.locked) return Promise.resolve();
    files.locked = true;
    let locked = Promise.resolve();
    if (navigator.locks && navigator.locks.request) {
      locked = new Promise((resolve) => {
        navigator.locks.request(kLockName, () => {
          resolve();
          return new Promise((release) => {
            files.release = release;
          });
        }).catch(() => resolve());
      });
    }
    return locked.then(() => readStored(storedPaths())).then(layIn);
  }

  // --- "Load a quiz": a question source read and checked by the program
  // as the bank tool's build does; with no errors its bank (the answer
  // file and a fresh question order) is kept under the quiz's name and
  // played at ?quiz=NAME.
  // The quiz's name: the file's name without its extension.
  function quizName(fileName) {
    const base = fileName.replace(/\.[^.]*$/, '') || 'quiz';
    return base.replace(/[^A-Za-z0-9_.-]/g, '_').replace(/^[.-]/, '_')
        .slice(0, 40);
  }
  function showQuizReport(title, lines, failed) {
    document.getElementById('quiz-title').textContent = title;
    document.getElementById('quiz-messages').textContent = lines.join('\n');
    const box = document.getElementById('quiz-report');
    box.classList.toggle('failed', failed);
    box.hidden = false;
  }
  // Builds the bank of `fileName`'s `bytes` (a Uint8Array); the messages
  // and whether it was built.
  function buildQuiz(fileName, bytes) {
    try {
      FS.mkdirTree(kQuizBuildDirectory);
    } catch (error) {
      // Already there.
    }
    const data = _malloc(bytes.length || 1);
    HEAPU8.set(bytes, data);
    const name = newString(fileName);
    const folder = newString(kQuizBuildDirectory);
    const seed = (crypto.getRandomValues(new Uint32Array(1))[0] || 1) >>> 0;
    const result = _zq_web_build_quiz(data, bytes.length, name, folder, seed);
    _free(data);
    _free(name);
    _free(folder);
    const text = UTF8ToString(result);
    _free(result);
    const lines = text.split('\n').filter((line) => line !== '');
    const count = parseInt(lines.shift(), 10) || 0;
    return {count, lines};
  }
  // Keeps a built quiz's files under its folder, with the fingerprint that
  // ties the fresh question order to its answer file.
  function keepQuiz(name) {
    const answers = FS.readFile(kQuizBuildDirectory + '/ZEMBAQIX.ANS');
    const order = FS.readFile(kQuizBuildDirectory + '/ZEMBAQIX.QUE');
    const folder = kQuizDirectory + '/' + name + '/';
    return openDatabase().then((database) => new Promise((resolve, reject) => {
      if (!database) {
        reject(new Error('this browser keeps no files for the page'));
        return;
      }
      const transaction = database.transaction(kStore, 'readwrite');
      const store = transaction.objectStore(kStore);
      store.put(answers, folder + 'ZEMBAQIX.ANS');
      store.put(order, folder + 'ZEMBAQIX.QUE');
      store.put(new TextEncoder().encode(printOf(answers)), folder + '.bank');
      transaction.oncomplete = () => resolve();
      transaction.onerror = transaction.onabort =
          () => reject(new Error('the browser could not keep it'));
    }));
  }
  // The page's address for quiz `name`, with the address's other words.
  function quizAddress(name) {
    const parts = words.map(
        (word) => encodeURIComponent(word).replace(/%3A/gi, ':'));
    parts.unshift('quiz=' + encodeURIComponent(name));
    return location.pathname + '?' + parts.join('&');
  }
  function loadQuiz(file) {
    if (!file) return;
    if (!state.platform) {
      showQuizReport(file.name + ': not loaded',
                     ['The page is still starting; load it again.'], true);
      return;
    }
    file.arrayBuffer().then((buffer) => {
      const built = buildQuiz(file.name, new Uint8Array(buffer));
      if (!built.count) {
        showQuizReport(file.name + ': not loaded; mend the lines below and ' +
                       'load it again', built.lines, true);
        return;
      }
      const name = quizName(file.name);
      const title = file.name + ': ' + built.count +
                    (built.count === 1 ? ' question' : ' questions') +
                    ', played as ?quiz=' + name;
      return keepQuiz(name).then(() => {
        try {
          sessionStorage.setItem(kQuizReportKey,
                                 JSON.stringify({title, lines: built.lines}));
        } catch (error) {
          // Nowhere to keep the messages: the quiz still starts.
        }
        location.assign(quizAddress(name));
      });
    }).catch((error) => {
      showQuizReport(file.name + ': not loaded', [String(error.message || error)],
                     true);
    });
  }
  // What the loading said, shown on the quiz's page.
  function showKeptQuizReport() {
    let kept = null;
    try {
      kept = JSON.parse(sessionStorage.getItem(kQuizReportKey) || 'null');
      sessionStorage.removeItem(kQuizReportKey);
    } catch (error) {
      kept = null;
    }
    if (kept && state.quiz && kept.lines.length) {
      showQuizReport(kept.title, kept.lines, false);
    }
  }

  // A copy of `text` in the program's memory (UTF-8), to be freed.
  function newString(text) {
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  }

  // --- The end of a game and another.
  let again = null;
  function gameOver(report, wakeUp) {
    state.over = true;
    const box = document.getElementById('game-over');
    document.getElementById('report').textContent = report;
    box.hidden = false;
    again = wakeUp;
  }
  function playAgain() {
    if (!state.over || !again) return;
    state.over = false;
    document.getElementById('game-over').hidden = true;
    const wakeUp = again;
    again = null;
    wakeUp();
  }

  // --- Measurements for the tests and the bench.
  const stats = {cellsDrawn: 0, lastDrawMs: 0, saves: 0, speakerChanges: []};

  // --- Buttons.
  document.getElementById('play-again').addEventListener('click', () => {
    startAudio();
    playAgain();
  });
  document.getElementById('full-screen').addEventListener('click', () => {
    startAudio();
    toggleFullScreen();
  });
  window.addEventListener('pointerdown', startAudio);
  const quizFile = document.getElementById('quiz-file');
  document.getElementById('load-quiz').addEventListener('click', () => {
    quizFile.click();
  });
  quizFile.addEventListener('change', () => {
    loadQuiz(quizFile.files[0]);
    quizFile.value = '';
  });
  document.getElementById('quiz-close').addEventListener('click', () => {
    document.getElementById('quiz-report').hidden = true;
  });
  // A file dropped anywhere on the page is loaded as a quiz.
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    const dropped = event.dataTransfer.files;
    if (dropped && dropped.length) loadQuiz(dropped[0]);
  });
  showKeptQuizReport();

  // --- Touch: a row of the game's keys under the board, shown on the
  // first touch, and the system keyboard for names (phones send no usable
  // key codes: the text a hidden field receives is typed).
  const touchKeys = document.getElementById('touch-keys');
  const typing = document.getElementById('typing');
  function showTouchKeys() {
    if (!touchKeys.hidden) return;
    touchKeys.hidden = false;
    fit();
  }
  window.addEventListener('touchstart', showTouchKeys, {passive: true});
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
    showTouchKeys();
  }
  // The on-screen keys: label, KeyboardEvent.code and .key, with Alt.
  const kTouchKeys = [
    ['A', 'KeyA', 'a'], ['B', 'KeyB', 'b'], ['C', 'KeyC', 'c'],
    ['D', 'KeyD', 'd'], ['Y', 'KeyY', 'y'], ['N', 'KeyN', 'n'],
    ['Enter', 'Enter', 'Enter'], ['Esc', 'Escape', 'Escape'],
    ['Space', 'Space', ' '], ['F1', 'F1', 'F1'], ['F2', 'F2', 'F2'],
    ['F3', 'F3', 'F3'], ['F5', 'F5', 'F5'], ['Alt+N', 'KeyN', 'n', true],
  ];
  const typeNames = document.getElementById('type-names');
  for (const touchKey of kTouchKeys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = touchKey[0];
    button.dataset.code = touchKey[1];
    button.dataset.key = touchKey[2];
    if (touchKey[3]) button.dataset.alt = '1';
    touchKeys.insertBefore(button, typeNames);
  }
  for (const button of touchKeys.querySelectorAll('button[data-code]')) {
    button.addEventListener('click', (event) => {
      event.preventDefault();
      startAudio();
      if (state.over) {
        if (button.dataset.code === 'Enter') playAgain();
        return;
      }
      pressKey(button.dataset.code, button.dataset.key,
               (button.dataset.alt ? kAlt : 0) | kNumLock);
    });
  }
  typeNames.addEventListener('click', () => {
    startAudio();
    typing.focus();
  });
  typing.addEventListener('beforeinput', (event) => {
    event.preventDefault();
    if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
      typeText(event.data || '');
    } else if (event.inputType === 'insertLineBreak' ||
               event.inputType === 'insertParagraph') {
      typeText('\n');
    } else if (event.inputType === 'deleteContentBackward') {
      pressKey('Backspace', 'Backspace', kNumLock);
    }
  });
  typing.addEventListener('keydown', (event) => {
    // A keyboard with key codes typing into the field: as anywhere else.
    if (event.key === 'Enter') {
      event.preventDefault();
      typeText('\n');
    }
  });
  fit();

  // The tests' hooks, kept in the product (a bench may set onDraw(ms,
  // cells) to hear of every drawing).
  window.zembaqix = {
    onDraw: null,
    screen: screenText,
    waiting: () => state.waitingForKey,
    keyWaits: () => state.keyWaits,
    over: () => state.over,
    pitch: measuredPitch,
    speakerOn: () => audio.on,
    stats: () => ({
      cellsDrawn: stats.cellsDrawn,
      lastDrawMs: stats.lastDrawMs,
      saves: stats.saves,
      speakerChanges: stats.speakerChanges.slice(),
      audioState: audio.context ? audio.context.state : 'none',
    }),
  };

  return {
    attach(platform, font, unicode) {
      state.platform = platform;
      if (!platform) return;
      state.font = HEAPU8.slice(font, font + 256 * kCellHeight);
      state.unicode = HEAPU32.slice(unicode >> 2, (unicode >> 2) + 256);
      // The canvas starts as the page does: blanks in light grey on black.
      for (let i = 0; i < kCells; ++i) {
        state.drawn[i * 2] = 32;
        state.drawn[i * 2 + 1] = 7;
      }
      drawCells(Array.from({length: kCells}, (_, i) => i));
    },
    clockMs,
    wait,
    show,
    speaker,
    filesChanged,
    saveFiles,
    loadFiles,
    lockFiles,
    playDirectory: () => state.directory,
    commandWords: () => words,
    gameOver,
    typeText,
    pressKey,
    newString,
  };
})();

// The page's script: loads the kit's module (kit.js, kit.wasm, kit.data)
// with the program named in ?program=, keeps the user's folder in
// IndexedDB, forwards keys and pointer events to the web host, and shows
// what the program leaves on its text screen.
'use strict';

(function () {
  const USER_FOLDER = '/kit/my-fonts';
  const KIT_FONTS = '/kit/FONTS';
  const PROGRAMS = ['editor', 'textfont', 'demo-widths', 'demo-menu', 'demo-chooser', 'demo-browse',
                    'demo-viewer', 'demo-shapes', 'demo-textmode', 'glyphra-probe', 'bench-frames'];

  const params = new URLSearchParams(location.search);
  const program = params.get('program');
  const args = params.getAll('arg');
  // textfont and demo-viewer take a file: without ?arg= the page asks for
  // one first (a bare name is looked up in the user's folder).
  const FILE_PROGRAMS = {
    'textfont': {question: 'Welche Schrift soll textfont in den Textbildschirm laden?', pattern: /\.(fnt|gl1)$/i,
                 fallback: 'KRAX16.FNT des Kits'},
    'demo-viewer': {question: 'Welche Textdatei soll demo-viewer zeigen?', pattern: /./,
                    fallback: 'Beispi08.Bas des Kits'},
  };
  const choosing = program !== null && program in FILE_PROGRAMS && args.length === 0;
  const running = program !== null && PROGRAMS.includes(program) && !choosing;

  const stage = document.getElementById('stage');
  const text = document.getElementById('text');
  const status = document.getElementById('status');
  const fileList = document.getElementById('file-list');
  const upload = document.getElementById('upload');

  // What the tests and benchmarks read: the program's state and its end.
  const glyphra = window.glyphra = {
    program: running ? program : null,
    started: null,        // performance.now() when the module began to load
    firstFrame: null,     // performance.now() of the first presented frame
    ended: false,
    exitCode: null,
    syncing: false,       // the user's folder is being written to IndexedDB
    syncPending: false,
    ready: false,         // the module has loaded and the folder is mounted
    storageFull: false,   // the last sync was refused for want of space
    persisted: null,      // whether the browser keeps the folder under storage pressure
  };

  function say(line) {
    status.textContent = line;
  }

  // ---- the user's folder in IndexedDB ----
  //
  // Other tabs of the kit keep the same folder. IDBFS's own sync makes one
  // side a mirror of the other, so a tab that wrote later would take back
  // what another tab saved or uploaded meanwhile. The folder is synced file
  // by file in both directions instead, against the state both sides had at
  // this tab's last sync (`synced`, path -> time): what this tab changed
  // goes to IndexedDB, what another tab changed comes into this tab's
  // folder, and a file changed on both sides keeps this tab's version, its
  // last save. A program's fsync runs this sync too (see folderFs), so a
  // save is kept, or fails, before the program goes on.

  const folderMount = {mountpoint: USER_FOLDER};
  let synced = {};
  const otherTabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('glyphra-folder') : null;

  // The atomic writer's temporary files (".NAME.glyphra-N.tmp", or
  // ".glyphra-HASH-N.tmp" for long names) never go to IndexedDB.
  const TEMPORARY = /\/\.([^/]+\.glyphra-\d+|glyphra-[0-9a-f]{16}-\d+)\.tmp$/;

  function time(entry) {
    return entry ? entry.timestamp.getTime() : null;
  }

  // The local folder and IndexedDB as IDBFS lists them: {path: {timestamp}}.
  function folderSets(callback) {
    IDBFS.getLocalSet(folderMount, function (error, local) {
      if (error) return callback(error);
      IDBFS.getRemoteSet(folderMount, function (error, remote) {
        callback(error, local, remote);
      });
    });
  }

  // What to do to bring both sides together, from what each side holds
  // and what both held at the last sync.
  function syncPlan(local, remote, last) {
    const plan = {toRemote: [], removeRemote: [], toLocal: [], removeLocal: []};
    const paths = new Set([...Object.keys(local), ...Object.keys(remote), ...Object.keys(last)]);
    for (const path of paths) {
      if (TEMPORARY.test(path)) {
        if (remote[path]) plan.removeRemote.push(path);  // left by an older page
        continue;
      }
      const here = time(local[path]), there = time(remote[path]), before = last[path] ?? null;
      if (here === there) continue;
      if (here !== before) {
        if (here !== null) plan.toRemote.push(path);
        else if (there === before) plan.removeRemote.push(path);
        // else: deleted here, changed in another tab since; that tab's file comes back
        else plan.toLocal.push(path);
      } else if (there !== null) {
        plan.toLocal.push(path);
      } else {
        plan.removeLocal.push(path);
      }
    }
    // Folders before the files in them, files before their folders go.
    plan.toRemote.sort();
    plan.toLocal.sort();
    plan.removeRemote.sort().reverse();
    plan.removeLocal.sort().reverse();
    return plan;
  }

  // One transaction for the whole plan. A write the browser refuses (its
  // storage full) aborts it without an error event of the requests.
  // `applied` gets the time of each file as both sides now hold it (null:
  // gone from both).
  function carryOut(plan, db, applied, callback) {
    const steps = plan.toRemote.length + plan.removeRemote.length + plan.toLocal.length + plan.removeLocal.length;
    if (steps === 0) return callback(null);
    let transaction;
    try {
      transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (error) {
      return callback(error);
    }
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    let failed = null;
    const done = error => { if (error && !failed) failed = error; };
    transaction.onerror = event => { done(transaction.error || event.target.error || 'IndexedDB'); event.preventDefault(); };
    transaction.onabort = () => callback(transaction.error || failed || 'IndexedDB');
    transaction.oncomplete = () => callback(failed);
    for (const path of plan.toRemote)
      IDBFS.loadLocalEntry(path, (error, entry) => {
        if (error) return done(error);
        applied[path] = entry.timestamp.getTime();
        IDBFS.storeRemoteEntry(store, path, entry, done);
      });
    for (const path of plan.removeRemote) {
      applied[path] = null;
      IDBFS.removeRemoteEntry(store, path, done);
    }
    for (const path of plan.toLocal)
      IDBFS.loadRemoteEntry(store, path, (error, entry) => {
        if (error) return done(error);
        applied[path] = entry.timestamp.getTime();
        IDBFS.storeLocalEntry(path, entry, done);
      });
    for (const path of plan.removeLocal) {
      applied[path] = null;
      IDBFS.removeLocalEntry(path, done);
    }
  }

  // Syncs the folder; `callback` (optional) hears the outcome of a sync
  // that started after this call. A call while one runs queues one more.
  let callbacksOfNext = [];
  function syncFiles(callback) {
    if (typeof callback === 'function') callbacksOfNext.push(callback);
    if (glyphra.syncing) {
      glyphra.syncPending = true;
      return;
    }
    glyphra.syncing = true;
    const callbacks = callbacksOfNext;
    callbacksOfNext = [];
    const finish = function (error, sent) {
      glyphra.syncing = false;
      storageProblem(error);
      if (!error && sent && otherTabs) otherTabs.postMessage('changed');
      showFiles();
      for (const callback of callbacks) callback(error || null);
      if (glyphra.syncPending) {
        glyphra.syncPending = false;
        syncFiles();
      }
    };
    folderSets(function (error, local, remote) {
      if (error) return finish(error);
      const plan = syncPlan(local.entries, remote.entries, synced);
      const applied = {};
      carryOut(plan, remote.db, applied, function (error) {
        if (error) return takeBack(plan.toRemote, remote, () => finish(error));
        // What both sides held as this sync ended: the times it carried
        // over, and those that were equal already. A file the program
        // changed meanwhile differs from it and goes at the next sync.
        const next = {};
        for (const path in local.entries) {
          const here = time(local.entries[path]);
          if (!TEMPORARY.test(path) && here === time(remote.entries[path])) next[path] = here;
        }
        for (const path in applied) {
          if (applied[path] === null) delete next[path];
          else next[path] = applied[path];
        }
        synced = next;
        finish(null, plan.toRemote.length + plan.removeRemote.length > 0);
      });
    });
  }

  // After a sync that failed: the files this tab wrote are as IndexedDB
  // keeps them again (an older version, or none), so a save the browser
  // refused leaves the folder as it was, as a failed save on a full disk.
  function takeBack(paths, remote, callback) {
    const isFile = path => { try { return FS.isFile(FS.stat(path).mode); } catch (error) { return false; } };
    const files = paths.filter(isFile);
    if (files.length === 0) return callback();
    let transaction;
    try {
      transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
    } catch (error) {
      return callback();
    }
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    let left = files.length;
    const step = () => { if (--left === 0) callback(); };
    for (const path of files) {
      if (remote.entries[path]) {
        IDBFS.loadRemoteEntry(store, path, (error, entry) => error ? step() : IDBFS.storeLocalEntry(path, entry, step));
      } else {
        IDBFS.removeLocalEntry(path, step);
      }
    }
  }

  // IDBFS with this page's sync in place of its mirror: a program's fsync
  // (the atomic writer's, of its temporary file and of the folder after the
  // rename) waits for it, and a refused write makes the fsync fail, so the
  // save fails as on a full disk. Filling the folder from IndexedDB at the
  // start stays IDBFS's own.
  function folderFs() {
    return Object.assign({}, IDBFS, {
      syncfs: (mount, populate, callback) => populate ? IDBFS.syncfs(mount, true, callback) : syncFiles(callback),
    });
  }

  // ---- how the browser keeps the folder ----

  const storage = document.getElementById('storage');
  let keeping = '';  // what the browser said to persist()

  function kilobytes(bytes) {
    return Math.ceil(bytes / 1024).toLocaleString('de-DE') + ' KB';
  }

  // A failed sync is told on the page until one succeeds; a full storage
  // with how much of it is used.
  function storageProblem(error) {
    glyphra.storageFull = !!error && error.name === 'QuotaExceededError';
    if (!error) {
      storage.textContent = keeping;
      storage.classList.remove('problem');
      return;
    }
    storage.classList.add('problem');
    const unsaved = ' Was seitdem gespeichert werden sollte, ist nicht gespeichert.';
    if (!glyphra.storageFull) {
      storage.textContent = 'Ihr Ordner ließ sich in diesem Browser nicht sichern: ' + error + '.' + unsaved;
      return;
    }
    storage.textContent = 'Der Speicher dieses Browsers für diese Seite ist voll.' + unsaved;
    if (navigator.storage && navigator.storage.estimate) {
      navigator.storage.estimate().then(function (e) {
        if (!glyphra.storageFull) return;
        storage.textContent = 'Der Speicher dieses Browsers für diese Seite ist voll: ' + kilobytes(e.usage) +
                              ' von ' + kilobytes(e.quota) + ' belegt.' + unsaved;
      });
    }
  }

  // The browser is asked to keep the folder even when its storage runs low.
  function askToKeepFolder() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then(already => already || navigator.storage.persist())
      .then(function (granted) {
        glyphra.persisted = granted;
        keeping = granted ? 'Dieser Browser bewahrt Ihren Ordner dauerhaft auf.'
                          : 'Dieser Browser darf Ihren Ordner löschen, wenn sein Speicher knapp wird: ' +
                            'laden Sie wichtige Schriften herunter.';
        if (!storage.classList.contains('problem')) storage.textContent = keeping;
      }, () => {});
  }

  if (otherTabs) otherTabs.onmessage = () => { if (glyphra.ready) syncFiles(); };

  function userFiles() {
    return FS.readdir(USER_FOLDER)
      .filter(name => name !== '.' && name !== '..' && !name.startsWith('.'))
      .filter(name => FS.isFile(FS.stat(USER_FOLDER + '/' + name).mode))
      .sort((a, b) => a.localeCompare(b));
  }

  function download(name) {
    const bytes = FS.readFile(USER_FOLDER + '/' + name);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function showFiles() {
    showChoices();
    fileList.textContent = '';
    for (const name of userFiles()) {
      const item = document.createElement('li');
      const label = document.createElement('span');
      label.className = 'name';
      label.textContent = name;
      label.title = name;
      item.appendChild(label);
      const button = document.createElement('button');
      button.textContent = 'Herunterladen';
      button.dataset.file = name;
      button.addEventListener('click', () => download(name));
      item.appendChild(button);
      if (glyphra.decorateFile) glyphra.decorateFile(item, name);  // convert_page.js
      fileList.appendChild(item);
    }
    if (glyphra.foldersShown) glyphra.foldersShown();
  }

  // A file of the same name in the folder is replaced only when the user
  // says so. The programs find names in any case, so a name that differs
  // only in case is the same file: it is replaced under its old name, never
  // put beside it, where the programs would go on opening the old one.
  // Stores the chosen files in the folder; returns the names they got.
  async function uploadFiles(files) {
    const present = new Map(userFiles().map(name => [name.toLowerCase(), name]));
    const stored = [];
    for (const file of files) {
      const existing = present.get(file.name.toLowerCase());
      if (existing !== undefined && !confirm(existing + ' liegt schon in Ihrem Ordner. Ersetzen?')) continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const name = existing ?? file.name;
      FS.writeFile(USER_FOLDER + '/' + name, bytes);
      stored.push(name);
    }
    return stored;
  }

  upload.addEventListener('change', async function () {
    // A font of another type is offered for conversion instead (convert_page.js).
    await uploadFiles([...upload.files].filter(file => !(glyphra.offerConversion && glyphra.offerConversion(file))));
    upload.value = '';
    syncFiles();
  });

  // ---- the file for textfont and demo-viewer ----

  function startWith(name) {
    location.search = '?program=' + encodeURIComponent(program) + '&arg=' + encodeURIComponent(name);
  }

  function showChoices() {
    if (!choosing) return;
    const list = document.getElementById('choice-list');
    list.textContent = '';
    const entry = (label, name) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.textContent = label;
      button.dataset.choice = name;
      button.addEventListener('click', () => startWith(name));
      item.appendChild(button);
      list.appendChild(item);
    };
    for (const name of userFiles().filter(name => FILE_PROGRAMS[program].pattern.test(name))) entry(name, name);
    entry(FILE_PROGRAMS[program].fallback, '');
  }

  const choiceUpload = document.getElementById('choice-upload');
  choiceUpload.addEventListener('change', async function () {
    const stored = await uploadFiles(choiceUpload.files);
    choiceUpload.value = '';
    if (stored.length === 0) return;
    syncFiles(() => startWith(stored[0]));
  });

  // The folder comes from IndexedDB before the program starts; on the
  // first visit it is filled with a copy of the kit's fonts.
  function mountUserFolder() {
    FS.mkdirTree(USER_FOLDER);
    FS.mount(folderFs(), {}, USER_FOLDER);
    addRunDependency('user-folder');
    FS.syncfs(true, function (error) {
      if (error) say('Ihr Ordner ließ sich aus diesem Browser nicht lesen: ' + error);
      for (const path of Object.keys(synced)) delete synced[path];
      IDBFS.getLocalSet(folderMount, function (_, local) {
        if (local) for (const path in local.entries) synced[path] = time(local.entries[path]);
        removeRunDependency('user-folder');
      });
    });
  }

  function fillUserFolderOnFirstVisit() {
    if (userFiles().length > 0) return;
    for (const name of FS.readdir(KIT_FONTS)) {
      const path = KIT_FONTS + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) FS.writeFile(USER_FOLDER + '/' + name, FS.readFile(path));
    }
    syncFiles();
  }

  // ---- keys and pointer to the web host ----

  function wake() {
    if (Module.glyphraWake) Module.glyphraWake();
  }

  // Every key goes to the program while the picture has the focus, Tab too;
  // Shift+Tab leaves the picture as on any page (no program of the kit
  // reads it), so the keyboard alone gets back to the page.
  function forwardKey(event) {
    if (event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                      (event.metaKey ? 8 : 0);
    const size = lengthBytesUTF8(event.key) + 1;
    const memory = _malloc(size);
    stringToUTF8(event.key, memory, size);
    const take = Module._glyphra_web_key(memory, modifiers);
    _free(memory);
    if (take) event.preventDefault();
    wake();
  }

  // The pointer goes to the host in 1/256 CSS pixels from the picture's top
  // left, with the picture's size: at a stage of 426.66 pixels, a pointer
  // between two CSS pixels lands on the PC's pixel under it.
  const SUBPIXELS = 256;
  const picture = document.getElementById('screen');
  let pointerX = 0, pointerY = 0, pictureW = 0, pictureH = 0;

  function tellPointer(buttons) {
    if (pictureW <= 0) return;
    Module._glyphra_web_pointer(pointerX, pointerY, pictureW, pictureH, buttons);
    wake();
  }

  function forwardPointer(event, buttons) {
    const box = picture.getBoundingClientRect();
    pointerX = Math.floor((event.clientX - box.left) * SUBPIXELS);
    pointerY = Math.floor((event.clientY - box.top) * SUBPIXELS);
    pictureW = Math.round(box.width * SUBPIXELS);
    pictureH = Math.round(box.height * SUBPIXELS);
    tellPointer(buttons);
  }

  // A wheel's turn in notches, positive away from the person: a notch is
  // 100 pixels or 3 lines of the browser's scrolling.
  function wheelNotches(event) {
    const perNotch = [100, 3, 1][event.deltaMode] || 100;
    return -event.deltaY / perNotch;
  }

  function forwardWheel(event) {
    if (Module._glyphra_web_wheel(wheelNotches(event))) event.preventDefault();
    wake();
  }

  function listen() {
    stage.addEventListener('keydown', forwardKey);
    stage.addEventListener('pointerdown', function (event) {
      stage.focus();
      stage.setPointerCapture(event.pointerId);
      forwardPointer(event, event.buttons);
      event.preventDefault();
    });
    stage.addEventListener('pointermove', event => forwardPointer(event, event.buttons));
    stage.addEventListener('pointerup', event => forwardPointer(event, event.buttons));
    stage.addEventListener('wheel', forwardWheel, {passive: false});
    stage.addEventListener('contextmenu', event => event.preventDefault());
    // Buttons held while the page loses the focus are let go.
    stage.addEventListener('blur', () => tellPointer(0));
    window.addEventListener('resize', wake);
  }

  // Leaving the page ends the program without a word: while the editor
  // holds an editing screen, or the folder is still being written, the
  // browser asks first.
  window.addEventListener('beforeunload', function (event) {
    const holdsWork = glyphra.ready && !glyphra.ended && Module._glyphra_web_holds_work &&
                      Module._glyphra_web_holds_work();
    if (holdsWork || glyphra.syncing || glyphra.syncPending) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  // ---- the module ----

  const Module = window.Module = {
    arguments: running ? [program].concat(args) : [],
    noInitialRun: !running,
    preRun: [mountUserFolder],
    print: function (line) {
      text.textContent += line + '\n';
    },
    printErr: function (line) {
      status.textContent += (status.textContent ? '\n' : '') + line;
      console.warn(line);
    },
    onRuntimeInitialized: function () {
      fillUserFolderOnFirstVisit();
      showFiles();
      askToKeepFolder();
      glyphra.ready = true;
      if (running) {
        listen();
        stage.classList.add('running');
        stage.focus();
      }
    },
    onFirstFrame: function () {
      glyphra.firstFrame = performance.now();
    },
    onProgramEnded: function (code) {
      glyphra.ended = true;
      glyphra.exitCode = code;
      stage.classList.remove('running');
      document.getElementById('title').textContent = program + ' ist beendet (Rückgabewert ' + code + ')';
    },
    glyphraSyncFiles: syncFiles,
    onAbort: function (what) {
      say('Das Programm brach ab: ' + what);
    },
  };

  if (choosing) {
    document.getElementById('chooser').hidden = true;
    document.getElementById('choice').hidden = false;
    document.getElementById('choice-title').textContent = program;
    document.getElementById('choice-question').textContent = FILE_PROGRAMS[program].question;
    document.title = program + ' · Glyphra';
  } else if (running) {
    document.getElementById('chooser').hidden = true;
    document.getElementById('run').hidden = false;
    document.getElementById('title').textContent = program;
    document.title = program + ' · Glyphra';
  } else if (program !== null && !choosing) {
    say('Kein Programm "' + program + '".');
  }

  glyphra.started = performance.now();
  const script = document.createElement('script');
  script.src = 'kit.js';
  script.onerror = () => say('kit.js fehlt: bitte die Seite mit ./kit.sh web bauen.');
  document.body.appendChild(script);
})();

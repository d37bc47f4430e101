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
  const running = program !== null && PROGRAMS.includes(program);
  const args = params.getAll('arg');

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
  };

  function say(line) {
    status.textContent = line;
  }

  // ---- the user's folder in IndexedDB ----
  //
  // Other tabs of the kit keep the same folder. IDBFS's own sync makes one
  // side a mirror of the other, so a tab that wrote later would take back
  // what another tab saved or uploaded meanwhile. The folder is synced in
  // both directions instead, against the state both sides had at this
  // tab's last sync (`synced`, path -> time): what this tab changed goes to
  // IndexedDB, what another tab changed comes into this tab's folder, and
  // a file changed on both sides keeps this tab's version, its last save.

  const folderMount = {mountpoint: USER_FOLDER};
  let synced = {};
  const otherTabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('glyphra-folder') : null;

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

  function carryOut(plan, db, callback) {
    const steps = plan.toRemote.length + plan.removeRemote.length + plan.toLocal.length + plan.removeLocal.length;
    if (steps === 0) return callback(null);
    const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    let failed = null;
    const done = error => { if (error && !failed) failed = error; };
    transaction.onerror = event => { done(transaction.error || 'IndexedDB'); event.preventDefault(); };
    transaction.onabort = () => callback(failed || transaction.error || 'IndexedDB');
    transaction.oncomplete = () => callback(failed);
    for (const path of plan.toRemote)
      IDBFS.loadLocalEntry(path, (error, entry) => error ? done(error) : IDBFS.storeRemoteEntry(store, path, entry, done));
    for (const path of plan.removeRemote) IDBFS.removeRemoteEntry(store, path, done);
    for (const path of plan.toLocal)
      IDBFS.loadRemoteEntry(store, path, (error, entry) => error ? done(error) : IDBFS.storeLocalEntry(path, entry, done));
    for (const path of plan.removeLocal) IDBFS.removeLocalEntry(path, done);
  }

  function syncFiles() {
    if (glyphra.syncing) {
      glyphra.syncPending = true;
      return;
    }
    glyphra.syncing = true;
    const finish = function (error, sent) {
      glyphra.syncing = false;
      if (error) say('Ihr Ordner ließ sich in diesem Browser nicht sichern: ' + error);
      else if (sent && otherTabs) otherTabs.postMessage('changed');
      showFiles();
      if (glyphra.syncPending) {
        glyphra.syncPending = false;
        syncFiles();
      }
    };
    folderSets(function (error, local, remote) {
      if (error) return finish(error);
      const plan = syncPlan(local.entries, remote.entries, synced);
      carryOut(plan, remote.db, function (error) {
        if (error) return finish(error);
        // Both sides now hold what this plan saw, not what was written
        // meanwhile: a file saved during the sync differs from it and goes
        // out with the next one (taking the folder as it is now would mark
        // it as synced, and the next sync would delete it here).
        synced = {};
        for (const path in local.entries) synced[path] = time(local.entries[path]);
        for (const path of plan.toLocal) synced[path] = time(remote.entries[path]);
        for (const path of plan.removeLocal) delete synced[path];
        finish(null, plan.toRemote.length + plan.removeRemote.length > 0);
      });
    });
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
    fileList.textContent = '';
    for (const name of userFiles()) {
      const item = document.createElement('li');
      item.textContent = name;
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
  upload.addEventListener('change', async function () {
    const present = new Map(userFiles().map(name => [name.toLowerCase(), name]));
    for (const file of upload.files) {
      if (glyphra.offerConversion && glyphra.offerConversion(file)) continue;  // another type: convert_page.js
      const existing = present.get(file.name.toLowerCase());
      if (existing !== undefined && !confirm(existing + ' liegt schon in Ihrem Ordner. Ersetzen?')) continue;
      const bytes = new Uint8Array(await file.arrayBuffer());
      FS.writeFile(USER_FOLDER + '/' + (existing ?? file.name), bytes);
    }
    upload.value = '';
    syncFiles();
  });

  // The folder comes from IndexedDB before the program starts; on the
  // first visit it is filled with a copy of the kit's fonts.
  function mountUserFolder() {
    FS.mkdirTree(USER_FOLDER);
    FS.mount(IDBFS, {}, USER_FOLDER);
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

  function forwardKey(event) {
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

  let pointerX = 0, pointerY = 0;  // the last position, CSS pixels on the stage

  function tellPointer(buttons) {
    Module._glyphra_web_pointer(pointerX, pointerY, stage.clientWidth, stage.clientHeight, buttons);
    wake();
  }

  function forwardPointer(event, buttons) {
    const box = stage.getBoundingClientRect();
    pointerX = Math.floor(event.clientX - box.left - stage.clientLeft);
    pointerY = Math.floor(event.clientY - box.top - stage.clientTop);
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

  if (running) {
    document.getElementById('chooser').hidden = true;
    document.getElementById('run').hidden = false;
    document.getElementById('title').textContent = program;
    document.title = program + ' · Glyphra';
  } else if (program !== null) {
    say('Kein Programm "' + program + '".');
  }

  glyphra.started = performance.now();
  const script = document.createElement('script');
  script.src = 'kit.js';
  script.onerror = () => say('kit.js fehlt: bitte die Seite mit ./kit.sh web bauen.');
  document.body.appendChild(script);
})();

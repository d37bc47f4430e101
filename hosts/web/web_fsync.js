// fsync in the browser build: the file system of the file's mount syncs it
// (the user's folder: the page's own sync, see web/page.js) while the
// program sleeps, and a sync that fails is the fsync's failure (EIO). The
// one emscripten brings hands its error to the program as success.
mergeInto(LibraryManager.library, {
  fd_sync__sig: 'ii',
  fd_sync__deps: ['$FS', '$SYSCALLS', '$Asyncify'],
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    var mount = stream.node.mount;
    if (!mount.type.syncfs) return 0;  // memory alone: nothing to write
    return Asyncify.handleSleep(function(wakeUp) {
      mount.type.syncfs(mount, false, function(error) {
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },
});

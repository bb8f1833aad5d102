// The page's side of the game in a browser tab (joined in front of the program's own script):
// one tab of the game per site, the data folder mounted from persistent storage before the game
// starts and copied back whenever the game wrote it, and the hooks the page's messages use.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var storageReady = false;
  var syncing = false;
  var syncAgain = false;

  var dirty = false;

  // One copy of the folder to storage at a time; a request made meanwhile runs once after it.
  Module.purrSyncData = function () {
    if (!storageReady) return;
    dirty = false;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Purrimeter: the save could not be copied to browser storage: ' + err);
      if (syncAgain) {
        syncAgain = false;
        Module.purrSyncData();
      }
    });
  };

  // After each frame: a copy when the frame wrote, renamed or removed anything in the folder.
  Module.purrSyncIfDirty = function () {
    if (dirty) Module.purrSyncData();
  };

  // Every change to the data folder goes through these calls of the file system; each marks the
  // folder as changed. (Change times cannot tell: they count whole seconds, and a save of the same
  // size in the same second would look unchanged.)
  function watchDataFolder() {
    var inside = function (p) {
      p = String(p);
      return p === '/data' || p.indexOf('/data/') === 0;
    };
    var wrap = function (name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        if (inside(pathOf.apply(null, arguments))) dirty = true;
        return original.apply(this, arguments);
      };
    };
    var first = function (p) { return p; };
    var either = function (a, b) { return inside(a) ? a : b; };
    wrap('write', function (stream) { return stream && stream.path; });
    wrap('rename', either);
    wrap('unlink', first);
    wrap('rmdir', first);
    wrap('mkdir', first);
    wrap('truncate', first);
    wrap('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
  }

  // Nothing written is waiting for storage (for the browser test).
  Module.purrStorageSettled = function () {
    return storageReady && !syncing && !dirty;
  };

  // Two tabs of the game would each write their own record over the other's: the first tab holds
  // a lock for as long as it lives, and a tab that cannot take it does not start the game. A page
  // being reloaded lets go of the lock a moment after the new page asks, so asking goes on for a
  // few seconds before the tab gives up.
  function claimTab(then) {
    if (!navigator.locks || !navigator.locks.request) {
      then(true);
      return;
    }
    var giveUpAt = Date.now() + 3000;
    var ask = function () {
      navigator.locks.request('purrimeter-game', {ifAvailable: true}, function (lock) {
        if (!lock) {
          if (Date.now() < giveUpAt) setTimeout(ask, 200);
          else then(false);
          return undefined;
        }
        then(true);
        return new Promise(function () {});  // held until the tab goes away
      });
    };
    ask();
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('purr-storage');
    claimTab(function (granted) {
      if (!granted) {
        if (Module.purrOpenElsewhere) Module.purrOpenElsewhere();
        return;  // the game never starts in this tab
      }
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      watchDataFolder();
      FS.syncfs(true, function (err) {
        if (err) console.warn('Purrimeter: browser storage could not be read: ' + err);
        storageReady = true;
        removeRunDependency('purr-storage');
      });
    });
  });
})();

// The page's side of the game in a browser tab (joined in front of the program's own script): the
// data folder mounted from persistent storage before the game starts (once the page has the tab,
// see index.html) and copied back whenever the game wrote it, and the sound output opened early.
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

  // A browser can take a while to open its sound output (up to 0.07 s for the first of a browser
  // session). Opened while the program and its data are still downloading, it is ready before the
  // game starts, which takes it (SDL uses the page's Module.SDL2.audioContext when there is one).
  // Browsers keep it silent until the player's first tap or key, so that resumes it, as SDL would.
  function openSoundEarly() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || (Module.SDL2 && Module.SDL2.audioContext)) return;
    var context;
    try {
      context = new Context();
    } catch (e) {
      return;  // SDL tries again, and plays silent if it cannot either
    }
    Module.SDL2 = Module.SDL2 || {};
    Module.SDL2.audioContext = context;
    var resume = function () {
      if (context.state === 'suspended') context.resume();
    };
    ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (name) {
      document.addEventListener(name, resume, {capture: true});
    });
  }

  // The page claimed the tab as soon as it opened (index.html: one tab of the game per site). A tab
  // that has it opens the sound output and reads the data folder from storage at once, while the
  // program and its data still download (the file system is there once this script has run, which
  // is before any answer arrives); the game starts only when the folder is in. A tab without it
  // says so, and its game never starts.
  var claim = Module.purrClaim || Promise.resolve(true);
  var waitedFor = false;  // the start waits for the storage (a run dependency)
  claim.then(function (granted) {
    if (!granted) {
      if (Module.purrOpenElsewhere) Module.purrOpenElsewhere();
      return;
    }
    openSoundEarly();
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    watchDataFolder();
    FS.syncfs(true, function (err) {
      if (err) console.warn('Purrimeter: browser storage could not be read: ' + err);
      storageReady = true;
      if (waitedFor) removeRunDependency('purr-storage');
    });
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (storageReady) return;
    waitedFor = true;
    addRunDependency('purr-storage');
  });
})();

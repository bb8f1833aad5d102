// The page's side of the game in a browser tab (joined in front of the program's own script): the
// data folder mounted from persistent storage before the game starts and copied back whenever the
// game wrote it, a copy of the newest save kept in the page's local storage when the page is left,
// every storage failure told to the player (index.html words it), and the sound output opened early.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var DATA = '/data';
  var KEPT = 'purrimeter-kept-save';  // localStorage: the folder as it was when the page was last left
  var timeoutMs = Module.purrStorageTimeoutMs || 15000;

  // The stored record may be replaced only once it was read whole (or found absent): until then no
  // copy goes to storage, so a failed or early read never lets a new game over the player's save.
  var canSave = false;
  var syncing = false;
  var syncAgain = false;
  var dirty = false;
  var knownAside = {};  // damaged saves the game had already set aside before this start

  var tell = function (kind, detail) { if (Module.purrNotice) Module.purrNotice(kind, detail); };
  var untell = function (kind) { if (Module.purrNoticeGone) Module.purrNoticeGone(kind); };
  var stop = function (kind) { if (Module.purrStop) Module.purrStop(kind); };
  var warn = function (what, e) { console.warn('Purrimeter: ' + what + ': ' + (e && (e.name || e.message) || e)); };

  // The site's local storage, or null where the browser refuses it (site data blocked).
  function local() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;
    }
  }

  // Every file of the data folder (damaged saves set aside stay out: they are in IndexedDB already
  // and may be large), by path, with its change time in milliseconds.
  function listFiles(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var p = dir + '/' + name;
      var st = FS.stat(p);
      if (FS.isDir(st.mode)) listFiles(p, out);
      else if (FS.isFile(st.mode)) out.push({path: p, mtime: st.mtime.getTime(), size: st.size});
    });
    return out;
  }

  function toBase64(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  // The leave-time copy: written at once, so it survives a reload, a closed tab or a navigation that
  // ends the page before the copy to IndexedDB completes. The next start takes whichever is newer.
  function keepInPage() {
    if (!canSave) return false;
    var store = local();
    if (!store) return false;
    try {
      var files = {};
      listFiles(DATA, []).forEach(function (f) {
        if (f.path.indexOf('.bad-') >= 0 || f.size > (1 << 20)) return;
        files[f.path] = {mtime: f.mtime, data: toBase64(FS.readFile(f.path))};
      });
      store.setItem(KEPT, JSON.stringify({time: Date.now(), files: files}));
      ++keeps;
      return true;
    } catch (e) {
      warn('the save could not be kept in the page’s storage', e);
      return false;
    }
  }

  // After the read from IndexedDB: each file of the leave-time copy that is newer than the one read
  // (or missing from it) takes its place. The copy is outside input: anything malformed is skipped.
  function takeNewerKept() {
    var store = local();
    var kept;
    try {
      kept = store && JSON.parse(store.getItem(KEPT) || 'null');
    } catch (e) {
      warn('the page’s copy of the save is unreadable and was skipped', e);
      return false;
    }
    if (!kept || typeof kept !== 'object' || !kept.files || typeof kept.files !== 'object') return false;
    var took = false;
    Object.keys(kept.files).forEach(function (p) {
      var f = kept.files[p];
      var parts = p.split('/');
      if (p.indexOf(DATA + '/') !== 0 || parts.slice(2).some(function (x) { return x === '' || x === '.' || x === '..'; })) return;
      if (!f || typeof f.mtime !== 'number' || !isFinite(f.mtime) || typeof f.data !== 'string') return;
      var now = null;
      try {
        now = FS.stat(p).mtime.getTime();
      } catch (e) { /* not in IndexedDB's copy */ }
      if (now !== null && now >= f.mtime) return;
      try {
        var bytes = Uint8Array.from(atob(f.data), function (c) { return c.charCodeAt(0); });
        for (var i = 2; i < parts.length - 1; ++i) {
          var dir = parts.slice(0, i + 1).join('/');
          try { FS.mkdir(dir); } catch (e) { /* there already */ }
        }
        FS.writeFile(p, bytes);
        FS.utime(p, f.mtime, f.mtime);
        took = true;
      } catch (e) {
        warn('a file of the page’s copy of the save was skipped (' + p + ')', e);
      }
    });
    return took;
  }

  // The leave-time copy goes once a copy to IndexedDB that began after it has succeeded (counted,
  // not timed: a clock put back must not keep an old copy winning at every start).
  var keeps = 0;
  function dropKept() {
    var store = local();
    try {
      if (store) store.removeItem(KEPT);
    } catch (e) { /* nothing to drop */ }
  }

  // One copy of the folder to storage at a time; a request made meanwhile runs once after it. The
  // file system never answers when the browser aborts the write (a full quota does that), so a copy
  // that has not answered in time counts as failed, and the next change tries again.
  Module.purrSyncData = function () {
    if (!canSave) return;
    dirty = false;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    var keepsAtStart = keeps;
    var answered = false;
    var finish = function (err, timedOut) {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      syncing = false;
      if (err) {
        warn('the save could not be copied to browser storage', err);
        keepInPage();
        tell(timedOut || (err && err.name === 'QuotaExceededError') ? 'full' : 'writeFailed');
      } else {
        if (keeps === keepsAtStart) dropKept();
        untell('full');
        untell('writeFailed');
      }
      if (syncAgain) {
        syncAgain = false;
        Module.purrSyncData();
      }
    };
    var timer = setTimeout(function () { finish('no answer', true); }, timeoutMs);
    try {
      FS.syncfs(false, function (err) { finish(err); });
    } catch (e) {
      finish(e);
    }
  };

  // After each frame: a copy when the frame wrote, renamed or removed anything in the folder, and a
  // word to the player when the game has just set a damaged save aside.
  Module.purrSyncIfDirty = function () {
    if (!dirty) return;
    if (canSave) noticeSetAside();
    Module.purrSyncData();
  };

  function noticeSetAside() {
    try {
      FS.readdir(DATA).forEach(function (name) {
        if (name.indexOf('.bad-') < 0 || knownAside[name]) return;
        knownAside[name] = true;
        tell('damaged', {name: name, bytes: function () { return FS.readFile(DATA + '/' + name); }});
      });
    } catch (e) { /* the folder is always there once read */ }
  }

  // The page is being hidden or left (after the game's own save for it): the newest save is kept in
  // local storage at once, beside the copy to IndexedDB that may not finish in time.
  Module.purrLeaving = function () {
    if (!canSave) return;
    keepInPage();
    Module.purrSyncData();
  };

  // Every change to the data folder goes through these calls of the file system; each marks the
  // folder as changed. (Change times cannot tell: a save of the same size in the same moment would
  // look unchanged.)
  function watchDataFolder() {
    var inside = function (p) {
      p = String(p);
      return p === DATA || p.indexOf(DATA + '/') === 0;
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
    return canSave && !syncing && !dirty;
  };

  // The player's language as the game stored it, when the folder has been read (index.html's texts):
  // as it was read at the start, since a damaged record's new game forgets the choice.
  var languageAtStart = -1;
  var storedLanguage = function () {
    try {
      var prefs = JSON.parse(new TextDecoder().decode(FS.readFile(DATA + '/prefs.json')));
      return typeof prefs.language === 'number' ? prefs.language : -1;
    } catch (e) {
      return -1;
    }
  };
  Module.purrStoredLanguage = function () {
    return languageAtStart >= 0 ? languageAtStart : storedLanguage();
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

  // The game plays on without its folder in storage: nothing it writes is kept after the page.
  function playUnsaved(kind, e) {
    if (e) warn('browser storage is not available', e);
    tell(kind);
    done();
  }

  // A pack of assets (packs.mjs) written into the asset folder. It is outside input: a malformed
  // one is refused whole, before anything of it is written, and its files stay inside the folder.
  var ASSETS = '/assets';
  var PACK_NAME = /^(atlas|fonts|sound)\/[A-Za-z0-9_-][A-Za-z0-9._-]{0,99}$/;
  function unpack(buffer) {
    var bytes = new Uint8Array(buffer);
    var magic = 'PURRPACK';
    if (bytes.length < 12) throw new Error('too short');
    for (var i = 0; i < 8; ++i) if (bytes[i] !== magic.charCodeAt(i)) throw new Error('not a pack');
    var length = new DataView(buffer).getUint32(8, true);
    if (length > (1 << 20) || 12 + length > bytes.length) throw new Error('a header past its end');
    var header = JSON.parse(new TextDecoder().decode(bytes.subarray(12, 12 + length)));
    if (!Array.isArray(header) || header.length > 4096) throw new Error('a header that is not a list');
    var at = 12 + length;
    var files = header.map(function (e) {
      if (!e || typeof e.path !== 'string' || !PACK_NAME.test(e.path) || !Number.isInteger(e.size) || e.size < 0 ||
          at + e.size > bytes.length) throw new Error('a bad entry');
      at += e.size;
      return {path: ASSETS + '/' + e.path, bytes: bytes.subarray(at - e.size, at)};
    });
    if (at !== bytes.length) throw new Error('bytes past its files');
    files.forEach(function (f) {
      var dir = f.path.slice(0, f.path.lastIndexOf('/'));
      try { FS.mkdir(dir); } catch (e) { /* there already */ }
      FS.writeFile(f.path, f.bytes);
    });
  }

  var unpacked = {};
  var take = function (name) {
    return function (buffer) {
      if (unpacked[name]) return;  // the same download, asked for twice (behind the title and by a choice)
      unpack(buffer);
      unpacked[name] = true;
      if (Module.purrForgetPack) Module.purrForgetPack(name);
    };
  };
  // The program is told after each pack written, and when the last is in.
  var arrived = function (last) {
    try {
      Module._purr_assets_arrived(last ? 1 : 0);
    } catch (e) {
      warn('the program could not take the downloaded assets', e);
    }
  };

  // Before the game starts: the player's language's own files (its font, its logo), so the title
  // is drawn whole in that language. A download that fails stops the start with a retry.
  function languagePack() {
    var code = window.purrLanguage ? purrLanguage(Module.purrStoredLanguage()) : 'en';
    var own = Module.purrFetchPack ? Module.purrFetchPack(code) : null;
    if (!own) return Promise.resolve();
    return own.then(take(code));
  }

  // After the first frame: the other packs one after the other, the art first (the game draws it
  // as soon as the player starts), each tried a few times; the program is told after each, and
  // when the last is in. Then `then` (the offline copy, which fetches every file once more and
  // would otherwise race these downloads).
  Module.purrFetchLater = function (then) {
    var names = (Module.purrPackNames || []).filter(function (n) { return !unpacked[n]; });
    names.sort(function (a, b) { return (b === 'art') - (a === 'art'); });
    var next = function (i, tries) {
      if (i >= names.length) {
        arrived(true);
        window.purrAssetsSettled = true;
        if (then) then();
        return;
      }
      if (unpacked[names[i]]) return next(i + 1, 0);  // a language's, brought on its choice meanwhile
      Module.purrFetchPack(names[i]).then(take(names[i])).then(function () {
        arrived(false);
        next(i + 1, 0);
      }, function (e) {
        if (tries < 3) return setTimeout(function () { next(i, tries + 1); }, 2000 << tries);
        warn('assets could not be downloaded (' + names[i] + '); they are drawn as plain shapes', e);
        next(i + 1, 0);
      });
    };
    next(0, 0);
  };

  // The player chose a language whose font has not come yet: the game goes on in the language it
  // shows (`shown`) and switches once told the pack is in, so its pack comes now, beside the others
  // behind the title. A download that fails is told, in the language shown, with a retry; the
  // game stays in that language.
  Module.purrWantLanguage = function (language, shown) {
    var code = window.purrLanguageCode ? purrLanguageCode(language) : null;
    var own = code && Module.purrFetchPack ? Module.purrFetchPack(code) : null;
    var failed = function (e) {
      warn('the chosen language could not be downloaded (' + code + ')', e);
      try {
        Module._purr_language_failed(language);
      } catch (err) {
        warn('the program could not take the failed download', err);
      }
      tell('languageFailed', {language: window.purrLanguageCode ? purrLanguageCode(shown) : null,
        retry: function () { Module._purr_choose_language(language); }});
    };
    if (code && unpacked[code]) return Promise.resolve().then(function () { arrived(false); });
    if (!own) return Promise.resolve().then(function () { failed('no such pack'); });
    return own.then(take(code)).then(function () {
      untell('languageFailed');
      arrived(false);
    }, failed);
  };

  var done = function () {
    languagePack().then(function () {
      removeRunDependency('purr-storage');
    }, function (e) {
      warn('the player’s language could not be downloaded', e);
      stop('download');
    });
  };

  // The folder is read only once the program exists (the file system writes into its memory), so
  // from the start's last step; the read is bounded in time, and a read that fails stops the start.
  function readFolder() {
    FS.mkdir(DATA);
    var idb;
    try {
      idb = window.indexedDB;
    } catch (e) {
      return playUnsaved('blocked', e);
    }
    if (!idb) return playUnsaved('noStorage');
    var settled = false;
    var timer = setTimeout(function () {
      if (settled) return;
      settled = true;
      warn('browser storage did not answer', 'timeout');
      stop('readFailed');
    }, timeoutMs);
    var fail = function (kind, e) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      if (kind === 'readFailed') {
        warn('browser storage could not be read', e);
        stop(kind);
      } else {
        playUnsaved(kind, e);
      }
    };
    var refusedKind = function (e) { return e && e.name === 'SecurityError' ? 'blocked' : 'refused'; };
    // Opened here rather than by the file system, whose open does not report a refusal.
    var request;
    try {
      request = idb.open(DATA, IDBFS.DB_VERSION);
    } catch (e) {
      return fail(refusedKind(e), e);
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
        ? request.transaction.objectStore(IDBFS.DB_STORE_NAME) : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onerror = function (e) {
      e.preventDefault();
      fail(refusedKind(request.error), request.error);
    };
    request.onsuccess = function () {
      if (settled) return;
      IDBFS.dbs[DATA] = request.result;
      try {
        FS.mount(IDBFS, {}, DATA);
        FS.syncfs(true, function (err) {
          if (err) return fail('readFailed', err);
          if (settled) return;
          settled = true;
          clearTimeout(timer);
          loaded();
        });
      } catch (e) {
        fail('readFailed', e);
      }
    };
  }

  function loaded() {
    try {
      FS.readdir(DATA).forEach(function (name) { if (name.indexOf('.bad-') >= 0) knownAside[name] = true; });
    } catch (e) { /* read just now */ }
    var took = takeNewerKept();
    languageAtStart = storedLanguage();
    watchDataFolder();
    canSave = true;
    if (took) dirty = true;  // the newer copy goes to IndexedDB after the first frame
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(function () { /* best effort, as before */ });
    }
    done();
  }

  // The page claimed the tab as soon as it opened (index.html: one tab of the game per site). A tab
  // that has it opens the sound output at once, while the program and its data still download; a
  // tab without it says so, and its game never starts. The claim is refused where the browser
  // blocks the site's data: the folder then cannot be kept either, and the read says so.
  var claim = Module.purrClaim || Promise.resolve(true);
  claim.then(function (granted) {
    if (granted === false) {
      if (Module.purrOpenElsewhere) Module.purrOpenElsewhere();
      return;
    }
    openSoundEarly();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('purr-storage');
    claim.then(function (granted) {
      if (granted !== false) readFolder();
    });
  });
})();

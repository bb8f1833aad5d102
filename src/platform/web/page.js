// The page's side of the game in a browser tab (joined in front of the program's own script):
// one tab of the game per site, the data folder mounted from persistent storage before the game
// starts and copied back whenever the game wrote it, and the hooks the page's messages use.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var storageReady = false;
  var syncing = false;
  var syncAgain = false;

  // One copy of the folder to storage at a time; a request made meanwhile runs once after it.
  Module.purrSyncData = function () {
    if (!storageReady) return;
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

  // Two tabs of the game would each write their own record over the other's: the first tab holds
  // a lock for as long as it lives, and a tab that cannot take it does not start the game.
  function claimTab(then) {
    if (!navigator.locks || !navigator.locks.request) {
      then(true);
      return;
    }
    navigator.locks.request('purrimeter-game', {ifAvailable: true}, function (lock) {
      then(!!lock);
      if (!lock) return undefined;
      return new Promise(function () {});  // held until the tab goes away
    });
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
      FS.syncfs(true, function (err) {
        if (err) console.warn('Purrimeter: browser storage could not be read: ' + err);
        storageReady = true;
        removeRunDependency('purr-storage');
      });
    });
  });
})();

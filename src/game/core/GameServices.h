// GameServices: what the scene hands the game manager besides the engine's shared services.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/core/LateGlyphs.h"

namespace eng {
class Scene;
}  // namespace eng
namespace ads {
struct AdClients;
class AppEventsClient;
}  // namespace ads

// The version text of this build; a record written by another version gets the version repair.
inline constexpr const char* kAppVersion = "0.1.0";

// What the scene hands the game manager besides the engine's shared services.
struct GameServices {
  // Where myinfo.txt lives; empty = the platform's data folder.
  std::filesystem::path dataDir;
  // The running app's version text.
  std::string appVersion = kAppVersion;
  // Start in this language, as if it had been chosen in the settings (-2 = no choice given).
  int startLanguage = -2;
  // How the quit confirmation ends the app (the normal quit path, which saves). Empty: the app's
  // own quit request.
  std::function<void()> quit;
  // The advert networks and the app-events library this build links (null: none, as on desktop and
  // in the browser, where every advert is the game's own house advert). Tests pass scripted ones.
  std::shared_ptr<ads::AdClients> adClients;
  std::shared_ptr<ads::AppEventsClient> appEvents;
  // Developer option: the saved log-out time is moved this many minutes back before the first return
  // check, so the reconnection bonus can be seen without waiting (0: off).
  int devLogOutMinutesBack = 0;
  // Developer builds: makes the developer tools once the settings panel exists (empty: none).
  std::function<void(eng::Scene&)> developerTools;
  // Whether saves may be written on a worker thread while the frame goes on. A build without
  // threads (the browser tab) says no: each save is then on disk when SaveMyInfo returns.
  bool saveOnWorkerThread = true;
  // Running in a browser tab, where a player has no app store: the sibling games are offered by their
  // web pages (scene setting promo.WebURL), and a sibling without one is not offered at all.
  bool inBrowser = false;
  // Where some languages' fonts come after the start (the browser tab): whether a family can be drawn
  // now and the request to bring a chosen language's. Empty: all are there.
  LateGlyphs lateGlyphs;
  // Told whether each save the app's lifecycle waits for (pause, focus loss, quit) reached the disk;
  // the program ends with an error when the last one did not.
  std::function<void(bool saved)> lifecycleSaved;
};

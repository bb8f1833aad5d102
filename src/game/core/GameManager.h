// GameManager: the hub of the InGame scene — the player record, start-up, the frame loop, the back
// key and the main-screen buttons. Other subsystems add their members under their own section below
// and define their operations in their own folders (board/GameManager.Summon.cpp, ...).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Physics2D.h"
#include "engine/Tweens.h"
#include "game/core/BigInt.h"
#include "game/core/DateArray.h"
#include "game/core/MyInfo.h"

class TutorialPanel;
namespace eng {
class Image;
class AudioOut;
class Platform;
class Prefs;
class WallClock;
}  // namespace eng

class Panel;
class MaskPanel;
class GameClosePanel;
class SettingPanel;
class MainScreen;
class StageView;
class StageDesc;
class ChapterPanel;
class RewardView;
class CatSlot;
class Cat;
class Enemy;
class Map;
class SceneSettings;
class ShopPanel;
class BGPanel;
class RebirthPanel;
class BoxOpenPanel;
class CatPanel;
class NewCatPanel;
class ReconnectionPanel;
class BoostPanel;
class UFO;
class ADGiftPanel;
namespace eng {
class Label;
class Sprite;
}  // namespace eng
namespace ads {
struct AdClients;
class AppEventsClient;
}  // namespace ads

// The engine's ease by its name in the scene settings ("OutBack", ...); none for an unknown name.
std::optional<eng::Ease> EaseByName(const std::string& name);

// The version text of this build; a record written by another version gets the version repair.
inline constexpr const char* kAppVersion = "0.1.0";

// A static event of the game: a multicast list of handlers that starts with one empty handler, so
// raising it never needs a check. Handlers subscribe when created or shown and unsubscribe when
// destroyed or hidden, by the id Subscribe gave them.
class GameEvent {
 public:
  GameEvent() { handlers_.push_back({0, [] {}}); }
  int Subscribe(std::function<void()> fn) {
    handlers_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void Unsubscribe(int id) {
    if (id == 0) return;  // the empty handler stays
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  // Calls every handler in subscription order (a copy, so a handler may unsubscribe itself).
  void Raise() const {
    auto copy = handlers_;
    for (auto& e : copy) e.fn();
  }
  int HandlerCount() const { return static_cast<int>(handlers_.size()); }

 private:
  struct Entry {
    int id;
    std::function<void()> fn;
  };
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};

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
  // Told whether each save the app's lifecycle waits for (pause, focus loss, quit) reached the disk;
  // the program ends with an error when the last one did not.
  std::function<void(bool saved)> lifecycleSaved;
};

class SaveWriter;
class SaveNotice;
class Boosts;
class PanelStack;
class Gifts;
class GameClock;
class StageFlow;
class Shop;
class Collection;
class Rewards;
class Fight;
class Tutorial;
class Board;

class GameManager : public eng::Object {
 public:
  explicit GameManager(GameServices services = {});
  ~GameManager() override;

  // --- global state ---
  static GameManager* Instance;   // the first game manager created; never replaced
  static bool isStop;             // the game-wide pause: set while a panel or full screen is open
  static GameEvent OnTimeUpdate;  // raised once per changed wall-clock second

  // --- record and save file (core/) ---
  std::filesystem::path path;     // the persistent data folder; the save is path / "myinfo.txt"
  MyInfo myInfo;
  bool hasRecord = false;         // false until Load() ran; SaveMyInfo does nothing before
  // How the record of this launch came: read from the file, made by the first-run path, or made by
  // the first-run path after an unreadable file was kept aside.
  enum class RecordSource { Loaded, FirstRun, Recovered };
  RecordSource recordSource = RecordSource::FirstRun;
  std::filesystem::path keptAsideFile;  // the unreadable save, when recordSource is Recovered
  std::string appVersion;

  // Serialises, encodes and writes `record` to `file` at once (atomically); false when it failed.
  bool Save(const MyInfo& record, const std::filesystem::path& file);
  // Writes the game manager's record to path / "myinfo.txt"; every change of the record asks this.
  // The frame hands a copy to the background writer and goes on (see SaveWriter.h).
  void SaveMyInfo();
  // Waits until every save asked so far is on disk; false when the newest write failed. The app's
  // pause, focus loss, quit and disable wait, as the system may stop the process right after them.
  bool WaitForSave();
  // Reads the save into myInfo, or runs the first-run path.
  void Load();
  std::filesystem::path SaveFilePath() const;

  // --- scene settings (read once at start-up from Scene/InGame.json) ---
  int star = 0;                     // starting stars of a first run
  int diamond = 0;                  // starting diamonds of a first run
  std::vector<int> hpIncrease{1, 1, 1, 1};
  std::vector<int> chapterFirstStages;
  int lastStage = 0;
  std::vector<eng::Color> typeColors = std::vector<eng::Color>(7);
  std::vector<eng::Color> rarityColors = std::vector<eng::Color>(4);
  eng::Color greyColor{0.5f, 0.5f, 0.5f, 1};
  eng::Ease plusCashEase = eng::Ease::Linear;
  eng::Ease CashEase = eng::Ease::Linear;
  eng::Ease unionEase = eng::Ease::Linear;
  eng::Ease unionScaleEase = eng::Ease::Linear;
  eng::Ease flyEase = eng::Ease::Linear;
  eng::Ease flyEase2 = eng::Ease::Linear;
  // Reads the scene settings; a missing or malformed file or key is a content error (logged) and the
  // member keeps its neutral value.
  void LoadSceneSettings();
  // The parsed settings, for subsystems that read keys of their own (never null after the creation step).
  std::shared_ptr<const SceneSettings> sceneSettings;

  // --- start-up values ---
  eng::Vec3 makeVector{1.414f, 1.414f, 1.414f};  // scale of a cat as it is summoned
  eng::Vec3 bigVector{1.225f, 1.225f, 1.225f};   // scale of a dragged cat and of a merge result
  eng::Vec3 smallVector{0.8f, 0.8f, 0.8f};       // scale of two merging cats
  BigInt enemyHp;
  BigInt bossHp;
  std::vector<std::string> numberSymbol;  // the suffix list of the money form
  // makePercent and unionPercent from the levels of cards 26 and 27.
  void GetPercent();
  // The camera keeps 22.68 world units of width up to an aspect of 2:1.
  void SetCameraSize();
  // Cash, summon price and summon grade on the main screen.
  void SetText();

  bool artAvailable = false;  // the built pictures are there (else sprites draw shapes in colour)

  // Quits the app through the normal quit path (which saves).
  void QuitGame();

  // --- main-screen buttons ---
  // The background, collection, shop, chapter and boost buttons answer only from stage 4 on or after
  // the first rebirth.
  bool MainButtonsOpen() const { return myInfo.rebirthCnt != 0 || myInfo.stage > 3; }
  void BGBtnClick();
  void BoostBtnClick(int id);
  void CatBtnClick();
  void ShopBtnClick();
  void ChapterBtnClick();
  void SettingBtnClick();
  // The back key: closes the newest panel, else the first full screen shown, else asks to quit.
  void OnEscBtnClick();

  // --- lifecycle ---
  void Awake() override;      // the creation step
  void Start() override;      // the scene-start step
  void Update() override;     // the frame step
  void LateUpdate() override; // the late-frame step
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  eng::TweenHandle focusCheckCall;  // the return check 1 s after focus comes back
  void OnDisable() override;
  void OnDestroy() override;

  // --- the subsystems, built by the constructor in the order the start-up needs ---
  PanelStack& panelStack() { return *panelStack_; }
  const PanelStack& panelStack() const { return *panelStack_; }
  GameClock& clock() { return *clock_; }
  const GameClock& clock() const { return *clock_; }
  Rewards& rewards() { return *rewards_; }
  Fight& fight() { return *fight_; }
  const Fight& fight() const { return *fight_; }
  Board& board() { return *board_; }
  const Board& board() const { return *board_; }
  Collection& collection() { return *collection_; }
  StageFlow& stages() { return *stages_; }
  const StageFlow& stages() const { return *stages_; }
  Shop& shop() { return *shop_; }
  const Shop& shop() const { return *shop_; }
  Gifts& gifts() { return *gifts_; }
  Boosts& boosts() { return *boosts_; }
  Tutorial& tutorial() { return *tutorial_; }

  eng::Prefs& prefs();
  eng::AudioOut* audio();
  const GameServices& services() const { return services_; }

 private:
  void FirstRun();
  void ApplyStartLanguage();
  void ApplyVolumes();
  void SaveMyInfoAndWait();  // the lifecycle saves
  // The line at the top of the screen about the save (kept aside, failing), made when first needed.
  void ShowSaveNotice(int row, const std::string& detail);
  SaveNotice* saveNotice_ = nullptr;
  int saveFailureSink_ = -1;       // the log sink that notices failed saves
  std::string saveFailure_;        // a failure noticed, shown at the next frame

  GameServices services_;
  std::unique_ptr<PanelStack> panelStack_;
  std::unique_ptr<GameClock> clock_;
  std::unique_ptr<Rewards> rewards_;
  std::unique_ptr<Fight> fight_;
  std::unique_ptr<Board> board_;
  std::unique_ptr<Collection> collection_;
  std::unique_ptr<Shop> shop_;
  std::unique_ptr<StageFlow> stages_;
  std::unique_ptr<Gifts> gifts_;
  std::unique_ptr<Boosts> boosts_;
  std::unique_ptr<Tutorial> tutorial_;
  std::unique_ptr<SaveWriter> saveWriter_;  // made with the first save
  int lastScreenWidth_ = 0;
  int lastScreenHeight_ = 0;
};

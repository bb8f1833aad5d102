// GameManager: the hub of the InGame scene — what many subsystems share (the player record and its save,
// the pause flag, the static events, the scene settings and services) and the subsystems themselves,
// built in one place in the order the start-up needs. Each subsystem is a class of its own in its
// folder (board/Board.h, stages/StageFlow.h, ...), reached as gm.board(), gm.stages(), ...
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Tweens.h"
#include "game/core/GameEvent.h"
#include "game/core/GameServices.h"
#include "game/core/MyInfo.h"
#include "game/core/SceneValues.h"

namespace eng {
class AudioOut;
class Prefs;
}  // namespace eng
class SceneSettings;
class SaveWriter;
class SaveNotice;
class PanelStack;
class GameClock;
class Rewards;
class Fight;
class Board;
class Collection;
class Shop;
class StageFlow;
class Gifts;
class Boosts;
class Tutorial;

// The engine's ease by its name in the scene settings ("OutBack", ...); none for an unknown name.
std::optional<eng::Ease> EaseByName(const std::string& name);

// GameManager is also the scene's values (SceneValues), which every subsystem reads as gm.typeColors, ...
class GameManager : public eng::Object, public SceneValues {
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
  // How this launch's record came: read, first run, or first run after a bad file was kept aside.
  enum class RecordSource { Loaded, FirstRun, Recovered };
  RecordSource recordSource = RecordSource::FirstRun;
  std::filesystem::path keptAsideFile;  // the unreadable save, when recordSource is Recovered
  std::string appVersion;

  // Serialises, encodes and writes `record` to `file` at once (atomically); false when it failed.
  bool Save(const MyInfo& record, const std::filesystem::path& file);
  // Writes myInfo to path / "myinfo.txt" (every change asks this): a copy goes to the background writer.
  void SaveMyInfo();
  // Waits until every save asked so far is on disk (pause, focus loss, quit); false when the newest failed.
  bool WaitForSave();
  // Reads the save into myInfo, or runs the first-run path.
  void Load();
  // path / "myinfo.txt", made again only when `path` changed (every save asks for it).
  const std::filesystem::path& SaveFilePath() const;

  // --- scene settings (the values: SceneValues, read once at start-up from Scene/InGame.json) ---
  // Reads the scene settings; a missing or bad file or key is a content error and keeps the neutral value.
  void LoadSceneSettings();
  // The parsed settings, for subsystems that read keys of their own (never null after the creation step).
  std::shared_ptr<const SceneSettings> sceneSettings;

  // --- start-up operations ---
  // makePercent and unionPercent from the levels of cards 26 and 27.
  void GetPercent();
  // The camera keeps 22.68 world units of width up to an aspect of 2:1.
  void SetCameraSize();
  // Cash, summon price and summon grade on the main screen.
  void SetText();

  // Quits the app through the normal quit path (which saves).
  void QuitGame();

  // --- main-screen buttons ---
  // The background, collection, shop, chapter and boost buttons answer from stage 4 or after a rebirth.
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

  // --- the subsystems, built by the constructor in the order the start-up needs, lowest first: each
  // may call those before it and tells those after it through callbacks the constructor fills ---
  PanelStack& panelStack() const { return *panelStack_; }  // ui/: masks and the open panels
  GameClock& clock() const { return *clock_; }              // core/: wall clock, return check, speed
  Rewards& rewards() const { return *rewards_; }            // ui/: reward flights and counters
  Fight& fight() const { return *fight_; }                  // combat/: enemies and roads
  Board& board() const { return *board_; }                  // board/: slots and cats
  Collection& collection() const { return *collection_; }   // collection/: cards and kinds
  Shop& shop() const { return *shop_; }                     // shop/: shop, day shop, boxes
  StageFlow& stages() const { return *stages_; }            // stages/: loop, end, row, map, rebirth
  Gifts& gifts() const { return *gifts_; }                  // ads/: carrier, gift panel, reconnection
  Boosts& boosts() const { return *boosts_; }               // boosts/
  Tutorial& tutorial() const { return *tutorial_; }         // tutorial/: the lessons

  eng::Prefs& prefs();
  eng::AudioOut* audio();
  const GameServices& services() const { return services_; }

 private:
  mutable std::filesystem::path saveFileFolder_, saveFile_;  // SaveFilePath()'s answer and the folder it is for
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

// GameManager's creation step, scene-start step, frame steps and app lifecycle hooks.
#include "game/core/GameManager.h"

#include <algorithm>

#include <optional>
#include <string>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "game/board/Board.h"
#include "game/board/SummonButton.h"
#include "game/combat/CatSlot.h"
#include "game/boosts/Boosts.h"
#include "game/collection/CardRules.h"
#include "game/collection/Collection.h"
#include "game/combat/Cat.h"
#include "game/combat/Fight.h"
#include "game/ads/ADX2Panel.h"
#include "game/ads/AdSystem.h"
#include "game/ads/Gifts.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameClock.h"
#include "game/core/NumberFormat.h"
#include "game/core/SaveFile.h"
#include "game/core/SaveWriter.h"
#include "game/core/SceneSettings.h"
#include "game/localisation/TextManager.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/Shop.h"
#include "game/stages/StageFlow.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/MainScreen.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelStack.h"
#include "game/ui/Rewards.h"
#include "game/ui/SaveNotice.h"
#include "engine/Visuals.h"

GameManager* GameManager::Instance = nullptr;
bool GameManager::isStop = false;
GameEvent GameManager::OnTimeUpdate;

namespace {

eng::Color ToColor(const SettingColor& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// The engine's ease by its name in the scene settings; unknown names are reported by the caller.
std::optional<eng::Ease> EaseByName(const std::string& name) {
  static const std::pair<const char*, eng::Ease> kEases[] = {
      {"Linear", eng::Ease::Linear},       {"InSine", eng::Ease::InSine},
      {"OutSine", eng::Ease::OutSine},     {"InOutSine", eng::Ease::InOutSine},
      {"InQuad", eng::Ease::InQuad},       {"OutQuad", eng::Ease::OutQuad},
      {"InOutQuad", eng::Ease::InOutQuad}, {"InCubic", eng::Ease::InCubic},
      {"OutCubic", eng::Ease::OutCubic},   {"InOutCubic", eng::Ease::InOutCubic},
      {"InExpo", eng::Ease::InExpo},       {"OutExpo", eng::Ease::OutExpo},
      {"InOutExpo", eng::Ease::InOutExpo}, {"InBack", eng::Ease::InBack},
      {"OutBack", eng::Ease::OutBack},     {"InOutBack", eng::Ease::InOutBack},
      {"InBounce", eng::Ease::InBounce},   {"OutBounce", eng::Ease::OutBounce},
      {"InOutBounce", eng::Ease::InOutBounce}, {"InElastic", eng::Ease::InElastic},
      {"OutElastic", eng::Ease::OutElastic},
  };
  for (auto& [n, e] : kEases)
    if (name == n) return e;
  return std::nullopt;
}

GameManager::GameManager(GameServices services)
    : services_(std::move(services)),
      panelStack_(std::make_unique<PanelStack>(*this)),
      clock_(std::make_unique<GameClock>(*this)),
      rewards_(std::make_unique<Rewards>(*this, *panelStack_)),
      fight_(std::make_unique<Fight>(*this, *rewards_)),
      board_(std::make_unique<Board>(*this, *rewards_, *fight_)),
      collection_(std::make_unique<Collection>(*this, *board_)),
      shop_(std::make_unique<Shop>(*this, *panelStack_, *clock_, *collection_)),
      stages_(std::make_unique<StageFlow>(*this, *panelStack_, *rewards_, *board_, *fight_, *collection_,
                                          *shop_)),
      gifts_(std::make_unique<Gifts>(*this)),
      boosts_(std::make_unique<Boosts>(*this, *clock_, *fight_, *board_)),
      tutorial_(std::make_unique<Tutorial>(*this, *board_, *stages_)) {
  board_->SetLessons(tutorial_.get());
  fight_->onNormalKill = [this] { gifts_->OnNormalKill(); };
  stages_->offerFailGift = [this](int offer) { return gifts_->OfferFailGift(offer); };
  stages().tutorialStageHook = [this] { tutorial_->TutorialStageHook(); };
  stages().tutorialStage3Step = [this] { tutorial_->TutorialStage3Step(); };
  shop_->rebirthReset = [this] { stages_->Rebirth(); };
  shop_->adverts.available = [] { return AdSystem::Instance != nullptr; };
  shop_->adverts.show = [](std::function<void()> reward) {
    if (auto* ad = AdSystem::Instance) ad->ShowAd(std::move(reward));
  };
  shop_->adverts.offerDouble = [](BuyPanel* offer, BuyOkPanel* ok, const std::string& picture) {
    if (auto* doubling = ADX2Panel::Instance) doubling->Open(offer, ok, picture);
  };
  fight_->onStageFail = [this] { stages_->StageFail(); };
  fight_->unlockCats = [this] { board_->CatsUnLock(); };
  fight_->catBoard = board_.get();
  collection_->boxScreenShowing = [this] { return shop_->boxOpenPanel && shop_->boxOpenPanel->activeSelf(); };
  clock_->onDayOff = [this] { shop_->DayOff(); };
  clock_->onClockSecond = [this] { boosts_->CheckUpGameSpeed(); };
  clock_->returnBonusShowing = [this] { return gifts_->ReconnectionShowing(); };
  clock_->onAbsence = [this](int hours) { gifts_->OnAbsence(hours); };
}

GameManager::~GameManager() {
  saveWriter_.reset();  // the last save reaches the disk before the game manager goes
  if (saveFailureSink_ >= 0) eng::Log::RemoveSink(saveFailureSink_);
  if (Instance == this) Instance = nullptr;
}

eng::Prefs& GameManager::prefs() { return GetScene().prefs(); }

eng::AudioOut* GameManager::audio() { return GetScene().ctx().audio; }

const std::filesystem::path& GameManager::SaveFilePath() const {
  if (saveFile_.empty() || saveFileFolder_.native() != path.native()) {
    saveFileFolder_ = path;
    saveFile_ = path / SaveFile::kFileName;
  }
  return saveFile_;
}

void GameManager::LoadSceneSettings() {
  std::vector<ContentError> errors;
  SceneSettings settings;
  auto text = GetScene().resources().ReadText(SceneSettings::kResourcePath);
  if (!text) {
    ErrorLog::Report({SceneSettings::kResourcePath, "", "missing"});
  } else {
    settings = SceneSettings::FromText(*text, SceneSettings::kResourcePath, errors);
  }
  sceneSettings = std::make_shared<SceneSettings>(settings);
  star = settings.star;
  diamond = settings.diamond;
  hpIncrease = settings.hpIncrease;
  chapterFirstStages = settings.chapterFirstStages;
  lastStage = settings.lastStage;
  sceneSettings = std::make_shared<const SceneSettings>(settings);
  // The wave size of a first run's stages without a hook (after a relaunch of the app), at most 20.
  if (text) {
    if (auto cnt = settings.Get<int>("enemyCnt")) stages().enemyCnt = std::clamp(*cnt, 1, 20);
    // The wave sizes of the first stages after a rebirth; a value outside 1..20 is cut to it at use.
    if (auto sizes = settings.Get<std::vector<int>>("rebirthEnemyCnt"))
      stages().rebirthEnemyCnt = std::move(*sizes);
    // The wave size of a later run's stages past that ramp (the first run keeps its own sizes).
    if (auto cnt = settings.Get<int>("rebirthLaterEnemyCnt")) stages().laterRunEnemyCnt = std::clamp(*cnt, 1, 20);
  }
  typeColors.clear();
  for (auto& c : settings.typeColors) typeColors.push_back(ToColor(c));
  rarityColors.clear();
  for (auto& c : settings.rarityColors) rarityColors.push_back(ToColor(c));
  greyColor = ToColor(settings.greyColor);
  auto ease = [&](const std::string& key, const std::string& name, eng::Ease& out) {
    if (auto e = EaseByName(name)) {
      out = *e;
    } else {
      ErrorLog::Report({SceneSettings::kResourcePath, key, "unknown ease '" + name + "'"});
      out = eng::Ease::Linear;
    }
  };
  ease("plusCashEase", settings.plusCashEase, plusCashEase);
  ease("CashEase", settings.CashEase, CashEase);
  ease("unionEase", settings.unionEase, unionEase);
  ease("unionScaleEase", settings.unionScaleEase, unionScaleEase);
  ease("flyEase", settings.flyEase, flyEase);
  ease("flyEase2", settings.flyEase2, flyEase2);
}

// ---- record and save file

bool GameManager::Save(const MyInfo& record, const std::filesystem::path& file) {
  return SaveFile::Save(record, file);
}

void GameManager::SaveMyInfo() {
  if (!hasRecord) return;
  if (!saveWriter_) saveWriter_ = std::make_unique<SaveWriter>(services_.saveOnWorkerThread);
  saveWriter_->Submit(myInfo, SaveFilePath());
}

bool GameManager::WaitForSave() { return !saveWriter_ || saveWriter_->Flush(); }

void GameManager::SaveMyInfoAndWait() {
  SaveMyInfo();
  const bool saved = WaitForSave();
  if (services_.lifecycleSaved) services_.lifecycleSaved(saved);
}

void GameManager::ShowSaveNotice(int row, const std::string& detail) {
  if (!saveNotice_) saveNotice_ = SaveNotice::Make(GetScene(), GetScene().CanvasRoot());
  saveNotice_->Show(row, detail);
}

void GameManager::Load() {
  SaveFile::LoadResult result = SaveFile::Load(SaveFilePath(), clock().GetGoogleDateTime());
  switch (result.kind) {
    case SaveFile::LoadResult::Kind::Loaded:
      myInfo = std::move(result.info);
      recordSource = RecordSource::Loaded;
      hasRecord = true;
      return;
    case SaveFile::LoadResult::Kind::Recovered:
      // The unreadable file is kept aside (and logged) by the loader; the player starts afresh
      // rather than with a half-filled record.
      recordSource = RecordSource::Recovered;
      keptAsideFile = result.keptAside;
      FirstRun();
      return;
    case SaveFile::LoadResult::Kind::FirstRun:
      recordSource = RecordSource::FirstRun;
      FirstRun();
      return;
  }
}

void GameManager::FirstRun() {
  // No language chosen yet: the device language decides at the next start.
  prefs().SetInt("review", 0);
  prefs().SetInt("language", -1);
  prefs().Save();
  myInfo.Init();
  myInfo.diamond = diamond;
  myInfo.star = star;
  clock().currentTime = clock().GetGoogleDateTime();
  myInfo.dayShopResetTime = DateTimeToArr(clock().currentTime);
  myInfo.logOutTimes = DateTimeToArr(clock().currentTime);
  myInfo.freeboxTime = DateTimeToArr(clock().currentTime);
  clock().dayShopResetTime = ArrToDateTime(myInfo.dayShopResetTime);
  clock().freeBoxTime = ArrToDateTime(myInfo.freeboxTime);
  // No day-shop offers are drawn here: the early restart that always follows a first run gives the
  // default offers back, which stay until the first day change.
  hasRecord = true;
  SaveMyInfo();
}

void GameManager::GetPercent() { RecordRules::GetPercent(myInfo); }

void GameManager::SetCameraSize() {
  auto& cam = GetScene().camera();
  float aspect = cam.Aspect();
  cam.orthographicSize = aspect > 2 ? 5.67f : 2.0f / aspect * 5.4f * 1.05f;
}

void GameManager::SetText() {
  if (board().makeCashText) board().makeCashText->SetText(NumberFormat::MoneyForm(myInfo.makeCash));
  if (board().summonButton) board().summonButton->ShowGrade(myInfo.makeGrade);
  if (panelStack().mainScreen) panelStack().mainScreen->SetCounters(myInfo);
}

void GameManager::ApplyVolumes() {
  if (auto* am = AudioManager::Instance) {
    am->SetVolumeBGM(myInfo.bgmVolume);
    am->masterVolumeSFX = myInfo.sfxVolume;
  }
}

void GameManager::ApplyStartLanguage() {
  if (services_.startLanguage < -1) return;
  if (auto* tm = TextManager::Instance) tm->LoadText(services_.startLanguage);
}

// ---- the creation step

void GameManager::Awake() {
  if (auto* platform = GetScene().ctx().platform) platform->SetTargetFrameRate(60);
  // ChangeFightBossSign subscribes to TextManager::UpdateTextFont in BuildStages (stages/).
  panelStack().panels.clear();
  SetCameraSize();
  board().mask = eng::LayerMask::Bit(eng::Layers::NameToLayer("Cat"));
  board().slotmask = eng::LayerMask::Bit(eng::Layers::NameToLayer("CatSlot"));
  if (!Instance) {
    Instance = this;
    isStop = false;
  }
  appVersion = services_.appVersion;
  LoadSceneSettings();

  path = services_.dataDir;
  if (path.empty()) {
    if (auto* platform = GetScene().ctx().platform) path = platform->DataDir();
  }
  myInfo = MyInfo();
  // A failed save is logged on this thread (by the writer, at the next save or wait); the player is
  // told too, at the next frame.
  if (saveFailureSink_ < 0)
    saveFailureSink_ = eng::Log::AddSink([this](eng::LogLevel level, const std::string& line) {
      const std::string prefix = SaveFile::kSaveFailedPrefix;
      if (level == eng::LogLevel::Error && line.compare(0, prefix.size(), prefix) == 0)
        saveFailure_ = line.substr(prefix.size());
    });
  Load();
  // Card, box and collection values outside what the game can produce are put right (and logged).
  if (recordSource == RecordSource::Loaded) {
    for (const std::string& fix : CardRules::Repair(myInfo))
      ErrorLog::Write("save file " + SaveFilePath().string() + " repaired: " + fix);
  }
  ApplyStartLanguage();

  // A player still in the first three stages of the first play starts again on every launch.
  if (RecordRules::NeedsEarlyRestart(myInfo)) RecordRules::EarlyRestart(myInfo, star, diamond);

  // An unfinished rebirth (isRebirth = 1) is finished, or waits behind its panel, at scene start,
  // once its panel exists (ResumeRebirthAtStart).

  // Developer option: as if the game had been closed that many minutes ago.
  if (services_.devLogOutMinutesBack > 0)
    myInfo.logOutTimes =
        DateTimeToArr(clock().GetGoogleDateTime().AddSeconds(-60.0 * services_.devLogOutMinutesBack));

  ApplyVolumes();
  clock().dayShopResetTime = ArrToDateTime(myInfo.dayShopResetTime);
  clock().freeBoxTime = ArrToDateTime(myInfo.freeboxTime);
  // The running clock starts at the wall clock; the return check sets it again a second later.
  clock().currentTime = clock().GetGoogleDateTime();
  enemyHp = BigInt::FromString(myInfo.enemyHpstr).value_or(BigInt(20));
  bossHp = BigInt::FromString(myInfo.bossHpstr).value_or(BigInt(200));
  GetPercent();

  // Start-up steps of later subsystems, in this order, join here:
  board().BuildBoard();  // the board's objects and pools, before the map places its slots
  stages().LoadMap();
  stages().BuildStages();  // the stage row, reward gauge, boss-fight button, chapter screen, skill effects
  tutorial().BuildTutorial();  // the finger, the lesson line and the explanation panel
  // The summon button takes taps from stage 2 on or after a rebirth; on stage 1 the lesson's finger
  // enables it.
  tutorial().SetSummonInput(myInfo.stage > 1 || myInfo.rebirthCnt > 0);
  // SetBG() runs once the main screen and the background view exist (InGameScene).
  stages().ShowStagesAtStart();  // SetStageDesc(), the boss-fight sign and the stage descriptions' colours
  board().SetFieldSlot();
  board().SetMakeSlot();
  numberSymbol = NumberFormat::BuildNumberSymbol();
  // Each cat takes its card's values when its pool makes it (the cat templates).
  board().RestoreBoard();
  if (!board().IsMakeSlotEmpty()) board().ShowRecycle(true);

  if (myInfo.Version != appVersion) {
    RecordRules::VersionRepair(myInfo, hpIncrease);
    enemyHp = BigInt::FromString(myInfo.enemyHpstr).value_or(BigInt(20));
    bossHp = BigInt::FromString(myInfo.bossHpstr).value_or(BigInt(200));
    myInfo.Version = appVersion;
    SaveMyInfo();
  }
}

// ---- the scene-start step

void GameManager::Start() {
  // A damaged save set aside at the start: the player learns where it is.
  if (recordSource == RecordSource::Recovered && !keptAsideFile.empty())
    ShowSaveNotice(kSaveKeptAsideRow, keptAsideFile.filename().string());
  clock().CheckTime();  // the offline bonus and the day change
  SetText();
  // Draws an opening still owed when the game ended are granted first, in the run they were drawn
  // in: a rebirth that was waiting for that box runs only after them.
  shop().CheckItem();
  // A rebirth announced before the app ended: carried out now, or the panel again.
  stages().ResumeRebirthAtStart();
  // The reward gauge by stage mod 5 and the stage loop launched at the end of this frame.
  stages().StartStagesAtSceneStart();
  StartRoutine(shop().ShopNewMarkCor());
  // Pending boxes open one after another, and a row or chapter change that a quit cut short is
  // replayed.
  if (myInfo.isRebirth == 0) shop().CheckBox();
  stages().ReplayRowChangeAtStart();
  StartRoutine(clock().TimeCor());
  // NewImageCor joins here with its subsystem.
  boosts_->StartAtSceneStart();
}

// ---- frame steps

void GameManager::Update() {
  auto& scene = GetScene();
  auto& cam = scene.camera();
  // A resized window keeps the camera rule.
  if (cam.screenWidth != lastScreenWidth_ || cam.screenHeight != lastScreenHeight_) {
    lastScreenWidth_ = cam.screenWidth;
    lastScreenHeight_ = cam.screenHeight;
    SetCameraSize();
  }
  if (scene.input().backKeyDown) OnEscBtnClick();
  if (!saveFailure_.empty()) {
    // On screen the files go by their names: the data folder's path would not fit the line.
    const std::string folder = path.string() + "/";
    for (std::size_t at; !path.empty() && (at = saveFailure_.find(folder)) != std::string::npos;)
      saveFailure_.erase(at, folder.size());
    ShowSaveNotice(kSaveFailsRow, saveFailure_);
    saveFailure_.clear();
  }
  fight().CheckEnemies();
  board().CheckMakeButtonMaskState();
  board().CatchInput();
  clock().UpdateTime();
}

void GameManager::LateUpdate() {
  // The slot shadows during a drag.
  if (board().selectCat1) {
    if (board().selectCat1->catSlot) board().selectCat1->catSlot->OnSlotCatIsMoving();
    board().tempCat = board().selectCat1;
  } else if (board().tempCat) {
    if (!board().tempCat->isUnion && board().tempCat->catSlot) board().tempCat->catSlot->OnReturnToSlot();
    board().tempCat = nullptr;
  }
}

// ---- app lifecycle

// The system may stop the process right after these moments: their save is on disk when they return.
void GameManager::OnApplicationPause(bool /*paused*/) { SaveMyInfoAndWait(); }

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused) {
    SaveMyInfoAndWait();
    return;
  }
  // Back in front: the return check, a second later (on real time, whatever the game speed).
  focusCheckCall.Kill();
  focusCheckCall = GetScene().tweens().DelayedCall(1.0f, [this] { clock().CheckTime(); }, /*realTime=*/true);
}

void GameManager::OnApplicationQuit() { SaveMyInfoAndWait(); }

void GameManager::OnDisable() { SaveMyInfoAndWait(); }

void GameManager::OnDestroy() {
  clock().checkTimeCall.Kill();
  clock().dayOffCall.Kill();
  focusCheckCall.Kill();
  stages().StopStages();  // ChangeFightBossSign unsubscribes from UpdateTextFont
  if (Instance == this) {
    Instance = nullptr;
    isStop = false;
  }
}

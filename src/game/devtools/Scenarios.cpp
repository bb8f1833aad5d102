// Developer scenarios for screenshots and frame timing: each puts the running game into one
// prepared moment, through the game's own operations where a player has one.
#include "game/devtools/Scenarios.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "game/ads/ADGiftPanel.h"
#include "game/ads/AdSystem.h"
#include "game/ads/Gifts.h"
#include "game/ads/UFO.h"
#include "game/boosts/SettingPanel.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/boosts/BoostPanel.h"
#include "game/collection/Collection.h"
#include "game/collection/NewCatPanel.h"
#include "game/combat/Cat.h"
#include "game/combat/EndPos.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/combat/GradeDamage.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"
#include "game/devtools/CollectionScenarios.h"
#include "game/devtools/ShopScenarios.h"
#include "game/shop/WarningPanel.h"
#include "game/stages/Map.h"
#include "game/stages/MapData.h"
#include "game/stages/StageFlow.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/PanelStack.h"

namespace devtools {
namespace {

// A cat of `kind` and `grade` on the slot of id `slotId`, placed as a summon or a drop would place it
// (the one placement operation, which also records it). False when the slot is missing or taken.
bool PlaceCat(GameManager& gm, int kind, int grade, int slotId) {
    for (CatSlot* slot : gm.board().allSlots) {
        if (!slot || slot->id != slotId) continue;
        if (!slot->activeSelf() || slot->cat) return false;
        Cat* cat = gm.board().SpawnCat(kind);
        if (!cat) return false;
        cat->SetGrade(grade);
        gm.board().SetStandardDamage(cat);
        cat->damage = GetGradeDamage(cat->standardDamage, grade);
        gm.board().CatSetSlot(cat, slot, false);
        return true;
    }
    return false;
}

// Opens field slots, as the card that buys them does, until `count` are open.
void OpenFieldSlots(GameManager& gm, int count) {
    const int most = static_cast<int>(gm.board().fieldSlots.size());
    while (gm.myInfo.fieldSlotCnt < std::min(count, most)) gm.board().FieldSlotOpen();
}

}  // namespace

void SkipLessons(GameManager& gm) {
    if (gm.myInfo.tutorial < 3) gm.myInfo.tutorial = 3;
    for (int& shown : gm.myInfo.firstTutorial) shown = 1;
    gm.tutorial().StopFinger();
    gm.stages().isTutorial = false;
    gm.board().isTutorialMake = false;
    if (gm.board().makeBtnMask) gm.board().makeBtnMask->SetActive(false);
    gm.tutorial().SetSummonInput(true);
}

namespace {

// Moves the game to `stage` with the row of elements `row` (five stage icons), and starts that
// stage's routine from its beginning: the announcement, then the wave or the boss. Unless
// `keepLessons`, the lessons count as done.
void JumpToStage(GameManager& gm, int stage, const std::vector<int>& row, bool keepLessons = false) {
    if (!keepLessons) SkipLessons(gm);
    gm.StopRoutine(gm.stages().stageRoutine);
    gm.StopRoutine(gm.stages().checkEnemyRoutine);
    gm.stages().DeactivateAllEnemies();
    gm.fight().aliveEnemies.clear();
    gm.myInfo.stage = stage;
    gm.myInfo.stageDescs = row;
    gm.stages().SetStageDesc();
    gm.stages().HighlightStageDesc();
    gm.stages().SetRewardGaugeAtStart();
    gm.SaveMyInfo();
    gm.stages().StartStageRoutine();
}

// Six cats of six elements on the first six field slots: the epic and legend kinds, whose second
// skills show, at grades that make big damage numbers. A few waiting cats fill the make slots.
void FillBoard(GameManager& gm) {
    OpenFieldSlots(gm, 6);
    const std::pair<int, int> fighters[] = {{3, 14}, {6, 13}, {11, 15}, {14, 12}, {19, 16}, {22, 14}};
    for (size_t i = 0; i < gm.board().fieldSlots.size() && i < std::size(fighters); ++i)
        if (CatSlot* slot = gm.board().fieldSlots[i])
            PlaceCat(gm, fighters[i].first, fighters[i].second, slot->id);
    const std::pair<int, int> waiting[] = {{0, 9}, {4, 9}, {9, 10}, {13, 8}, {17, 11}};
    for (size_t i = 0; i < gm.board().makeSlots.size() && i < std::size(waiting); ++i)
        if (CatSlot* slot = gm.board().makeSlots[i])
            PlaceCat(gm, waiting[i].first, waiting[i].second, slot->id);
}

// Money enough for the summon button to be free of its mask.
void GiveCash(GameManager& gm, int cash) {
    gm.myInfo.cash = cash;
    gm.SetText();
}

void Fresh(GameManager&) {}

// The title scene: the program starts on it for this name, so the game manager never sees it.
void Title(GameManager&) {}

// A lost boss on stage 25 in chapter 0, as the boss reaching the cats' home leaves it: the home's
// alarm, the red flash, the boss-fight button up in the top bar, and too little cash to summon.
void Lost(GameManager& gm) {
    FillBoard(gm);
    GiveCash(gm, 0);
    JumpToStage(gm, 25, {1, 3, 4, 2, 5});
    gm.StopRoutine(gm.stages().stageRoutine);
    gm.StopRoutine(gm.stages().checkEnemyRoutine);
    gm.stages().isBossStage = true;
    if (gm.stages().map && gm.stages().map->endPos) gm.stages().map->endPos->ShowReached();
    gm.stages().StageFail();
    gm.stages().StageFailProc();
}

// A fight in chapter 0: six field cats, a full wave of twenty enemies strong enough to stay on the
// road for a while (a dozen walk at once after eight seconds), skills going off.
void Busy(GameManager& gm) {
    GiveCash(gm, 18450);
    FillBoard(gm);
    gm.stages().enemyCnt = 20;
    gm.enemyHp = BigInt::FromString("2000000").value_or(BigInt(20));
    gm.myInfo.enemyHpstr = gm.enemyHp.ToString();
    JumpToStage(gm, 22, {1, 3, 4, 2, 6});
}

// The board without a fight, to see the cats' marks: on the field one cat of each step of the grade
// ring (grades 1, 3, 6, 9, 12, 15, 18 and five between) in every element, on the make slots one cat
// of each element at grade 1, which wears only its emblem; summons come at grade 6, in silver.
void Grades(GameManager& gm) {
    gm.myInfo.makeGrade = 6;
    GiveCash(gm, 1000);
    OpenFieldSlots(gm, 12);
    const int grades[] = {1, 3, 6, 9, 12, 15, 18, 2, 5, 8, 11, 14};
    for (size_t i = 0; i < gm.board().fieldSlots.size() && i < std::size(grades); ++i)
        if (CatSlot* slot = gm.board().fieldSlots[i])
            PlaceCat(gm, static_cast<int>(i % 6) * 4 + static_cast<int>(i % 4), grades[i], slot->id);
    for (size_t i = 0; i < gm.board().makeSlots.size() && i < 6; ++i)
        if (CatSlot* slot = gm.board().makeSlots[i]) PlaceCat(gm, static_cast<int>(i) * 4 + 1, 1, slot->id);
    JumpToStage(gm, 22, {1, 3, 4, 2, 6});
    gm.StopRoutine(gm.stages().stageRoutine);
    gm.StopRoutine(gm.stages().checkEnemyRoutine);
}

// The same fight on another chapter's map (the scenario "busy@N", N the chapter), to see the interface
// over that map's roads.
void BusyOnMap(GameManager& gm, int chapter) {
    gm.myInfo.chapter = chapter;
    gm.stages().ChangeMap();
    Busy(gm);
}

// The boss of stage 25 (electric) against the same six cats.
void Boss(GameManager& gm) {
    GiveCash(gm, 18450);
    FillBoard(gm);
    gm.bossHp = BigInt::FromString("80000000").value_or(BigInt(200));
    gm.myInfo.bossHpstr = gm.bossHp.ToString();
    JumpToStage(gm, 25, {1, 3, 4, 2, 5});
}

// A short, weak wave on stage 23 that the six cats clear within seconds: the clear's effect and
// the stars of the reward gauge flying to their counter.
void Clear(GameManager& gm) {
    FillBoard(gm);
    gm.stages().enemyCnt = 4;
    gm.enemyHp = BigInt(20);
    gm.myInfo.enemyHpstr = gm.enemyHp.ToString();
    JumpToStage(gm, 23, {1, 3, 4, 2, 6});
}

// Two equal cats merging on the make slots, as a drop of one onto the other starts it, and a summon
// popping in beside them.
void Merge(GameManager& gm) {
    SkipLessons(gm);
    GiveCash(gm, 40);
    if (gm.board().makeSlots.size() < 3) return;
    PlaceCat(gm, 4, 3, gm.board().makeSlots[0]->id);
    PlaceCat(gm, 4, 3, gm.board().makeSlots[1]->id);
    Cat* moving = gm.board().makeSlots[0]->cat;
    Cat* staying = gm.board().makeSlots[1]->cat;
    if (moving && staying) gm.board().StartUnion(moving, staying);
    gm.board().MakeBtnClick();
}

// The first lesson after its summon tap: the finger from the new cat to the first field slot.
void Summon(GameManager& gm) {
    gm.board().MakeBtnClick();
}

// The second lesson at the start of stage 2: the first lesson's cat on the first field slot, two field
// slots open; with `merge`, both summons made and the finger showing the merge.
void Lesson2(GameManager& gm, bool merge) {
    GiveCash(gm, 40);
    OpenFieldSlots(gm, 2);
    gm.tutorial().StopFinger();
    gm.stages().isTutorial = false;
    if (gm.board().makeBtnMask) gm.board().makeBtnMask->SetActive(false);
    gm.myInfo.tutorial = 1;
    gm.tutorial().SetSummonInput(true);  // as the first lesson's finger left it
    if (!gm.board().fieldSlots.empty()) PlaceCat(gm, 0, 1, gm.board().fieldSlots[0]->id);
    JumpToStage(gm, 2, {0, 0, 0, 0, 0}, true);
    if (!merge) return;
    gm.board().MakeBtnClick();
    gm.board().MakeBtnClick();
}

// The third lesson at stage 3: the grade-2 cat of the second lesson beside the first one; the finger
// on the summon button for the new poison cat.
void Lesson3(GameManager& gm) {
    GiveCash(gm, 40);
    OpenFieldSlots(gm, 3);
    gm.tutorial().StopFinger();
    gm.stages().isTutorial = false;
    if (gm.board().makeBtnMask) gm.board().makeBtnMask->SetActive(false);
    gm.myInfo.tutorial = 2;
    gm.tutorial().SetSummonInput(true);
    if (gm.board().fieldSlots.size() > 1) {
        PlaceCat(gm, 0, 1, gm.board().fieldSlots[0]->id);
        PlaceCat(gm, 0, 2, gm.board().fieldSlots[1]->id);
    }
    JumpToStage(gm, 3, {0, 0, 0, 0, 0}, true);
    // The poison cat's announcement, closed as the player's OK would.
    if (gm.collection().newCatPanel) gm.collection().newCatPanel->SetActive(false);
}

// The first arrival at stage 25 explains the fire boss's skill.
void BossTip(GameManager& gm) {
    FillBoard(gm);
    JumpToStage(gm, 25, {1, 1, 1, 1, 1});
    gm.myInfo.firstTutorial[3] = 0;
    gm.stages().StartStageRoutine();
}

// The back key with nothing open asks whether to quit.
void QuitPanel(GameManager& gm) { gm.OnEscBtnClick(); }

// The settings button opens the settings panel.
void Settings(GameManager& gm) { gm.SettingBtnClick(); }

// A player after two rebirths opens the settings: the rebirth count shows above the language.
void RebornSettings(GameManager& gm) {
    gm.myInfo.rebirthCnt = 2;
    gm.SettingBtnClick();
}

// After a rebirth, stage 2 lost three times in a row: the hint about the crowd-hitting kinds.
void CrowdHint(GameManager& gm) {
    gm.myInfo.rebirthCnt = 1;
    if (WarningPanel::Instance) WarningPanel::Instance->SetInfo(WarningPanel::kCrowdHint);
}

// A player after two rebirths opens the settings and then the language list over them.
void Languages(GameManager& gm) {
    gm.myInfo.rebirthCnt = 2;
    gm.SettingBtnClick();
    gm.panelStack().settingPanel->OnClickLanguageSelectButton();
}

// The chapter button of a player past the first stages opens the chapter screen.
void ChapterScreen(GameManager& gm) {
    JumpToStage(gm, 12, {1, 3, 4, 2, 6});
    gm.ChapterBtnClick();
}

// Saving in a loop, for the crash checks: every frame the record's kept counter `maxStage` (which no
// rule reads) goes up by one and the record is handed to the save writer; every third frame the game
// waits until it is on disk and logs "save done N". A process killed at any moment must leave a file
// that decodes and holds at least the last N it logged. The count goes on from the loaded record.
eng::Routine SaveLoopCor(GameManager& gm) {
    for (int frame = 1;; ++frame) {
        gm.myInfo.maxStage += 1;
        gm.SaveMyInfo();
        if (frame % 3 == 0 && gm.WaitForSave())
            eng::Log::Info("save done " + std::to_string(gm.myInfo.maxStage));
        co_await eng::NextFrame();
    }
}

void SaveLoop(GameManager& gm) { gm.StartRoutine(SaveLoopCor(gm)); }
// An advert asked for with no network linked: the game's own house advert and its countdown.
void HouseAdvert(GameManager& gm) {
    JumpToStage(gm, 12, {1, 3, 4, 2, 6});
    if (auto* ad = AdSystem::Instance) ad->ShowAd([] {});
}

// Time banked on all four boosts (the fast one doubling the game's speed), and the boost panel of
// the cash boost open over them when `panel`.
void Boosts(GameManager& gm, bool panel) {
    FillBoard(gm);
    JumpToStage(gm, 12, {1, 3, 4, 2, 6});
    gm.myInfo.boostTimes = {2700, 1800, 905, 3600};
    gm.myInfo.adCnt = 3;
    gm.myInfo.fastGameSettingsValue = 1;
    BoostPanel::OnGetBooster.Raise(0);
    BoostPanel::OnGetBooster.Raise(1);
    BoostPanel::OnGetBooster.Raise(2);
    BoostPanel::OnGetBooster.Raise(3);
    if (panel) gm.BoostBtnClick(0);
}

// The gift carrier sent out over a fight (screenshot it as it drops its gift, after about 6 s), or
// with `panel` its gift's advert panel (cash) open.
void Carrier(GameManager& gm, bool panel) {
    FillBoard(gm);
    JumpToStage(gm, 12, {1, 3, 4, 2, 6});
    if (!gm.gifts().uFO) return;
    gm.gifts().uFO->SetActive(true);
    if (panel && gm.gifts().adGiftPanel) {
        gm.gifts().adGiftPanel->ufo = gm.gifts().uFO;
        gm.gifts().adGiftPanel->id = 0;
        gm.gifts().adGiftPanel->SetActive(true);
    }
}

// A return after three hours and ten minutes away: the return check offers the welcome-back bonus.
void Welcome(GameManager& gm) {
    JumpToStage(gm, 12, {1, 3, 4, 2, 6});
    gm.myInfo.logOutTimes = DateTimeToArr(gm.clock().GetGoogleDateTime().AddSeconds(-190 * 60.0));
    gm.clock().CheckTime();
}

// The chapter N of a name "busy@N" (one or two digits).
std::optional<int> BusyMapChapter(const std::string& name) {
    const std::string prefix = "busy@";
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() || name.size() > prefix.size() + 2)
        return std::nullopt;
    int chapter = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        chapter = chapter * 10 + (c - '0');
    }
    return chapter;
}

const std::vector<std::pair<std::string, std::function<void(GameManager&)>>>& Table() {
    static const std::vector<std::pair<std::string, std::function<void(GameManager&)>>> table = {
        {"fresh", Fresh}, {"title", Title}, {"lost", Lost}, {"busy", Busy}, {"grades", Grades}, {"boss", Boss}, {"quit", QuitPanel}, {"chapter", ChapterScreen},
        {"merge", Merge}, {"clear", Clear}, {"settings", Settings}, {"languages", Languages}, {"rebornsettings", RebornSettings},
        {"crowdhint", CrowdHint},
        {"saves", SaveLoop},
        {"housead", HouseAdvert}, {"welcome", Welcome},
        {"summon", Summon}, {"lesson2", [](GameManager& gm) { Lesson2(gm, false); }},
        {"lesson2merge", [](GameManager& gm) { Lesson2(gm, true); }}, {"lesson3", Lesson3}, {"bosstip", BossTip},
        {"ufo", [](GameManager& gm) { Carrier(gm, false); }}, {"gift", [](GameManager& gm) { Carrier(gm, true); }},
        {"boosts", [](GameManager& gm) { Boosts(gm, false); }}, {"boostpanel", [](GameManager& gm) { Boosts(gm, true); }},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& ScenarioNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, fn] : Table()) n.push_back(name);
        for (const auto& [name, fn] : ShopScenarios()) n.push_back(name);
        for (const auto& [name, fn] : CollectionScenarios()) n.push_back(name);
        return n;
    }();
    return names;
}

bool IsScenario(const std::string& name) {
    const auto& names = ScenarioNames();
    if (BusyMapChapter(name)) return true;
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool ApplyScenario(GameManager& gm, const std::string& name) {
    if (auto chapter = BusyMapChapter(name)) {
        if (!gm.GetScene().resources().Exists(MapResourcePath(*chapter))) return false;
        BusyOnMap(gm, *chapter);
        return true;
    }
    for (const auto* table : {&Table(), &ShopScenarios(), &CollectionScenarios()})
        for (const auto& [n, fn] : *table)
            if (n == name) {
                fn(gm);
                return true;
            }
    return false;
}

}  // namespace devtools

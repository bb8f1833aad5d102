// The tutorial's explanation panel.
#include "game/tutorial/TutorialPanel.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

namespace {
// Yields an empty string while no TextManager exists, so the setters below can run without one and
// simply show blank texts.
std::string TutorialRow(int row) {
    return TextManager::Instance ? TextManager::Instance->GetTutorial(row) : std::string();
}
}  // namespace

// Builds both layouts at once, the topic picture and the boss picture with its badge, and leaves
// it to SetInfo and SetBoss to switch between them. A null parent puts the panel straight under
// the canvas root.
TutorialPanel* TutorialPanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<TutorialPanel>("TutorialPanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {960, 620});
    p->onlyBtnClose = true;  // read to the end: only the button closes it

    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 50, ui::kInk, eng::TextStyle::Plain, {700, 80});
    p->titleText->owner->localPosition = {0, 248, 0};  // in the frame's header band

    // Shares the left column with the boss picture below, so the two must not be active together.
    auto* item = ui::MakeImage(scene, p, "ItemImage", {230, 230}, eng::Color::FromBytes(0xff, 0xc8, 0x3d), "",
                               eng::Shape::RoundedRect);
    item->localPosition = {-290, 20, 0};
    p->itemImage = item->Get<eng::Image>();
    p->itemImage->raycastTarget = false;
    auto* boss = ui::MakeImage(scene, p, "BossImage", {250, 250}, eng::Color::FromBytes(0x9a, 0x6a, 0xc8), "",
                               eng::Shape::Circle);
    boss->localPosition = {-290, 30, 0};
    p->bossImage = boss->Get<eng::Image>();
    p->bossImage->raycastTarget = false;
    auto* badge = ui::MakeImage(scene, p, "BossFillImage", {90, 90}, eng::Color::FromBytes(0xf0, 0x6a, 0x5a), "",
                                eng::Shape::Circle);
    // Sits over the boss picture's lower right: that picture spans x -415 to -165, and the badge
    // -245 to -155.
    badge->localPosition = {-200, -70, 0};
    p->bossFillImage = badge->Get<eng::Image>();
    p->bossFillImage->raycastTarget = false;

    // At 540 wide and centred on 130 the text starts at x -140, just clear of the pictures, which
    // end at -165.
    p->descText = ui::MakeLabel(scene, p, "DescText", "", 38, ui::kInk, eng::TextStyle::Plain, {540, 300});
    p->descText->wrap = true;
    p->descText->alignment = eng::TextAlign::Left;
    p->descText->owner->localPosition = {130, 20, 0};

    // The blank caption is a placeholder; OnEnable fills it in.
    auto ok = ui::MakeButton(scene, p, "OkBtn", {300, 96}, eng::Color::FromBytes(0x7c, 0xc8, 0x4a),
                             "ui/button_green", nullptr, " ", 44);
    ok.object->localPosition = {0, -215, 0};
    p->okText = ok.label;
    p->SetCloseButton(ok.button);

    p->tutorialDatas = {{"icon/element/fire"}, {"ui/collection"}, {"ui/recycle"}};
    // The order is the boss id that SetBoss indexes with: id 4 gives "boss/electric" and
    // "icon/element/electric".
    const char* elements[] = {"fire", "poison", "ice", "wind", "electric", "dark"};
    for (const char* e : elements)
        p->bossDatas.push_back({std::string("boss/") + e, std::string("icon/element/") + e});

    // Arming comes last because OnEnable leaves the caption alone until the panel is armed.
    p->SetActive(false);
    p->Arm();
    return p;
}

// Texts and picture are range-checked separately; an id outside both keeps the previous content,
// yet the panel still shows.
void TutorialPanel::SetInfo(int infoId) {
    id = infoId;
    const int rows[][2] = {{1, 3}, {4, 5}, {6, 7}};
    if (infoId >= 0 && infoId < 3) {
        titleText->SetText(TutorialRow(rows[infoId][0]));
        descText->SetText(TutorialRow(rows[infoId][1]));
    }
    eng::Scene& scene = GetScene();
    if (infoId >= 0 && infoId < static_cast<int>(tutorialDatas.size()))
        ui::SetPicture(scene, *itemImage, tutorialDatas[infoId].sprite, eng::Color::FromBytes(0xff, 0xc8, 0x3d),
                       eng::Shape::RoundedRect);
    itemImage->owner->SetActive(true);
    bossImage->owner->SetActive(false);
    bossFillImage->owner->SetActive(false);
    SetActive(true);
}

// The text row and the pictures follow from the same id: boss 3 reads row 11 and takes the wind
// pair.
void TutorialPanel::SetBoss(int bossId) {
    id = bossId;
    titleText->SetText(TutorialRow(2));
    descText->SetText(TutorialRow(bossId + 8));
    eng::Scene& scene = GetScene();
    if (bossId >= 0 && bossId < static_cast<int>(bossDatas.size())) {
        ui::SetPicture(scene, *bossImage, bossDatas[bossId].bossSprite, eng::Color::FromBytes(0x9a, 0x6a, 0xc8),
                       eng::Shape::Circle);
        ui::SetPicture(scene, *bossFillImage, bossDatas[bossId].bossFillSprite,
                       eng::Color::FromBytes(0xf0, 0x6a, 0x5a), eng::Shape::Circle);
    }
    itemImage->owner->SetActive(false);
    bossImage->owner->SetActive(true);
    bossFillImage->owner->SetActive(true);
    // Shown last, when texts and pictures are already in place.
    SetActive(true);
}

// Reads the caption again at each showing, so a language changed while the panel was hidden is
// picked up.
void TutorialPanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    if (auto* tm = TextManager::Instance) okText->SetText(tm->GetShop(0));
}

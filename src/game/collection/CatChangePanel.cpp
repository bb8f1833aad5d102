// The kind change panel and its position buttons.
#include "game/collection/CatChangePanel.h"

#include <algorithm>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/collection/CardDescPanel.h"
#include "game/collection/CardRules.h"
#include "game/collection/CatPanel.h"
#include "game/collection/Collection.h"
#include "game/core/GameManager.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

namespace {
const eng::Color kGrey = eng::Color::FromBytes(0x7a, 0x7a, 0x7a);
const eng::Color kTile = eng::Color::FromBytes(0xfd, 0xf4, 0xe6);
}  // namespace

// A tap is judged by what CatChangePanel::OnEnable last stored here, without testing the element
// rule again. A position that is not changeable returns before the sound and leaves the panel
// open.
void ChangePos::Change() {
    if (!changeable) return;
    if (auto* am = AudioManager::Instance) am->PlaySound("Button", 1);
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // A copy, so the loop reads the line-up as it stood at the tap even if ChangeCatID writes to
    // selectCats. The swap runs at most once, at posid, and only while that position still holds
    // the kind shown on the button.
    const auto sel = gm->myInfo.selectCats;
    for (int i = 0; i < static_cast<int>(sel.size()); ++i)
        if (sel[i] == id && i == posid) gm->collection().ChangeCatID(posid, id, selectid);
    if (catPanel) catPanel->SetOutLine();
    if (changePanel) changePanel->Close();
}

CatChangePanel* CatChangePanel::Make(eng::Scene& scene, eng::Object* parent) {
    auto* p = scene.Create<CatChangePanel>("CatChangePanel", parent ? parent : scene.CanvasRoot());
    ui::PanelFrame(scene, p, {1000, 660});
    p->titleText = ui::MakeLabel(scene, p, "TitleText", "", 46, ui::kInk, eng::TextStyle::Plain, {700, 64});
    p->titleText->owner->localPosition = {0, 265, 0};
    p->selectCat = ui::MakeImage(scene, p, "SelectCat", {170, 170}, eng::Color::White(), "cat/0")->Get<eng::Image>();
    p->selectCat->owner->localPosition = {0, 130, 0};
    p->selectCat->raycastTarget = false;
    p->descText = ui::MakeLabel(scene, p, "DescText", "", 34, ui::kInk, eng::TextStyle::Plain, {800, 56});
    p->descText->owner->localPosition = {0, 10, 0};
    for (int i = 0; i < 4; ++i) {
        auto* pos = scene.Create<ChangePos>("UseCat" + std::to_string(i), p);
        pos->posid = i;
        pos->changePanel = p;
        // The four centres fall at x -330, -110, 110 and 330.
        pos->localPosition = {-330.0f + i * 220.0f, -160, 0};
        auto* back = pos->Add<eng::Image>();
        back->size = {190, 190};
        back->color = kTile;
        back->shape = eng::Shape::RoundedRect;
        pos->button = pos->Add<eng::Button>();
        pos->button->AddListener([pos] { pos->Change(); });
        pos->image = ui::MakeImage(scene, pos, "Image", {160, 160}, eng::Color::White())->Get<eng::Image>();
        // The picture covers most of the tile, so it has to let touches through to the tile's
        // button.
        pos->image->raycastTarget = false;
        p->useCats[i] = pos;
    }
    ui::MakeCloseButton(scene, p, {460, 290}, 84);
    p->SetActive(false);
    // Armed last, so an enable or disable hook that runs during building stops at the IsArmed
    // check.
    p->Arm();
    return p;
}

// For a line-up of {1, 8, 14, 20} the elements are 0, 2, 3 and 5. Kind 9 has element 2 and may
// take position 1 alone; kind 6 has element 1, which is absent, so all four are open. A line-up of
// distinct elements therefore stays distinct after a swap.
std::array<bool, 4> CatChangePanel::AllowedPositions(const std::vector<int>& selectCats, int wanted) {
    std::array<bool, 4> allowed{};
    const int element = wanted / 4;
    const bool sameElement =
        std::any_of(selectCats.begin(), selectCats.end(), [element](int k) { return k / 4 == element; });
    // Positions past the end of a short line-up stay false.
    for (int i = 0; i < 4 && i < static_cast<int>(selectCats.size()); ++i)
        allowed[i] = !sameElement || selectCats[i] / 4 == element;
    return allowed;
}

bool CatChangePanel::CheckType() const {
    GameManager* gm = GameManager::Instance;
    if (!gm) return false;
    const auto& sel = gm->myInfo.selectCats;
    return std::any_of(sel.begin(), sel.end(), [this](int k) { return k / 4 == id / 4; });
}

void CatChangePanel::OnEnable() {
    Panel::OnEnable();
    if (!IsArmed()) return;
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    eng::Scene& scene = GetScene();
    if (auto* tm = TextManager::Instance) {
        titleText->SetText(tm->GetUpgrade(53));
        descText->SetText(tm->GetUpgrade(54));
    }
    ui::SetPicture(scene, *selectCat, "cat/" + std::to_string(id), eng::Color::White(), eng::Shape::Circle);
    const auto& sel = gm->myInfo.selectCats;
    const auto allowed = AllowedPositions(sel, id);
    for (int i = 0; i < 4; ++i) {
        ChangePos* pos = useCats[i];
        // Passed on at each opening, because CatPanel::Make fills in this panel's catPanel only
        // after the buttons are built.
        pos->catPanel = catPanel;
        const bool shown = i < static_cast<int>(sel.size());
        pos->SetActive(shown);
        if (!shown) continue;
        pos->id = sel[i];
        pos->selectid = id;
        pos->changeable = allowed[i];
        ui::SetPicture(scene, *pos->image, "cat/" + std::to_string(sel[i]), eng::Color::White(), eng::Shape::Circle);
        const eng::Color tint = allowed[i] ? eng::Color::White() : kGrey;
        pos->image->color = pos->image->color * tint;
        // Computed from the constant and not from the current colour, so repeated openings do not
        // darken the tile further.
        pos->Get<eng::Image>()->color = kTile * tint;
    }
}

void CatChangePanel::OnDisable() {
    Panel::OnDisable();
    if (!IsArmed()) return;
    // The line-up may have changed while this panel lay over the description, so an open
    // description checks its use button again.
    if (descPanel && descPanel->activeSelf()) descPanel->CheckUseBtn();
}

// The save notice's line and its timer.
#include "game/ui/SaveNotice.h"

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"

// Builds one hidden strip that is reused for every notice. Show fills it through Compose, brings
// it in front of its siblings and starts the timer that hides it.
SaveNotice* SaveNotice::Make(eng::Scene& scene, eng::Object* parent) {
    auto* n = scene.Create<SaveNotice>("SaveNotice", parent ? parent : scene.CanvasRoot());
    auto* back = n->Add<eng::Image>();
    back->size = {1500, 76};
    back->color = eng::Color::FromBytes(0x20, 0x1a, 0x16, 0xe0);
    back->shape = eng::Shape::RoundedRect;
    back->raycastTarget = false;
    n->localPosition = {0, 250, 0};
    n->text = ui::MakeLabel(scene, n, "Text", "", 30, eng::Color::White(), eng::TextStyle::Plain, {1440, 70});
    n->SetActive(false);
    return n;
}

std::string SaveNotice::Compose(int row, const std::string& detail) {
    std::string line = TextManager::Instance ? TextManager::Instance->Get(TextType::other, row) : std::string();
    if (line.empty()) line = "{0}";
    const auto at = line.find("{0}");
    // A row without the mark still shows the detail: "Saving fails" with "disk full" reads "Saving
    // fails disk full".
    if (at == std::string::npos) return line + " " + detail;
    return line.replace(at, 3, detail);
}

void SaveNotice::Show(int row, const std::string& detail) {
    text->SetText(Compose(row, detail));
    SetActive(true);
    SetAsLastSibling();
    // The previous timer has to go first, or it would hide the newer notice before its full time.
    hide_.Kill();
    hide_ = GetScene().tweens().DelayedCall(kShownSeconds, [this] { SetActive(false); }, /*realTime=*/true);
}

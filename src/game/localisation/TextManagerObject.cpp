// The text table's scene object.
#include "game/localisation/TextManagerObject.h"

#include "engine/Scene.h"

// Hands over the glyph source before Create, because Create loads the first language and LoadText
// may already have to ask whether that language's labels can be drawn.
TextManagerObject* TextManagerObject::Make(eng::Scene& scene, const std::vector<std::string>& deviceLocales,
                                           LateGlyphs late) {
    auto* text = scene.Create<TextManagerObject>("TextManager");
    text->manager = std::make_unique<TextManager>(scene.resources(), scene.prefs());
    text->manager->SetLateGlyphs(std::move(late));
    text->manager->Create(deviceLocales);
    return text;
}

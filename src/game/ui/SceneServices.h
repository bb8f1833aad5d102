// The few services of the scene that the board, the fight and the panels call: sounds, colours, eases,
// pooled texts and effects. One narrow place below every subsystem, so their code reads the same everywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class Object;
}

namespace SceneServices {
void PlaySound(const std::string& key, float volume = 1.0f);
eng::Color TypeColor(int type);  // element colour 0..6 from the scene settings
// The element and rarity colours of the scene settings, as they are (empty without a game manager).
const std::vector<eng::Color>& TypeColors();
const std::vector<eng::Color>& RarityColors();
eng::Color GreyColor();

// Pooled objects (see ObjectPoolManager): nullptr when the pool has no such template.
eng::Object* AddObj(const std::string& key, eng::Object* parent = nullptr);
eng::Object* AddGradeText();
eng::Object* AddUnionText();
eng::Object* AddFadeText(const std::string& text, eng::Object* target, int colorIndex);
void Despawn(eng::Object* obj);
// The two layers of grade texts: 150 normally, 250 above dragged and animating cats.
eng::Object* Canvas150();
eng::Object* Canvas250();
// Sets the text of a pooled label object (its Label component).
void SetLabelText(eng::Object* obj, const std::string& text);
// Places an interface object over a world position.
void PlaceOverWorld(eng::Object* uiObj, eng::Vec3 world);
}  // namespace SceneServices

namespace SceneServices {
// Whether the built pictures are there; without them sprites draw their shapes in element colours.
bool ArtAvailable();
// The merge number's pop: to 1.5 in 0.2 s, fade out over 0.2 s after a 0.1 s wait, then back to white
// and small, and into the pool. `then` runs after it went back. A merge waits on real time, a grade lost
// to the dark boss on game time.
void PopUnionText(eng::Object* label, std::function<void()> then = {}, bool realTimeWait = true);
}  // namespace SceneServices

// The class of each cat kind: the six element kinds of combat/SkillCats.h, which differ only in their
// skill.
#include "game/combat/CatKinds.h"

#include <string>

#include "engine/Scene.h"
#include "game/combat/Cat.h"
#include "game/combat/SkillCats.h"

Cat* CreateCatOfKind(eng::Scene& scene, eng::Object* holder, int kind) {
    return CreateElementCat(scene, holder, kind);
}

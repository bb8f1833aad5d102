// The class of each cat kind: its element's class, which adds the element's skill to every hit.
#include "game/combat/CatKinds.h"

#include "game/combat/SkillCats.h"

Cat* CreateCatOfKind(eng::Scene& scene, eng::Object* holder, int kind) {
    return CreateElementCat(scene, holder, kind);
}

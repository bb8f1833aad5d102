// Which class makes a cat of each kind: the element kinds differ only in their skill.
#pragma once

namespace eng {
class Scene;
class Object;
}  // namespace eng
class Cat;

// Creates a fresh (pooled, inactive) cat of card id `kind` under `holder`, of its element's class.
Cat* CreateCatOfKind(eng::Scene& scene, eng::Object* holder, int kind);

// Layer numbers for the board's colliders.
#include "game/combat/BoardLayers.h"

#include "engine/Physics2D.h"

namespace {
// Looks the name up first, so a layer already defined under it keeps its number; preferred is used
// only for a name still unknown.
int Ensure(const char* name, int preferred) {
    int layer = eng::Layers::NameToLayer(name);
    if (layer >= 0) return layer;
    eng::Layers::Define(preferred, name);
    return preferred;
}
}  // namespace

namespace BoardLayers {
int Cat() {
    return Ensure("Cat", 8);
}
int CatSlot() {
    return Ensure("CatSlot", 9);
}
int Enemy() {
    return Ensure("Enemy", 10);
}
}  // namespace BoardLayers

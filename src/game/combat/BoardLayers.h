// The collider layers of the board and the fight, defined once by name for the touch and range queries.
#pragma once

namespace BoardLayers {
// Each defines its layer name on first use when no one has defined it yet.
int Cat();      // "Cat": cats, picked up by touch
int CatSlot();  // "CatSlot": slots, the make area and the recycle bin
int Enemy();    // "Enemy": enemies, found by the cats' range query
}  // namespace BoardLayers

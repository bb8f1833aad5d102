// The element names the combat art is filed under: 0 none, 1 fire, 2 poison, 3 ice, 4 wind,
// 5 electric, 6 dark; any other number draws as none.
#pragma once

inline const char* ElementArtName(int type) {
    static constexpr const char* kNames[] = {"none", "fire", "poison", "ice", "wind", "electric", "dark"};
    return (type >= 0 && type <= 6) ? kNames[type] : kNames[0];
}

// The element names the combat art is filed under: 0 none, 1 fire, 2 poison, 3 ice, 4 wind,
// 5 electric, 6 dark; any other number draws as none. And the marks a cat wears: its element's
// emblem (a shape per element, so elements read without their colours) and the ring of its grade.
#pragma once

#include <algorithm>
#include <string>

inline const char* ElementArtName(int type) {
    static constexpr const char* kNames[] = {"none", "fire", "poison", "ice", "wind", "electric", "dark"};
    return (type >= 0 && type <= 6) ? kNames[type] : kNames[0];
}

// The emblem of an element on a white disc: on a cat, on its card and on the box screen's tiles.
inline std::string ElementMarkPicture(int type) { return std::string("mark/element/") + ElementArtName(type); }

// A cat's grade shows in the ring behind it, one step every three grades: none for grades 1 and 2,
// then bronze (3–5), silver (6–8), gold (9–11), doubled gold (12–14), ruby (15–17) and the prism
// ring from grade 18 on. Each step also adds studs, so the steps differ without their colours.
inline constexpr int kGradeMarkSteps = 6;
inline constexpr int GradeMarkStep(int grade) {
    return grade < 3 ? 0 : std::min(1 + (grade - 3) / 3, kGradeMarkSteps);
}
// The ring's picture, or "" for a grade that wears none.
inline std::string GradeMarkPicture(int grade) {
    const int step = GradeMarkStep(grade);
    return step == 0 ? std::string() : "mark/grade/" + std::to_string(step);
}

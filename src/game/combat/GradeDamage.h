// The one rule that turns a kind's base damage and a cat's grade into the cat's damage.
#pragma once

#include "game/core/BigInt.h"

// Grade 1 (or below) deals the base damage. Up to grade 100 the damage is the single-precision product
// 1.5^(grade − 1) × base with its fraction cut, as the game has always computed it; above grade 100 it
// is exact: base × (15^(grade − 1) ÷ 10^(grade − 2)), so grade 101 deals about fifteen times grade 100.
BigInt GetGradeDamage(int baseDamage, int grade);

// The bounds of a loaded player record: what no real play can reach is clamped or makes the file unreadable.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/core/MyInfo.h"

// The save file is outside input: players edit it, and a save moved between devices is typed in. Every
// value the game loops over, multiplies or indexes with is held here to a range that real play stays
// far inside, so a crafted file can neither hang the start nor overflow an int. The bounds are applied
// once, when the file is read (SaveFile::FromJson); code in play may then rely on them.
//
// Adding a member to the record: give it a line in RecordBounds::Apply (RecordBounds.cpp) when the game
// loops over it, uses it as an index or a count, or does arithmetic with it; put the reasoning beside the
// constant. A scalar or an element outside its range is clamped to the nearest end (one line names the
// member and its old value); an opening no box begins is reset; a list or a text too long to be real makes the whole file unreadable (kept aside).
namespace RecordBounds {

// The largest save file read. A record is about 13 KB of Base64 (under 40 KB with hit-point texts at
// their bound below); anything past 1 MiB is not a save of this game, and refusing it early keeps a
// huge file from being parsed at all.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

// Stages. The rebirth panel opens at the scene's last stage (526), but play may go on past it. Hit
// points grow by 5 % a stage, so stage 100,000 would need enemies of 2,120 digits, beyond the
// damage of a cat at the grade bound (about 1,840 digits): play cannot clear that far. The rebirth
// hit-point repair steps once per stage, and its hit points stay within kMaxHitPointDigits.
inline constexpr int kMaxStage = 100'000;
// Chapters are rows of 25 stages, so the stage bound makes at most 4,000 of them.
inline constexpr int kMaxChapter = 10'000;
// Field slots opened. Play opens one on each of the first five stages and on every fifth clear up to
// stage 50, so a boss retried there opens more each time (the autoplay reaches 14 within 30 minutes);
// only the first 12 are shown, and the count is only compared with slot numbers. A slot a second
// for ten years stays below the bound.
inline constexpr int kMaxFieldSlotCnt = 1'000'000'000;
// Rebirths. Each takes every stage of a run, about 526 stages of at least ten seconds each (a wave is
// released over ten seconds), so ten years of play without a pause give fewer than 60,000.
inline constexpr int kMaxRebirthCnt = 100'000;
// Card levels. Each level costs at least 100 stars and a copy drawn from a box; card 24 costs 640 stars
// and three copies a level from level 100, so 10,000 levels is more than any player collects.
inline constexpr int kMaxCardLevel = 10'000;
// A card's base damage: the default table's largest is 48 plus 20 a level; with these bounds the
// level-up sum stays below 2^31 (1,000,000 + 10,000 x 10,000 < 2,147,483,647).
inline constexpr int kMaxCardDamage = 1'000'000;
inline constexpr int kMaxCardUpDamage = 10'000;
// Copies held or needed for a level: boxes give at most nine draws each.
inline constexpr int kMaxCardCopies = 10'000'000;
// Skill values and their growth per level (the largest in the table is 160; growth stops at level 29).
// Some are used as counts, so they must stay far inside the int range.
inline constexpr float kMaxSkillValue = 1'000'000.0f;
// Grades. The summon grade is 1 plus card 24's level; merging on 27 slots adds one grade per doubling
// of the cats summoned, so a lifetime of taps (under 2^40) adds well under 100. The grade rule's cost
// grows with the grade (the damage has about 0.18 digits per grade), so this also keeps the start quick.
inline constexpr int kMaxGrade = kMaxCardLevel + 200;
// Unopened boxes of one kind: at most one per boss stage is won, and boxes are opened as they come.
inline constexpr int kMaxBoxCnt = 1'000'000;
// A box opening in progress: the box tables give 3 to 9 draws; 100 leaves room for larger boxes while a
// resumed opening stays short. Play keeps 0 <= curcnt <= maxcnt (the first draw comes with the box and
// is not counted) and an id of a box kind (0..3).
inline constexpr int kMaxOpenDraws = 100;
// Hit points grow by the scene's factor per stage from 80 x rebirths (1000 x for the boss): even a
// doubling per stage at the stage bound gives 3,020 digits, so a longer text is not a real record.
inline constexpr std::size_t kMaxHitPointDigits = 10'000;
// Every list of the record holds at most 28 entries in play (the cards); a file with longer ones was
// not written by the game.
inline constexpr std::size_t kMaxListEntries = 256;

// Whether `open` is an opening play can leave in a record; any other is reset to no opening (clamping
// it could turn it into a box the player never had).
bool IsPossibleOpening(const OpenItem& open);
// "{id 9, curcnt -3, maxcnt 1000000}", for the line that names a reset opening.
std::string OpeningText(const OpenItem& open);

// What applying the bounds found.
struct Outcome {
    std::vector<std::string> clamped;  // one line per clamped member: "stage was 2147483647, ..."
    std::string unreadable;            // non-empty: the file is not a real record, and why
};

// Applies every bound to `info` in place. When `unreadable` is set the record must not be used.
Outcome Apply(MyInfo& info);

}  // namespace RecordBounds

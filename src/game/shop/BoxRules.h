// The rules of boxes that need no scene: the tables of a box's contents (scene settings), which kind
// a box opens as and how many draws it gives, each draw by box type and draw index, the order in which
// pending boxes are opened, and the grant of a draw to the record.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/core/ContentError.h"

struct MyInfo;
class SceneSettings;

namespace BoxRules {

// Box kinds asked for (boxid) and the types whose draw table they use.
enum BoxId { kNormalBox = 0, kGoldBox = 1, kDiamondBox = 2, kLegendBox = 3, kBossBox = 4, kLastBossBox = 5 };
inline constexpr int kBoxKindCnt = 6;
inline constexpr int kBoxTypeCnt = 4;  // normal, gold, diamond, legend draw tables

// What a draw yields.
enum class ItemType { cash = 0, star = 1, dia = 2, item = 3, normal = 4, rare = 5, epic = 6, legend = 7 };

// The scene's tables of box contents.
struct BoxTables {
    // Cat card ids by rarity (normal, rare, epic, legend); entry i is the kind of that rarity of element i.
    std::array<std::vector<int>, 4> cats;
    std::vector<int> items;  // upgrade cards an upgrade draw picks from
    // Copies a normal, rare or epic cat draw gives, by box type (normal, gold, diamond, legend).
    std::array<std::array<int, 3>, kBoxTypeCnt> counts{};

    // The tables the game ships with: entry i of rarity r is card 4·i + r, all four upgrade cards,
    // and the copy counts of assets/Scene/InGame.json.
    static BoxTables Defaults();
    // Reads the tables under "box" of the scene settings. A missing or malformed table is a content
    // error (file and key, appended to `errors` and logged) and that table keeps its default.
    static BoxTables FromSettings(const SceneSettings& settings, std::vector<ContentError>& errors);
};

// Random(a, b): a uniform integer in a..b−1.
using IntDraw = std::function<int(int, int)>;

// How a box of kind `boxid` opens: the draw table it uses and the index of its last draw (the box
// gives cnt + 1 draws).
struct Opening {
    int type = 0;
    int cnt = 0;
};
Opening OpenAs(int boxid, const IntDraw& random);
// The pending counter of a box kind in the record (the normal box's is the free boxes watched for).
int* PendingCounter(MyInfo& info, int boxid);

// One draw.
struct Draw {
    ItemType kind = ItemType::cash;
    std::string itemid;  // "cash", "star", "dia" or a card id in decimal; empty for a legend reveal
    int cnt = 0;
    bool IsCard() const { return kind >= ItemType::item; }
};
// Draw number `openCnt` (0 for the first) of a box of `type`, with the summon price and the number of
// elements open to draws from the record. A legend cat comes as a reveal whose card is drawn by
// LegendCard once the cover has turned.
Draw DrawOne(int type, int openCnt, const MyInfo& info, const BoxTables& tables, const IntDraw& random);
// The card of a legend reveal.
Draw LegendCard(const MyInfo& info, const BoxTables& tables, const IntDraw& random);

// The pending box opened next: the last kind by the order free, gold, diamond, legend, boss, last boss
// that is pending wins (so a chapter box opens before a boss box, a boss box before bought boxes); -1
// when none is pending.
int NextPendingBox(const MyInfo& info);

// Grants a draw to the record: money to its counter (held inside the 32-bit range), copies to the
// card. Returns true when the card was not owned before. A card id that matches no card grants nothing.
bool Grant(MyInfo& info, const Draw& draw);

}  // namespace BoxRules

// A chapter's map as data: the roads, the end trigger, the make-slot area and every slot's id and
// position, read from "Map/<chapter>.json" and checked before the board is built from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct MapPoint {
    float x = 0;
    float y = 0;
};

struct MapSlot {
    int id = 0;
    MapPoint pos;
};

struct MapData {
    std::string name;
    std::vector<MapPoint> moveList;     // the main road, start to end (at least two points)
    std::vector<MapPoint> moveListAlt;  // the alternative road; empty when the map has none
    MapPoint endPos;                    // centre of the end trigger
    float endRadius = 0.5f;             // radius of the end trigger
    MapPoint makeAreaCenter;            // the "MakeSlot" area: a cat dragged over it takes its waiting form
    MapPoint makeAreaSize;
    std::vector<MapSlot> makeSlots;   // ids 0..14, in map order
    std::vector<MapSlot> fieldSlots;  // ids 15..26, in map order; the first two are 15 and 16
    MapPoint summonPos;               // where the summon button and the recycle bin stand

    static constexpr int kMakeSlotCount = 15;
    static constexpr int kFieldSlotCount = 12;
};

// Outcome of reading a map: the map, or a content error naming the file and the member at fault.
struct MapLoadResult {
    std::optional<MapData> map;
    std::string error;  // "Map/3.json: fieldSlots[2].pos: expected [x, y]" when map is empty
};

// Parses and checks one map file's text. `file` names the file in error messages.
MapLoadResult ParseMapData(const std::string& text, const std::string& file);

// Resource path of a chapter's map, "Map/<chapter>.json".
std::string MapResourcePath(int chapter);

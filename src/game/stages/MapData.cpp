// Reading and checking a map file: every member the board and the road need, with a content error that
// names the file and the member when something is missing or of the wrong type.
#include "game/stages/MapData.h"
#include "engine/JsonText.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace {

using nlohmann::json;

// Thrown inside the parser only; ParseMapData turns it into the result's error text.
struct MapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into obj, so it is valid only while the parsed document lives. The key is
// appended directly to where, so a nested path must bring its own dot: "makeArea." and "size" give
// "makeArea.size".
const json& Member(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) throw MapError(where + key + ": missing");
    return *it;
}

float Number(const json& v, const std::string& where) {
    // Whole numbers pass too, so 3 is as good as 3.0, but a number written as a string is refused.
    if (!v.is_number()) throw MapError(where + ": expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) throw MapError(where + ": expected a finite number");
    return static_cast<float>(d);
}

MapPoint Point(const json& v, const std::string& where) {
    // The length is tested before the elements are read, so [1] and [1, 2, 3] both fail here with
    // the expected form in the message.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw MapError(where + ": expected [x, y]");
    return {Number(v[0], where + "[0]"), Number(v[1], where + "[1]")};
}

std::vector<MapPoint> Road(const json& v, const std::string& where, bool mayBeEmpty) {
    if (!v.is_array()) throw MapError(where + ": expected a list of [x, y] points");
    std::vector<MapPoint> road;
    for (size_t i = 0; i < v.size(); ++i) road.push_back(Point(v[i], where + "[" + std::to_string(i) + "]"));
    // mayBeEmpty excuses a list with no points at all. A single point is refused in either case,
    // as it gives no stretch to draw or walk.
    if (road.size() < 2 && !(mayBeEmpty && road.empty()))
        throw MapError(where + ": a road needs at least two points");
    return road;
}

// Accepts a list only if it holds each id from firstId to firstId + count - 1 exactly once, in any
// order. For field slots, 15 and 12 give 15 to 26. The result therefore has exactly count entries,
// in file order.
std::vector<MapSlot> Slots(const json& v, const std::string& where, int firstId, int count) {
    if (!v.is_array()) throw MapError(where + ": expected a list of slots");
    std::vector<MapSlot> slots;
    std::set<int> seen;
    for (size_t i = 0; i < v.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        const json& s = v[i];
        if (!s.is_object()) throw MapError(at + ": expected {\"id\", \"pos\"}");
        const json& id = Member(s, "id", at + ".");
        if (!id.is_number_integer()) throw MapError(at + ".id: expected an integer");
        MapSlot slot{id.get<int>(), Point(Member(s, "pos", at + "."), at + ".pos")};
        if (slot.id < firstId || slot.id >= firstId + count)
            throw MapError(at + ".id: " + std::to_string(slot.id) + " is outside " + std::to_string(firstId) +
                           ".." + std::to_string(firstId + count - 1));
        // insert reports false in second when the id was already there, so the error names the
        // later of the two entries.
        if (!seen.insert(slot.id).second)
            throw MapError(at + ".id: slot id " + std::to_string(slot.id) + " twice");
        slots.push_back(slot);
    }
    // Needs the whole list read first. It goes upwards, so the lowest absent id is named; an empty
    // makeSlots list reports id 0.
    for (int id = firstId; id < firstId + count; ++id)
        if (!seen.count(id)) throw MapError(where + ": slot id " + std::to_string(id) + " missing");
    return slots;
}

bool EndsInTrigger(const std::vector<MapPoint>& road, MapPoint end, float radius) {
    // A map without an alternative road passes; the main road cannot be empty by this point.
    if (road.empty()) return true;
    float dx = road.back().x - end.x, dy = road.back().y - end.y;
    // Squared distances avoid a square root, and the edge counts as inside. A last point 0.5 away
    // with radius 0.5 compares 0.25 with 0.25 and passes.
    return dx * dx + dy * dy <= radius * radius;
}

// Stops at the first fault by throwing, so a caller never receives a half-filled map. Members that
// other checks depend on are read before those checks.
MapData Parse(const json& root) {
    if (!root.is_object()) throw MapError("expected a JSON object");
    MapData map;
    if (auto it = root.find("name"); it != root.end()) {
        if (!it->is_string()) throw MapError("name: expected a string");
        map.name = it->get<std::string>();
    }
    map.moveList = Road(Member(root, "moveList", ""), "moveList", false);
    // A missing member and an empty list mean the same: moveListAlt stays empty and Map::Build
    // draws one road.
    if (auto it = root.find("moveListAlt"); it != root.end())
        map.moveListAlt = Road(*it, "moveListAlt", true);
    map.endPos = Point(Member(root, "endPos", ""), "endPos");
    // When absent, the default of 0.5 from MapData stays and is used in the road checks below, so
    // the radius must be settled before them.
    if (auto it = root.find("endRadius"); it != root.end()) {
        map.endRadius = Number(*it, "endRadius");
        if (map.endRadius <= 0) throw MapError("endRadius: must be above 0");
    }
    // An enemy that walks a road to its last point must enter the end trigger, or the stage never fails.
    if (!EndsInTrigger(map.moveList, map.endPos, map.endRadius))
        throw MapError("moveList: the road's last point lies outside the end trigger");
    if (!EndsInTrigger(map.moveListAlt, map.endPos, map.endRadius))
        throw MapError("moveListAlt: the road's last point lies outside the end trigger");
    const json& area = Member(root, "makeArea", "");
    if (!area.is_object()) throw MapError("makeArea: expected {\"center\", \"size\"}");
    map.makeAreaCenter = Point(Member(area, "center", "makeArea."), "makeArea.center");
    map.makeAreaSize = Point(Member(area, "size", "makeArea."), "makeArea.size");
    if (map.makeAreaSize.x <= 0 || map.makeAreaSize.y <= 0) throw MapError("makeArea.size: must be above 0");
    map.makeSlots = Slots(Member(root, "makeSlots", ""), "makeSlots", 0, MapData::kMakeSlotCount);
    map.fieldSlots = Slots(Member(root, "fieldSlots", ""), "fieldSlots", MapData::kMakeSlotCount,
                           MapData::kFieldSlotCount);
    // The first lessons point at the first and second field slot by id.
    if (map.fieldSlots[0].id != 15 || map.fieldSlots[1].id != 16)
        throw MapError("fieldSlots: the first two slots must have ids 15 and 16");
    map.summonPos = Point(Member(root, "summonPos", ""), "summonPos");
    return map;
}

}  // namespace

// Content errors come back in the result rather than as exceptions. Either map is set or error is,
// never both, because map is assigned only after Parse returns.
MapLoadResult ParseMapData(const std::string& text, const std::string& file) {
    MapLoadResult result;
    std::string why;
    json root = eng::ParseJson<json>(text, &why);
    // Text that is not valid JSON arrives as a discarded value with the reason in why, so it is
    // handled before Parse looks at any member.
    if (root.is_discarded()) {
        result.error = file + ": " + why;
        return result;
    }
    try {
        result.map = Parse(root);
    } catch (const MapError& e) {
        result.error = file + ": " + e.what();
    } catch (const json::exception& e) {
        // The JSON library's exceptions do not derive from MapError, so they need their own
        // handler to be reported under the file's name.
        result.error = file + ": " + e.what();
    }
    return result;
}

std::string MapResourcePath(int chapter) {
    return "Map/" + std::to_string(chapter) + ".json";
}

// Loading the chapter's map: slots and roads from "Map/<chapter>.json", with chapter 0's map when the
// file is missing or faulty, and the road choice of each enemy.
#include "game/core/GameManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/board/Board.h"
#include "game/combat/CatSlot.h"
#include "game/board/SummonButton.h"
#include "game/combat/Enemy.h"
#include "game/combat/Fight.h"
#include "game/stages/Map.h"
#include "game/stages/MapData.h"
#include "game/stages/StageFlow.h"
#include "game/stages/StageRules.h"

namespace {
std::optional<MapData> ReadMap(eng::Resources& resources, int chapter) {
    std::string file = MapResourcePath(chapter);
    auto text = resources.ReadText(file);
    if (!text) {
        eng::Log::Error(file + ": missing");
        return std::nullopt;
    }
    MapLoadResult result = ParseMapData(*text, file);
    if (!result.map) {
        eng::Log::Error(result.error);
        return std::nullopt;
    }
    return result.map;
}
}  // namespace

void StageFlow::LoadMap() {
    eng::Scene& scene = gm_.GetScene();
    if (map) {
        scene.Destroy(map);
        map = nullptr;
    }
    std::optional<MapData> data = ReadMap(scene.resources(), gm_.myInfo.chapter);
    if (!data && gm_.myInfo.chapter != 0)
        data = ReadMap(scene.resources(), 0);  // keep playing on chapter 0's map
    map = scene.Create<Map>("Map");
    map->chapter = gm_.myInfo.chapter;
    if (data) map->Build(*data, fight_);
    fight_.moveList = map->moveList;
    fight_.moveListAlt = map->moveListAlt;
    board_.makeSlots = map->makeSlots;
    board_.fieldSlots = map->fieldSlots;
    board_.allSlots = board_.makeSlots;
    board_.allSlots.insert(board_.allSlots.end(), board_.fieldSlots.begin(), board_.fieldSlots.end());
    SetAlternativePathBoolean();
    for (Enemy* e : fight_.enemies) {
        e->moveListMain = fight_.moveList;
        e->moveListAlternative = fight_.moveListAlt;
        e->SetRoad();
    }
    if (board_.recycle) board_.recycle->SetPosition(map->summonPos);
    if (auto* button = dynamic_cast<SummonButton*>(board_.makeBtn)) {
        button->worldAnchor = map->summonPos;
        button->Place();
    }
    // A new map's field slots open by the record's count, as the make slots do in SetMakeSlot.
    board_.SetFieldSlot();
}

void StageFlow::SetAlternativePathBoolean() {
    bool hasAlt = !fight_.moveListAlt.empty();
    float draw = hasAlt ? gm_.GetScene().random().Range(0.0f, 1.0f) : 0.0f;
    auto roads = StageRules::AlternativeRoads(hasAlt, draw);
    fight_.alternativeMoveListFirst.assign(roads.begin(), roads.end());
}

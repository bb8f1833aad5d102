// The live map of a chapter: its slots, the drawn roads, the end trigger and the make-slot area, built
// from the map's data.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/stages/MapData.h"

class CatSlot;
class EndPos;
class Fight;

class Map : public eng::Object {
  public:
    std::vector<eng::Vec2> moveList;     // the main road
    std::vector<eng::Vec2> moveListAlt;  // the alternative road (may be empty)
    std::vector<CatSlot*> makeSlots;     // in map order
    std::vector<CatSlot*> fieldSlots;
    EndPos* endPos = nullptr;
    eng::Object* makeArea = nullptr;  // tagged "MakeSlot"
    eng::Vec3 summonPos{};
    int chapter = 0;

    static constexpr float kRoadWidth = 0.95f;

    // Builds the slots (hidden until the board opens them), roads and triggers from `data`; an enemy at
    // the end of the road tells `fight`.
    void Build(const MapData& data, Fight& fight);

  private:
    void DrawRoad(const std::vector<eng::Vec2>& road, eng::Color color, int order);
};

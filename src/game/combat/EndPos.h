// The end of the road: an enemy that touches it leaves play and the stage fails.
#pragma once

#include "engine/Object.h"

class EndPos : public eng::Object {
  public:
    float radius = 0.5f;
    void Awake() override;
    void Setup(float triggerRadius);
    void OnTriggerEnter2D(eng::Object& other) override;
};

// The boss skills' scene pieces: the pooled "Silence" mark over a frozen cat.
#pragma once

namespace eng {
class Scene;
}

// Registers the "Silence" template of the pool.
void RegisterBossSkillObjects(eng::Scene& scene);

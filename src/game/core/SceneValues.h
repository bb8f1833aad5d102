// SceneValues: the values of the InGame scene that many subsystems read — the scene settings (read once
// at start-up from Scene/InGame.json by GameManager::LoadSceneSettings) and the start-up values.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Tweens.h"
#include "game/core/BigInt.h"

struct SceneValues {
  // --- scene settings ---
  int star = 0;                     // starting stars of a first run
  int diamond = 0;                  // starting diamonds of a first run
  std::vector<int> hpIncrease{1, 1, 1, 1};
  std::vector<int> chapterFirstStages;
  int lastStage = 0;
  std::vector<eng::Color> typeColors = std::vector<eng::Color>(7);
  std::vector<eng::Color> rarityColors = std::vector<eng::Color>(4);
  eng::Color greyColor{0.5f, 0.5f, 0.5f, 1};
  eng::Ease plusCashEase = eng::Ease::Linear;
  eng::Ease CashEase = eng::Ease::Linear;
  eng::Ease unionEase = eng::Ease::Linear;
  eng::Ease unionScaleEase = eng::Ease::Linear;
  eng::Ease flyEase = eng::Ease::Linear;
  eng::Ease flyEase2 = eng::Ease::Linear;

  // --- start-up values ---
  eng::Vec3 makeVector{1.414f, 1.414f, 1.414f};  // scale of a cat as it is summoned
  eng::Vec3 bigVector{1.225f, 1.225f, 1.225f};   // scale of a dragged cat and of a merge result
  eng::Vec3 smallVector{0.8f, 0.8f, 0.8f};       // scale of two merging cats
  BigInt enemyHp;
  BigInt bossHp;
  std::vector<std::string> numberSymbol;  // the suffix list of the money form
  bool artAvailable = false;  // the built pictures are there (else sprites draw shapes in colour)
};

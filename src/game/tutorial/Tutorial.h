// Tutorial: the first run's three lessons (the pointing finger, each lesson's steps at the start of
// stages 1-3, the rules they put on the board) and the one-time explanation panels.
#pragma once

#include "engine/Routine.h"
#include "game/board/Board.h"

class GameManager;
class StageFlow;
class Board;
class TutorialPanel;
namespace eng {
class Object;
class Label;
}  // namespace eng

class Tutorial final : public BoardLessons {
 public:
  Tutorial(GameManager& gm, Board& board, StageFlow& stages)
      : gm_(gm), board_(board), stages_(stages) {}

  eng::Object* finger = nullptr;          // the pointing finger (an interface image, tip at its origin)
  eng::RoutineHandle fingerRoutine;       // the finger's routine while a lesson step points
  eng::Object* makeFingerPos = nullptr;   // the finger's start above the summon button
  eng::Label* tutorialText = nullptr;     // the lesson step's one line, under the stage row
  TutorialPanel* tutorialPanel = nullptr;
  void BuildTutorial();                   // finger, hint line and explanation panel (creation step)
  // The finger for interface targets (from target1 to target2, again and again); it also sets
  // isTutorial after 0.5 s and, on stage 1, enables the summon button.
  eng::Routine UIFingerCor(eng::Object* target1, eng::Object* target2, float time);
  // The finger for board targets (slots, cats), at their screen points.
  eng::Routine FingerCor(eng::Object* target1, eng::Object* target2, float time);
  void StartUIFinger(int hintRow);        // the summon-button finger step of a lesson
  void StartFinger(eng::Object* target1, eng::Object* target2, float time, int hintRow);
  void StopFinger();                      // stops the routine and its tweens, hides the finger
  bool FingerRuns() const { return fingerRoutine.IsRunning(); }
  void SetSummonInput(bool enabled);      // the summon button takes taps or not
  // The first run's lesson steps at the start of stages 1-3 (stage 3's after its 0.2 s wait) and the
  // one-time explanations of stages 7, 21 and the boss stages.
  void TutorialStageHook();
  void TutorialStage3Step();
  // The lessons' rules inside the board operations (first run only).
  void TutorialOnSummonTap() override;
  int TutorialSummonKind(int kind) const override;
  bool TutorialAllowsPick(const Cat* cat) const override;
  bool TutorialRefusesFieldDrop(const Cat* cat, const CatSlot* slot) const override;
  bool TutorialRefusesMerge(const Cat* cat2) const override;
  void TutorialOnMerge(Cat* cat2) override;
  bool TutorialAllowsSwap(const Cat* cat2) override;
  void TutorialOnPlace(const Cat* cat, CatSlot* slot) override;
  void FollowLessonCat(const Cat* cat, CatSlot* slot);  // the finger starts again from a moved lesson cat
  void ShowRecycleTip() override;

 private:
  GameManager& gm_;
  Board& board_;
  StageFlow& stages_;
};

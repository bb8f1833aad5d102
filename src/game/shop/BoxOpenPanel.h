// The box opening screen: the closed box shakes faster and faster, bursts in a flash and shows the
// first draw; each tap on next shows one more; after the last, all draws together. A legend cat comes
// behind a turning cover. Pending boxes open one after another (GameManager::CheckBox).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "game/shop/BoxRules.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

// A draw's caption, and each tile of the summary: picture, count, name, rarity, glow, new-item mark.
class ItemResultPanel : public eng::Object {
  public:
    eng::Image* itemImage = nullptr;
    eng::Image* lightImage = nullptr;   // the glow behind a cat card, by rarity
    eng::Image* rarityImage = nullptr;
    eng::Label* rarityText = nullptr;
    eng::Label* countText = nullptr;
    eng::Label* nameText = nullptr;
    eng::Object* newObj = nullptr;      // the new-item mark
    eng::Image* elementMark = nullptr;  // a cat card's element by its emblem, left of the count
    bool isSound = false;               // set: shows without the "ItemResult" sound
    eng::Ease openEase = eng::Ease::OutBack;
    bool armed = false;                 // set once built

    static ItemResultPanel* Make(eng::Scene& scene, eng::Object* parent, const std::string& name, float scale);
    // Shows what a draw gave; `isNew` shows the new-item mark (cat cards only).
    void SetDraw(const BoxRules::Draw& draw, bool isNew);
    void OnEnable() override;   // pops in from 0.2
    void OnDisable() override;  // hides the glow, rarity picture and label
};

class BoxOpenPanel : public eng::Object {
  public:
    // ---- scene data
    BoxRules::BoxTables tables = BoxRules::BoxTables::Defaults();
    float leftVec = 8, rightVec = -8;     // the box's two shake angles (degrees)
    eng::Vec3 smallVec{0.3f, 0.3f, 1};    // start scale of a revealed item
    float rotVec = -10;                   // the rays' turn every 0.2 s (degrees)
    float rot = 720;                      // the legend cover's turn (degrees)
    eng::Ease scaleEase = eng::Ease::OutBack;
    eng::Ease rotEase = eng::Ease::InOutQuad;

    // ---- state
    int boxid = 0;     // the kind asked for
    int type = 0;      // the draw table in use
    int openCnt = 0;   // index of the current draw
    int cnt = 0;       // index of the last draw
    int resultcnt = 0; // draws shown so far in this opening
    enum class Step { Waiting, Shaking, Showing, Legend, Summary };
    Step step = Step::Waiting;
    // Run once when the panel closes (a boss box moves on to the next row or chapter), then cleared.
    std::function<void()> orbitAction;

    // ---- pieces
    eng::Label* titleText = nullptr;
    eng::Button* boxBtn = nullptr;
    eng::Image* boxImage = nullptr;
    eng::Image* lightImage = nullptr;   // the rays behind the box
    eng::Image* flashImage = nullptr;
    eng::Image* itemImage = nullptr;    // the draw's picture
    eng::Object* itemMaskObj = nullptr; // the legend cover
    eng::Button* nextBtn = nullptr;
    eng::Label* countText = nullptr;    // draws left
    eng::Button* xBtn = nullptr;
    ItemResultPanel* itemResult = nullptr;
    eng::Object* resultView = nullptr;  // the summary
    eng::Button* endBtn = nullptr;
    eng::Label* endText = nullptr;
    std::vector<ItemResultPanel*> resultList;

    static BoxOpenPanel* Make(eng::Scene& scene, eng::Object* parent);
    // Reads the box tables, angles and eases from the scene settings (a bad entry is a content error
    // and keeps the built-in value).
    void LoadSettings();
    // Lays the summary tiles out for `shown` draws.
    void PlaceTiles(int shown);

    // Asks for box `id`; shows the panel if it is hidden (if shown, only the kind changes).
    void SetBoxID(int id);
    void BoxBtnClick();   // the closed box: shake, flash, reveal
    void NextBtnClick();  // the next draw, or the summary after the last
    void XBtnClick();     // close (with the button sound)
    void EndBtnClick();   // close (silent)

    // Picture name of a draw's item (card id 0..27, then cash, stars, diamonds).
    static std::string ItemPicture(const BoxRules::Draw& draw);
    // The shown name of a draw.
    static std::string ItemName(const BoxRules::Draw& draw);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;      // holds the game paused
    void LateUpdate() override;  // keeps the close button in the screen's corner

  private:
    void StartOpening();                 // spends the box and rolls its kind of opening
    void SpendBox();                     // a box closed before its reveal: spent, first draw granted
    void Reveal();                       // the first draw, after the shake
    void RunDraw();                      // draw openCnt of type
    void LegendProc(float volume);
    void GetItem(const BoxRules::Draw& draw, bool counts);  // grants and shows one draw
    void FlashAndGrow();
    void Flash(float from, float to, float seconds);
    void ShowBox();
    void StopTweens();
    std::vector<eng::TweenHandle> running_;
    bool armed_ = false;  // set once built: showing and hiding before that is the building itself
};

// BoostPanel: the panel a boost button opens. It shows the boost's banked time and offers an advert
// that adds 15 minutes (up to one hour); the advert button answers only while at most 45 minutes are
// banked. The five-advert bonus widget sits at its foot.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/Panel.h"

namespace eng {
class Button;
class Image;
class Label;
class Scene;
}  // namespace eng

class ADRewardPanel;

// A static event with the boost id: a list of handlers that starts with an empty one.
class BoostEvent {
  public:
    BoostEvent() { handlers_.push_back({0, [](int) {}}); }
    int Subscribe(std::function<void(int)> fn) {
        handlers_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Unsubscribe(int id);
    void Raise(int value) const;

  private:
    struct Entry {
        int id;
        std::function<void(int)> fn;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

class BoostPanel : public Panel {
  public:
    static constexpr int kAdvertSeconds = 900;   // one advert banks 15 minutes
    static constexpr int kMostSeconds = 3600;    // a boost holds at most an hour

    int ID = 0;  // the boost shown
    eng::Label* titleText = nullptr;
    eng::Label* timeText = nullptr;
    eng::Label* chargeText = nullptr;
    eng::Label* timerText = nullptr;
    eng::Image* titleImage = nullptr;
    eng::Button* adBtn = nullptr;
    eng::Image* adBtnImage = nullptr;
    std::array<std::string, 4> sprites{"ui/boost/0", "ui/boost/1", "ui/boost/2", "ui/boost/3"};
    ADRewardPanel* aDRewardPanel = nullptr;
    std::array<eng::Label*, 4> timerTexts{};  // the main-screen buttons' time labels, by boost id
    // Raised after an advert added time to a boost (with its id).
    static BoostEvent OnGetBooster;

    static BoostPanel* Make(eng::Scene& scene, eng::Object* parent);

    // The advert button: the reward comes only once an advert was watched to the end.
    void AdBtnClick();
    // The advert's reward: 15 minutes more on boost ID (at most an hour), one advert toward the bonus.
    // What the boost used up while its advert played is not taken from the reward: an advert started
    // at 45 minutes fills the boost to the hour.
    void GetBoost();
    // Whether the advert button answers: at most 45 minutes banked on the boost shown.
    bool CanTopUp() const;

    void OnEnable() override;
    void OnDisable() override;  // the board sweep of auto merge, then the base closing
    void Update() override;     // the time shown and the advert button's state

  private:
    int advertFor_ = -1;      // the boost whose advert is playing, if any
    int bankedAtAdvert_ = 0;  // what it had banked when the advert started
};

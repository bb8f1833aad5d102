// ShopAdverts: what the shop asks of the advert service, which stands above it.
#pragma once

#include <functional>
#include <string>
#include <utility>

class BuyOkPanel;
class BuyPanel;

// The advert service above the shop, as the shop sees it. The hub fills it when it builds the
// subsystems; an empty one is a scene without adverts.
struct ShopAdverts {
    std::function<bool()> available;                    // the scene has an advert service
    std::function<void(std::function<void()>)> show;    // a rewarded advert; the reward once watched
    std::function<void(BuyPanel*, BuyOkPanel*, const std::string&)> offerDouble;  // the x2 panel

    // True when the scene has an advert service (the free box and the day-shop reset need one).
    bool Available() const { return available && available(); }
    // Shows a rewarded advert; `reward` runs only once one was watched to the end.
    void Show(std::function<void()> reward) const {
        if (show) show(std::move(reward));
    }
    // The doubling panel for the day shop's gift `offer`, showing `picture`.
    void OfferDouble(BuyPanel* offer, BuyOkPanel* ok, const std::string& picture) const {
        if (offerDouble) offerDouble(offer, ok, picture);
    }
};

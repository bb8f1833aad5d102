// The gifts: the carrier's chance at each kill, and the reconnection bonus after an absence.
#include "game/ads/Gifts.h"

#include "engine/Scene.h"
#include "game/ads/ADGiftPanel.h"
#include "game/ads/ReconnectionPanel.h"
#include "game/ads/UFO.h"
#include "game/core/GameManager.h"
#include "game/core/OfflineBonus.h"

// Decides when gifts appear: a kill may send the carrier, a failed stage may open the advert gift
// panel, and an absence opens the reconnection panel.
void Gifts::OnNormalKill() {
    if (uFO && !uFO->activeSelf() && gm_.myInfo.stage > 5 && gm_.GetScene().random().Range(0, 200) == 0)
        uFO->SetActive(true);
}

bool Gifts::OfferFailGift(int offer) {
    if (!adGiftPanel) return false;
    // An offer of 0 opens nothing but still returns true, since the result only tells that the
    // panel exists.
    if (offer > 0) {
        adGiftPanel->id = offer;
        adGiftPanel->SetActive(true);
    }
    return true;
}

bool Gifts::ReconnectionShowing() const { return reconnectionPanel && reconnectionPanel->activeSelf(); }

void Gifts::OnAbsence(int hours) {
    if (!reconnectionPanel) return;
    const int kind = gm_.GetScene().random().Range(0, 3);
    // Currency and amount must come from the same draw.
    reconnectionPanel->id = kind;
    ReconnectionBonus(OfflineBonus::Amount(hours, kind, gm_.myInfo.makeCash));
}

void Gifts::ReconnectionBonus(int cnt) {
    if (!reconnectionPanel) return;
    reconnectionPanel->cnt = cnt;
    reconnectionPanel->SetActive(true);
}

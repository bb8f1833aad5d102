// GameManager's shop operations: building the shop, day-shop and background screens from the scene
// settings, handing a shop box to the box panel, and the shop button's new mark.
#include "game/shop/Shop.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/collection/Collection.h"
#include "game/core/ContentError.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"
#include "game/core/SceneSettings.h"
#include "game/shop/BGPanel.h"
#include "game/shop/BoxOpenPanel.h"
#include "game/shop/ShopKit.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRules.h"
#include "game/shop/WarningPanel.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "game/ui/UiKit.h"

namespace {

// The offers of one shop tab under `key`: objects with "itemID", "cnt", "priceType", "price" and
// "name" (its "shop" text row). An entry the shop cannot sell is a content error and left out.
std::vector<ShopOffer> ReadOffers(const SceneSettings& settings, const std::string& key) {
    std::vector<ShopOffer> out;
    const auto* list = settings.Find(key);
    auto report = [&](const std::string& where, const std::string& problem) {
        ErrorLog::Report({settings.File(), where, problem});
    };
    if (!list || !list->is_array()) {
        report(key, "missing or not an array of offers");
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        const std::string where = key + "[" + std::to_string(i) + "]";
        ShopOffer o;
        try {
            o.itemID = e.at("itemID").get<std::string>();
            o.cnt = e.at("cnt").get<int>();
            o.priceType = e.at("priceType").get<int>();
            o.price = e.at("price").get<int>();
            o.nameRow = e.at("name").get<int>();
        } catch (const std::exception&) {
            report(where, "an offer needs itemID (string), cnt, priceType, price and name (integers)");
            continue;
        }
        const bool sellable =
            o.itemID == "star" || o.itemID == "gold" || o.itemID == "diamond" || o.itemID == "legend";
        if (!sellable || o.cnt < 1 || o.price < 0 || (o.priceType != 0 && o.priceType != 1) ||
            o.nameRow < 0) {
            report(where,
                   "not an offer the shop can sell (item star/gold/diamond/legend, cnt >= 1, "
                   "price >= 0, priceType 0 or 1)");
            continue;
        }
        out.push_back(o);
    }
    return out;
}

// A list of card ids (decimal strings) of the day shop under `key`.
std::vector<std::string> ReadCardList(const SceneSettings& settings, const std::string& key, int first,
                                      int last) {
    std::vector<std::string> out;
    auto list = settings.Get<std::vector<std::string>>(key);
    if (!list) return out;
    for (const auto& id : *list) {
        MyInfo probe;
        const int card = ShopRules::CardId(probe, id);
        if (card < first || card > last) {
            ErrorLog::Report(
                {settings.File(), key,
                 "'" + id + "' is not a card id in " + std::to_string(first) + ".." + std::to_string(last)});
            continue;
        }
        out.push_back(id);
    }
    return out;
}

}  // namespace

void Shop::BuildShop() {
    auto& scene = gm_.GetScene();
    static const SceneSettings kEmpty;
    const SceneSettings& settings = gm_.sceneSettings ? *gm_.sceneSettings : kEmpty;

    // The day shop's card lists.
    normalList = ReadCardList(settings, "dayShop.normalList", 0, 23);
    rareList = ReadCardList(settings, "dayShop.rareList", 0, 23);
    epicList = ReadCardList(settings, "dayShop.epicList", 0, 23);
    legendList = ReadCardList(settings, "dayShop.legendList", 0, 23);
    itemList = ReadCardList(settings, "dayShop.itemList", 24, 27);

    // The backgrounds and their prices.
    bgSprites.clear();
    for (int i = 0; i < MyInfo::kBgCnt; ++i) bgSprites.push_back("bg/" + std::to_string(i));
    std::vector<int> prices(MyInfo::kBgCnt, 0), priceTypes(MyInfo::kBgCnt, 1);
    auto p = settings.Get<std::vector<int>>("backgrounds.prices");
    auto t = settings.Get<std::vector<int>>("backgrounds.priceTypes");
    if (p && t && p->size() == prices.size() && t->size() == priceTypes.size()) {
        prices = *p;
        priceTypes = *t;
    } else if (p || t) {
        ErrorLog::Report({settings.File(), "backgrounds", "prices and priceTypes need six entries each"});
    }
    if (panelStack_.mainScreen) mainBackground = panelStack_.mainScreen->background;

    bGPanel = BGPanel::Make(scene, scene.CanvasRoot(), prices, priceTypes);
    shopPanel = ShopPanel::Make(scene, scene.CanvasRoot(), ReadOffers(settings, "shop.boxOffers"),
                                ReadOffers(settings, "shop.starOffers"), adverts);
    shopPanel->warningPanel->collection = &collection_;
    bgs.push_back(bGPanel->background);
    bgs.push_back(shopPanel->background);

    // The shop button's new mark, refreshed every 2 s for as long as the game runs.
    if (panelStack_.mainScreen && panelStack_.mainScreen->shopBtn) {
        shopNewObj = ui::MakeImage(scene, panelStack_.mainScreen->shopBtn->owner, "ShopNewObj", {34, 34},
                                   shopkit::kRed, "ui/dot", eng::Shape::Circle);
        shopNewObj->localPosition = {40, 40, 0};
        shopNewObj->Get<eng::Image>()->raycastTarget = false;
        shopNewObj->SetActive(false);
    }
}

eng::Routine Shop::ShopNewMarkCor() {
    for (;;) {
        if (shopNewObj) shopNewObj->SetActive(ShopHasNew());
        if (collection_.catNewObj) collection_.catNewObj->SetActive(collection_.CheckNewCat());
        co_await eng::WaitRealSeconds(2.0);
    }
}

bool Shop::ShopHasNew() const {
    const bool freeBox = adverts.Available() && clock_.currentTime.SecondsSince(clock_.freeBoxTime) >= 30;
    const bool reset =
        adverts.Available() && clock_.currentTime.SecondsSince(clock_.dayShopResetTime) >= 30;
    return freeBox || reset;
}

void Shop::OpenShopBox(int boxid) {
    // A bought box waits in its counter until the box screen opens it.
    if (boxOpenPanel) boxOpenPanel->SetBoxID(boxid);
}

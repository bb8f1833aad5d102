// Content tests of the built sprite atlas: every picture the game names exists, pages are sound,
// sprites are padded and drawn, and the cat kinds are told apart.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "AssetPaths.h"

namespace {

using assets_test::BuiltAssets;
using assets_test::ElementNames;
using nlohmann::json;

// Every picture name the game and its screens rely on.
std::vector<std::string> RequiredPictures() {
  std::vector<std::string> n;
  for (int id = 0; id < 24; ++id) {
    n.push_back("cat/" + std::to_string(id));
    for (int f = 0; f < 3; ++f) n.push_back("cat/" + std::to_string(id) + "/attack/" + std::to_string(f));
  }
  for (int step = 1; step <= 6; ++step) n.push_back("mark/grade/" + std::to_string(step));
  for (const auto& e : ElementNames()) {
    for (const char* fam : {"enemy/", "boss/", "bullet/", "stage/", "stage/boss/", "icon/element/", "mark/element/",
                            "bar/back/", "bar/fill/", "card/outline/"})
      n.push_back(fam + e);
  }
  for (const char* fx : {"fire", "poison", "ice", "wind", "electric", "dark", "merge", "death", "clear"}) {
    n.push_back(std::string("fx/") + fx);
    for (int f = 0; f < 4; ++f) n.push_back(std::string("fx/") + fx + "/" + std::to_string(f));
  }
  for (int i = 0; i < 6; ++i) n.push_back("bg/" + std::to_string(i));
  for (int i = 0; i < 6; ++i) n.push_back("box/" + std::to_string(i));
  for (int i = 0; i < 4; ++i) {
    n.push_back("ui/boost/" + std::to_string(i));
    n.push_back("card/upgrade/" + std::to_string(i));
    n.push_back("card/frame/" + std::to_string(i));
    n.push_back("icon/rarity/" + std::to_string(i));
  }
  for (int i = 0; i < 3; ++i) {
    n.push_back("gauge/back/" + std::to_string(i));
    n.push_back("gauge/fill/" + std::to_string(i));
  }
  for (const char* s :
       {"slot/make", "slot/field", "slot/outline", "slot/shadow", "road/segment", "road/joint",
        "icon/cash", "icon/star", "icon/dia", "ui/summon", "ui/recycle", "ui/silence", "ui/panel", "ui/panel_plain",
        "ui/button", "ui/button_green", "ui/button_red", "ui/close", "ui/slider_back",
        "ui/slider_fill", "ui/slider_knob", "ui/switch_on", "ui/switch_off", "ui/settings",
        "ui/shop", "ui/collection", "ui/chapter", "ui/background", "ui/gauge_back",
        "ui/gauge_fill", "ui/bossfight", "ui/bossfight/ko", "ui/bossfight/en", "ui/light",
        "ui/lock", "ui/finger", "ui/ad", "ui/aim", "ui/tab", "ui/tab_active", "ui/white", "ufo",
        "ufo/gift", "logo/ko", "logo/default", "road/segment_fill", "road/joint_fill",
        "icon/star_pile", "icon/dia_pile", "ui/arrow_up", "ui/rebirth", "ui/check", "ui/dot",
        "promo/0", "promo/1", "fx/chain", "fx/stun", "fx/slow"})
    n.push_back(s);
  return n;
}

struct Rect {
  int page, x, y, w, h;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The atlas, read once for the whole suite: index plus every page as 32-bit RGBA.
class AtlasContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto dir = BuiltAssets() / "atlas";
    index_ = json::parse(assets_test::ReadFile(dir / "atlas.json"), nullptr, false);
    if (index_.is_discarded()) return;
    IMG_Init(IMG_INIT_PNG);
    for (const auto& p : index_["pages"]) {
      SDL_Surface* raw = IMG_Load((dir / p["file"].get<std::string>()).string().c_str());
      pages_.emplace_back(raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
      if (raw) SDL_FreeSurface(raw);
    }
    for (const auto& [name, s] : index_["sprites"].items())
      rects_[name] = {s["page"].get<int>(), s["x"].get<int>(), s["y"].get<int>(), s["w"].get<int>(),
                      s["h"].get<int>()};
  }
  static void TearDownTestSuite() {
    pages_.clear();
    IMG_Quit();
  }

  static Uint8 Alpha(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
  }
  // Share of a sprite's pixels that are visibly drawn.
  static double Coverage(const std::string& name) {
    const Rect r = rects_.at(name);
    const SDL_Surface* s = pages_[r.page].get();
    long drawn = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) drawn += Alpha(s, x, y) > 24;
    return static_cast<double>(drawn) / (r.w * r.h);
  }
  // A fingerprint of a sprite's pixels, to tell pictures apart.
  static std::uint64_t Fingerprint(const std::string& name) {
    const Rect r = rects_.at(name);
    const SDL_Surface* s = pages_[r.page].get();
    std::uint64_t h = 1469598103934665603ull;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      for (int i = r.x * 4; i < (r.x + r.w) * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
  }

  // A sprite as a player who tells no colours apart sees it: the luminance of each pixel over a
  // mid-grey ground, and whether anything is drawn there.
  struct GreyPixel {
    float luminance;
    bool drawn;
  };
  static std::vector<GreyPixel> Grey(const std::string& name) {
    const Rect r = rects_.at(name);
    const SDL_Surface* s = pages_[r.page].get();
    std::vector<GreyPixel> out;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      for (int x = r.x; x < r.x + r.w; ++x) {
        const Uint8* px = row + x * 4;
        const float a = px[3] / 255.0f;
        const float lum = 0.299f * px[0] + 0.587f * px[1] + 0.114f * px[2];
        out.push_back({lum * a + 128 * (1 - a), px[3] > 24});
      }
    }
    return out;
  }
  // Share of the pixels drawn in either picture whose grey differs plainly (pictures of one size).
  static double GreyDifference(const std::vector<GreyPixel>& a, const std::vector<GreyPixel>& b) {
    long either = 0, differ = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (!a[i].drawn && !b[i].drawn) continue;
      ++either;
      differ += std::abs(a[i].luminance - b[i].luminance) > 40;
    }
    return either ? static_cast<double>(differ) / either : 0;
  }

  static json index_;
  static std::vector<Surface> pages_;
  static std::map<std::string, Rect> rects_;
};
json AtlasContent::index_;
std::vector<Surface> AtlasContent::pages_;
std::map<std::string, Rect> AtlasContent::rects_;

TEST_F(AtlasContent, IndexAndPagesAreSound) {
  ASSERT_FALSE(index_.is_discarded()) << "atlas.json is missing or not JSON";
  ASSERT_TRUE(index_["pages"].is_array() && !index_["pages"].empty());
  ASSERT_EQ(pages_.size(), index_["pages"].size());
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    ASSERT_NE(pages_[i], nullptr) << "page " << index_["pages"][i] << " does not load";
    EXPECT_LE(pages_[i]->w, 2048);
    EXPECT_LE(pages_[i]->h, 2048);
    // The game lays regions out from the index's size before the page is decoded.
    EXPECT_EQ(pages_[i]->w, index_["pages"][i]["w"].get<int>()) << index_["pages"][i]["file"];
    EXPECT_EQ(pages_[i]->h, index_["pages"][i]["h"].get<int>()) << index_["pages"][i]["file"];
  }
}

TEST_F(AtlasContent, PagesAreGroupedByWhenTheGameDrawsThem) {
  ASSERT_FALSE(rects_.empty());
  auto load = [&](const std::string& name) { return index_["pages"][rects_.at(name).page]["load"].get<std::string>(); };
  // The title's first frame: decoded while the window is made.
  for (const char* name : {"bg/0", "logo/default", "ui/gauge_back", "ui/gauge_fill"}) EXPECT_EQ(load(name), "first") << name;
  // The main screen's first frame: decoded behind the title.
  for (const char* name : {"road/segment", "slot/make", "ui/summon", "icon/cash", "stage/none", "cat/0"})
    EXPECT_EQ(load(name), "behind") << name;
  // Only a deployed kind's attack frames are drawn: they share no page with the pictures of other
  // elements or with the still cats, and wait to be drawn.
  std::map<int, std::set<std::string>> attackElements;
  std::set<int> stillPages;
  for (int id = 0; id < 24; ++id) {
    stillPages.insert(rects_.at("cat/" + std::to_string(id)).page);
    for (int f = 0; f < 3; ++f) {
      const std::string name = "cat/" + std::to_string(id) + "/attack/" + std::to_string(f);
      attackElements[rects_.at(name).page].insert(ElementNames()[1 + id / 4]);
      EXPECT_EQ(load(name), "demand") << name;
    }
  }
  for (const auto& [page, elements] : attackElements) {
    EXPECT_EQ(elements.size(), 1u) << "attack frames of several elements on page " << page;
    EXPECT_EQ(stillPages.count(page), 0u) << "attack frames beside the still cats on page " << page;
  }
  // One background is shown at a time, one logo only on the title: each alone on its page, which
  // the game may let go.
  for (const char* name : {"bg/0", "bg/1", "bg/5", "logo/ko", "logo/default"}) {
    const int page = rects_.at(name).page;
    int onPage = 0;
    for (const auto& [other, r] : rects_) onPage += r.page == page;
    EXPECT_EQ(onPage, 1) << name;
    EXPECT_TRUE(index_["pages"][page].value("free", false)) << name;
  }
}

TEST_F(AtlasContent, EveryRequiredPictureExists) {
  ASSERT_FALSE(rects_.empty());
  for (const auto& name : RequiredPictures()) EXPECT_TRUE(rects_.count(name)) << name << " is missing";
}

TEST_F(AtlasContent, SpritesLieOnTheirPageWithClearPadding) {
  ASSERT_FALSE(pages_.empty());
  constexpr int kPad = 2;
  std::map<int, std::vector<std::pair<std::string, Rect>>> byPage;
  for (const auto& [name, r] : rects_) {
    ASSERT_GE(r.page, 0);
    ASSERT_LT(r.page, static_cast<int>(pages_.size())) << name;
    const SDL_Surface* s = pages_[r.page].get();
    ASSERT_TRUE(r.w > 0 && r.h > 0) << name;
    ASSERT_TRUE(r.x >= kPad && r.y >= kPad && r.x + r.w + kPad <= s->w && r.y + r.h + kPad <= s->h)
        << name << " is not inside its page with its padding";
    // The padding ring must stay transparent, or a neighbour bleeds in when the sprite is scaled.
    int opaque = 0;
    for (int y = r.y - kPad; y < r.y + r.h + kPad; ++y)
      for (int x = r.x - kPad; x < r.x + r.w + kPad; ++x) {
        const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        if (!inside) opaque += Alpha(s, x, y) != 0;
      }
    EXPECT_EQ(opaque, 0) << name << " draws outside its area";
    byPage[r.page].push_back({name, r});
  }
  for (const auto& [page, list] : byPage)
    for (std::size_t i = 0; i < list.size(); ++i)
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        const Rect& a = list[i].second;
        const Rect& b = list[j].second;
        const bool apart = a.x + a.w + 2 * kPad <= b.x || b.x + b.w + 2 * kPad <= a.x ||
                           a.y + a.h + 2 * kPad <= b.y || b.y + b.h + 2 * kPad <= a.y;
        EXPECT_TRUE(apart) << list[i].first << " and " << list[j].first << " overlap or touch";
      }
}

TEST_F(AtlasContent, EveryPictureIsDrawn) {
  ASSERT_FALSE(rects_.empty());
  for (const auto& [name, r] : rects_) {
    // Thin bars and rings cover little; anything under 2 % is a picture that failed to draw.
    EXPECT_GT(Coverage(name), 0.02) << name << " is (nearly) empty";
  }
  // Backgrounds fill their whole area: they sit behind everything.
  for (int i = 0; i < 6; ++i) EXPECT_GT(Coverage("bg/" + std::to_string(i)), 0.99) << "bg/" << i;
}

TEST_F(AtlasContent, FamiliesAreToldApart) {
  ASSERT_FALSE(rects_.empty());
  // Pictures of one family must all differ: a template parameter that does not reach the
  // drawing leaves two kinds looking the same.
  std::vector<std::vector<std::string>> families;
  std::vector<std::string> cats, frames;
  for (int id = 0; id < 24; ++id) cats.push_back("cat/" + std::to_string(id));
  families.push_back(cats);
  for (const char* fam : {"enemy/", "boss/", "bullet/", "stage/", "stage/boss/", "icon/element/"}) {
    std::vector<std::string> f;
    for (const auto& e : ElementNames()) f.push_back(fam + e);
    families.push_back(f);
  }
  for (const char* fam : {"bg/", "box/", "ui/boost/", "card/upgrade/", "card/frame/"}) {
    std::vector<std::string> f;
    for (int i = 0; i < (std::string(fam) == "bg/" || std::string(fam) == "box/" ? 6 : 4); ++i)
      f.push_back(fam + std::to_string(i));
    families.push_back(f);
  }
  for (int id = 0; id < 24; ++id) {
    std::vector<std::string> f;
    for (int k = 0; k < 3; ++k) f.push_back("cat/" + std::to_string(id) + "/attack/" + std::to_string(k));
    families.push_back(f);
  }
  for (const auto& fam : families) {
    std::map<std::uint64_t, std::string> seen;
    for (const auto& name : fam) {
      ASSERT_TRUE(rects_.count(name)) << name;
      auto [it, fresh] = seen.emplace(Fingerprint(name), name);
      EXPECT_TRUE(fresh) << name << " looks exactly like " << it->second;
    }
  }
}

TEST_F(AtlasContent, EpicAndLegendCatsAreMoreSplendid) {
  ASSERT_FALSE(rects_.empty());
  // Within each element the epic cat carries a glow and crown, the legend one wings, halo and a
  // richer glow: both spread well beyond the plain cat's outline.
  for (int element = 0; element < 6; ++element) {
    const int first = element * 4;
    const double normal = Coverage("cat/" + std::to_string(first));
    const double epic = Coverage("cat/" + std::to_string(first + 2));
    const double legend = Coverage("cat/" + std::to_string(first + 3));
    EXPECT_GT(epic, normal * 1.15) << "element " << element;
    EXPECT_GT(legend, epic) << "element " << element;
  }
}

TEST_F(AtlasContent, ElementsAndGradeStepsDifferWithoutTheirColours) {
  ASSERT_FALSE(rects_.empty());
  // Red and green, blue and teal look alike to many players: each element's mark on a cat, card and
  // box tile, and each element's bullet, must differ from every other in shape, seen in grey. So
  // must the grade rings, step from step. (Two pictures that differ only in hue stay under a few
  // per cent here.)
  struct Family {
    std::vector<std::string> names;
    double atLeast;
  };
  std::vector<Family> families;
  for (const char* fam : {"mark/element/", "bullet/"}) {
    Family f{{}, 0.10};
    for (const auto& e : ElementNames())
      if (e != "none") f.names.push_back(fam + e);
    families.push_back(f);
  }
  Family rings{{}, 0.05};
  for (int step = 1; step <= 6; ++step) rings.names.push_back("mark/grade/" + std::to_string(step));
  families.push_back(rings);
  for (const Family& fam : families) {
    std::vector<std::vector<GreyPixel>> grey;
    for (const auto& name : fam.names) {
      ASSERT_TRUE(rects_.count(name)) << name;
      grey.push_back(Grey(name));
    }
    for (std::size_t i = 0; i < grey.size(); ++i)
      for (std::size_t j = i + 1; j < grey.size(); ++j)
        EXPECT_GE(GreyDifference(grey[i], grey[j]), fam.atLeast)
            << fam.names[i] << " and " << fam.names[j] << " differ too little without colour";
  }
}

}  // namespace

// The two sibling games: the picture shown for each, its store link and the house advert's caption
// all name the same game, in the same order.
TEST(SiblingGames, EachSiblingsPictureLinkAndNameAgree) {
  const json scene = json::parse(assets_test::ReadFile(assets_test::SourceAssets() / "Scene" / "InGame.json"));
  const auto& names = scene.at("ads").at("houseGames");
  const auto& links = scene.at("promo").at("AndroidURL");
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(links.size(), names.size());
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i].get<std::string>();
    EXPECT_NE(lower(links[i].get<std::string>()).find(lower(name)), std::string::npos) << "sibling " << i;
    const std::string svg =
        assets_test::ReadFile(assets_test::SourceAssets() / "art" / "promo" / (std::to_string(i) + ".svg"));
    const auto comment = svg.find("<!--");
    ASSERT_NE(comment, std::string::npos) << "sibling " << i;
    EXPECT_NE(svg.substr(comment, svg.find("-->") - comment).find(name), std::string::npos)
        << "picture promo/" << i << " is not " << name;
  }
}

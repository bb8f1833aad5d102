// Which font draws a label: the build's subset font of its family, the full collection for
// glyphs the subset lacks, and the default family for an unknown name; the text pages labels are
// packed onto, which grow as they fill.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/TextRenderer.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;

class Fonts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("fonts", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, 0);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        dir = fs::temp_directory_path() / ("purr_sdl_fonts_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "fonts");
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        fs::remove_all(dir);
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    fs::path dir;
};

TEST_F(Fonts, SubsetFontFirstFullCollectionForWhatItLacks) {
    // A subset of the Korean face holding only "Stage0123456789", as the asset build writes one.
    const fs::path subset = dir / "fonts" / "CookieRun.otf";
    const std::string cmd = std::string("/usr/bin/python3 -m fontTools.subset ") + TextRenderer::kSystemFont +
                            " --font-number=1 --text=Stage0123456789 --output-file=" + subset.string() +
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(subset)) GTEST_SKIP() << "fontTools is not installed";

    std::vector<std::string> errors;
    TextRenderer text(renderer, {dir}, [&](const std::string& e) { errors.push_back(e); });
    EXPECT_EQ(text.FontSourceFor("CookieRun", "Stage 12"), subset.string() + "#0");
    EXPECT_EQ(text.FontSourceFor("CookieRun", "스테이지 12"), std::string(TextRenderer::kSystemFont) + "#1");
    // Families without a subset font use their face of the collection.
    EXPECT_EQ(text.FontSourceFor("SC", "关卡"), std::string(TextRenderer::kSystemFont) + "#2");

    // Both are drawn, and differently: the fallback really supplies the Hangul glyphs.
    TextRequest req;
    req.family = "CookieRun";
    req.px = 40;
    req.text = "스테이지";
    auto hangul = text.Get(&req, 1, req);
    ASSERT_NE(hangul, nullptr);
    EXPECT_GT(hangul->fill.w, 100);
    EXPECT_TRUE(errors.empty());
}

// Where the system has no full collection (a browser tab, a desktop without the CJK fonts), a text
// the family's own font lacks is drawn from another of the game's fonts that has all its glyphs,
// quietly; only a text none of them has is reported, once per family.
TEST_F(Fonts, WithoutASystemCollectionATextTheFamilyLacksComesFromAnotherOwnFont) {
    auto subset = [&](const char* family, int face, const char* glyphs) {
        const fs::path out = dir / "fonts" / (std::string(family) + ".otf");
        const std::string cmd = std::string("/usr/bin/python3 -m fontTools.subset ") + TextRenderer::kSystemFont +
                                " --font-number=" + std::to_string(face) + " --text=" + glyphs +
                                " --output-file=" + out.string() + " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0 && fs::exists(out) ? out : fs::path();
    };
    const fs::path latin = subset("CookieRun", 1, "Stage0123456789");
    const fs::path chinese = subset("SC", 2, "关卡0123456789");
    if (latin.empty() || chinese.empty()) GTEST_SKIP() << "fontTools or the CJK collection is not installed";

    std::vector<std::string> errors;
    TextRenderer text(renderer, {dir}, [&](const std::string& e) { errors.push_back(e); });
    text.SetSystemFonts({(dir / "no-such-collection.ttc").string()});
    EXPECT_EQ(text.FontSourceFor("CookieRun", "Stage 12"), latin.string() + "#0");
    EXPECT_EQ(text.FontSourceFor("CookieRun", "关卡 12"), chinese.string() + "#0");
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Hangul is in none of them: drawn in the family's own font (as boxes), and said once.
    EXPECT_EQ(text.FontSourceFor("CookieRun", "스테이지"), latin.string() + "#0");
    EXPECT_EQ(text.FontSourceFor("CookieRun", "스테이지 2"), latin.string() + "#0");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("No font for family \"CookieRun\""), std::string::npos) << errors[0];
}

TEST_F(Fonts, AnUnknownFamilyIsDrawnInTheDefaultOneAndReportedOnce) {
    std::vector<std::string> errors;
    TextRenderer text(renderer, {}, [&](const std::string& e) { errors.push_back(e); });
    const std::string expected = text.FontSourceFor(TextRenderer::kDefaultFamily);
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(text.FontSourceFor("Comic"), expected);
    EXPECT_EQ(text.FontSourceFor("Comic"), expected);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Comic"), std::string::npos);
}

// In a browser tab a language's font may arrive after the game has started.
TEST_F(Fonts, AFontExpectedLaterDrawsNothingQuietlyUntilItArrives) {
    if (!fs::exists(TextRenderer::kSystemFont)) GTEST_SKIP() << "no CJK font collection installed";
    const fs::path arrived = dir / "fonts" / "JP.ttf";
    {
        std::vector<std::string> errors;
        TextRenderer text(renderer, {dir}, [&](const std::string& e) { errors.push_back(e); });
        text.SetLateFiles(true);
        TextRequest req;
        req.family = "JP";
        req.px = 30;
        req.text = "ステージ";
        EXPECT_EQ(text.Get(&req, 1, req), nullptr) << "no stand-in font while its own is on its way";
        EXPECT_EQ(text.FontSourceFor("JP", "ステージ"), "");
        text.FilesArrived();
        EXPECT_EQ(text.FontSourceFor("JP", "ステージ"), "") << "still not there";

        fs::copy_file(TextRenderer::kSystemFont, arrived);
        EXPECT_EQ(text.FontSourceFor("JP", "ステージ"), "") << "looked for again only when told";
        text.FilesArrived();
        EXPECT_EQ(text.FontSourceFor("JP", "ステージ"), arrived.string() + "#0");
        EXPECT_NE(text.Get(&req, 2, req), nullptr);
        EXPECT_TRUE(errors.empty()) << errors.front();
    }  // one renderer at a time: each holds the font library while it lives

    // With nothing more expected a family without its own font takes the collection's face.
    fs::remove(arrived);
    TextRenderer later(renderer, {dir}, nullptr);
    later.SetLateFiles(true);
    EXPECT_EQ(later.FontSourceFor("JP"), "");
    later.SetLateFiles(false);
    EXPECT_EQ(later.FontSourceFor("JP"), std::string(TextRenderer::kSystemFont) + "#0");
}

TEST_F(Fonts, EmptyOrBlankTextHasNoImage) {
    TextRenderer text(renderer, {}, nullptr);
    TextRequest req;
    req.family = "CookieRun";
    req.px = 30;
    for (const std::string blank : {"", " ", "\n \t"}) {
        TextRequest r = req;
        r.text = blank;
        EXPECT_EQ(text.Get(&r, 1, r), nullptr) << "'" << blank << "'";
    }
    const TextRequest noSize{"x", "CookieRun", TextStyle::Plain, 0};
    EXPECT_EQ(text.Get(&noSize, 1, noSize), nullptr);
    EXPECT_EQ(text.RasterCount(), 0u);
}

SDL_Surface* Blank(int w, int h, Uint32 argb = 0xFFFFFFFFu) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
}

TEST_F(Fonts, TextAtlasPagesAreReusedOnceEmptyAndBigPicturesStayApart) {
    TextAtlas atlas(renderer);
    // Enough 100 × 40 pictures to spill onto a second page (a page keeps its pieces up to date
    // as it grows, so they stay where they were placed).
    std::vector<TextPiece> pieces(300);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SDL_Surface* s = Blank(100, 40);
        ASSERT_TRUE(atlas.Place(s, &pieces[i])) << i;
        SDL_FreeSurface(s);
    }
    ASSERT_EQ(atlas.PageCount(), 2);
    EXPECT_NE(pieces.front().texture, pieces.back().texture);
    // No two pictures overlap on a page.
    for (std::size_t a = 0; a < pieces.size(); ++a)
        for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            if (pieces[a].page != pieces[b].page) continue;
            const UvRect &p = pieces[a].uv, &q = pieces[b].uv;
            bool apart = p.u1 <= q.u0 || q.u1 <= p.u0 || p.v1 <= q.v0 || q.v1 <= p.v0;
            ASSERT_TRUE(apart) << a << " and " << b;
        }
    // Emptying the first page makes it the place for the next picture, from its corner.
    for (auto& piece : pieces)
        if (piece.page == 0) atlas.Release(&piece);
    EXPECT_EQ(atlas.LiveOnPage(0), 0);
    SDL_Surface* s = Blank(100, 40);
    TextPiece again;
    ASSERT_TRUE(atlas.Place(s, &again));
    SDL_FreeSurface(s);
    EXPECT_EQ(again.page, 0);
    EXPECT_FLOAT_EQ(again.uv.u0, static_cast<float>(TextAtlas::kPad) / TextAtlas::kPageSize);
    EXPECT_FLOAT_EQ(again.uv.v0, static_cast<float>(TextAtlas::kPad) / TextAtlas::kPageSize);
    EXPECT_EQ(atlas.PageCount(), 2);
    // A picture larger than half a page is left to a texture of its own.
    SDL_Surface* big = Blank(TextAtlas::kPageSize / 2 + 1, 40);
    TextPiece bigPiece;
    EXPECT_FALSE(atlas.Place(big, &bigPiece));
    SDL_FreeSurface(big);
    atlas.Release(&again);
    for (auto& piece : pieces) atlas.Release(&piece);
}

// The colour at the middle of a w × h picture drawn from `texture` at `uv` into the window.
Uint32 DrawnColour(SDL_Renderer* renderer, SDL_Texture* texture, const UvRect& uv, int w, int h) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect src{static_cast<int>(uv.u0 * tw + 0.5f), static_cast<int>(uv.v0 * th + 0.5f), w, h};
    SDL_Rect dst{0, 0, w, h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, &src, &dst);
    Uint32 px = 0;
    SDL_Rect at{w / 2, h / 2, 1, 1};
    SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    return px | 0xFF000000u;
}

TEST_F(Fonts, ATextPageGrowsAsItFillsAndItsPicturesKeepTheirPixels) {
    TextAtlas atlas(renderer);
    auto colour = [](int i) {
        return 0xFF000000u |
               static_cast<Uint32>((i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (255 - i * 13 % 256));
    };
    auto place = [&](int i, TextPiece* piece) {
        SDL_Surface* s = Blank(460, 60, colour(i));
        bool placed = atlas.Place(s, piece);
        SDL_FreeSurface(s);
        return placed;
    };
    // 460 × 60 pictures, two to a shelf: four shelves fill a new page; twenty need ten shelves,
    // a page grown twice.
    std::vector<TextPiece> pieces(20);
    ASSERT_TRUE(place(0, &pieces[0]));
    EXPECT_EQ(atlas.PageHeight(0), TextAtlas::kFirstHeight);
    // What a draw call queued before the growth holds: the first picture's texture and place.
    SDL_Texture* before = pieces[0].texture;
    const UvRect beforeUv = pieces[0].uv;
    for (int i = 1; i < 20; ++i) ASSERT_TRUE(place(i, &pieces[i])) << i;
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_EQ(atlas.PageHeight(0), TextAtlas::kPageSize);
    EXPECT_EQ(DrawnColour(renderer, before, beforeUv, 60, 60), colour(0))
        << "the outgrown texture lasts the frame";
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(pieces[i].texture, pieces[0].texture) << i;
        EXPECT_EQ(DrawnColour(renderer, pieces[i].texture, pieces[i].uv, 60, 60), colour(i))
            << "picture " << i;
    }
    atlas.EndFrame();
    // Released pictures empty the page, which keeps its size for the next ones.
    for (auto& p : pieces) atlas.Release(&p);
    EXPECT_EQ(atlas.LiveOnPage(0), 0);
    TextPiece again;
    ASSERT_TRUE(place(3, &again));
    EXPECT_EQ(again.y, TextAtlas::kPad);
    EXPECT_EQ(atlas.PageHeight(0), TextAtlas::kPageSize);
    EXPECT_EQ(DrawnColour(renderer, again.texture, again.uv, 60, 60), colour(3));
    atlas.Release(&again);
}

}  // namespace
}  // namespace sdl

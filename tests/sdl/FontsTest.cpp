// Which font draws a label: the build's subset font of its family, the full collection for
// glyphs the subset lacks, and the default family for an unknown name.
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

SDL_Surface* Blank(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    return s;
}

TEST_F(Fonts, TextAtlasPagesAreReusedOnceEmptyAndBigPicturesStayApart) {
    TextAtlas atlas(renderer);
    std::vector<TextPiece> pieces;
    // Enough 100 × 40 pictures to spill onto a second page.
    for (int i = 0; i < 300; ++i) {
        SDL_Surface* s = Blank(100, 40);
        TextPiece piece;
        ASSERT_TRUE(atlas.Place(s, &piece)) << i;
        SDL_FreeSurface(s);
        pieces.push_back(piece);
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
    for (const auto& piece : pieces)
        if (piece.page == 0) atlas.Release(0);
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
}

}  // namespace
}  // namespace sdl

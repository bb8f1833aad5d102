// The drawing used under SDL's software renderer: edges, filtering, tint and blending, limits, and
// textures that change while a frame is drawn, with one thread and with several.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/SoftCanvas.h"

namespace {

constexpr int kW = 64, kH = 48;

std::uint32_t Argb(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// A software renderer on a surface of its own (no window, no video driver) and a canvas on it.
class SoftCanvasTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        canvas_ = std::make_unique<sdl::SoftCanvas>(renderer_, GetParam());
        canvas_->Begin(kW, kH);
        canvas_->Fill(SDL_Rect{0, 0, kW, kH}, 0, 0, 0);
    }
    void TearDown() override {
        canvas_.reset();
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        textures_.clear();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }
    // A texture of w × h ARGB pixels, kept by the canvas.
    SDL_Texture* Texture(const std::vector<std::uint32_t>& px, int w, int h) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        EXPECT_NE(t, nullptr) << SDL_GetError();
        textures_.push_back(t);
        canvas_->Keep(t, px.data(), w, h, w);
        return t;
    }
    // The rectangle x0..x1 × y0..y1 as two triangles sharing its diagonal, texture 0..1 across it.
    static std::vector<SDL_Vertex> Quad(float x0, float y0, float x1, float y1, SDL_Color c) {
        SDL_Vertex tl{{x0, y0}, c, {0, 0}}, tr{{x1, y0}, c, {1, 0}}, br{{x1, y1}, c, {1, 1}}, bl{{x0, y1}, c, {0, 1}};
        return {bl, br, tr, bl, tr, tl};
    }
    void Draw(SDL_Texture* t, const std::vector<SDL_Vertex>& v, SDL_Rect viewport = {0, 0, kW, kH},
              const SDL_Rect* clip = nullptr) {
        canvas_->Draw(t, v.data(), static_cast<int>(v.size()), viewport, clip);
    }
    std::uint32_t At(int x, int y) { return canvas_->Pixels()[static_cast<std::size_t>(y) * kW + x]; }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SoftCanvas> canvas_;
    std::vector<SDL_Texture*> textures_;
};

TEST_P(SoftCanvasTest, IsWhatASoftwareRendererNeeds) {
    EXPECT_TRUE(sdl::SoftCanvas::Needed(renderer_));
    EXPECT_FALSE(sdl::SoftCanvas::Needed(nullptr));
}

// Half-transparent white rectangles, each two triangles, side by side sharing an edge: every pixel
// whose centre lies inside is blended exactly once (no seam on the diagonal or the shared edge, no
// doubly dark line), and the edges fall where the pixel centres say.
TEST_P(SoftCanvasTest, DrawsEveryPixelWhoseCentreIsInsideOnce) {
    struct Case {
        const char* what;
        float x0, xm, x1, y0, y1;
        int columns, rows;  // pixels expected across both rectangles and down
    };
    const Case cases[] = {
        {"whole pixels", 4, 10, 20, 3, 9, 16, 6},
        {"edges through pixel centres", 4.5f, 10.5f, 20.5f, 3.5f, 9.5f, 16, 6},
        {"edges between centres", 4.2f, 10.7f, 20.9f, 3.3f, 9.8f, 17, 7},
        {"a sliver narrower than a pixel", 4.4f, 4.9f, 5.4f, 3.0f, 9.0f, 1, 6},
    };
    for (const Case& c : cases) {
        TearDown();  // a fresh black frame for each
        SetUp();
        const SDL_Color half{255, 255, 255, 128};
        Draw(nullptr, Quad(c.x0, c.y0, c.xm, c.y1, half));
        Draw(nullptr, Quad(c.xm, c.y0, c.x1, c.y1, half));
        const std::uint32_t once = At(static_cast<int>(c.x0 + c.x1) / 2, static_cast<int>(c.y0 + c.y1) / 2);
        EXPECT_EQ(once & 0xFFFFFFu, 0x808080u) << c.what;
        int xs = 0, ys = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t p = At(x, y);
                ASSERT_TRUE(p == Argb(255, 0, 0, 0) || p == once)
                    << c.what << ": pixel " << x << "," << y << " is " << std::hex << p;
            }
        const int midY = static_cast<int>(c.y0 + c.y1) / 2, midX = static_cast<int>(c.x0 + c.x1) / 2;
        for (int x = 0; x < kW; ++x) xs += At(x, midY) == once;
        for (int y = 0; y < kH; ++y) ys += At(midX, y) == once;
        EXPECT_EQ(xs, c.columns) << c.what;
        EXPECT_EQ(ys, c.rows) << c.what;
    }
}

// A two-texel picture, black then white, stretched over four pixels: linear filtering at the pixel
// centres, clamped at the picture's edges, as the accelerated renderers do (the nearest texel
// would give 0, 0, 255, 255).
TEST_P(SoftCanvasTest, FiltersLinearlyAndClampsAtTheEdges) {
    SDL_Texture* t = Texture({Argb(255, 0, 0, 0), Argb(255, 255, 255, 255)}, 2, 1);
    Draw(t, Quad(8, 5, 12, 6, SDL_Color{255, 255, 255, 255}));
    const int expected[] = {0, 64, 191, 255};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(8 + i, 5) & 0xFF, static_cast<std::uint32_t>(expected[i])) << i;
}

// The vertex colour tints the texel, and the result goes over what is there: colour = source ×
// alpha + destination × (1 − alpha). A fully transparent texel leaves the pixel alone.
TEST_P(SoftCanvasTest, TintsTheTexelAndBlendsItOver) {
    canvas_->Fill(SDL_Rect{0, 0, kW, kH}, 0, 0, 255);
    SDL_Texture* white = Texture({Argb(255, 255, 255, 255)}, 1, 1);
    SDL_Texture* clear = Texture({Argb(0, 255, 255, 255)}, 1, 1);
    Draw(white, Quad(0, 0, 4, 4, SDL_Color{255, 0, 0, 128}));
    Draw(nullptr, Quad(10, 0, 14, 4, SDL_Color{255, 0, 0, 128}));
    Draw(white, Quad(20, 0, 24, 4, SDL_Color{255, 255, 0, 255}));
    Draw(clear, Quad(30, 0, 34, 4, SDL_Color{255, 255, 255, 255}));
    EXPECT_EQ(At(1, 1), Argb(255, 128, 0, 127));
    EXPECT_EQ(At(11, 1), Argb(255, 128, 0, 127));
    EXPECT_EQ(At(21, 1), Argb(255, 255, 255, 0));
    EXPECT_EQ(At(31, 1), Argb(255, 0, 0, 255));
}

// A rectangle reaching thousands of pixels past the frame on every side (a dimming mask) still
// covers it, within the letterboxed band and the clip rectangle, both measured as the renderer
// measures them (the clip from the band's corner).
TEST_P(SoftCanvasTest, CoversTheBandAndClipWithAQuadFarBeyondTheFrame) {
    const SDL_Rect band{0, 8, kW, 32};
    const SDL_Color dim{0, 0, 0, 255};
    canvas_->Fill(SDL_Rect{0, 0, kW, kH}, 200, 200, 200);
    Draw(nullptr, Quad(-5000, -5000, 5000, 5000, dim), band);
    const SDL_Rect clip{10, 4, 20, 6};
    Draw(nullptr, Quad(-5000, -5000, 5000, 5000, SDL_Color{255, 0, 0, 255}), band, &clip);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inBand = y >= 8 && y < 40;
            const bool inClip = x >= 10 && x < 30 && y >= 12 && y < 18;
            const std::uint32_t want = inClip ? Argb(255, 255, 0, 0) : inBand ? Argb(255, 0, 0, 0) : Argb(255, 200, 200, 200);
            ASSERT_EQ(At(x, y), want) << x << "," << y;
        }
}

// Textures change while a frame is drawn (label images land on a text page, a page grows onto a
// taller one): a draw made before the change shows the old pixels, one after it the new, and a
// forgotten texture draws nothing.
TEST_P(SoftCanvasTest, DrawsEachTextureAsItWasWhenDrawn) {
    const SDL_Color opaque{255, 255, 255, 255};
    SDL_Texture* page = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
    SDL_Texture* taller = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 4);
    textures_ = {page, taller};
    canvas_->KeepBlank(page, 2, 2);
    canvas_->KeepBlank(taller, 2, 4);
    const std::uint32_t red[4] = {Argb(255, 255, 0, 0), Argb(255, 255, 0, 0), Argb(255, 255, 0, 0),
                                  Argb(255, 255, 0, 0)};
    const std::uint32_t green[2] = {Argb(255, 0, 255, 0), Argb(255, 0, 255, 0)};
    canvas_->Update(page, SDL_Rect{0, 0, 2, 2}, red, 2);
    Draw(page, Quad(0, 0, 4, 4, opaque));
    canvas_->Update(page, SDL_Rect{0, 1, 2, 1}, green, 2);  // the lower row only
    Draw(page, Quad(10, 0, 14, 4, opaque));
    canvas_->CopyRows(page, taller, 2);
    Draw(taller, Quad(20, 0, 22, 4, opaque));  // one pixel a texel
    canvas_->Forget(page);
    Draw(page, Quad(30, 0, 34, 4, opaque));

    EXPECT_EQ(At(1, 3), Argb(255, 255, 0, 0)) << "drawn before the change";
    EXPECT_EQ(At(11, 0), Argb(255, 255, 0, 0));
    EXPECT_EQ(At(11, 3), Argb(255, 0, 255, 0)) << "drawn after it";
    EXPECT_EQ(At(21, 0), Argb(255, 255, 0, 0)) << "the copied rows";
    EXPECT_EQ(At(21, 1), Argb(255, 0, 255, 0));
    EXPECT_EQ(At(21, 3), Argb(255, 0, 0, 0)) << "below them the new page is transparent";
    EXPECT_EQ(At(31, 1), Argb(255, 0, 0, 0)) << "a forgotten texture";
}

// The finished frame reaches the renderer's output pixel for pixel.
TEST_P(SoftCanvasTest, EndCopiesTheFrameToTheOutput) {
    Draw(nullptr, Quad(3.3f, 2.7f, 40.1f, 30.6f, SDL_Color{90, 160, 30, 200}));
    canvas_->End();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kW) * kH);
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4), 0);
    const auto& frame = canvas_->Pixels();
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i] & 0xFFFFFFu, frame[i] & 0xFFFFFFu) << i;
}

// One thread, and four drawing bands of rows side by side.
INSTANTIATE_TEST_SUITE_P(Threads, SoftCanvasTest, ::testing::Values(1, 4));

}  // namespace

// Label text: the four font families, rasterising with SDL_ttf/HarfBuzz, and the texture cache.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sdl/TextAtlas.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace sdl {

enum class TextStyle { Plain, Outline, Shadow };
enum class TextAlign { Left, Center, Right };

// What decides a label's pixels. Colours are not part of it: they are applied by colour mod.
struct TextRequest {
    std::string text;
    std::string family;
    TextStyle style = TextStyle::Plain;
    int px = 0;  // font size in screen pixels
    TextAlign align = TextAlign::Center;
    int wrapPx = 0;  // wrap width in pixels; 0 = break at newlines only
};

// The rasterised label: white glyphs (and a white outline pass behind them for the outline
// preset), tinted at draw time. Its pictures lie on the text atlas's pages when they fit there.
struct TextImage {
    ~TextImage();
    TextPiece fill;
    TextPiece outline;  // Outline preset only, outlinePx larger on every side
    int outlinePx = 0;
    int shadowPx = 0;             // Shadow preset: offset of the dark copy, right and down
    std::uint64_t lastFrame = 0;  // the last frame a label drew it, for eviction
    TextAtlas* atlas = nullptr;   // gets the pieces on its pages back
    SoftCanvas* soft = nullptr;   // forgets the pixels of a texture of its own
    // Full extent including outline or shadow, what the label's alignment places.
    int Width() const;
    int Height() const;
};

// The HarfBuzz script tag (ISO 15924) for a text: that of its first Hangul, kana, Han or
// Cyrillic letter, else Latin. Korean, Japanese and Chinese shape with their own script.
const char* GuessScript(const std::string& utf8);

// Outline thickness and shadow offset in pixels for a font pixel size (at least 1).
int OutlinePxFor(int px);
int ShadowPxFor(int px);

// Face index inside NotoSansCJK-Bold.ttc for a family; -1 for an unknown family.
int FamilyFaceIndex(const std::string& family);

// Whether a font has a glyph for every visible character of a text.
bool FontCovers(TTF_Font* font, const std::string& utf8);

class TextRenderer {
  public:
    using ErrorSink = std::function<void(const std::string&)>;
    static constexpr const char* kDefaultFamily = "CookieRun";
    static constexpr const char* kSystemFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    // A label's texture is kept this many frames after it was last drawn, so a panel that is
    // closed and opened again does not rasterise its labels anew.
    static constexpr std::uint64_t kKeepFrames = 600;
    // The largest font size rasterised, in pixels; larger labels are drawn stretched from it, as
    // textures beyond it outgrow what renderers accept.
    static constexpr int kMaxPx = 512;
    // An image no label shows any more (its label moved on to another text, as damage numbers do
    // every hit) is kept only this long, for a label that comes back to the same text.
    static constexpr std::uint64_t kOrphanFrames = 60;

    // `soft`: keeps the label images' pixels for the software renderer's drawing.
    TextRenderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> roots, ErrorSink onError,
                 SoftCanvas* soft = nullptr);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The image for a label, rasterised only when its text, family, style, pixel size, alignment
    // or wrap width differ from what the label showed before (`version` is the label's change
    // counter, the quick test). Identical requests from different labels share one image.
    // nullptr for empty text or when no font could be opened.
    std::shared_ptr<const TextImage> Get(const void* owner, std::uint64_t version, const TextRequest& req);

    // Called once per rendered frame, after its drawing: frees images no label has drawn for
    // kKeepFrames frames, images no label holds any more after kOrphanFrames, and text pages'
    // textures outgrown during the frame.
    void EndFrame();
    void Clear();

    // In a browser tab some fonts arrive after the game has started. While `expected`, a family
    // whose font file is not there yet draws nothing and is not reported; FilesArrived has such
    // families looked for again. Once no more files are expected, a missing font is reported.
    void SetLateFiles(bool expected);
    void FilesArrived();
    // The full font collections tried after a family's own font, in order (the system's CJK
    // collections by default; a check may name others, or none).
    void SetSystemFonts(std::vector<std::string> files) { systemFonts_ = std::move(files); }

    std::uint64_t RasterCount() const { return rasterCount_; }
    std::size_t CachedImages() const { return images_.size(); }
    const TextAtlas& Atlas() const { return *atlas_; }
    // Which file and face index draws `text` in a family (after fallbacks), as "path#index".
    std::string FontSourceFor(const std::string& family, const std::string& text = "");

  private:
    struct Face {
        TTF_Font* fill = nullptr;
        TTF_Font* outline = nullptr;
        // What each font is set to now: setting a size or outline drops SDL_ttf's glyph cache, so it
        // is only done when it changes (labels of one size in a row keep their glyphs cached).
        int fillPx = -1, outlineFontPx = -1, outlineWidth = -1;
        bool subset = false;  // the asset build's font, cut down to the text tables' glyphs
        std::string source;
        bool tried = false;
        bool waiting = false;  // its font file had not arrived yet when it was looked for
        std::string error;     // why no font could be opened, when none could
    };
    struct Owner {
        std::uint64_t version = 0;
        TextRequest req;
        std::shared_ptr<TextImage> image;
        std::uint64_t lastFrame = 0;
    };

    // The face of a family: the build's subset font when there is one, unless `systemOnly`.
    // `report`: a family with no font is reported (once) as an error.
    Face* FaceFor(const std::string& family, bool systemOnly = false, bool report = true);
    // Whether the asset build's own font of `family` is in the asset folders.
    bool HasOwnFont(const std::string& family) const;
    // The face that has every glyph of `text`: the family's own, else its full system face.
    Face* FaceForText(const std::string& family, const std::string& text);
    std::shared_ptr<TextImage> Rasterise(const TextRequest& req);
    static std::string KeyOf(const TextRequest& req);

    SDL_Renderer* renderer_;
    SoftCanvas* soft_;
    std::vector<std::filesystem::path> roots_;
    ErrorSink onError_;
    bool ttfInit_ = false;
    std::unordered_map<std::string, Face> faces_;
    std::unique_ptr<TextAtlas> atlas_;  // before the images, which hand their pieces back to it
    std::unordered_set<std::string> warnedFamilies_;
    std::unordered_set<std::string> reportedUncovered_;
    std::vector<std::string> systemFonts_{kSystemFont, "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};  // families told to have a text no font could draw
    std::unordered_map<std::string, std::shared_ptr<TextImage>> images_;
    std::unordered_map<const void*, Owner> owners_;
    std::uint64_t frame_ = 1;
    std::uint64_t rasterCount_ = 0;
    bool lateFiles_ = false;
};

}  // namespace sdl

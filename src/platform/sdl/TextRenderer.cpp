// Font faces per family, label rasterising (fill, outline pass, shadow offset) and the label cache.
#include "platform/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/SoftCanvas.h"

namespace sdl {

namespace {

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes yield U+FFFD.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    // Needs i < s.size(). The byte is made unsigned because plain char may be signed, and bytes
    // from 0x80 up would then compare as negative.
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // Continuation bytes in lead position (0x80 to 0xBF) get -1 and are consumed as one broken
    // character.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For EA B0 80, extra is 2 and the mask
    // 0x0F, so cp goes 0xA, 0x2B0, 0xAC00.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        auto c = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so the next call decodes it as a start of its own.
        // The lead byte already moved i on, which keeps callers' loops from stalling.
        if ((c & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

// Letters outside the tested ranges are passed over, and the first match settles the whole text:
// Japanese that opens with a Han character gives "Hani" even if kana follow.
const char* GuessScript(const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodePoint(utf8, i);
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F))
            return "Hang";
        if (c >= 0x3040 && c <= 0x309F) return "Hira";
        if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return "Kana";
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF))
            return "Hani";
        if (c >= 0x0400 && c <= 0x052F) return "Cyrl";
    }
    return "Latn";
}

int OutlinePxFor(int px) {
    // Halves round away from zero: 30 px gives 2.5 and so 3, while 5 px rounds to 0 and is raised
    // to 1.
    return std::max(1, static_cast<int>(std::lround(px / 12.0)));
}
int ShadowPxFor(int px) {
    return std::max(1, static_cast<int>(std::lround(px / 16.0)));
}

// Also serves FaceFor as the test for a known family, so a new family needs an entry here before
// its font file is looked for.
int FamilyFaceIndex(const std::string& family) {
    if (family == "JP") return 0;
    if (family == "CookieRun") return 1;
    if (family == "SC") return 2;
    if (family == "TC") return 3;
    return -1;
}

// Each piece goes back one way only: to the atlas if it lies on a page, else by destroying its own
// texture. The atlas finds pieces by address, so an image must stay where it was created, and the
// atlas must outlive it.
TextImage::~TextImage() {
    for (TextPiece* p : {&fill, &outline}) {
        if (p->page >= 0 && atlas)
            atlas->Release(p);
        else if (p->page < 0 && p->texture)
            DestroyTexture(soft, p->texture);
    }
}

// The outline picture already includes its border on both sides, so it is the full extent. Without
// one, the fill plus the shadow offset counts, and that offset is 0 for the plain style.
int TextImage::Width() const {
    if (outline.texture) return outline.w;
    return fill.w + shadowPx;
}

int TextImage::Height() const {
    if (outline.texture) return outline.h;
    return fill.h + shadowPx;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<std::filesystem::path> roots,
                           ErrorSink onError, SoftCanvas* soft)
    : renderer_(renderer),
      soft_(soft),
      roots_(std::move(roots)),
      onError_(std::move(onError)),
      atlas_(std::make_unique<TextAtlas>(renderer, soft)) {
    if (TTF_WasInit() || TTF_Init() == 0)
        ttfInit_ = true;
    else if (onError_)
        onError_(std::string("Text cannot be drawn: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // The cached images go first, while the atlas they return their pieces to still exists. Fonts
    // are closed before TTF_Quit because closing them needs the library.
    Clear();
    for (auto& [name, face] : faces_) {
        if (face.fill) TTF_CloseFont(face.fill);
        if (face.outline) TTF_CloseFont(face.outline);
    }
    faces_.clear();
    if (ttfInit_) TTF_Quit();
}

void TextRenderer::Clear() {
    owners_.clear();
    images_.clear();
}

bool TextRenderer::HasOwnFont(const std::string& family) const {
    for (const auto& root : roots_)
        for (const char* ext : {".ttf", ".otf"}) {
            // With an error code the check does not throw; a folder that is missing or unreadable
            // counts as having no font.
            std::error_code ec;
            if (std::filesystem::is_regular_file(root / "fonts" / (family + ext), ec)) return true;
        }
    return false;
}

TextRenderer::Face* TextRenderer::FaceFor(const std::string& familyIn, bool systemOnly, bool report) {
    std::string family = familyIn;
    if (FamilyFaceIndex(family) < 0) {
        if (warnedFamilies_.insert(family).second && onError_)
            onError_("Unknown font family \"" + family + "\": drawn in " + kDefaultFamily);
        family = kDefaultFamily;
    }
    // The suffix gives the system face an entry apart from the family's usual one. References into
    // an unordered_map survive later insertions, so FaceForText may hold one face while it looks
    // up others.
    Face& face = faces_[systemOnly ? family + "\x1fsystem" : family];
    if (face.tried) return face.fill ? &face : nullptr;
    // Set before any attempt, so a failure is remembered too: later calls return nullptr without
    // searching the disk or reporting again.
    face.tried = true;
    if (!ttfInit_) return nullptr;

    // The asset build's subset font of the family comes first, then the system collection.
    struct Candidate {
        std::string path;
        int index;
    };
    std::vector<Candidate> candidates;
    if (!systemOnly)
        for (const auto& root : roots_)
            for (const char* ext : {".ttf", ".otf"}) {
                std::error_code ec;
                auto p = root / "fonts" / (family + ext);
                if (std::filesystem::is_regular_file(p, ec)) candidates.push_back({p.string(), -1});
            }
    // A font still on its way: nothing to draw with until it is there (FilesArrived).
    if (!systemOnly && candidates.empty() && lateFiles_) {
        // With tried also set, the family keeps returning nullptr cheaply until FilesArrived
        // clears both flags.
        face.waiting = true;
        return nullptr;
    }
    // The family is a known one by now, so these indices are 0 or more and -1 is left to mark the
    // build's own fonts.
    for (const std::string& file : systemFonts_) candidates.push_back({file, FamilyFaceIndex(family)});

    std::string lastError = "no font file";
    for (const auto& c : candidates) {
        const bool subset = c.index < 0;  // the build's cut-down font, a face of its own
        const int index = subset ? 0 : c.index;
        TTF_Font* fill = TTF_OpenFontIndex(c.path.c_str(), 32, index);
        // Size and outline are settings of the font handle, so the fill and the outline pass each
        // open the file for themselves. The size 32 is provisional: fillPx and outlineFontPx start
        // at -1, which makes Rasterise set the real size on first use.
        TTF_Font* outline = fill ? TTF_OpenFontIndex(c.path.c_str(), 32, index) : nullptr;
        if (fill && outline) {
            face.fill = fill;
            face.outline = outline;
            face.subset = subset;
            face.source = c.path + "#" + std::to_string(index);
            return &face;
        }
        lastError = TTF_GetError();
        if (fill) TTF_CloseFont(fill);
    }
    // Stored even when not reported, so that FaceForText can report it later if no other font
    // helps.
    face.error = "No font for family \"" + family + "\": " + lastError;
    if (report && onError_) onError_(face.error);
    return nullptr;
}

void TextRenderer::SetLateFiles(bool expected) {
    lateFiles_ = expected;
    // Waiting families are searched again at their next use. With the flag now off, a missing file
    // leads on to the system fonts and, failing those, to the error report.
    if (!expected) FilesArrived();
}

void TextRenderer::FilesArrived() {
    for (auto& [name, face] : faces_)
        if (face.waiting) face.tried = face.waiting = false;
}

std::string TextRenderer::FontSourceFor(const std::string& family, const std::string& text) {
    Face* f = FaceForText(family, text);
    return f ? f->source : std::string();
}

// The text comes last, so separators or digits inside it cannot be taken for the other fields.
// "Hi" in JP, outlined, 24 px, centred and unwrapped gives "JP", "1:24:1:0" and "Hi", joined by
// \x1f.
std::string TextRenderer::KeyOf(const TextRequest& r) {
    std::string key = r.family;
    key += '\x1f';
    key += std::to_string(static_cast<int>(r.style)) + ':' + std::to_string(r.px) + ':' +
           std::to_string(static_cast<int>(r.align)) + ':' + std::to_string(r.wrapPx);
    key += '\x1f';
    key += r.text;
    return key;
}

static bool SameRequest(const TextRequest& a, const TextRequest& b) {
    return a.px == b.px && a.style == b.style && a.align == b.align && a.wrapPx == b.wrapPx &&
           a.family == b.family && a.text == b.text;
}

std::shared_ptr<const TextImage> TextRenderer::Get(const void* owner, std::uint64_t version,
                                                   const TextRequest& reqIn) {
    TextRequest req = reqIn;
    // Clamping comes before the comparison and the key, so requests for 700 px and 512 px share
    // one image.
    req.px = std::clamp(req.px, 0, kMaxPx);
    if (req.px <= 0 || req.text.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;

    Owner& o = owners_[owner];
    // The version settles the common case; the content check keeps a new label that happens to
    // reuse a freed label's address from showing the old label's text.
    if (o.image && o.version == version && SameRequest(o.req, req)) {
        // Both stamps are renewed because EndFrame ages owners and images separately.
        o.lastFrame = frame_;
        o.image->lastFrame = frame_;
        return o.image;
    }
    std::string key = KeyOf(req);
    auto it = images_.find(key);
    if (it == images_.end()) {
        auto image = Rasterise(req);
        if (!image) {
            // Failures are not cached, so the label tries again at its next Get, which is how it
            // appears once a late font arrives. The reference o is dead after this erase.
            owners_.erase(owner);
            return nullptr;
        }
        it = images_.emplace(key, std::move(image)).first;
    }
    it->second->lastFrame = frame_;
    o.version = version;
    o.req = std::move(req);
    // Letting go of the previous image here may leave the cache as its last holder, which starts
    // its shorter orphan lifetime in EndFrame.
    o.image = it->second;
    o.lastFrame = frame_;
    return o.image;
}

bool FontCovers(TTF_Font* font, const std::string& utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodePoint(utf8, i);
        if (c <= 0x20 || c == 0x3000 || c == 0xFFFD) continue;  // spacing and broken bytes
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return false;
    }
    return true;
}

TextRenderer::Face* TextRenderer::FaceForText(const std::string& family, const std::string& text) {
    Face* face = FaceFor(family);
    // The build's fonts hold only the glyphs of the text tables; a text with others (a name, a
    // number format the tables never use) is drawn from the full collection instead of as boxes.
    if (!face || !face->subset || FontCovers(face->fill, text)) return face;
    // Not reported on failure, as one of the game's other fonts may still cover the text.
    if (Face* full = FaceFor(family, /*systemOnly=*/true, /*report=*/false)) return full;
    // No collection on this system (the browser has none): another of the game's own fonts that
    // has every glyph of it, such as a language's text met for a frame in the family of the last.
    for (const char* other : {"CookieRun", "JP", "SC", "TC"}) {
        // Without the HasOwnFont check, FaceFor would go on to the system fonts for a family
        // nobody asked for, and report it as missing.
        if (family == other || !HasOwnFont(other)) continue;
        Face* f = FaceFor(other);
        if (f && f->subset && FontCovers(f->fill, text)) return f;
    }
    // Nothing covers the text, so the error kept back above is reported once per family and the
    // family's own face is used regardless.
    const Face& system = faces_[family + "\x1fsystem"];
    if (!system.error.empty() && reportedUncovered_.insert(family).second && onError_) onError_(system.error);
    return face;
}

std::shared_ptr<TextImage> TextRenderer::Rasterise(const TextRequest& req) {
    Face* face = FaceForText(req.family, req.text);
    if (!face) return nullptr;
    const char* script = GuessScript(req.text);
    int align = req.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : req.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_CENTER;
    // Fonts are shared by all labels, so script, direction and alignment are set anew for each
    // text; the size only when it differs.
    auto prepare = [&](TTF_Font* f, int* currentPx) {
        if (*currentPx != req.px) {
            TTF_SetFontSize(f, req.px);
            *currentPx = req.px;
        }
        TTF_SetFontScriptName(f, script);
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
        TTF_SetFontWrappedAlign(f, align);
    };
    const SDL_Color white{255, 255, 255, 255};
    auto image = std::make_shared<TextImage>();
    image->atlas = atlas_.get();
    image->soft = soft_;
    // Onto an atlas page when it fits there, else a texture of its own.
    auto place = [&](SDL_Surface* s, TextPiece* piece) {
        if (!s) return false;
        if (!atlas_->Place(s, piece)) {
            piece->texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (piece->texture && soft_) soft_->Keep(piece->texture, s);
            piece->w = s->w;
            piece->h = s->h;
            piece->page = -1;
            piece->uv = UvRect{};
            if (piece->texture) {
                SDL_SetTextureBlendMode(piece->texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(piece->texture, SDL_ScaleModeLinear);
            }
        }
        // The surface belongs to this lambda once passed in. Its pixels have been copied by now,
        // whether to a page or to a separate texture.
        SDL_FreeSurface(s);
        return piece->texture != nullptr;
    };

    prepare(face->fill, &face->fillPx);
    // A negative wrap width is raised to 0, since the cast to Uint32 would turn it into a huge
    // one.
    if (!place(TTF_RenderUTF8_Blended_Wrapped(face->fill, req.text.c_str(), white,
                                              static_cast<Uint32>(std::max(req.wrapPx, 0))),
               &image->fill)) {
        // Text of only glyphs the face lacks, or a texture the renderer refused: nothing to draw.
        return nullptr;
    }
    if (req.style == TextStyle::Outline) {
        image->outlinePx = OutlinePxFor(req.px);
        prepare(face->outline, &face->outlineFontPx);
        if (face->outlineWidth != image->outlinePx) {
            TTF_SetFontOutline(face->outline, image->outlinePx);
            face->outlineWidth = image->outlinePx;
        }
        // The wrap width grows by the outline on both sides: at 24 px the outline is 2, so 200
        // becomes 204.
        int wrap = req.wrapPx > 0 ? req.wrapPx + 2 * image->outlinePx : 0;
        // The result is not checked: if this pass fails, the label keeps its fill and Width and
        // Height measure that instead.
        place(
            TTF_RenderUTF8_Blended_Wrapped(face->outline, req.text.c_str(), white, static_cast<Uint32>(wrap)),
            &image->outline);
    } else if (req.style == TextStyle::Shadow) {
        image->shadowPx = ShadowPxFor(req.px);
    }
    ++rasterCount_;
    return image;
}

void TextRenderer::EndFrame() {
    // Images drawn in the frame now ending carry this same number, so their idle time is 0.
    const std::uint64_t now = frame_++;
    // Owners go before images, so an image whose last owner is dropped here already counts as an
    // orphan in the loop below.
    for (auto it = owners_.begin(); it != owners_.end();)
        it = now - it->second.lastFrame > kKeepFrames ? owners_.erase(it) : std::next(it);
    for (auto it = images_.begin(); it != images_.end();) {
        const auto idle = now - it->second->lastFrame;
        const bool orphan = it->second.use_count() == 1;  // only this cache holds it
        // An orphan last drawn in frame 99 goes at the end of frame 160, when its idle time of 61
        // first exceeds 60.
        it = idle > kKeepFrames || (orphan && idle > kOrphanFrames) ? images_.erase(it) : std::next(it);
    }
    atlas_->EndFrame();
}

}  // namespace sdl

// Sprite atlas: the asset build's atlas.json and its PNG pages, each decoded only when needed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {
class SoftCanvas;
}

namespace sdl {

struct AtlasRegion {
    SDL_Texture* texture = nullptr;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int pageW = 0, pageH = 0;  // page size in pixels, for texture coordinates
};

// When a page is decoded: First - the first frame (the title) draws it, decoded at once;
// Behind - drawn soon after, decoded behind the first frames; Demand - only when first drawn.
enum class PageLoad { First, Behind, Demand };

// The pages and regions read from the atlas index; parsing is separate from texture creation
// so the index format can be checked without a renderer.
struct AtlasIndex {
    struct Page {
        std::string file;  // a plain file name beside atlas.json
        int w = 0, h = 0;  // the page's size, which its PNG must have
        PageLoad load = PageLoad::Demand;
        bool free = false;  // may be let go once no longer drawn (decoded again when drawn again)
    };
    struct Entry {
        int page = 0;
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Page> pages;
    std::unordered_map<std::string, Entry> sprites;
};

// Parses atlas.json text. Returns false when the index as a whole is unusable (not JSON, no page
// list, a page name that is not a plain file name). A page entry without a sound size or load
// costs its own sprites; a sprite entry that is malformed, names a missing page, has no area or
// lies outside its page is left out. Each is described in *problems, so one bad entry costs its
// pictures (drawn as their shapes) and is still reported at start.
bool ParseAtlasIndex(const std::string& text, AtlasIndex* out, std::vector<std::string>* problems);

class Atlas {
  public:
    enum class PageState { Idle, Queued, Decoding, Decoded, Ready, Failed };
    using LogFn = std::function<void(const std::string&)>;
    // Frames a `free` page may go undrawn before its texture is let go.
    static constexpr int kFreeAfterFrames = 120;

    // `log` receives the problems found after Open (a page that fails to decode when first drawn).
    explicit Atlas(LogFn log = {});
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Reads the first atlas/atlas.json found under the roots (in order) and starts decoding its
    // First pages, then its Behind pages: on a worker thread when `worker` is true (it needs no
    // renderer, so it runs while the window is made), else one page per EndFrame. No atlas at all
    // is not an error (the game draws plain shapes until the art lands). Every problem of the
    // index is appended to *problems, naming the file and the sprite; what is sound is kept.
    // Returns false when any problem was found.
    bool Open(const std::vector<std::filesystem::path>& roots, std::vector<std::string>* problems,
              bool worker = kThreads);
    // The renderer the pages become textures of (on the calling thread, which draws); `soft` keeps
    // their pixels for the software renderer's drawing.
    void SetRenderer(SDL_Renderer* renderer, SoftCanvas* soft = nullptr) {
        renderer_ = renderer;
        soft_ = soft;
    }
    // Open, then SetRenderer.
    bool Load(SDL_Renderer* renderer, const std::vector<std::filesystem::path>& roots,
              std::vector<std::string>* problems, bool worker = kThreads);
    void Clear();

    // The region of a picture, or nullptr when the name is empty or unknown or its page cannot be
    // loaded. A page not yet ready is loaded here and now (waiting for the worker when it is on
    // it), so a picture is never missing from the frame that first draws it.
    const AtlasRegion* Find(const std::string& name);
    // Before a frame: the pages of these pictures that are not ready are decoded side by side
    // (the workers and the calling thread), so a frame that first draws several pages waits for
    // the longest rather than for all in turn. Without workers Find decodes them one by one.
    void Prepare(const std::vector<const std::string*>& pictures);
    // After each frame: makes textures of up to kUploadsPerFrame pages the worker has decoded
    // (without a worker: decodes and uploads the next waiting page), and lets go of `free` pages
    // not drawn for kFreeAfterFrames frames.
    void EndFrame();

    // In a browser tab some pages arrive after the game has started (the page downloads them behind
    // the title). While `expected`, a page whose file is not there yet is not a failure: its
    // pictures are drawn as plain shapes, nothing is reported, and FilesArrived has it looked for
    // again. Once no more files are expected, a page still missing fails as any other.
    void SetLateFiles(bool expected);
    void FilesArrived();

    std::size_t Size() const { return regions_.size(); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    PageState StateOf(int page) const;
    // Waits until the workers have nothing left to decode (for checks).
    void WaitForWorker();

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kThreads = false;
#else
    static constexpr bool kThreads = true;
#endif
    static constexpr int kUploadsPerFrame = 2;
    static constexpr int kWorkers = 2;  // decoding threads besides the drawing one

  private:
    struct Shared;
    bool MakeReady(int page);
    void Upload(int page);
    void Report(int page);
    // False while late files are expected and the page's file is not there yet.
    bool FilePresent(int page);

    LogFn log_;
    SDL_Renderer* renderer_ = nullptr;
    SoftCanvas* soft_ = nullptr;
    std::unique_ptr<Shared> shared_;  // the pages' states, shared with the worker
    struct PageUse {
        SDL_Texture* texture = nullptr;
        bool free = false;
        bool reported = false;
        bool missing = false;  // its file was not there while late files were expected
        std::uint64_t lastDrawn = 0;
    };
    std::vector<PageUse> pages_;
    std::unordered_map<std::string, AtlasRegion> regions_;
    std::uint64_t frame_ = 0;
    bool lateFiles_ = false;
};

}  // namespace sdl

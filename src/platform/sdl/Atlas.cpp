// Atlas index parsing (nlohmann-json stays inside this file) and page loading with SDL_image: a
// worker thread decodes PNG pages to pixels, the drawing thread makes textures of them.
#include "platform/sdl/Atlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
// The web build without pthreads decodes on the drawing thread, one page per frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PURR_ATLAS_THREADS 0
#else
// Finds atlas.json under the content roots, turns it into named picture regions on PNG pages, and
// brings a page to a texture when one of its pictures is drawn or its turn in the queue comes.
// Open checks the index, fills the queue and starts the workers; decoding leaves surfaces, Upload
// makes textures of them, and Find hands out the region. Shared keeps page states, the queue and
// waiting pixels under one mutex, while textures and regions are touched by the drawing thread
// alone. EndFrame belongs at the end of each frame, since it uploads pages decoded ahead and frees
// idle ones.
#define PURR_ATLAS_THREADS 1
#include <thread>
#endif

#include "engine/JsonText.h"
#include "platform/sdl/SoftCanvas.h"

namespace sdl {

namespace {

constexpr int kMaxPageSide = 4096;  // larger than the asset build makes; bounds what one page costs

// An integer field of `obj` within [lo, hi], or false.
bool IntField(const nlohmann::json& obj, const char* key, int lo, int hi, int* out) {
    if (!obj.is_object()) return false;
    auto f = obj.find(key);
    if (f == obj.end() || !f->is_number_integer()) return false;
    // Read as 64 bits before the range check, so 4294967297 is refused instead of being cut down
    // to 1.
    const auto v = f->get<std::int64_t>();
    if (v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// Reads one page entry; false (with the reason) when it is unusable as a whole index, and
// page->w == 0 when only this page is unusable.
bool ReadPage(const nlohmann::json& p, std::size_t n, AtlasIndex::Page* page, std::string* why,
              std::vector<std::string>* problems) {
    auto f = p.is_object() ? p.find("file") : p.end();
    if (!p.is_object() || f == p.end() || !f->is_string())
        return *why = "atlas.json: page " + std::to_string(n) + " has no file name", false;
    page->file = f->get<std::string>();
    // Page names are file names beside atlas.json; one that climbs out of the folder is refused.
    std::filesystem::path pp(page->file);
    if (page->file.empty() || pp.is_absolute() || pp.has_parent_path() || page->file == "." ||
        page->file == "..")
        return *why = "atlas.json: page name \"" + page->file + "\" is not a plain file name", false;
    // Returns true so that the entry stays in the list: sprites name pages by position, and
    // dropping one would shift all later numbers. Both sizes are reset because the width may have
    // been read before the height failed.
    auto unusable = [&](const std::string& what) {
        page->w = page->h = 0;
        if (problems) problems->push_back("atlas.json: page \"" + page->file + "\" " + what);
        return true;
    };
    if (!IntField(p, "w", 1, kMaxPageSide, &page->w) || !IntField(p, "h", 1, kMaxPageSide, &page->h))
        return unusable("lacks a size of 1 to " + std::to_string(kMaxPageSide) + " pixels");
    auto load = p.find("load");
    // A missing or non-text "load" counts as "demand"; only an unknown word makes the page
    // unusable.
    const std::string l = load != p.end() && load->is_string() ? load->get<std::string>() : "demand";
    if (l == "first") page->load = PageLoad::First;
    else if (l == "behind") page->load = PageLoad::Behind;
    else if (l == "demand") page->load = PageLoad::Demand;
    else return unusable("has an unknown \"load\"");
    auto free = p.find("free");
    page->free = free != p.end() && free->is_boolean() && free->get<bool>();
    return true;
}

}  // namespace

// A fault in the overall structure or in a page's file name rejects the whole index and leaves
// *out untouched. A fault in one sprite is noted and skips just that sprite. `problems` may be
// null.
bool ParseAtlasIndex(const std::string& text, AtlasIndex* out, std::vector<std::string>* problems) {
    auto note = [&](const std::string& why) {
        if (problems) problems->push_back(why);
    };
    std::string why;
    nlohmann::json j = eng::ParseJson(text, &why);
    if (j.is_discarded()) return note("atlas.json is " + why), false;
    if (!j.is_object()) return note("atlas.json is not a JSON object"), false;
    auto pages = j.find("pages");
    if (pages == j.end() || !pages->is_array()) return note("atlas.json: \"pages\" is not an array"), false;
    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_object())
        return note("atlas.json: \"sprites\" is not an object"), false;
    AtlasIndex index;
    // Held back until all pages are read, so a fatal page entry is reported alone.
    std::vector<std::string> pageProblems;
    for (const auto& p : *pages) {
        AtlasIndex::Page page;
        if (!ReadPage(p, index.pages.size(), &page, &why, &pageProblems)) return note(why), false;
        index.pages.push_back(std::move(page));
    }
    for (auto& p : pageProblems) note(p);
    constexpr int kMaxCoord = kMaxPageSide;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const auto& s = it.value();
        AtlasIndex::Entry e;
        // Takes the full int range, so that a wrong page number such as -1 reaches the check
        // below, whose message gives the number and the page count.
        if (!IntField(s, "page", INT32_MIN, INT32_MAX, &e.page)) {
            note("atlas.json: sprite \"" + it.key() + "\" lacks an integer \"page\"");
            continue;
        }
        const char* fields[] = {"x", "y", "w", "h"};
        int* targets[] = {&e.x, &e.y, &e.w, &e.h};
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            // `s` is known to be an object here, because reading "page" from it succeeded.
            auto f = s.find(fields[i]);
            if (f == s.end() || !f->is_number_integer()) {
                note("atlas.json: sprite \"" + it.key() + "\" lacks an integer \"" + fields[i] + "\"");
                ok = false;
            } else if (!IntField(s, fields[i], 0, kMaxCoord, targets[i])) {
                note("atlas.json: sprite \"" + it.key() + "\" has no area on a page");
                ok = false;
            }
        }
        if (!ok) continue;
        if (e.page < 0 || e.page >= static_cast<int>(index.pages.size())) {
            note("atlas.json: sprite \"" + it.key() + "\" names page " + std::to_string(e.page) +
                 " but there are " + std::to_string(index.pages.size()));
            continue;
        }
        const AtlasIndex::Page& page = index.pages[static_cast<std::size_t>(e.page)];
        if (page.w == 0) continue;  // the page's own problem names it
        // The field check lets 0 through, which is fine for x and y but leaves a width or height
        // without pixels.
        if (e.w <= 0 || e.h <= 0) {
            note("atlas.json: sprite \"" + it.key() + "\" has no area");
            continue;
        }
        // Touching the edge is allowed: on a page 4096 wide, x 4000 with w 96 fits and w 97 does
        // not. The sums cannot overflow, as each term is at most 4096.
        if (e.x + e.w > page.w || e.y + e.h > page.h) {
            note("atlas.json: sprite \"" + it.key() + "\" lies outside its page");
            continue;
        }
        index.sprites.emplace(it.key(), e);
    }
    *out = std::move(index);
    return true;
}

// The pages' decoding state, shared by the drawing thread and the worker. The paths and sizes
// are set before the worker starts and only read after.
struct Atlas::Shared {
    struct Page {
        std::filesystem::path path;
        int w = 0, h = 0;
        // Goes from Idle, perhaps through Queued, to Decoding, then to Decoded and Ready, or to
        // Failed. A freed page returns from Ready to Idle.
        PageState state = PageState::Idle;
        SDL_Surface* surface = nullptr;  // decoded, not yet a texture
        std::string error;
    };
    // Decoded pixels waiting for their upload are bounded, so decoding ahead cannot pile up memory.
    static constexpr std::size_t kAheadBytes = 8u << 20;

    // Guards the page states, surfaces and errors, the queue, the byte count and the flags that
    // change while workers run.
    std::mutex mu;
    // One condition serves everybody: workers waiting for work or room, a drawer waiting for a
    // page, and WaitForWorker. Hence notify_all, as waking a single thread could pick the wrong
    // one.
    std::condition_variable cv;
    std::vector<Page> pages;
    std::deque<int> queue;  // pages to decode ahead of their first drawing, in order
    // Width x height x 4 of the pages decoded but not uploaded. Two pages of 1024x1024 hold 4 MiB
    // each and together reach the 8 MiB bound.
    std::size_t heldBytes = 0;
    bool stop = false;
    int busy = 0;       // workers decoding
    bool rush = false;  // pages a frame draws are being decoded: no bound on what waits
#if PURR_ATLAS_THREADS
    std::vector<std::thread> workers;
#endif
    bool threaded = false;  // the workers run

    // Called without the lock, so it reads just the path and size, which stay fixed while workers
    // run. The caller owns the returned surface; null comes with a reason in `error`.
    static SDL_Surface* Decode(const Page& p, std::string* error) {
        SDL_Surface* s = IMG_Load(p.path.string().c_str());
        if (!s) {
            *error = IMG_GetError();
            return nullptr;
        }
        // Sprite areas were checked against the size in the index, so a picture of another size
        // could leave them outside its pixels.
        if (s->w != p.w || s->h != p.h) {
            *error = "is " + std::to_string(s->w) + "x" + std::to_string(s->h) + " but the index says " +
                     std::to_string(p.w) + "x" + std::to_string(p.h);
            SDL_FreeSurface(s);
            return nullptr;
        }
        return s;
    }
    // Under the lock: the end of a page's decoding.
    void Finish(Page& p, SDL_Surface* s, std::string error) {
        p.surface = s;
        p.state = s ? PageState::Decoded : PageState::Failed;
        // Uses the index size at 4 bytes a pixel; Upload subtracts the same product, so the count
        // returns to zero.
        if (s) heldBytes += static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 4u;
        p.error = std::move(error);
        cv.notify_all();
    }
    // Decodes a page on the calling thread, if nobody does yet; waits while the worker does.
    void DecodeNow(int i) {
        std::unique_lock lk(mu);
        // The reference survives the unlocked stretch because `pages` is not resized between Open
        // and Stop.
        Page& p = pages[static_cast<std::size_t>(i)];
        if (p.state == PageState::Idle || p.state == PageState::Queued) {
            // Claims the page before the lock is dropped, so no worker starts on it as well.
            p.state = PageState::Decoding;
            lk.unlock();
            std::string error;
            SDL_Surface* s = Decode(p, &error);
            lk.lock();
            Finish(p, s, std::move(error));
        }
        // Passes at once for a page that is Decoded, Ready or Failed; a failed page is not tried
        // again.
        cv.wait(lk, [&] { return p.state != PageState::Decoding; });
    }
    void Run() {
        std::unique_lock lk(mu);
        for (;;) {
            // Room is tested before a page is taken, not after, so the bound can be overshot: with
            // 7 MiB held a worker still starts the next page, whatever its size.
            cv.wait(lk, [&] { return stop || (!queue.empty() && (rush || heldBytes < kAheadBytes)); });
            // Tested before the queue, so pages still waiting at shutdown are dropped.
            if (stop) return;
            const int i = queue.front();
            queue.pop_front();
            Page& p = pages[static_cast<std::size_t>(i)];
            if (p.state != PageState::Queued) {  // drawn already, decoded by the drawer
                // Taking out this stale entry may have emptied the queue, which WaitForWorker
                // could be waiting for.
                cv.notify_all();
                continue;
            }
            p.state = PageState::Decoding;
            // The page has left the queue but is not finished; without this count WaitForWorker
            // would take an empty queue for the end of the work.
            ++busy;
            lk.unlock();
            std::string error;
            SDL_Surface* s = Decode(p, &error);
            lk.lock();
            --busy;
            Finish(p, s, std::move(error));
        }
    }
    void Stop() {
#if PURR_ATLAS_THREADS
        {
            // Set under the lock, so that a worker between testing its condition and falling
            // asleep cannot miss the wake-up.
            std::lock_guard lk(mu);
            stop = true;
        }
        cv.notify_all();
        for (auto& w : workers) w.join();
        workers.clear();
#endif
        // The workers have ended by now, so no lock is needed. These are surfaces that never got
        // their upload.
        for (auto& p : pages)
            if (p.surface) SDL_FreeSurface(p.surface);
        pages.clear();
        queue.clear();
        heldBytes = 0;
    }
};

Atlas::Atlas(LogFn log) : log_(std::move(log)), shared_(std::make_unique<Shared>()) {}

Atlas::~Atlas() {
    Clear();
}

void Atlas::Clear() {
    shared_->Stop();
    // The stopped state cannot be used again, as its `stop` flag stays set; a later Open needs a
    // fresh one.
    shared_ = std::make_unique<Shared>();
    for (PageUse& p : pages_)
        if (p.texture) DestroyTexture(soft_, p.texture);
    pages_.clear();
    regions_.clear();
    frame_ = 0;
}

bool Atlas::Load(SDL_Renderer* renderer, const std::vector<std::filesystem::path>& roots,
                 std::vector<std::string>* problems, bool worker) {
    // Open comes first because it clears the old textures before the new renderer is set.
    const bool ok = Open(roots, problems, worker);
    SetRenderer(renderer);
    return ok;
}

bool Atlas::Open(const std::vector<std::filesystem::path>& roots, std::vector<std::string>* problems,
                 bool worker) {
    Clear();
    std::filesystem::path indexPath;
    for (const auto& root : roots) {
        std::error_code ec;
        auto candidate = root / "atlas" / "atlas.json";
        if (std::filesystem::is_regular_file(candidate, ec)) {
            indexPath = candidate;
            break;
        }
    }
    // Having no index is not an error: the atlas stays empty and Find returns null for each name.
    if (indexPath.empty()) return true;

    const std::string where = indexPath.string();
    std::vector<std::string> found;
    std::ifstream in(indexPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    AtlasIndex index;
    std::vector<std::string> parseProblems;
    if (!in) {
        found.push_back(where + ": cannot be read");
    } else {
        bool usable = ParseAtlasIndex(ss.str(), &index, &parseProblems);
        for (auto& p : parseProblems) found.push_back(where + ": " + p);
        if (!usable) index = AtlasIndex{};
    }

    // Filled without the lock, since the workers start only at the end of this method.
    Shared& sh = *shared_;
    pages_.resize(index.pages.size());
    sh.pages.resize(index.pages.size());
    for (std::size_t i = 0; i < index.pages.size(); ++i) {
        const AtlasIndex::Page& info = index.pages[i];
        Shared::Page& p = sh.pages[i];
        p.path = indexPath.parent_path() / info.file;
        p.w = info.w;
        p.h = info.h;
        pages_[i].free = info.free;
        if (info.w == 0) {
            p.state = PageState::Failed;  // its problem is reported above
            // Keeps Report from logging a second line for a page already named among the index
            // problems.
            pages_[i].reported = true;
        }
    }
    for (const auto& [name, e] : index.sprites) {
        const auto& info = index.pages[static_cast<std::size_t>(e.page)];
        // The texture stays null until Find fills it in.
        regions_.emplace(name, AtlasRegion{nullptr, e.page, e.x, e.y, e.w, e.h, info.w, info.h});
    }
    // The title's pages first, then what the game draws soon after; the rest wait to be drawn.
    for (PageLoad load : {PageLoad::First, PageLoad::Behind})
        for (std::size_t i = 0; i < index.pages.size(); ++i)
            if (index.pages[i].load == load && sh.pages[i].state == PageState::Idle) {
                // Pages marked Failed above are not Idle, so they never enter the queue.
                sh.pages[i].state = PageState::Queued;
                sh.queue.push_back(static_cast<int>(i));
            }
    // SDL_image sets up its PNG reader on first use; do that here, before two threads could race.
    IMG_Init(IMG_INIT_PNG);
#if PURR_ATLAS_THREADS
    // Started last: from here on the page list must keep its size and its paths.
    if (worker && !sh.pages.empty()) {
        sh.threaded = true;
        for (int i = 0; i < kWorkers; ++i) sh.workers.emplace_back([&sh] { sh.Run(); });
    }
#else
    (void)worker;
#endif
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    // False means that something was wrong, not that nothing loaded; the sound pages and sprites
    // remain usable.
    return found.empty();
}

// Logs a page's failure once, however often its pictures are asked for. The line is built under
// the lock but logged after its release, so the callback does not hold up the workers.
void Atlas::Report(int page) {
    PageUse& use = pages_[static_cast<std::size_t>(page)];
    if (use.reported) return;
    use.reported = true;
    std::string line;
    {
        std::lock_guard lk(shared_->mu);
        const auto& p = shared_->pages[static_cast<std::size_t>(page)];
        line = p.path.string() + ": " + p.error;
    }
    if (log_) log_(line + " (its pictures are drawn as plain shapes)");
}

// Turns a decoded page into a texture, and does nothing in any other state. Without a renderer the
// page stays Decoded and can be uploaded later.
void Atlas::Upload(int page) {
    Shared& sh = *shared_;
    PageUse& use = pages_[static_cast<std::size_t>(page)];
    SDL_Surface* s = nullptr;
    {
        std::lock_guard lk(sh.mu);
        Shared::Page& p = sh.pages[static_cast<std::size_t>(page)];
        if (p.state != PageState::Decoded || !renderer_) return;
        s = p.surface;
        // The surface now belongs to this method, so Stop will not free it a second time, and its
        // bytes stop counting against the bound.
        p.surface = nullptr;
        sh.heldBytes -= static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 4u;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (t && soft_) soft_->Keep(t, s);
    SDL_FreeSurface(s);
    {
        std::lock_guard lk(sh.mu);
        Shared::Page& p = sh.pages[static_cast<std::size_t>(page)];
        p.state = t ? PageState::Ready : PageState::Failed;
        if (!t) p.error = SDL_GetError();
    }
    sh.cv.notify_all();  // room to decode ahead again
    if (!t) return Report(page);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    use.texture = t;
    // Counts as drawn now, so a page decoded ahead gets the full waiting time before EndFrame may
    // free it.
    use.lastDrawn = frame_;
}

void Atlas::SetLateFiles(bool expected) {
    lateFiles_ = expected;
    if (!expected) FilesArrived();
}

void Atlas::FilesArrived() {
    // Forgets earlier misses, so the next request looks at the disk again.
    for (PageUse& use : pages_) use.missing = false;
}

bool Atlas::FilePresent(int page) {
    if (!lateFiles_) return true;
    PageUse& use = pages_[static_cast<std::size_t>(page)];
    // A miss is remembered until FilesArrived, which spares a disk check at each drawing.
    if (use.missing) return false;
    std::filesystem::path path;
    {
        std::lock_guard lk(shared_->mu);
        const auto& p = shared_->pages[static_cast<std::size_t>(page)];
        // Past these two states the file has been opened or is being read, so there is no point in
        // looking for it.
        if (p.state != PageState::Idle && p.state != PageState::Queued) return true;
        path = p.path;
    }
    std::error_code ec;
    use.missing = !std::filesystem::is_regular_file(path, ec);
    return !use.missing;
}

// Brings a page to a texture within this call, decoding it here or waiting for the worker that has
// it. False means its pictures cannot be drawn now: a missing file or renderer may be temporary, a
// failed page is reported.
bool Atlas::MakeReady(int page) {
    PageUse& use = pages_[static_cast<std::size_t>(page)];
    if (use.texture) return true;
    if (!renderer_) return false;  // nothing to draw with yet
    if (!FilePresent(page)) return false;
    shared_->DecodeNow(page);
    Upload(page);
    if (!use.texture) Report(page);
    return use.texture != nullptr;
}

// Gets all pages a frame needs decoded in parallel, before Find would ask for them one after
// another.
void Atlas::Prepare(const std::vector<const std::string*>& pictures) {
    if (!renderer_ || !shared_->threaded) return;  // Find decodes them one by one
    std::vector<int> missing;
    for (const std::string* name : pictures) {
        auto it = regions_.find(*name);
        if (it == regions_.end()) continue;
        const int page = it->second.page;
        if (pages_[static_cast<std::size_t>(page)].texture) continue;
        if (std::find(missing.begin(), missing.end(), page) == missing.end()) missing.push_back(page);
    }
    // A single page gains nothing from the workers, as this thread would only wait for it.
    if (missing.size() < 2) return;
    Shared& sh = *shared_;
    {
        // To the front of the queue: the workers and this thread decode them side by side.
        std::lock_guard lk(sh.mu);
        // Lifts the byte bound: workers asleep at a full store would otherwise leave the urgent
        // pages to this thread.
        sh.rush = true;
        // Pushed in reverse to keep the order: for pages 2 and 5, first 5 and then 2 go to the
        // front, so 2 is taken first.
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            auto& p = sh.pages[static_cast<std::size_t>(*it)];
            if (p.state != PageState::Idle && p.state != PageState::Queued) continue;
            p.state = PageState::Queued;
            // A page queued earlier now has two entries; whoever meets the second finds it no
            // longer Queued and skips it.
            sh.queue.push_front(*it);
        }
    }
    sh.cv.notify_all();
    // Walks the same list, decoding pages no worker has claimed and waiting for the others, then
    // uploads each one.
    for (int page : missing) MakeReady(page);
    std::lock_guard lk(sh.mu);
    sh.rush = false;
}

// The pointer leads into the region table and holds until the next Clear or Open. Ask again for
// each drawing: that marks the page as used, and EndFrame may have destroyed the texture
// meanwhile.
const AtlasRegion* Atlas::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = regions_.find(name);
    if (it == regions_.end()) return nullptr;
    AtlasRegion& r = it->second;
    if (!MakeReady(r.page)) return nullptr;
    PageUse& use = pages_[static_cast<std::size_t>(r.page)];
    use.lastDrawn = frame_;
    r.texture = use.texture;
    return &r;
}

void Atlas::EndFrame() {
    ++frame_;
    Shared& sh = *shared_;
    std::vector<int> decoded;
    bool threaded = sh.threaded;
    {
        std::lock_guard lk(sh.mu);
        // Bounds the uploads in one frame, so that many pages finishing together do not stall it.
        for (std::size_t i = 0; i < sh.pages.size() && decoded.size() < static_cast<std::size_t>(kUploadsPerFrame); ++i)
            if (sh.pages[i].state == PageState::Decoded) decoded.push_back(static_cast<int>(i));
        if (!threaded && decoded.empty()) {
            // Without a worker, one waiting page is decoded per frame.
            while (!sh.queue.empty() && decoded.empty()) {
                const int i = sh.queue.front();
                sh.queue.pop_front();
                // Entries that a drawing has already decoded are passed over, so they do not use
                // up this frame's turn.
                if (sh.pages[static_cast<std::size_t>(i)].state == PageState::Queued) decoded.push_back(i);
            }
        }
    }
    for (int i : decoded) {
        if (!FilePresent(i)) continue;  // decoded once its file is there and it is drawn
        shared_->DecodeNow(i);  // without a worker the page is decoded here; else it is already
        Upload(i);
        if (StateOf(i) == PageState::Failed) Report(i);
    }
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        PageUse& use = pages_[i];
        // Only pages marked `free` are dropped, and only after more than kFreeAfterFrames frames
        // without a drawing.
        if (!use.free || !use.texture || frame_ - use.lastDrawn <= static_cast<std::uint64_t>(kFreeAfterFrames))
            continue;
        DestroyTexture(soft_, use.texture);
        use.texture = nullptr;
        std::lock_guard lk(sh.mu);
        sh.pages[i].state = PageState::Idle;  // decoded again if drawn again
    }
}

Atlas::PageState Atlas::StateOf(int page) const {
    std::lock_guard lk(shared_->mu);
    // A page number out of range reads as Failed.
    if (page < 0 || page >= static_cast<int>(shared_->pages.size())) return PageState::Failed;
    return shared_->pages[static_cast<std::size_t>(page)].state;
}

void Atlas::WaitForWorker() {
    Shared& sh = *shared_;
    std::unique_lock lk(sh.mu);
    if (!sh.threaded) return;
    // A full store counts as done too, because the workers take nothing more until an upload makes
    // room, and waiting on would never end.
    sh.cv.wait(lk, [&] { return sh.busy == 0 && (sh.queue.empty() || sh.heldBytes >= Shared::kAheadBytes); });
}

}  // namespace sdl

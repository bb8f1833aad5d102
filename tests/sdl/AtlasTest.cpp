// Atlas pages decoded when needed: ahead of time in load order (on the worker or one per frame),
// at once when a picture is drawn before its page is ready, a failed page costing only its own
// pictures, and `free` pages let go once undrawn and decoded again when drawn again.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/Atlas.h"

namespace sdl {
namespace {

namespace fs = std::filesystem;
using State = Atlas::PageState;

// Checks when atlas pages are decoded, uploaded, reported as failed and let go, using real PNG
// files and a hidden SDL window. A test writes pages and an index into a temporary folder, opens
// an Atlas on it with or without a worker, then plays the game's part: Find stands for drawing a
// picture and EndFrame for finishing a frame, with StateOf showing what became of a page. Files
// must be in place before the call that is to read them. Problems found while loading and lines
// logged later end up in one list, so a test can demand silence or exactly one report.
class AtlasPages : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("atlas", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, 0);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // The process id keeps test programs running side by side apart; tests within one process
        // share the name, so the folder is emptied first.
        root = fs::temp_directory_path() / ("purr_sdl_atlas_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "atlas");
    }
    void TearDown() override {
        atlas.reset();  // its textures go before the renderer
        // TearDown also runs when an ASSERT in SetUp has failed, so the window or the renderer may
        // still be null here.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        fs::remove_all(root);
    }

    void Page(const std::string& file, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF20A040u);
        ASSERT_EQ(IMG_SavePNG(s, (root / "atlas" / file).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    // Pages "first.png" (16×16, first), "behind.png" (16×16, behind), "demand.png" (16×16, on
    // demand), "free.png" (16×16, on demand, free), each with the picture of its own name; then
    // `extraPages` and `extraSprites` (JSON text, each entry ending with a comma).
    void Index(const std::string& extraPages = "", const std::string& extraSprites = "") {
        for (const char* p : {"first.png", "behind.png", "demand.png", "free.png"}) Page(p, 16, 16);
        // The page numbers are left as P0 to P3 because a sprite names its page by position in the
        // list, and the extra pages come first and shift the four standard ones. WriteIndex puts
        // the numbers in.
        std::ofstream(root / "atlas" / "atlas.json") << R"({"pages": [)" << extraPages << R"(
          {"file": "first.png", "w": 16, "h": 16, "load": "first"},
          {"file": "behind.png", "w": 16, "h": 16, "load": "behind"},
          {"file": "demand.png", "w": 16, "h": 16, "load": "demand"},
          {"file": "free.png", "w": 16, "h": 16, "free": true}],
          "sprites": {)" << extraSprites
                                                    << R"("first": {"page": P0, "x": 0, "y": 0, "w": 8, "h": 8},
          "behind": {"page": P1, "x": 0, "y": 0, "w": 8, "h": 8},
          "demand": {"page": P2, "x": 8, "y": 8, "w": 8, "h": 8},
          "free": {"page": P3, "x": 0, "y": 0, "w": 16, "h": 16}}})";
    }
    // Index() with the page numbers P0..P3 filled in after `before` leading pages.
    void WriteIndex(int before = 0, const std::string& extraPages = "", const std::string& extraSprites = "") {
        Index(extraPages, extraSprites);
        std::ifstream in(root / "atlas" / "atlas.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (int i = 0; i < 4; ++i) {
            const std::string key = "P" + std::to_string(i);
            // Replacing the first match is enough, since Index writes each placeholder once.
            text.replace(text.find(key), key.size(), std::to_string(before + i));
        }
        std::ofstream(root / "atlas" / "atlas.json") << text;
    }
    bool Open(bool worker) {
        // Assigning drops the atlas of an earlier round, so a test can open both modes in turn.
        // `logged` is not emptied here: a test that expects lines in several rounds clears it
        // itself.
        atlas = std::make_unique<Atlas>([this](const std::string& line) { logged.push_back(line); });
        std::vector<std::string> problems;
        const bool ok = atlas->Load(renderer, {root}, &problems, worker);
        for (auto& p : problems) logged.push_back(p);
        return ok;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    fs::path root;
    std::unique_ptr<Atlas> atlas;
    std::vector<std::string> logged;
};

TEST_F(AtlasPages, PagesAreDecodedAheadInLoadOrderAndTheRestOnlyWhenDrawn) {
    WriteIndex();
    for (bool worker : {true, false}) {
        SCOPED_TRACE(worker ? "worker thread" : "one page per frame");
        ASSERT_TRUE(Open(worker));
        ASSERT_EQ(atlas->PageCount(), 4);
        if (worker) {
            atlas->WaitForWorker();
            // The worker only decodes; the pages become Ready, with a texture, in EndFrame.
            EXPECT_EQ(atlas->StateOf(0), State::Decoded);
            EXPECT_EQ(atlas->StateOf(1), State::Decoded);
            atlas->EndFrame();  // both uploaded within a frame (two per frame)
        } else {
            // Without a worker nothing is decoded during loading: the pages wait in the queue and
            // each EndFrame takes one.
            EXPECT_EQ(atlas->StateOf(0), State::Queued);
            atlas->EndFrame();
            EXPECT_EQ(atlas->StateOf(0), State::Ready);
            EXPECT_EQ(atlas->StateOf(1), State::Queued) << "one page per frame";
            atlas->EndFrame();
        }
        EXPECT_EQ(atlas->StateOf(0), State::Ready);
        EXPECT_EQ(atlas->StateOf(1), State::Ready);
        // Five spare frames would be enough to bring in pages 2 and 3 had they been queued as
        // well.
        for (int i = 0; i < 5; ++i) atlas->EndFrame();
        EXPECT_EQ(atlas->StateOf(2), State::Idle) << "a page on demand is never decoded until drawn";
        EXPECT_EQ(atlas->StateOf(3), State::Idle);

        // Find alone decodes and uploads the page, with no EndFrame in between, so the texture is
        // there for the frame being drawn.
        const AtlasRegion* r = atlas->Find("demand");
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->texture, nullptr);
        EXPECT_EQ(atlas->StateOf(2), State::Ready);
        EXPECT_EQ(r->x, 8);
        EXPECT_EQ(r->pageW, 16);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
}

TEST_F(AtlasPages, APictureDrawnBeforeItsPageIsReadyIsThereInThatFrame) {
    // A large first page keeps the worker busy while the later pages are asked for at once.
    Page("big.png", 2048, 2048);
    // The big page takes number 0, which makes first 1, behind 2, demand 3 and free 4.
    WriteIndex(1, R"({"file": "big.png", "w": 2048, "h": 2048, "load": "first"},)",
               R"("big": {"page": 0, "x": 0, "y": 0, "w": 2048, "h": 2048},)");
    for (bool worker : {true, false}) {
        SCOPED_TRACE(worker ? "worker thread" : "one page per frame");
        ASSERT_TRUE(Open(worker));
        // The names are out of load order on purpose: behind is drawn before first and big, which
        // are queued ahead of it.
        for (const char* name : {"behind", "first", "big", "demand"}) {
            const AtlasRegion* r = atlas->Find(name);
            ASSERT_NE(r, nullptr) << name;
            EXPECT_NE(r->texture, nullptr) << name;
            EXPECT_EQ(atlas->StateOf(r->page), State::Ready) << name;
        }
        // The worker finds nothing left to do for pages drawn already, and nothing is decoded twice.
        atlas->WaitForWorker();
        atlas->EndFrame();
        // Page 4, the free one, was not drawn and is left out.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(atlas->StateOf(i), State::Ready) << i;
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
}

TEST_F(AtlasPages, PreparingAFrameLoadsTheFramesPagesAndNoOthers) {
    // Two extra pages come first: a is 0, b is 1, first 2, behind 3, demand 4 and free 5.
    WriteIndex(2,
               R"({"file": "a.png", "w": 64, "h": 64, "load": "demand"}, {"file": "b.png", "w": 64, "h": 64, "load": "demand"},)",
               R"("a": {"page": 0, "x": 0, "y": 0, "w": 64, "h": 64}, "b": {"page": 1, "x": 0, "y": 0, "w": 64, "h": 64},)");
    Page("a.png", 64, 64);
    Page("b.png", 64, 64);
    for (bool worker : {true, false}) {
        SCOPED_TRACE(worker ? "workers" : "one page per frame");
        ASSERT_TRUE(Open(worker));
        // Prepare takes pointers to the names, so they need variables that outlive the call.
        const std::string a = "a", b = "b", demand = "demand", unknown = "nothing/such";
        // The list holds a name twice and one the atlas does not know; neither may cause a log
        // line or disturb the other pages.
        atlas->Prepare({&a, &b, &a, &demand, &unknown});
        if (worker) {
            // Ready straight after Prepare is required only with workers. Without them the test
            // asks no more than that the Find calls below deliver the pictures.
            for (int page : {0, 1, 4}) EXPECT_EQ(atlas->StateOf(page), State::Ready) << page;
        }
        EXPECT_EQ(atlas->StateOf(5), State::Idle) << "not in the frame";
        for (const std::string* name : {&a, &b, &demand}) EXPECT_NE(atlas->Find(*name), nullptr) << *name;
        EXPECT_EQ(atlas->StateOf(5), State::Idle);
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
}

TEST_F(AtlasPages, AFailedPageCostsOnlyItsOwnPicturesAndIsReportedOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*make)(const fs::path& file);
        const char* logMentions;
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "bad.png"},
        {"not a PNG", [](const fs::path& f) { std::ofstream(f) << "not a picture"; }, "bad.png"},
        {"another size than the index says",
         [](const fs::path& f) {
             // A valid PNG, but 8x8 where the index promises 16x16: it decodes, and the size check
             // has to reject it.
             SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
             IMG_SavePNG(s, f.string().c_str());
             SDL_FreeSurface(s);
         },
         "index says 16x16"},
    };
    for (const auto& c : cases) {
        for (bool worker : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (worker ? ", worker" : ", in frames"));
            // WriteIndex does not touch bad.png, so the file of the previous round is removed to
            // let each case start without one.
            fs::remove(root / "atlas" / "bad.png");
            WriteIndex(1, R"({"file": "bad.png", "w": 16, "h": 16, "load": "first"},)",
                       R"("bad": {"page": 0, "x": 0, "y": 0, "w": 8, "h": 8},)");
            c.make(root / "atlas" / "bad.png");
            // Cleared before Open, so that the single line expected below covers loading as well
            // as drawing.
            logged.clear();
            ASSERT_TRUE(Open(worker)) << "the index itself is sound";
            atlas->WaitForWorker();
            // Without a worker, three frames are enough for the three queued pages: bad, first and
            // behind.
            for (int i = 0; i < 3; ++i) atlas->EndFrame();
            EXPECT_EQ(atlas->Find("bad"), nullptr) << "drawn as its shape";
            // The second call shows that a failed page stays failed without another log line.
            EXPECT_EQ(atlas->Find("bad"), nullptr);
            EXPECT_EQ(atlas->StateOf(0), State::Failed);
            for (const char* good : {"first", "behind", "demand", "free"}) EXPECT_NE(atlas->Find(good), nullptr) << good;
            // An ASSERT, because the next line reads logged[0].
            ASSERT_EQ(logged.size(), 1u) << "reported once";
            EXPECT_NE(logged[0].find(c.logMentions), std::string::npos) << logged[0];
        }
    }
}

// In a browser tab the pages the title does not draw arrive after the game has started.
TEST_F(AtlasPages, APageExpectedLaterWaitsQuietlyAndIsDrawnOnceItArrives) {
    for (bool worker : {true, false}) {
        SCOPED_TRACE(worker ? "worker" : "in frames");
        WriteIndex();
        // Renaming the file makes the page missing for now and lets the same file arrive later.
        // The page is on demand, so nothing has tried to read it before late files are allowed.
        fs::rename(root / "atlas" / "demand.png", root / "atlas" / "demand.later");
        logged.clear();
        ASSERT_TRUE(Open(worker));
        atlas->SetLateFiles(true);
        atlas->WaitForWorker();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(atlas->Find("demand"), nullptr) << "drawn as its shape until it is there";
            atlas->EndFrame();
        }
        // Still being waited for is not a failure: a Failed page would stay without its picture,
        // as the test of failed pages shows.
        EXPECT_NE(atlas->StateOf(2), State::Failed);
        EXPECT_NE(atlas->Find("first"), nullptr) << "the other pages draw as always";
        EXPECT_TRUE(logged.empty()) << logged.front();

        fs::rename(root / "atlas" / "demand.later", root / "atlas" / "demand.png");
        // The file is back on disk, yet Find does not look again by itself; the miss is remembered
        // until FilesArrived is called.
        EXPECT_EQ(atlas->Find("demand"), nullptr) << "looked for again only when told";
        atlas->FilesArrived();
        const AtlasRegion* r = atlas->Find("demand");
        ASSERT_NE(r, nullptr);
        EXPECT_NE(r->texture, nullptr);
        EXPECT_EQ(atlas->StateOf(2), State::Ready);
        EXPECT_TRUE(logged.empty()) << logged.front();
    }
}

TEST_F(AtlasPages, APageStillMissingWhenNoMoreAreExpectedIsReported) {
    WriteIndex();
    fs::remove(root / "atlas" / "demand.png");
    // Opening succeeds with the file gone, since a page on demand is not read until it is drawn.
    ASSERT_TRUE(Open(false));
    atlas->SetLateFiles(true);
    EXPECT_EQ(atlas->Find("demand"), nullptr);
    EXPECT_TRUE(logged.empty());
    // Ending the wait is enough to make the next Find try the file once more; FilesArrived is not
    // needed. This time the miss counts as a failure and is logged.
    atlas->SetLateFiles(false);
    EXPECT_EQ(atlas->Find("demand"), nullptr);
    EXPECT_EQ(atlas->StateOf(2), State::Failed);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("demand.png"), std::string::npos) << logged[0];
}

TEST_F(AtlasPages, AFreePageGoesWhenUndrawnAndComesBackWhenDrawnAgain) {
    WriteIndex();
    ASSERT_TRUE(Open(true));
    atlas->WaitForWorker();
    ASSERT_NE(atlas->Find("free"), nullptr);
    ASSERT_NE(atlas->Find("demand"), nullptr);
    // The free page was last drawn before the loop. If the allowance were 3 frames, it would
    // survive the third EndFrame and go in the fourth, the one after the loop.
    for (int i = 0; i < Atlas::kFreeAfterFrames; ++i) {
        atlas->EndFrame();
        ASSERT_NE(atlas->Find("demand"), nullptr);  // drawn every frame
    }
    EXPECT_EQ(atlas->StateOf(3), State::Ready) << "not yet: undrawn for exactly the allowance";
    atlas->EndFrame();
    EXPECT_EQ(atlas->StateOf(3), State::Idle) << "let go";
    // Now demand goes undrawn as well, for twice the allowance, to show that not being drawn
    // releases only pages marked free. Page 0 was not drawn at all in this test and stays too.
    for (int i = 0; i < Atlas::kFreeAfterFrames * 2; ++i) atlas->EndFrame();
    EXPECT_EQ(atlas->StateOf(2), State::Ready) << "a page without `free` stays";
    EXPECT_EQ(atlas->StateOf(0), State::Ready);
    // Being let go is not a failure: the page is back to Idle, and drawing it decodes the file
    // again within the call.
    const AtlasRegion* r = atlas->Find("free");
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->texture, nullptr);
    EXPECT_EQ(atlas->StateOf(3), State::Ready);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

}  // namespace
}  // namespace sdl

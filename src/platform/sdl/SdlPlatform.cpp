// The SDL platform: wires window, drawing, text, sound and events to the engine's Platform.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Viewport.h"
#include "platform/sdl/Atlas.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/ShapeTextures.h"
#include "platform/sdl/SoftCanvas.h"
#include "platform/sdl/TextRenderer.h"

namespace sdl {

// Owns the window, renderer, picture and text caches, sound and event state in one private Impl,
// built in a fixed order by CreateSdlPlatform and then driven frame by frame. Render draws into
// the back buffer and marks the frame pending; the next PollEvents presents it, decodes one sound
// clip and translates the waiting events. SaveScreenshot works only between those two calls. The
// view rectangle ties the parts together: it places the drawing, shifts touches and gives the game
// its screen size, so it is recomputed whenever the window's size may have changed.
struct SdlPlatform::Impl {
    SdlOptions options;
    std::filesystem::path dataDir;
    bool imgInit = false;
    // Declared in creation order: textures go before the renderer that made them.
    SdlVideo video;
    // Under SDL's software renderer: the drawing of frames, and the textures' pixels it uses.
    std::unique_ptr<SoftCanvas> soft;
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<ShapeTextures> shapes;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<SceneDrawer> drawer;
    std::unique_ptr<SdlAudio> audio;
    EventTranslator events;
    FramePacer pacer;
    bool framePending = false;
    bool drawnOnce = false;  // work put off until the first frame is out waits for this
    std::uint64_t presented = 0;
    std::chrono::steady_clock::time_point lastPresent;
    eng::ViewRect view;  // where the game is drawn in the window, in drawable pixels

    // Clearing framePending here keeps a frame from being presented twice, whether Render or
    // PollEvents made the call.
    void Present() {
        video.Present();
        framePending = false;
        ++presented;
        lastPresent = std::chrono::steady_clock::now();
    }

    // Takes the window's drawable size afresh and the game's band within it.
    void RefreshSize() {
        video.RefreshSize();
        view = eng::Letterbox(video.PixelWidth(), video.PixelHeight(), options.minAspect);
    }

    // This body runs before the members are destroyed, so the textures go while the renderer
    // inside video still exists. The drawer goes first because it was built on the atlas, shapes
    // and text. After a failed start some pointers are still null, and resetting those does
    // nothing.
    ~Impl() {
        audio.reset();
        drawer.reset();
        text.reset();
        shapes.reset();
        atlas.reset();
        if (imgInit) IMG_Quit();
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}

SdlPlatform::~SdlPlatform() {
    // Without this explicit reset the member would be destroyed after the body, closing the window
    // and sound device after SDL_Quit.
    impl_.reset();
    SDL_Quit();
}

namespace {

void LogError(const std::string& line) {
    eng::Log::Error(line);
}

}  // namespace

// Until the final return, p owns the half-built platform, so each early return through fail also
// tears down what exists so far. Only the data folder and the window can fail the start this way;
// asset and sound problems are logged and the game goes on.
std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlPlatform> {
        if (error) *error = why;
        return nullptr;
    };
    // The constructor is private and open to this friend function, but not to std::make_unique.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    SdlPlatform::Impl& m = *p->impl_;
    m.options = options;

    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        // This check decides, not the result of create_directories: a folder that already exists
        // is accepted.
        if (!std::filesystem::is_directory(options.dataDir, ec))
            return fail("Cannot use the data folder " + options.dataDir.string() + ": " +
                        (ec ? ec.message() : std::string("not a folder")));
        m.dataDir = options.dataDir;
    } else {
        char* pref = SDL_GetPrefPath("Purrimeter", "Purrimeter");
        if (!pref) return fail(std::string("No data folder: ") + SDL_GetError() + " (pass --data-dir DIR)");
        m.dataDir = pref;
        SDL_free(pref);
    }

    // The atlas pages the title draws start decoding now, on a worker, while the window is made.
    m.imgInit = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    m.atlas = std::make_unique<Atlas>(LogError);
    std::vector<std::string> problems;
    m.atlas->Open(options.assetRoots, &problems);
    for (const auto& line : problems) LogError(line);

    VideoOptions vo;
    vo.width = options.width;
    vo.height = options.height;
    vo.fullscreen = options.fullscreen;
    vo.vsync = options.vsync;
    vo.title = options.title;
    std::string why;
    if (!m.video.Open(vo, &why)) return fail(why);
    m.pacer.SetTargetFps(options.browserTab ? 0 : options.targetFps);
    // Vsync stays on only if it was asked for and the display's rate is unknown or within 2 Hz of
    // the target: for 60 fps a 59 Hz display keeps it, a 144 Hz one has it turned off.
    m.video.UseVsyncFor(options.targetFps);
    m.RefreshSize();

    SDL_Renderer* r = m.video.Renderer();
    // Made before the four objects below, which take its raw pointer; they get null when no
    // SoftCanvas is needed.
    if (SoftCanvas::Needed(r)) m.soft = std::make_unique<SoftCanvas>(r);
    m.atlas->SetRenderer(r, m.soft.get());
    m.shapes = std::make_unique<ShapeTextures>(r, m.soft.get());
    m.text = std::make_unique<TextRenderer>(r, options.assetRoots, LogError, m.soft.get());
    m.drawer = std::make_unique<SceneDrawer>(r, *m.atlas, *m.shapes, *m.text, m.soft.get());
    m.audio = std::make_unique<SdlAudio>(options.assetRoots, LogError);
    return p;
}

void SdlPlatform::PollEvents(eng::Input& input, eng::AppEvents& events) {
    Impl& m = *impl_;
    if (m.framePending) m.Present();
    // One more sound effect decoded behind each shown frame, so that the first ones need not wait.
    if (m.drawnOnce) m.audio->LoadNextClip();
    SDL_Event e;
    EventTranslator::Actions actions;
    while (SDL_PollEvent(&e))
        m.events.Handle(e, m.video.PixelsPerWindowX(), m.video.PixelsPerWindowY(), input, events, actions,
                        {static_cast<float>(m.view.x), static_cast<float>(m.view.y)});
    if (actions.toggleFullscreen) m.video.ToggleFullscreen();
    // Done once after the whole queue is read, so all touches of one poll are measured from the
    // same picture origin.
    if (actions.resized || actions.toggleFullscreen) m.RefreshSize();
}

double SdlPlatform::FrameDelta() {
    return impl_->pacer.Tick();
}

void SdlPlatform::SetTargetFrameRate(int fps) {
    // In a browser tab the pacer keeps the target of 0 it got at creation, whatever rate the game
    // asks for.
    if (!impl_->options.browserTab) impl_->pacer.SetTargetFps(fps);
}

void SdlPlatform::Render(const eng::Scene& scene) {
    Impl& m = *impl_;
    m.drawer->Draw(scene, {m.view.x, m.view.y, m.view.w, m.view.h});
    m.text->EndFrame();
    m.atlas->EndFrame();
    m.framePending = true;
    m.drawnOnce = true;
    // This clears framePending, so in a tab PollEvents has nothing left to present and
    // SaveScreenshot finds no frame.
    if (m.options.browserTab) m.Present();
}

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& file) {
    Impl& m = *impl_;
    // Once presented, the back buffer's contents can no longer be relied on.
    if (!m.framePending) {
        LogError("Screenshot " + file.string() + " not written: no frame drawn since the last one shown");
        return false;
    }
    std::string why;
    if (!m.video.SavePng(file.string(), &why)) {
        LogError("Screenshot " + file.string() + " not written: " + why);
        return false;
    }
    return true;
}

int SdlPlatform::ScreenWidth() const {
    return impl_->view.w;
}
int SdlPlatform::ScreenHeight() const {
    return impl_->view.h;
}
eng::SafeArea SdlPlatform::GetSafeArea() const {
    return {};
}
std::filesystem::path SdlPlatform::DataDir() const {
    return impl_->dataDir;
}

std::vector<std::string> SdlPlatform::PreferredLocales() const {
    std::vector<std::string> out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // The list ends at an entry whose language is null. Language "pt" with country "BR" gives
        // "pt_BR"; "de" without a country stays "de". The system's order of preference is kept.
        for (SDL_Locale* l = list; l->language; ++l) {
            std::string s = l->language;
            if (l->country && *l->country) s += std::string("_") + l->country;
            out.push_back(std::move(s));
        }
        SDL_free(list);
    }
    if (out.empty()) out.push_back("en");
    return out;
}

bool SdlPlatform::OpenURL(const std::string& url) {
    if (!eng::IsSafeExternalUrl(url)) return false;
    SDL_OpenURL(url.c_str());
    return true;
}

eng::AudioOut& SdlPlatform::Audio() {
    // The object exists even without a sound device, so the reference is valid for the platform's
    // lifetime.
    return *impl_->audio;
}

FrameTimes SdlPlatform::GetFrameTimes() const {
    const FrameStats& s = impl_->pacer.Stats();
    return FrameTimes{s.Count(), s.P50(), s.P99()};
}

void SdlPlatform::ToggleFullscreen() {
    impl_->video.ToggleFullscreen();
    // The video object updates only its own pixel size; without this the view would keep the old
    // band.
    impl_->RefreshSize();
}
bool SdlPlatform::IsFullscreen() const {
    return impl_->video.IsFullscreen();
}
void SdlPlatform::SetLateAssets(bool expected) {
    impl_->atlas->SetLateFiles(expected);
    impl_->text->SetLateFiles(expected);
}

void SdlPlatform::AssetsArrived() {
    impl_->atlas->FilesArrived();
    impl_->text->FilesArrived();
}

std::uint64_t SdlPlatform::TextRasterCount() const {
    return impl_->text->RasterCount();
}
std::size_t SdlPlatform::TextImageCount() const {
    return impl_->text->CachedImages();
}
void SdlPlatform::SetBackground(bool background) {
    SDL_Event e{};
    e.type = background ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    // Queued rather than applied here, so it takes the same path through EventTranslator as the
    // system's own events. SDL copies the event, so the local may go out of scope.
    SDL_PushEvent(&e);
}
bool SdlPlatform::SoundDeviceOpen() const {
    return impl_->audio->DeviceOpen();
}
int SdlPlatform::LastDrawCalls() const {
    return impl_->drawer->LastDrawCalls();
}
std::uint64_t SdlPlatform::PresentedFrames() const {
    return impl_->presented;
}
// Holds the clock's epoch until PresentedFrames is above 0.
std::chrono::steady_clock::time_point SdlPlatform::LastPresentAt() const {
    return impl_->lastPresent;
}

}  // namespace sdl

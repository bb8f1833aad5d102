// Compares a screenshot with its reference picture: counts the pixels whose largest channel
// difference exceeds a threshold and fails when they are more than a given fraction of the picture.
// Prints the figures either way, and can write a picture of where they differ.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Decides whether two pictures match and reports it through the exit code: 0 for a match, 1 for a
// difference or an unreadable picture, 2 for wrong arguments. Both files are brought to the same
// four-byte pixel layout, then main walks them row by row, counting differing pixels and, on
// request, painting a third picture. Surfaces are held by owning pointers, so the early returns
// release them too.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The picture in 32-bit RGBA, whatever the file holds.
Surface LoadRgba(const std::string& file) {
    Surface raw(IMG_Load(file.c_str()));
    if (!raw) return nullptr;
    // The conversion makes a new surface and `raw` frees the loaded one on return. A failed
    // conversion gives null, just like a failed load.
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

int Usage() {
    std::fprintf(stderr,
                 "usage: purr_shotcompare ACTUAL.png REFERENCE.png [--threshold T] [--max-fraction F] "
                 "[--diff OUT.png]\n"
                 "  T: a channel difference above T (0..255, default 40) marks a pixel as different\n"
                 "  F: fail when more than this fraction of the pixels differ (default 0.001)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string actualFile = argv[1], refFile = argv[2];
    int threshold = 40;
    double maxFraction = 0.001;
    std::string diffFile;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // The accepted options all take a value, so a last argument standing alone is a usage
        // error. The ++i below then steps over the value.
        if (i + 1 >= argc) return Usage();
        if (a == "--threshold") {
            threshold = std::atoi(argv[++i]);
        } else if (a == "--max-fraction") {
            maxFraction = std::atof(argv[++i]);
        } else if (a == "--diff") {
            diffFile = argv[++i];
        } else {
            return Usage();
        }
    }
    if (threshold < 0 || threshold > 255 || maxFraction < 0 || maxFraction > 1) return Usage();

    Surface actual = LoadRgba(actualFile);
    if (!actual) {
        std::fprintf(stderr, "cannot read the screenshot %s: %s\n", actualFile.c_str(), IMG_GetError());
        return 1;
    }
    Surface ref = LoadRgba(refFile);
    if (!ref) {
        std::fprintf(stderr,
                     "cannot read the reference %s: %s\n(look at %s; if it is right, copy it there on "
                     "purpose)\n",
                     refFile.c_str(), IMG_GetError(), actualFile.c_str());
        return 1;
    }
    // The loop takes its bounds from the reference and indexes both pictures with them, so the
    // sizes must agree first.
    if (actual->w != ref->w || actual->h != ref->h) {
        std::fprintf(stderr, "size differs: screenshot %dx%d, reference %dx%d\n", actual->w, actual->h, ref->w,
                     ref->h);
        return 1;
    }

    Surface diff;
    if (!diffFile.empty()) diff.reset(SDL_CreateRGBSurfaceWithFormat(0, ref->w, ref->h, 32, SDL_PIXELFORMAT_RGBA32));

    long long differing = 0;
    int largest = 0;
    for (int y = 0; y < ref->h; ++y) {
        // Rows are found through the pitch, in bytes, because a surface may pad its rows beyond 4
        // * w.
        const auto* a = static_cast<const Uint8*>(actual->pixels) + y * actual->pitch;
        const auto* r = static_cast<const Uint8*>(ref->pixels) + y * ref->pitch;
        Uint8* d = diff ? static_cast<Uint8*>(diff->pixels) + y * diff->pitch : nullptr;
        for (int x = 0; x < ref->w; ++x) {
            int worst = 0;
            // Colour channels only: a screenshot's alpha is the window's, always opaque.
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[4 * x + c]) - int(r[4 * x + c])));
            largest = std::max(largest, worst);
            // Strictly above: with the default of 40, a difference of 40 still matches and 41 does
            // not.
            const bool off = worst > threshold;
            differing += off;
            // Dividing the sum by 6 halves the average brightness, and adding 128 moves it into
            // 128..255: black becomes 128 and white 765 / 6 + 128 = 255, so the red marks stand
            // out.
            if (d) {
                // Differences in red over a faded copy of the reference.
                const Uint8 grey = static_cast<Uint8>((r[4 * x] + r[4 * x + 1] + r[4 * x + 2]) / 6 + 128);
                d[4 * x + 0] = off ? 255 : grey;
                d[4 * x + 1] = off ? 0 : grey;
                d[4 * x + 2] = off ? 0 : grey;
                d[4 * x + 3] = 255;
            }
        }
    }
    const double total = double(ref->w) * ref->h;
    const double fraction = differing / total;
    // A share equal to the limit passes. At 1280x720 and 0.001 the limit is 921.6 pixels, so 921
    // pass and 922 fail.
    const bool pass = fraction <= maxFraction;
    std::printf("%s: %lld of %.0f pixels differ by more than %d (%.4f %%, allowed %.4f %%); largest "
                "difference %d\n",
                pass ? "same" : "DIFFERENT", differing, total, threshold, fraction * 100, maxFraction * 100, largest);
    // Failing to write this picture is only reported; the exit code still follows the comparison.
    if (diff && IMG_SavePNG(diff.get(), diffFile.c_str()) != 0)
        std::fprintf(stderr, "cannot write %s: %s\n", diffFile.c_str(), IMG_GetError());
    return pass ? 0 : 1;
}

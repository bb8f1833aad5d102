// Drawing for SDL's software renderer (what SDL falls back to without working GL): the frame's
// triangles drawn on the CPU the way the accelerated renderers draw them, then shown 1:1.
//
// SDL's software renderer draws textured triangles with the nearest texel, turns quads into blits
// cut to whole pixels, and drops a quad far beyond the window (a full-screen dimming mask), so its
// picture differs from the accelerated one at every edge. SoftCanvas follows the accelerated rules
// instead: a pixel belongs to a triangle when its centre does (shared edges go to one side only),
// textures are filtered linearly and clamped at their edges, the vertex colour tints the texel and
// the result is alpha-blended. For that it keeps a copy of every texture's pixels, given it by
// whoever makes or changes the texture. Draw calls wait until the frame ends (or a texture they
// use is about to change) and are then drawn in bands of rows side by side on several threads.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;

namespace sdl {

class SoftCanvas {
  public:
    // Whether `renderer` is SDL's software renderer.
    static bool Needed(SDL_Renderer* renderer);

    // `threads`: how many threads draw a frame (0: as many as there are cores, up to 4).
    explicit SoftCanvas(SDL_Renderer* renderer, int threads = 0);
    ~SoftCanvas();
    SoftCanvas(const SoftCanvas&) = delete;
    SoftCanvas& operator=(const SoftCanvas&) = delete;

    // The pixels of a texture: a surface of any format, or ARGB8888 rows (`pitch` in pixels).
    // A texture given again replaces its copy.
    void Keep(SDL_Texture* texture, SDL_Surface* surface);
    void Keep(SDL_Texture* texture, const std::uint32_t* argb, int w, int h, int pitch);
    // A texture of w × h transparent pixels (made now, written later by Update).
    void KeepBlank(SDL_Texture* texture, int w, int h);
    // Rows of ARGB8888 pixels written into `area` of a kept texture (clipped to it).
    void Update(SDL_Texture* texture, const SDL_Rect& area, const std::uint32_t* argb, int pitch);
    // The top `rows` rows of one kept texture copied onto another, as they are (alpha included).
    void CopyRows(SDL_Texture* from, SDL_Texture* to, int rows);
    // The copy of a texture about to be destroyed.
    void Forget(SDL_Texture* texture);
    bool Knows(SDL_Texture* texture) const { return textures_.count(texture) != 0; }

    // A frame of the renderer's output size; every pixel is to be filled (Fill) before drawing.
    void Begin(int width, int height);
    // `area` (in output pixels, clipped to the frame) set to an opaque colour.
    void Fill(const SDL_Rect& area, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // Triangles (three vertices each, positions relative to `viewport`) of `texture` (none: plain
    // colour), limited to `clip` (relative to the viewport) when given and to the viewport.
    // A texture without a kept copy draws nothing.
    void Draw(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const SDL_Rect& viewport,
              const SDL_Rect* clip);
    // The frame copied to the renderer's output, pixel for pixel.
    void End();

    // The frame drawn so far (ARGB8888, width × height), for checks.
    const std::vector<std::uint32_t>& Pixels() {
        Run();
        return frame_;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    struct Image {
        int w = 0, h = 0;
        std::vector<std::uint32_t> argb;  // not premultiplied, as the textures hold them
    };
    struct Box {
        int x0, y0, x1, y1;  // pixel columns x0..x1-1, rows y0..y1-1
    };
    // A draw call waiting for Run: its triangles' vertices in vertices_.
    struct Command {
        const Image* image;
        std::size_t first;
        int count;
        Box box;
        float ox, oy;
    };
    // Draws the waiting calls, rows split between threads.
    void Run();
    void RunRows(int y0, int y1);
    void Triangle(const Image* image, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                  float ox, float oy, const Box& box);

    SDL_Renderer* renderer_;
    std::unordered_map<SDL_Texture*, Image> textures_;
    std::vector<std::uint32_t> frame_;
    std::vector<Command> pending_;
    std::vector<SDL_Vertex> vertices_;
    int threads_ = 1;
    int width_ = 0, height_ = 0;
    SDL_Texture* output_ = nullptr;
    int outputW_ = 0, outputH_ = 0;
};

// Destroys a texture, and the software drawing's copy of its pixels first when there is one (`soft`).
void DestroyTexture(SoftCanvas* soft, SDL_Texture* texture);

}  // namespace sdl

// Sprite atlas: the asset build's atlas.json and its PNG pages, loaded into textures.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace sdl {

struct AtlasRegion {
    SDL_Texture* texture = nullptr;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int pageW = 0, pageH = 0;  // page size in pixels, for texture coordinates
};

// The pages and regions read from the atlas index; parsing is separate from texture creation
// so the index format can be checked without a renderer.
struct AtlasIndex {
    struct Entry {
        int page = 0;
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<std::string> pages;
    std::unordered_map<std::string, Entry> sprites;
};

// Parses atlas.json text. Returns false when the index as a whole is unusable (not JSON, no page
// list, a page name that is not a plain file name). A sprite entry that is malformed, names a
// missing page or has no area is left out and described in *problems, so one bad entry costs one
// picture (drawn as its shape) and is still reported at start.
bool ParseAtlasIndex(const std::string& text, AtlasIndex* out, std::vector<std::string>* problems);

class Atlas {
  public:
    Atlas() = default;
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Loads the first atlas/atlas.json found under the roots (in order). No atlas at all is not an
    // error (the game draws plain shapes until the art lands). Every problem found (unreadable index
    // or page, bad entry) is appended to *problems, naming the file and the sprite; what is sound
    // is kept. Returns false when any problem was found.
    bool Load(SDL_Renderer* renderer, const std::vector<std::filesystem::path>& roots,
              std::vector<std::string>* problems);
    void Clear();

    // The region of a picture, or nullptr when the name is empty or unknown.
    const AtlasRegion* Find(const std::string& name) const;
    std::size_t Size() const { return regions_.size(); }

  private:
    std::vector<SDL_Texture*> pages_;
    std::unordered_map<std::string, AtlasRegion> regions_;
};

}  // namespace sdl

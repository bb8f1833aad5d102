// Atlas index parsing (nlohmann-json stays inside this file) and page loading with SDL_image.
#include "platform/sdl/Atlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/JsonText.h"

namespace sdl {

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
    AtlasIndex index;
    for (const auto& p : *pages) {
        if (!p.is_string()) return note("atlas.json: a page name is not a string"), false;
        auto name = p.get<std::string>();
        // Page names are file names beside atlas.json; one that climbs out of the folder is refused.
        std::filesystem::path pp(name);
        if (name.empty() || pp.is_absolute() || pp.has_parent_path() || name == "." || name == "..")
            return note("atlas.json: page name \"" + name + "\" is not a plain file name"), false;
        index.pages.push_back(std::move(name));
    }
    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_object())
        return note("atlas.json: \"sprites\" is not an object"), false;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const auto& s = it.value();
        AtlasIndex::Entry e;
        const char* fields[] = {"page", "x", "y", "w", "h"};
        int* targets[] = {&e.page, &e.x, &e.y, &e.w, &e.h};
        bool ok = true;
        for (int i = 0; i < 5 && ok; ++i) {
            auto f = s.is_object() ? s.find(fields[i]) : s.end();
            if (!s.is_object() || f == s.end() || !f->is_number_integer()) {
                note("atlas.json: sprite \"" + it.key() + "\" lacks an integer \"" + fields[i] + "\"");
                ok = false;
            } else {
                *targets[i] = f->get<int>();
            }
        }
        if (!ok) continue;
        if (e.page < 0 || e.page >= static_cast<int>(index.pages.size())) {
            note("atlas.json: sprite \"" + it.key() + "\" names page " + std::to_string(e.page) +
                 " but there are " + std::to_string(index.pages.size()));
            continue;
        }
        if (e.w <= 0 || e.h <= 0 || e.x < 0 || e.y < 0) {
            note("atlas.json: sprite \"" + it.key() + "\" has no area");
            continue;
        }
        index.sprites.emplace(it.key(), e);
    }
    *out = std::move(index);
    return true;
}

Atlas::~Atlas() {
    Clear();
}

void Atlas::Clear() {
    for (SDL_Texture* t : pages_)
        if (t) SDL_DestroyTexture(t);
    pages_.clear();
    regions_.clear();
}

bool Atlas::Load(SDL_Renderer* renderer, const std::vector<std::filesystem::path>& roots,
                 std::vector<std::string>* problems) {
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
    if (indexPath.empty()) return true;

    const std::string where = indexPath.string();
    std::vector<std::string> found;
    auto note = [&](const std::string& why) { found.push_back(why); };

    std::ifstream in(indexPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    AtlasIndex index;
    std::vector<std::string> parseProblems;
    if (!in) {
        note(where + ": cannot be read");
    } else {
        bool usable = ParseAtlasIndex(ss.str(), &index, &parseProblems);
        for (auto& p : parseProblems) note(where + ": " + p);
        if (!usable) index = AtlasIndex{};
    }

    // A page that fails to load costs only its own sprites.
    struct Page {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    std::vector<Page> pages;
    for (const auto& page : index.pages) {
        auto pagePath = indexPath.parent_path() / page;
        Page pg;
        if (SDL_Surface* surface = IMG_Load(pagePath.string().c_str())) {
            pg.tex = SDL_CreateTextureFromSurface(renderer, surface);
            pg.w = surface->w;
            pg.h = surface->h;
            SDL_FreeSurface(surface);
            if (!pg.tex) note(pagePath.string() + ": " + SDL_GetError());
        } else {
            note(pagePath.string() + ": " + IMG_GetError());
        }
        if (pg.tex) {
            SDL_SetTextureBlendMode(pg.tex, SDL_BLENDMODE_BLEND);
            pages_.push_back(pg.tex);
        }
        pages.push_back(pg);
    }
    for (const auto& [name, e] : index.sprites) {
        const Page& pg = pages[static_cast<std::size_t>(e.page)];
        if (!pg.tex) continue;
        if (e.x + e.w > pg.w || e.y + e.h > pg.h) {
            note(where + ": sprite \"" + name + "\" lies outside its page");
            continue;
        }
        regions_.emplace(name, AtlasRegion{pg.tex, e.page, e.x, e.y, e.w, e.h, pg.w, pg.h});
    }
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return found.empty();
}

const AtlasRegion* Atlas::Find(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace sdl

// Reading the scene settings file and its typed lookups.
#include "game/core/SceneSettings.h"
#include "engine/JsonText.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using Json = nlohmann::ordered_json;

// Turns "#RRGGBB" or "#RRGGBBAA" into channels from 0 to 1, and gives nullopt for other lengths, a
// missing '#' or a non-hex digit. For example "#FF8000" gives red 1, green 128/255 (about 0.502),
// blue 0, and alpha keeps its preset 1 because the loop ends after three pairs.
std::optional<SettingColor> ParseColor(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    // i steps over the '#' and then by two characters, while c counts channels. The length check
    // above limits this to three or four whole pairs, so s[k] and ch[c] stay in range.
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            char x = s[k];
            int d = x >= '0' && x <= '9'   ? x - '0'
                    : x >= 'a' && x <= 'f' ? x - 'a' + 10
                    : x >= 'A' && x <= 'F' ? x - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        ch[c] = static_cast<float>(v) / 255.0f;
    }
    return SettingColor{ch[0], ch[1], ch[2], ch[3]};
}

// Declared without a body, so only the types specialised below can be converted. Each
// specialisation checks the JSON type first, because get would throw on a mismatch such as a
// number read from a string.
template <class T>
std::optional<T> Convert(const Json& j);

template <>
std::optional<int> Convert<int>(const Json& j) {
    // A number written with a fraction is refused even when it is whole: 3 passes, 3.0 does not.
    if (!j.is_number_integer()) return std::nullopt;
    // Read as 64 bits so that a value such as 3000000000 is seen to exceed the int range and is
    // refused, not cut down to 32 bits.
    auto v = j.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}
template <>
std::optional<float> Convert<float>(const Json& j) {
    // Integers count as numbers too, so 1 in the file is accepted as 1.0.
    if (!j.is_number()) return std::nullopt;
    return static_cast<float>(j.get<double>());
}
template <>
std::optional<bool> Convert<bool>(const Json& j) {
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
}
template <>
std::optional<std::string> Convert<std::string>(const Json& j) {
    if (!j.is_string()) return std::nullopt;
    return j.get<std::string>();
}
template <>
std::optional<SettingColor> Convert<SettingColor>(const Json& j) {
    return ParseColor(j);
}

// All or nothing: one element of the wrong type refuses the whole array, so [1, 2, "x"] read as
// integers gives nullopt and not a shortened list. An empty array gives an empty vector, which is
// a success.
template <class T>
std::optional<std::vector<T>> ConvertArray(const Json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(j.size());
    for (const auto& e : j) {
        auto v = Convert<T>(e);
        if (!v) return std::nullopt;
        out.push_back(std::move(*v));
    }
    return out;
}
template <>
std::optional<std::vector<int>> Convert<std::vector<int>>(const Json& j) {
    return ConvertArray<int>(j);
}
template <>
std::optional<std::vector<float>> Convert<std::vector<float>>(const Json& j) {
    return ConvertArray<float>(j);
}
template <>
std::optional<std::vector<bool>> Convert<std::vector<bool>>(const Json& j) {
    return ConvertArray<bool>(j);
}
template <>
std::optional<std::vector<std::string>> Convert<std::vector<std::string>>(const Json& j) {
    return ConvertArray<std::string>(j);
}
template <>
std::optional<std::vector<SettingColor>> Convert<std::vector<SettingColor>>(const Json& j) {
    return ConvertArray<SettingColor>(j);
}

// The wording that follows "is not " in an error. A type needs a specialisation here as well as
// one of Convert before Required or Get can use it.
template <class T>
const char* TypeName();
template <>
const char* TypeName<int>() {
    return "an integer";
}
template <>
const char* TypeName<float>() {
    return "a number";
}
template <>
const char* TypeName<bool>() {
    return "true or false";
}
template <>
const char* TypeName<std::string>() {
    return "a string";
}
template <>
const char* TypeName<SettingColor>() {
    return "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
}
template <>
const char* TypeName<std::vector<int>>() {
    return "an array of integers";
}
template <>
const char* TypeName<std::vector<float>>() {
    return "an array of numbers";
}
template <>
const char* TypeName<std::vector<bool>>() {
    return "an array of true/false";
}
template <>
const char* TypeName<std::vector<std::string>>() {
    return "an array of strings";
}
template <>
const char* TypeName<std::vector<SettingColor>>() {
    return "an array of colours \"#RRGGBB\"";
}

// Follows a dotted key down nested objects: "a.b" finds "a" in the root, then "b" inside it. Since
// dots always split, a member whose own name holds a dot cannot be reached, and array elements
// cannot be addressed. The result points into the tree, so it is valid only while that tree lives.
// A member holding JSON null is still found, and so later fails as a wrong type, not as missing.
const Json* Lookup(const Json* root, std::string_view key) {
    const Json* node = root;
    while (node) {
        std::size_t dot = key.find('.');
        std::string part(key.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        // No dot was left in the key, so this part was the last one and its node is the answer.
        if (dot == std::string_view::npos) return node;
        key.remove_prefix(dot + 1);
    }
    return nullptr;
}

// Reads one required member and reports a content error when it is missing or malformed.
template <class T>
bool Required(const Json& root, const char* key, const std::string& file, std::vector<ContentError>& errors,
              T& out) {
    const Json* node = Lookup(&root, key);
    ContentError e{file, key, ""};
    if (!node) {
        e.problem = "missing";
    } else if (auto v = Convert<T>(*node)) {
        // `out` is written only on success; on a failure it keeps what it held, which is how the
        // settings keep their defaults.
        out = std::move(*v);
        return true;
    } else {
        e.problem = std::string("is not ") + TypeName<T>();
    }
    // Logged before the move below, which may leave e's strings empty.
    ErrorLog::Report(e);
    errors.push_back(std::move(e));
    return false;
}

// Reports a problem that Required cannot see, such as a value of the right type but out of range.
// An empty key stands for the file as a whole.
void Invalid(const std::string& file, const char* key, std::string problem,
             std::vector<ContentError>& errors) {
    ContentError e{file, key, std::move(problem)};
    ErrorLog::Report(e);
    errors.push_back(std::move(e));
}
}  // namespace

// Reads on after a bad member, so one pass collects the problems of all required members. The
// caller always gets a usable object: a refused member keeps its default, and `errors` tells
// whether anything went wrong.
SceneSettings SceneSettings::FromText(std::string_view text, const std::string& file,
                                      std::vector<ContentError>& errors) {
    SceneSettings s;
    s.file_ = file;
    std::string why;
    Json j = eng::ParseJson<Json>(text, &why);
    if (j.is_discarded() || !j.is_object()) {
        Invalid(file, "", j.is_discarded() ? why : "not a JSON object", errors);
        // An empty object stands in for the unusable text, so later lookups find no member and
        // report it as missing.
        s.json_ = std::make_shared<const Json>(Json::object());
        return s;
    }
    s.json_ = std::make_shared<const Json>(std::move(j));
    // Taken from the shared tree because j has just been moved from.
    const Json& root = *s.json_;

    // Values with a further rule are read into locals first and copied to the settings only once
    // they pass it; a star of -1 is reported and s.star stays as it was.
    int star = 0, diamond = 0, lastStage = 0;
    if (Required(root, "star", file, errors, star)) {
        if (star >= 0)
            s.star = star;
        else
            Invalid(file, "star", "must not be negative", errors);
    }
    if (Required(root, "diamond", file, errors, diamond)) {
        if (diamond >= 0)
            s.diamond = diamond;
        else
            Invalid(file, "diamond", "must not be negative", errors);
    }
    std::vector<int> hp;
    if (Required(root, "hpIncrease", file, errors, hp)) {
        // Hit points are multiplied and divided by these every stage: a zero or negative factor would
        // divide by zero or turn hit points negative.
        if (hp.size() < 4 || hp[0] <= 0 || hp[1] <= 0 || hp[2] <= 0 || hp[3] <= 0) {
            Invalid(file, "hpIncrease", "needs four positive integers", errors);
        } else {
            s.hpIncrease = std::move(hp);
        }
    }
    std::vector<int> firsts;
    if (Required(root, "chapterFirstStages", file, errors, firsts)) s.chapterFirstStages = std::move(firsts);
    if (Required(root, "lastStage", file, errors, lastStage)) {
        if (lastStage >= 1)
            s.lastStage = lastStage;
        else
            Invalid(file, "lastStage", "must be a stage from 1", errors);
    }
    std::vector<SettingColor> colors;
    if (Required(root, "typeColors", file, errors, colors)) {
        if (colors.size() < 7)
            Invalid(file, "typeColors", "needs one colour per element 0..6", errors);
        else
            s.typeColors = std::move(colors);
    }
    // The vector was either moved from or still holds a refused list, so it is emptied before
    // being used again.
    colors.clear();
    if (Required(root, "rarityColors", file, errors, colors)) {
        if (colors.size() < 4)
            Invalid(file, "rarityColors", "needs one colour per rarity 0..3", errors);
        else
            s.rarityColors = std::move(colors);
    }
    // These have no rule beyond their type, so Required writes straight into the fields.
    Required(root, "greyColor", file, errors, s.greyColor);
    Required(root, "plusCashEase", file, errors, s.plusCashEase);
    Required(root, "CashEase", file, errors, s.CashEase);
    Required(root, "unionEase", file, errors, s.unionEase);
    Required(root, "unionScaleEase", file, errors, s.unionScaleEase);
    Required(root, "flyEase", file, errors, s.flyEase);
    Required(root, "flyEase2", file, errors, s.flyEase2);
    return s;
}

// A file that cannot be opened gives one error and settings with defaults and an empty tree, the
// same state FromText returns for unusable text.
SceneSettings SceneSettings::Load(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Invalid(file.string(), "", "missing or unreadable", errors);
        SceneSettings s;
        s.file_ = file.string();
        s.json_ = std::make_shared<const Json>(Json::object());
        return s;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return FromText(ss.str(), file.string(), errors);
}

// Looks up a dotted key at the time of the call. Each failed call is logged again and goes only to
// the log, not to the error list given at loading; use Has first for a key that may be absent.
template <class T>
std::optional<T> SceneSettings::Get(std::string_view key) const {
    const Json* node = Find(key);
    ContentError e{file_, std::string(key), ""};
    if (!node) {
        e.problem = "missing";
    } else if (auto v = Convert<T>(*node)) {
        return v;
    } else {
        e.problem = std::string("is not ") + TypeName<T>();
    }
    ErrorLog::Report(e);
    return std::nullopt;
}

// Tells only that the key exists; Get can still fail on it when the type does not match.
bool SceneSettings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

const nlohmann::ordered_json* SceneSettings::Find(std::string_view key) const {
    // Without a tree, every key counts as absent.
    return json_ ? Lookup(json_.get(), key) : nullptr;
}

// The body of Get is in this source file, so other files can link only to the types instantiated
// here. A new type needs a line here besides its Convert and TypeName specialisations.
template std::optional<int> SceneSettings::Get<int>(std::string_view) const;
template std::optional<float> SceneSettings::Get<float>(std::string_view) const;
template std::optional<bool> SceneSettings::Get<bool>(std::string_view) const;
template std::optional<std::string> SceneSettings::Get<std::string>(std::string_view) const;
template std::optional<SettingColor> SceneSettings::Get<SettingColor>(std::string_view) const;
template std::optional<std::vector<int>> SceneSettings::Get<std::vector<int>>(std::string_view) const;
template std::optional<std::vector<float>> SceneSettings::Get<std::vector<float>>(std::string_view) const;
template std::optional<std::vector<bool>> SceneSettings::Get<std::vector<bool>>(std::string_view) const;
template std::optional<std::vector<std::string>> SceneSettings::Get<std::vector<std::string>>(
    std::string_view) const;
template std::optional<std::vector<SettingColor>> SceneSettings::Get<std::vector<SettingColor>>(
    std::string_view) const;

/*
 * Turns the fields of one parsed JSON object into plain values, throwing through Fail at the first
 * fault. Lookups go through Get, and numbers are compared with their limits in a wide type before
 * being narrowed to int or float. Object and At hand back a further reader with a longer path, so
 * an error deep in the file still names its whole route. A reader only refers to the JSON it was
 * given, so the parsed root must outlive every reader made from it.
 */
#include "core/ContentFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ContentError.h"
#include "platform/storage/Assets.h"

namespace {

using nlohmann::json;

std::string Shown(float value) {
    // %g drops trailing zeros, so a limit of 10.0f reads "10" in the message and 0.5f reads "0.5".
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Range(const std::string& least, const std::string& most) { return "from " + least + " to " + most; }

// Compares in 64 bits whatever the file wrote: a count of 4 294 967 297 must not become 1 first.
bool WholeNumberWithin(const json& v, int64_t least, int64_t most) {
    // The parser stores whole numbers without a minus sign as unsigned. Read as signed, 2^63 would
    // turn negative and could pass the check against `most`.
    if (v.is_number_unsigned()) {
        const uint64_t value = v.get<uint64_t>();
        // A `least` of zero or below holds for any unsigned value and must not be cast: with
        // limits -5 to 10, -5 would become a huge number and 3 would be refused.
        return value <= static_cast<uint64_t>(most) && (least <= 0 || value >= static_cast<uint64_t>(least));
    }
    const int64_t value = v.get<int64_t>();
    return value >= least && value <= most;
}

// The folder itself once symbolic links are followed, and `inside` a path beneath it.
bool Beneath(const std::filesystem::path& folder, const std::filesystem::path& inside) {
    // Compares whole path components, not characters, so /game/assets2/x does not count as beneath
    // /game/assets. The second test refuses the folder itself, where nothing is left over.
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), inside.begin(), inside.end());
    return end == folder.end() && rest != inside.end();
}

}  // namespace

ContentFields::ContentFields(const json& object, std::string path, std::string file)
    : object_(object), path_(std::move(path)), file_(std::move(file)) {}

const json& ContentFields::Get(const char* name) const {
    const auto it = object_.find(name);
    if (it == object_.end()) Fail(name, "missing");
    return *it;
}

ContentFields ContentFields::Object(const char* name) const {
    const json& v = Get(name);
    if (!v.is_object()) Fail(name, "expected an object");
    return ContentFields(v, path_ + name + ".", file_);
}

size_t ContentFields::Count(const char* name, size_t least, size_t most) const {
    const json& v = Get(name);
    if (!v.is_array()) Fail(name, "expected a list");
    if (v.size() < least || v.size() > most)
        Fail(name, "must hold " + Range(std::to_string(least), std::to_string(most)) + " entries, holds " + std::to_string(v.size()));
    return v.size();
}

ContentFields ContentFields::At(const char* name, size_t index) const {
    const std::string entry = std::string(name) + "[" + std::to_string(index) + "]";
    // Call Count first: on a value that is no list, or an index past its end, at() throws the JSON
    // library's own exception, not a ContentError.
    const json& v = Get(name).at(index);
    if (!v.is_object()) Fail(entry, "expected an object");
    return ContentFields(v, path_ + entry + ".", file_);
}

std::string ContentFields::Text(const char* name, size_t longest) const {
    const json& v = Get(name);
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(name, "expected a text");
    const std::string& text = v.get_ref<const std::string&>();
    if (text.size() > longest) Fail(name, "must be at most " + std::to_string(longest) + " bytes long");
    return text;
}

int ContentFields::Int(const char* name, int least, int most) const {
    const json& v = Get(name);
    // A number written with a fraction or exponent, such as 5.0, is stored as floating point and
    // refused here.
    if (!v.is_number_integer()) Fail(name, "expected a whole number");
    if (!WholeNumberWithin(v, least, most))
        Fail(name, "must be " + Range(std::to_string(least), std::to_string(most)) + ", got " + v.dump());
    return static_cast<int>(v.get<int64_t>());
}

float ContentFields::Number(const char* name, float least, float most) const {
    const json& v = Get(name);
    if (!v.is_number()) Fail(name, "expected a number");
    const double value = v.get<double>();
    // Checked as double, so 1e300 is refused before the cast to float. The negated form would
    // refuse a NaN too.
    if (!(value >= least && value <= most)) Fail(name, "must be " + Range(Shown(least), Shown(most)) + ", got " + v.dump());
    return static_cast<float>(value);
}

Engine::Vec2 ContentFields::Pair(const char* name, float least, float most) const {
    const json& v = Get(name);
    // The size test must precede v[0] and v[1], because indexing a const list past its end is
    // undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(name, "expected two numbers");
    const double x = v[0].get<double>();
    const double y = v[1].get<double>();
    if (!(x >= least && x <= most && y >= least && y <= most))
        Fail(name, "each must be " + Range(Shown(least), Shown(most)) + ", got " + v.dump());
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::vector<int> ContentFields::Rising(const char* name, size_t fewest, size_t most, int below, int least, int largest) const {
    const size_t count = Count(name, fewest, most);
    const json& list = Get(name);
    std::vector<int> values;
    // Seeding with `below` puts the first entry under the same rule as the rest. With `below` 5,
    // the list 8, 12, 12 passes twice and then fails at entry [2], as 12 is not larger than 12.
    int previous = below;
    for (size_t i = 0; i < count; ++i) {
        const std::string entry = std::string(name) + "[" + std::to_string(i) + "]";
        const json& v = list[i];
        if (!v.is_number_integer()) Fail(entry, "expected a whole number");
        if (!WholeNumberWithin(v, least, largest))
            Fail(entry, "must be " + Range(std::to_string(least), std::to_string(largest)) + ", got " + v.dump());
        const int value = static_cast<int>(v.get<int64_t>());
        // A step that adds nothing would be free, and one that takes away would pay the player.
        if (value <= previous) Fail(entry, "must be larger than " + std::to_string(previous) + ", got " + std::to_string(value));
        values.push_back(value);
        previous = value;
    }
    return values;
}

std::vector<std::string> ContentFields::Names(const char* name, size_t most, size_t longest) const {
    const json& v = Get(name);
    if (!v.is_array()) Fail(name, "expected a list of names");
    // Only the upper count is limited: an empty list gives an empty result, and repeated names are
    // kept.
    if (v.size() > most) Fail(name, "must hold at most " + std::to_string(most) + " names, holds " + std::to_string(v.size()));
    std::vector<std::string> names;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string entry = std::string(name) + "[" + std::to_string(i) + "]";
        if (!v[i].is_string() || v[i].get_ref<const std::string&>().empty()) Fail(entry, "expected a name");
        if (v[i].get_ref<const std::string&>().size() > longest)
            Fail(entry, "must be at most " + std::to_string(longest) + " bytes long");
        names.push_back(v[i].get<std::string>());
    }
    return names;
}

std::string ContentFields::AssetFile(const char* name) const {
    namespace fs = std::filesystem;
    const std::string text = Text(name, 256);
    const fs::path relative(text);
    // Only a whole component equal to ".." counts as climbing, so a name like "a..b.png" passes.
    const bool climbs = std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
    if (relative.is_absolute() || climbs || text.find('\0') != std::string::npos)
        Fail(name, "must be a relative path inside the assets folder, got " + text);
    std::error_code error;
    // Resolving links needs an existing file, so a missing one sets `error` here. The folder is
    // resolved as well, since comparing a resolved path with an unresolved one could fail for a
    // file that is inside.
    const fs::path real = fs::canonical(Engine::Assets::Path(text), error);
    if (error || !fs::is_regular_file(real, error)) Fail(name, "no such file in the assets folder: " + text);
    const fs::path folder = fs::canonical(Engine::Assets::Root(), error);
    if (error || !Beneath(folder, real)) Fail(name, "leads out of the assets folder: " + text);
    // Returns the relative text as written, not the resolved path.
    return text;
}

void ContentFields::Fail(const std::string& name, const std::string& problem) const {
    // path_ already ends in its dot, so "upgradesConfig." and "lengthStart" join to
    // "upgradesConfig.lengthStart".
    throw ContentError(file_, path_ + name, problem);
}

/*
 * Reads the source tree as text and checks which headers its files include; nothing of the game is
 * run. Layers takes the layer order from CMakeLists.txt, SourcesOf gathers the files of a folder
 * and IncludesOf picks out their include lines. The first test ranks the layers and reports quoted
 * includes that point to a higher one. The second starts from the game's own files and follows
 * platform headers from one to the next, looking for third-party headers and names. Both gather
 * their findings in a list, so one run reports them together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

const fs::path kSource = REELDEEP_SOURCE_DIR;

// A file that cannot be opened gives an empty string, so a missing CMakeLists.txt ends as an empty
// layer list.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The layers bottom to top, as the build lists them.
std::vector<std::string> Layers() {
    const std::string cmake = ReadFile(kSource / "CMakeLists.txt");
    std::smatch found;
    // The pattern takes lower-case names parted by spaces on one line. A list broken over lines,
    // or a name with a digit or underscore, does not match and gives no layers, which the first
    // test's size check then reports.
    if (!std::regex_search(cmake, found, std::regex(R"(set\(REELDEEP_LAYERS ([a-z ]+)\))"))) return {};
    std::vector<std::string> layers;
    std::istringstream names(found[1].str());
    for (std::string name; names >> name;) layers.push_back(name);
    return layers;
}

struct Include {
    fs::path file;
    int line;
    std::string target;  // as written between the quotes or brackets
    bool system;         // <...>
};

std::vector<Include> IncludesOf(const fs::path& file) {
    // Anchored at the line's start, so an include behind // is not taken. The first group is the
    // opening sign, which tells <...> from quotes.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (std::regex_search(line, m, include)) found.push_back({file, number, m[2].str(), m[1].str() == "<"});
    }
    return found;
}

std::vector<fs::path> SourcesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    // A recursive iterator throws on a folder that does not exist; a layer without one counts as
    // having no files.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && (entry.path().extension() == ".h" || entry.path().extension() == ".cpp"))
            files.push_back(entry.path());
    return files;
}

std::string Where(const Include& include) {
    return fs::relative(include.file, kSource).string() + ":" + std::to_string(include.line) + ": " + include.target;
}

// The libraries the platform keeps to itself, and the prefixes of their names.
const std::regex kThirdPartyHeader(R"(^(SDL|box2d/|sqlite3|curl/|unicode/|libav|libsw))");
const std::regex kThirdPartyName(R"(\b(b2[A-Z]\w*|SDL_\w+|sqlite3\w*|CURL\w*|UChar\w*|icu::|AV[A-Z]\w+|Sws\w+|Mix_\w+|TTF_\w+))");

TEST(LayerTest, NoIncludeRunsBackUpTheLayers) {
    const std::vector<std::string> layers = Layers();
    ASSERT_GE(layers.size(), 8u) << "CMakeLists.txt lists the layers in REELDEEP_LAYERS";
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < layers.size(); ++i) rank[layers[i]] = i;
    std::vector<std::string> upward;
    for (const std::string& layer : layers)
        for (const fs::path& file : SourcesOf(kSource / "src" / layer))
            for (const Include& include : IncludesOf(file)) {
                // For "platform/audio/AudioDevice.h" this gives "platform". A target without a
                // slash stays whole and, unless a layer has that very name, is passed over below.
                const std::string folder = include.target.substr(0, include.target.find('/'));
                // The count comes before the lookup because operator[] would add an unknown folder
                // with rank 0. Equal ranks pass, so a layer may include itself.
                if (!include.system && rank.count(folder) && rank[folder] > rank[layer]) upward.push_back(Where(include));
            }
    EXPECT_TRUE(upward.empty()) << "includes that run back up:\n" << testing::PrintToString(upward);
}

// The game reaches the outside world through the platform alone, and what it sees of the platform
// (every platform header it includes, and every one those include) names no type of the libraries
// underneath.
TEST(LayerTest, TheGameSeesNoThirdPartyLibraryOfThePlatform) {
    std::vector<fs::path> game;
    for (const std::string& layer : Layers())
        if (layer != "platform")
            for (const fs::path& file : SourcesOf(kSource / "src" / layer)) game.push_back(file);
    for (const fs::path& file : SourcesOf(kSource / "app")) game.push_back(file);
    ASSERT_FALSE(game.empty());

    std::vector<std::string> problems;
    std::set<std::string> seen;
    std::vector<std::string> pending;
    for (const fs::path& file : game)
        for (const Include& include : IncludesOf(file)) {
            if (include.system && std::regex_search(include.target, kThirdPartyHeader)) problems.push_back(Where(include));
            if (!include.system && include.target.rfind("platform/", 0) == 0) pending.push_back(include.target);
        }
    while (!pending.empty()) {
        const std::string header = pending.back();
        pending.pop_back();
        // A header already followed is skipped, which also ends the walk when headers include one
        // another.
        if (!seen.insert(header).second) continue;
        const fs::path file = kSource / "src" / header;
        for (const Include& include : IncludesOf(file)) {
            if (include.system && std::regex_search(include.target, kThirdPartyHeader)) problems.push_back(Where(include));
            if (!include.system && include.target.rfind("platform/", 0) == 0) pending.push_back(include.target);
        }
        std::ifstream in(file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            // Cut at the first //, so a library named in a trailing comment is no finding. Without
            // one, find gives npos and the line stays whole.
            const std::string code = line.substr(0, line.find("//"));
            std::smatch name;
            if (std::regex_search(code, name, kThirdPartyName))
                problems.push_back(header + ":" + std::to_string(number) + ": " + name[1].str());
        }
    }
    // A walk that followed nothing would find no problems either and pass, so the number of
    // headers reached is checked too.
    EXPECT_GT(seen.size(), 20u) << "the game's view of the platform was followed";
    EXPECT_TRUE(problems.empty()) << "third-party names the game can see:\n" << testing::PrintToString(problems);
}

}  // namespace

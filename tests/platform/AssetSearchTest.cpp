/*
 * Checks how the assets folder is found, on a made-up machine built in the temporary folder. The
 * inputs, such as the binary's path and the environment's value, are turned by Places into
 * candidate folders in order of preference; Choose picks the first that holds the marker file, and
 * Describe writes the line for when none does. The environment's value is passed in as an
 * argument, so the tests need not change the real one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/storage/AssetSearch.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A made-up machine: an installed prefix, a loose folder, a checkout with its build tree, and a
// folder $REELDEEP_ASSETS may name. Folders marked "full" hold config/MainConfig.json.
class AssetSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("reeldeep-assetsearch-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // "build-old" begins with the same letters as "build", which would fool a check that
        // compares paths as plain strings instead of folder by folder.
        for (const char* folder : {"prefix/bin", "loose", "checkout/build/tests", "checkout/build-old", "elsewhere"})
            fs::create_directories(root / folder);
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes the folder count as holding the content by writing the marker file, and returns the
    // path so that a test can use it as the expected choice.
    fs::path Full(const fs::path& folder) {
        fs::create_directories(folder / "config");
        std::ofstream(folder / AssetSearch::kMarker) << "{}";
        return folder;
    }

    // The relative path starts from the binary's folder: for prefix/bin/reeldeep it leads to
    // prefix/share/reel-deep. The last two values are the build tree and the source assets that a
    // binary inside that tree may use.
    AssetSearch::Inputs Machine(const fs::path& executable, std::optional<std::string> environment) const {
        return {executable, "../share/reel-deep", std::move(environment), root / "checkout/build", root / "checkout/assets"};
    }

    fs::path root;
};

TEST_F(AssetSearchTest, TheFirstFolderHoldingTheContentWinsBesideTheBinaryThenTheEnvironmentThenTheSourceTree) {
    const fs::path installed = Full(root / "prefix/share/reel-deep");
    const fs::path named = Full(root / "elsewhere/assets");
    const fs::path source = Full(root / "checkout/assets");
    // This folder exists but has no marker itself; the full one is its subfolder "assets".
    const std::string empty = (root / "elsewhere").string();

    struct Case {
        const char* what;
        fs::path executable;
        std::optional<std::string> environment;
        std::optional<fs::path> chosen;
    };
    // An environment naming a folder without the marker does not end the search: the build tree
    // then falls back to the source assets, while a loose binary is left with nothing. The
    // climbing path begins with the build tree as text but resolves to loose/reeldeep, so it must
    // not count as inside.
    const Case cases[] = {
        {"installed, environment set too", root / "prefix/bin/reeldeep", named.string(), installed},
        {"installed", root / "prefix/bin/reeldeep", std::nullopt, installed},
        {"a loose binary and the environment", root / "loose/reeldeep", named.string(), named},
        {"a loose binary, the environment naming an empty folder", root / "loose/reeldeep", empty, std::nullopt},
        {"a loose binary alone", root / "loose/reeldeep", std::nullopt, std::nullopt},
        {"the build tree", root / "checkout/build/reeldeep", std::nullopt, source},
        {"a test program deeper in the build tree", root / "checkout/build/tests/tests_app", std::nullopt, source},
        {"the build tree, the environment naming an empty folder", root / "checkout/build/reeldeep", empty, source},
        {"the build tree, the environment naming assets", root / "checkout/build/reeldeep", named.string(), named},
        {"a build tree beside this one is not it", root / "checkout/build-old/reeldeep", std::nullopt, std::nullopt},
        {"a path that climbs out of the build tree", root / "checkout/build/../../loose/reeldeep", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<AssetSearch::Place> place = AssetSearch::Choose(AssetSearch::Places(Machine(c.executable, c.environment)));
        ASSERT_EQ(place.has_value(), c.chosen.has_value()) << c.what;
        if (place) {
            // Compared in canonical form, because the same folder may be spelled differently, for
            // example with a ".." after bin.
            EXPECT_EQ(fs::weakly_canonical(place->folder), fs::weakly_canonical(*c.chosen)) << c.what;
        }
    }
}

// No folder is made full in this test, so each search fails. The binary lies outside the build
// tree, and the source assets must therefore not appear among the folders tried.
TEST_F(AssetSearchTest, WhenNoFolderHoldsTheContentOneLineNamesEveryFolderTried) {
    struct Case {
        std::optional<std::string> environment;
        std::string line;
    };
    const std::string beside = (root / "prefix/share/reel-deep").string();
    // A variable that is not set adds a closing remark, while one that is set adds its folder to
    // the list.
    const Case cases[] = {
        {std::nullopt, "no assets folder holds config/MainConfig.json: tried " + beside +
                           " (beside the binary); REELDEEP_ASSETS is not set"},
        {"/nowhere", "no assets folder holds config/MainConfig.json: tried " + beside +
                         " (beside the binary), /nowhere ($REELDEEP_ASSETS)"},
    };
    for (const Case& c : cases) {
        const AssetSearch::Inputs inputs = Machine(root / "prefix/bin/reeldeep", c.environment);
        // Kept in a variable so that the line describes the very list that Choose has turned down.
        const std::vector<AssetSearch::Place> places = AssetSearch::Places(inputs);
        ASSERT_FALSE(AssetSearch::Choose(places));
        EXPECT_EQ(AssetSearch::Describe(inputs, places), c.line);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/RegularFile.h"

namespace {

using Engine::RegularFile;
using Status = RegularFile::Status;

// Nothing but a regular file within the cap is read; a device or a pipe is refused before it is
// opened, so neither can block the reader.
TEST(RegularFileTest, ReadsOnlyRegularFilesWithinTheCap) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("reeldeep-regular-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ten.txt") << "0123456789";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "ten.txt", folder / "link.txt");
    struct Case {
        std::filesystem::path file;
        size_t cap;
        Status status;
        const char* text;
    };
    const Case cases[] = {
        {folder / "ten.txt", 10, Status::Read, "0123456789"},
        {folder / "link.txt", 10, Status::Read, "0123456789"},
        {folder / "ten.txt", 9, Status::TooLarge, ""},
        {folder / "none.txt", 10, Status::Missing, ""},
        {folder / "ten.txt/inside", 10, Status::Missing, ""},
        {folder, 10, Status::NotRegular, ""},
        {folder / "pipe", 10, Status::NotRegular, ""},
        {"/dev/zero", 10, Status::NotRegular, ""},
        {"/dev/null", 10, Status::NotRegular, ""},
    };
    for (const Case& c : cases) {
        std::string text = "left over";
        EXPECT_EQ(RegularFile::Read(c.file, c.cap, text), c.status) << c.file;
        EXPECT_EQ(text, c.text) << c.file;
    }
    EXPECT_EQ(RegularFile::Describe(Status::TooLarge, 9), "larger than 9 bytes");
    std::filesystem::remove_all(folder);
}

}  // namespace

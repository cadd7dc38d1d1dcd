#include "platform/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Engine {
namespace {

RegularFile::Status StatusOfOpenError(int error) {
    return error == ENOENT || error == ENOTDIR ? RegularFile::Status::Missing : RegularFile::Status::Unreadable;
}

}  // namespace

RegularFile::Status RegularFile::Read(const std::filesystem::path& file, size_t maxBytes, std::string& out) {
    out.clear();
    // Judged before opening: opening a device or a pipe can already block or have effects.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) return StatusOfOpenError(errno);
    if (!S_ISREG(named.st_mode)) return Status::NotRegular;
    if (static_cast<unsigned long long>(named.st_size) > maxBytes) return Status::TooLarge;

    // Non-blocking, and checked again once open, in case the name was swapped for a pipe between
    // the two looks.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return StatusOfOpenError(errno);
    struct stat opened {};
    Status status = Status::Read;
    if (::fstat(fd, &opened) != 0) status = Status::Unreadable;
    else if (!S_ISREG(opened.st_mode)) status = Status::NotRegular;

    std::string text;
    char buffer[64 * 1024];
    while (status == Status::Read) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) status = Status::Unreadable;
        else if (got == 0) break;
        // A file that grows while it is read is held to the same cap.
        else if (text.size() + static_cast<size_t>(got) > maxBytes) status = Status::TooLarge;
        else text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (status == Status::Read) out = std::move(text);
    return status;
}

std::string RegularFile::Describe(Status status, size_t maxBytes) {
    switch (status) {
        case Status::Read: return {};
        case Status::Missing: return "missing";
        case Status::NotRegular: return "not a regular file";
        case Status::TooLarge: return "larger than " + std::to_string(maxBytes) + " bytes";
        case Status::Unreadable: break;
    }
    return "unreadable";
}

}  // namespace Engine

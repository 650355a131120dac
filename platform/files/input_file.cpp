// OpenInput: a non-blocking open, then a look at what was opened.
#include "platform/files/input_file.h"

#include "platform/files/printable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

std::string Kind(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "";
}

// The descriptor of a regular file, or -1 with the reason in error. The open does not wait
// for a FIFO's writer, nor make a terminal the controlling one.
int OpenRegular(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        error = "cannot read " + Printable(path) + ": " + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        const std::string kind = Kind(info.st_mode);
        error = Printable(path) + " is " + (kind.empty() ? "" : kind + ", ") + "not a regular file";
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

InputStream OpenInput(const std::string& path, std::string& error) {
    const int fd = OpenRegular(path, error);
    if (fd < 0)
        return InputStream(nullptr, std::fclose);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    InputStream stream(fdopen(fd, "rb"), std::fclose);
    if (!stream) {
        error = "cannot read " + Printable(path) + ": " + std::strerror(errno);
        close(fd);
    }
    return stream;
}

std::string CheckInput(const std::string& path) {
    std::string error;
    const int fd = OpenRegular(path, error);
    if (fd >= 0)
        close(fd);
    return error;
}

} // namespace files

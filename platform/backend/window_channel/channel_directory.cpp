// The per-user, per-display directory of the window channel.
#include "platform/backend/window_channel/channel_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace plat::channel {
namespace {

// A directory of ours that no one else may enter, so that no one else can place or replace a
// socket in it. lstat: a symbolic link is not followed, and so refused.
bool Private(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

bool MakePrivate(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return Private(path);
}

std::string RuntimeBase() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && Private(runtime))
        return runtime;
    std::string fallback = "/tmp/qel-" + std::to_string(geteuid());
    return MakePrivate(fallback) ? fallback : std::string();
}

} // namespace

std::string DisplayKey(const std::string& display) {
    std::string name = display;
    size_t colon = name.rfind(':');
    size_t dot = name.rfind('.');
    if (colon != std::string::npos && dot != std::string::npos && dot > colon + 1) {
        bool screen = dot + 1 < name.size();
        for (size_t i = dot + 1; i < name.size(); ++i)
            screen = screen && std::isdigit(static_cast<unsigned char>(name[i]));
        if (screen)
            name.resize(dot);
    }
    std::string key;
    for (char c : name) {
        bool plain =
            std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        key += plain ? c : '_';
    }
    if (key.empty() || key == "." || key == "..")
        key = "_" + key;
    return key;
}

std::string DisplayDirectory(const std::string& display) {
    std::string base = RuntimeBase();
    if (base.empty())
        return {};
    std::string windows = base + "/qel-windows";
    std::string directory = windows + "/" + DisplayKey(display);
    if (!MakePrivate(windows) || !MakePrivate(directory))
        return {};
    return directory;
}

} // namespace plat::channel

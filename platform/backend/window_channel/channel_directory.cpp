// The per-user, per-display directory of the window channel.
#include "platform/backend/window_channel/channel_directory.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace plat::channel {
namespace {

// Keys are cut to this length, shorter where the directory's path leaves less room.
constexpr size_t kMaxKey = 48;
// A cut key keeps at least this much of the name before its hash.
constexpr size_t kMinKey = 24;
// Fallbacks tried under /tmp after /tmp/qel-<uid>.
constexpr int kTmpFallbacks = 9;

enum class Level { Private, Missing, Unsafe };

// A directory of ours that no one else may enter, so that no one else can place or replace a
// socket in it. lstat: a symbolic link is not followed, and so refused.
Level Check(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? Level::Missing : Level::Unsafe;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0
               ? Level::Private
               : Level::Unsafe;
}

Level MakePrivate(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Level::Unsafe;
    return Check(path);
}

void Say(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
}

bool AllDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// An X display's name in one spelling: [host]:number[.screen], the screen dropped, the local
// socket's host ("unix" or none) left out, the number without leading zeros. A host that
// names a network transport ("localhost:10") stays: through it the same number may well be
// another server (a forwarded one).
std::string CanonicalX(const std::string& name) {
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return name;
    std::string host = name.substr(0, colon);
    std::string number = name.substr(colon + 1);
    const size_t dot = number.find('.');
    if (dot != std::string::npos && AllDigits(number.substr(0, dot)) &&
        AllDigits(number.substr(dot + 1)))
        number.resize(dot);
    if (!AllDigits(number))
        return name;
    number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
    if (host == "unix")
        host.clear();
    return host + ":" + number;
}

uint64_t Hash(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The display's name as a file name of at most length characters.
std::string KeyOfLength(const std::string& display, size_t length) {
    // The driver's name comes first and holds no '-'.
    const size_t dash = display.find('-');
    std::string name = dash == std::string::npos
                           ? display
                           : display.substr(0, dash + 1) + CanonicalX(display.substr(dash + 1));
    std::string key;
    for (char c : name) {
        bool plain =
            std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
        key += plain ? c : '_';
    }
    if (key.size() > length) {
        char hash[18];
        std::snprintf(hash, sizeof hash, "-%016" PRIx64, Hash(name));
        key = key.substr(0, length - 17) + hash;
    }
    if (key.empty() || key == "." || key == "..")
        key = "_" + key;
    return key;
}

// The display's directory under a base that is already private, with a key short enough that
// every name in it, the longest entry too, fits a socket address; empty when a level is not
// private or the base leaves no room.
std::string Under(const std::string& base, const std::string& display) {
    const std::string windows = base + "/qel-windows";
    const size_t used = windows.size() + 1 + 1 + kMaxEntryName + 1;
    const size_t room = sizeof(sockaddr_un{}.sun_path);
    if (used + kMinKey > room)
        return {};
    const std::string directory =
        windows + "/" + KeyOfLength(display, std::min(kMaxKey, room - used));
    if (MakePrivate(windows) != Level::Private || MakePrivate(directory) != Level::Private)
        return {};
    return directory;
}

} // namespace

std::string DisplayKey(const std::string& display) {
    return KeyOfLength(display, kMaxKey);
}

std::string DisplayDirectory(const std::string& display, const std::string& shared) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && Check(runtime) == Level::Private) {
        std::string directory = Under(runtime, display);
        if (!directory.empty())
            return directory;
    }
    // The shared folder: a name there may have been taken by someone else first. Everyone of
    // this user walks the same names in the same order, so they still meet.
    const std::string tmp = shared + "/qel-" + std::to_string(geteuid());
    std::string passedOver;
    for (int i = 0; i <= kTmpFallbacks; ++i) {
        const std::string base = i == 0 ? tmp : tmp + "-" + std::to_string(i);
        std::string directory = MakePrivate(base) == Level::Private ? Under(base, display) : "";
        if (!directory.empty()) {
            if (!passedOver.empty())
                Say(passedOver + " is not a private directory of this user; using " + base);
            return directory;
        }
        if (passedOver.empty())
            passedOver = base;
    }
    Say("no private directory for the window channel (" + tmp +
        " and its fallbacks are not this user's); other programs on the display are not seen");
    return {};
}

} // namespace plat::channel

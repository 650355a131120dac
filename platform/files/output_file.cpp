// OutputFile: temporary files renamed over their targets, and their removal on fatal signals.
#include "platform/files/output_file.h"

#include "platform/files/printable.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace files {

namespace {

// The temporary files in progress, as a signal handler may read them.
struct Unfinished {
    volatile sig_atomic_t used;
    char path[PATH_MAX];
};
const int kMaxUnfinished = 8;
Unfinished g_unfinished[kMaxUnfinished];

const int kFatalSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

int Remember(const std::string& path) {
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kMaxUnfinished; ++i) {
        if (!g_unfinished[i].used) {
            std::memcpy(g_unfinished[i].path, path.c_str(), path.size() + 1);
            g_unfinished[i].used = 1;
            return i;
        }
    }
    return -1;
}

void Forget(int slot) {
    if (slot >= 0)
        g_unfinished[slot].used = 0;
}

void RemoveUnfinished(int signal) {
    const int saved = errno;
    for (Unfinished& file : g_unfinished)
        if (file.used)
            unlink(file.path);
    errno = saved;
    // The handler was reset on entry: the signal now ends the process as it would have.
    raise(signal);
}

// The fatal signals held back while a file changes its name.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : kFatalSignals)
            sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &m_before);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &m_before, nullptr); }

private:
    sigset_t m_before;
};

// SIGPIPE held back from a write that must not end the program; one the write raised is taken
// back, and the write fails with EPIPE instead.
class BrokenPipeHeld {
public:
    BrokenPipeHeld() {
        pthread_sigmask(SIG_BLOCK, &Pipe(), &m_before);
        m_wasPending = Pending();
    }
    ~BrokenPipeHeld() {
        const timespec none{0, 0};
        if (!m_wasPending && Pending())
            sigtimedwait(&Pipe(), nullptr, &none);
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    BrokenPipeHeld(const BrokenPipeHeld&) = delete;
    BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;

private:
    static const sigset_t& Pipe() {
        static const sigset_t pipe = [] {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGPIPE);
            return set;
        }();
        return pipe;
    }
    static bool Pending() {
        sigset_t pending;
        return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }

    sigset_t m_before;
    bool m_wasPending = false;
};

mode_t Umask() {
    static const mode_t mask = [] {
        const mode_t current = umask(0);
        umask(current);
        return current;
    }();
    return mask;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name ends at once symbolic links are followed; a link to nothing yet ends at the
// name it points to. False (errno set) for a loop of links.
bool FollowLinks(const std::string& path, std::string& target, struct stat& info, bool& exists) {
    target = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (lstat(target.c_str(), &info) != 0) {
            exists = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0)
            return false;
        link[length] = '\0';
        target = link[0] == '/' ? std::string(link) : Folder(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

std::string Reason(const std::string& path, int error) {
    return "cannot write " + Printable(path) + ": " + std::strerror(error);
}

} // namespace

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::Open(const std::string& path, std::string& error, Wait wait) {
    Abandon();
    m_path = path;
    m_wait = wait;
    struct stat info;
    bool exists = false;
    if (!FollowLinks(path, m_target, info, exists)) {
        error = Reason(path, errno);
        return false;
    }
    int fd = -1;
    if (exists && S_ISDIR(info.st_mode)) {
        error = Reason(path, EISDIR);
        return false;
    }
    // A file the user may not write stays as it is, although its folder would allow the rename.
    if (exists && S_ISREG(info.st_mode) && access(m_target.c_str(), W_OK) != 0) {
        error = Reason(path, errno);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a FIFO has no contents to spare: it is written as it is.
        fd = open(m_target.c_str(),
                  O_WRONLY | O_NOCTTY | O_CLOEXEC | (wait == Wait::Never ? O_NONBLOCK : 0));
    } else {
        m_mode = exists ? info.st_mode & 0777 : 0666 & ~Umask();
        // Hidden, next to the target, so that the rename stays within one file system; a long
        // name is cut short to leave room for the suffix.
        m_temp = Folder(m_target) + "/." + BaseName(m_target).substr(0, 200) + ".XXXXXX";
        SignalsHeld held;
        fd = mkostemp(m_temp.data(), O_CLOEXEC);
        if (fd >= 0)
            m_slot = Remember(m_temp);
        else
            m_temp.clear();
    }
    if (fd >= 0)
        m_stream = fdopen(fd, "wb");
    if (!m_stream) {
        const int reason = errno;
        if (fd >= 0)
            close(fd);
        Abandon();
        error = Reason(path, reason);
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (!m_stream) {
        error = Reason(m_path, EBADF);
        return false;
    }
    int reason = 0;
    std::optional<BrokenPipeHeld> quiet;
    if (m_wait == Wait::Never)
        quiet.emplace();
    if (std::fflush(m_stream) != 0 || std::ferror(m_stream))
        reason = errno ? errno : EIO;
    const int fd = fileno(m_stream);
    // The rename alone keeps a reader from seeing half a file; waiting for the disk as well
    // makes the file survive a crash.
    if (!reason && !m_temp.empty() &&
        (fchmod(fd, m_mode) != 0 || (m_wait == Wait::Allowed && fsync(fd) != 0)))
        reason = errno;
    if (std::fclose(m_stream) != 0 && !reason)
        reason = errno;
    m_stream = nullptr;
    quiet.reset();
    if (!reason && !m_temp.empty()) {
        SignalsHeld held;
        if (rename(m_temp.c_str(), m_target.c_str()) == 0) {
            Forget(m_slot);
            m_slot = -1;
            m_temp.clear();
        } else {
            reason = errno;
        }
    }
    if (reason) {
        Abandon();
        error = Reason(m_path, reason);
        return false;
    }
    return true;
}

void OutputFile::Abandon() {
    if (m_stream) {
        std::optional<BrokenPipeHeld> quiet; // a stream written in place sends what it holds
        if (m_wait == Wait::Never)
            quiet.emplace();
        std::fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_temp.empty()) {
        SignalsHeld held;
        unlink(m_temp.c_str());
        Forget(m_slot);
        m_slot = -1;
        m_temp.clear();
    }
}

void RemoveUnfinishedFilesOnSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveUnfinished;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

// The name's file with its folder made canonical, where the folder exists.
std::string Canonical(const std::string& path) {
    std::string target;
    struct stat info;
    bool exists = false;
    if (!FollowLinks(path, target, info, exists))
        return path;
    char folder[PATH_MAX];
    if (!realpath(Folder(target).c_str(), folder))
        return target;
    return std::string(folder) + "/" + BaseName(target);
}

} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    const std::string first = a == "-" ? "/dev/stdout" : a;
    const std::string second = b == "-" ? "/dev/stdout" : b;
    struct stat one, two;
    if (stat(first.c_str(), &one) == 0 && stat(second.c_str(), &two) == 0)
        return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
    return Canonical(first) == Canonical(second);
}

} // namespace files

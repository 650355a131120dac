// The requests to end, SIGTERM (a session ending, the screen-saver daemon) and SIGINT (the
// terminal): a close as from the close box, and an end at once when the program cannot get
// there in time or is asked twice.
#include "platform/backend/desktop/end_signals.h"

#include <signal.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace plat::desktop {
namespace {

constexpr unsigned kGraceSeconds = 2;

volatile sig_atomic_t g_requested = 0; // the signal that asked, or 0
volatile sig_atomic_t g_delivered = 0;
char g_socket[sizeof(sockaddr_un::sun_path)]; // the window channel's socket, to remove

[[noreturn]] void EndNow(int signal) {
    if (g_socket[0])
        unlink(g_socket);
    // Ended by the signal itself, as its parent expects; the handler's own mask would hold it.
    ::signal(signal, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, signal);
    sigprocmask(SIG_UNBLOCK, &mask, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void Requested(int signal) {
    if (g_requested)
        EndNow(g_requested);
    g_requested = signal;
    alarm(kGraceSeconds);
}

void GraceOver(int) {
    EndNow(g_requested ? g_requested : SIGTERM);
}

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

void CatchEndSignals(const std::string& path) {
    if (path.size() < sizeof g_socket)
        std::memcpy(g_socket, path.c_str(), path.size() + 1);
    Catch(SIGALRM, GraceOver);
    Catch(SIGTERM, Requested);
    // A shell starts a background job with SIGINT ignored, so that the terminal's interrupt
    // reaches only the foreground; that stays so.
    struct sigaction interrupt;
    if (sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN)
        Catch(SIGINT, Requested);
}

bool TakeEndRequest() {
    if (!g_requested || g_delivered)
        return false;
    g_delivered = 1;
    return true;
}

} // namespace plat::desktop

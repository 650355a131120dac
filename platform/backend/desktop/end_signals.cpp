// The requests to end, SIGTERM (a session ending, the screen-saver daemon) and SIGINT (the
// terminal): a close as from the close box, and an end at once when the program cannot get
// there in time or is asked twice. Either way the program then dies by the signal that asked,
// as Unix programs do, so that whoever sent it sees what ended it.
#include "platform/backend/desktop/end_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace plat::desktop {
namespace {

constexpr unsigned kGraceSeconds = 2;

volatile sig_atomic_t g_requested = 0; // the signal that asked, or 0
volatile sig_atomic_t g_delivered = 0;
const channel::Server* g_server = nullptr; // whose files a sudden end removes

[[noreturn]] void DieBy(int signal) {
    // The handler's own mask would hold the signal back.
    ::signal(signal, SIG_DFL);
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, signal);
    sigprocmask(SIG_UNBLOCK, &mask, nullptr);
    raise(signal);
    _exit(128 + signal);
}

[[noreturn]] void EndNow(int signal) {
    if (g_server)
        g_server->RemoveFiles();
    DieBy(signal);
}

void Requested(int signal) {
    if (g_requested)
        EndNow(g_requested);
    g_requested = signal;
    alarm(kGraceSeconds);
}

// Only the grace timer's own alarm, which the kernel sends, ends the program; a SIGALRM that
// someone sent asks for nothing.
void GraceOver(int, siginfo_t* info, void*) {
    if (info->si_code == SI_KERNEL && g_requested)
        EndNow(g_requested);
}

void Catch(int signal, void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

sigset_t EndSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGALRM})
        sigaddset(&set, signal);
    return set;
}

} // namespace

EndSignalsHeld::EndSignalsHeld() {
    const sigset_t held = EndSignals();
    pthread_sigmask(SIG_BLOCK, &held, &m_previous);
}

EndSignalsHeld::~EndSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

void CatchEndSignals(const channel::Server* server) {
    g_server = server;
    struct sigaction grace;
    std::memset(&grace, 0, sizeof grace);
    grace.sa_sigaction = GraceOver;
    grace.sa_flags = SA_RESTART | SA_SIGINFO;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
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

void EndAsAsked() {
    if (!g_requested)
        return;
    std::fflush(nullptr);
    DieBy(g_requested);
}

} // namespace plat::desktop

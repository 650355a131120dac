// Other programs' windows through the window channel, and this one's answers to them.
#include "platform/backend/desktop/program_windows.h"

#include "platform/backend/backend.h"
#include "platform/backend/window_channel/channel_directory.h"

namespace plat::desktop {
namespace {

// Found windows kept for raising; older ones are forgotten beyond this many.
constexpr size_t kMaxRemembered = 64;

} // namespace

// Another program raising a window of this one does what SetWindowPos from another thread
// does on the real platform: the window hears of it while its thread takes in messages.
bool ProgramWindows::RaiseOwn(uint64_t id, bool topmost) {
    if (!RaiseOwnWindow(id, topmost))
        return false;
    if (m_raiseReal)
        m_raiseReal(topmost);
    return true;
}

void ProgramWindows::Open(const std::string& display, std::function<void(bool)> raiseReal) {
    m_raiseReal = std::move(raiseReal);
    m_directory = channel::DisplayDirectory(display);
    channel::WindowDirectory windows;
    windows.find = FindOwnWindow;
    windows.raise = [this](uint64_t id, bool topmost) { return RaiseOwn(id, topmost); };
    m_server.Open(m_directory, std::move(windows));
}

uint32_t ProgramWindows::Find(const char* className, const char* windowName) {
    std::optional<channel::RemoteWindow> found =
        channel::FindRemoteWindow(m_directory, className, windowName);
    if (!found)
        return 0;
    // Tokens count up from 1, skipping 0 when they wrap.
    m_lastToken = m_lastToken == UINT32_MAX ? 1 : m_lastToken + 1;
    if (m_remote.size() >= kMaxRemembered)
        m_remote.erase(m_remote.begin());
    m_remote[m_lastToken] = *found;
    return m_lastToken;
}

bool ProgramWindows::Raise(uint32_t token, bool topmost) {
    auto it = m_remote.find(token);
    return it != m_remote.end() && channel::RaiseRemoteWindow(it->second, topmost);
}

} // namespace plat::desktop

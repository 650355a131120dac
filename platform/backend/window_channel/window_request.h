// The two requests a program answers about its top-level windows, and their replies, as the
// bytes of one packet each. Parsing is strict: a packet is exactly one whole message or it is
// rejected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::channel {

enum class RequestKind : uint8_t {
    Find = 1,  // the first top-level window with this class (any case) and title
    Raise = 2, // put a window found before at the top of the z-order
};

struct Request {
    RequestKind kind = RequestKind::Find;
    std::optional<std::string> className;  // Find; absent matches any
    std::optional<std::string> windowName; // Find; absent matches any
    uint64_t window = 0;                   // Raise: what Find answered
    bool topmost = false;                  // Raise: into the topmost band

    bool operator==(const Request&) const = default;
};

struct Reply {
    RequestKind kind = RequestKind::Find;
    bool ok = false;     // Find: a window matched; Raise: it was raised
    uint64_t window = 0; // Find: the window, when ok

    bool operator==(const Reply&) const = default;
};

// Names are at most this long and hold no NUL byte.
constexpr size_t kMaxNameLength = 255;
// No message is longer: a find with two names of the longest kind.
constexpr size_t kMaxMessageSize = 9 + 2 * kMaxNameLength;

// Empty when the request cannot be sent: a name too long or holding a NUL byte.
std::vector<uint8_t> EncodeRequest(const Request& request);
bool ParseRequest(const uint8_t* data, size_t size, Request* request);

std::vector<uint8_t> EncodeReply(const Reply& reply);
// A reply to a request of the given kind.
bool ParseReply(const uint8_t* data, size_t size, RequestKind kind, Reply* reply);

} // namespace plat::channel

// The packets of the window channel. Every message opens with the magic "QELW", the version
// and the request kind; then, little-endian:
//   find request:  flags (bit 0: class given, bit 1: title given), class length, class bytes,
//                  title length, title bytes (an absent name has length 0)
//   raise request: window (8 bytes), topmost (0 or 1)
//   find reply:    found (0 or 1), window (8 bytes; 0 exactly when not found)
//   raise reply:   raised (0 or 1)
#include "platform/backend/window_channel/window_request.h"

#include <cstring>

namespace plat::channel {
namespace {

constexpr uint8_t kMagic[4] = {'Q', 'E', 'L', 'W'};
constexpr uint8_t kVersion = 1;
constexpr size_t kHeaderSize = 6;
constexpr uint8_t kClassGiven = 1;
constexpr uint8_t kTitleGiven = 2;

// Reads a message front to back; any read past the end fails, and so does everything after it.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Byte(uint8_t* value) {
        if (m_at >= m_size)
            return Fail();
        *value = m_data[m_at++];
        return true;
    }
    bool Flag(bool* value) {
        uint8_t byte = 0;
        if (!Byte(&byte) || byte > 1)
            return Fail();
        *value = byte == 1;
        return true;
    }
    bool Word(uint64_t* value) {
        if (m_size - m_at < 8)
            return Fail();
        *value = 0;
        for (int i = 0; i < 8; ++i)
            *value |= uint64_t{m_data[m_at++]} << (8 * i);
        return true;
    }
    // A name of the given presence: a length byte, then that many bytes without NUL.
    bool Name(bool given, std::optional<std::string>* name) {
        uint8_t length = 0;
        if (!Byte(&length) || (!given && length != 0) || m_size - m_at < length)
            return Fail();
        const char* text = reinterpret_cast<const char*>(m_data + m_at);
        if (std::memchr(text, '\0', length))
            return Fail();
        m_at += length;
        if (given)
            *name = std::string(text, length);
        else
            name->reset();
        return true;
    }
    bool Header(RequestKind* kind) {
        if (m_size < kHeaderSize || std::memcmp(m_data, kMagic, sizeof kMagic) != 0 ||
            m_data[4] != kVersion)
            return Fail();
        uint8_t value = m_data[5];
        if (value != static_cast<uint8_t>(RequestKind::Find) &&
            value != static_cast<uint8_t>(RequestKind::Raise))
            return Fail();
        *kind = static_cast<RequestKind>(value);
        m_at = kHeaderSize;
        return true;
    }
    // Everything was read, and nothing failed.
    bool Done() const { return !m_failed && m_at == m_size; }

private:
    bool Fail() {
        m_failed = true;
        m_at = m_size;
        return false;
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    bool m_failed = false;
};

void PutHeader(std::vector<uint8_t>* out, RequestKind kind) {
    out->assign(kMagic, kMagic + sizeof kMagic);
    out->push_back(kVersion);
    out->push_back(static_cast<uint8_t>(kind));
}

void PutWord(std::vector<uint8_t>* out, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool Sendable(const std::optional<std::string>& name) {
    return !name || (name->size() <= kMaxNameLength && name->find('\0') == std::string::npos);
}

void PutName(std::vector<uint8_t>* out, const std::optional<std::string>& name) {
    out->push_back(static_cast<uint8_t>(name ? name->size() : 0));
    if (name)
        out->insert(out->end(), name->begin(), name->end());
}

} // namespace

std::vector<uint8_t> EncodeRequest(const Request& request) {
    std::vector<uint8_t> out;
    if (request.kind == RequestKind::Find &&
        !(Sendable(request.className) && Sendable(request.windowName)))
        return out;
    PutHeader(&out, request.kind);
    if (request.kind == RequestKind::Find) {
        out.push_back(static_cast<uint8_t>((request.className ? kClassGiven : 0) |
                                           (request.windowName ? kTitleGiven : 0)));
        PutName(&out, request.className);
        PutName(&out, request.windowName);
    } else {
        PutWord(&out, request.window);
        out.push_back(request.topmost ? 1 : 0);
    }
    return out;
}

bool ParseRequest(const uint8_t* data, size_t size, Request* request) {
    if (!data || !request || size > kMaxMessageSize)
        return false;
    Reader in(data, size);
    Request parsed;
    if (!in.Header(&parsed.kind))
        return false;
    if (parsed.kind == RequestKind::Find) {
        uint8_t flags = 0;
        if (!in.Byte(&flags) || (flags & ~(kClassGiven | kTitleGiven)))
            return false;
        in.Name(flags & kClassGiven, &parsed.className);
        in.Name(flags & kTitleGiven, &parsed.windowName);
    } else {
        in.Word(&parsed.window);
        in.Flag(&parsed.topmost);
    }
    if (!in.Done())
        return false;
    *request = parsed;
    return true;
}

std::vector<uint8_t> EncodeReply(const Reply& reply) {
    std::vector<uint8_t> out;
    // A find names a window exactly when it found one.
    const bool ok = reply.ok && (reply.kind != RequestKind::Find || reply.window != 0);
    PutHeader(&out, reply.kind);
    out.push_back(ok ? 1 : 0);
    if (reply.kind == RequestKind::Find)
        PutWord(&out, ok ? reply.window : 0);
    return out;
}

bool ParseReply(const uint8_t* data, size_t size, RequestKind kind, Reply* reply) {
    if (!data || !reply || size > kMaxMessageSize)
        return false;
    Reader in(data, size);
    Reply parsed;
    if (!in.Header(&parsed.kind) || parsed.kind != kind)
        return false;
    in.Flag(&parsed.ok);
    // A window is named exactly when one was found.
    if (kind == RequestKind::Find && in.Word(&parsed.window) && parsed.ok != (parsed.window != 0))
        return false;
    if (!in.Done())
        return false;
    *reply = parsed;
    return true;
}

} // namespace plat::channel

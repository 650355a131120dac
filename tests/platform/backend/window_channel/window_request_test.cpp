// The window channel's packets: what is encoded parses back the same, and anything else is
// refused whole.
#include "platform/backend/window_channel/window_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::channel::EncodeReply;
using plat::channel::EncodeRequest;
using plat::channel::kMaxNameLength;
using plat::channel::ParseReply;
using plat::channel::ParseRequest;
using plat::channel::Reply;
using plat::channel::Request;
using plat::channel::RequestKind;

// nullopt means that any name will do, while an empty string asks for an empty name; the tests
// below keep the two apart.
Request Find(std::optional<std::string> className, std::optional<std::string> title) {
    Request r;
    r.kind = RequestKind::Find;
    r.className = std::move(className);
    r.windowName = std::move(title);
    return r;
}

Request Raise(uint64_t window, bool topmost) {
    Request r;
    r.kind = RequestKind::Raise;
    r.window = window;
    r.topmost = topmost;
    return r;
}

// Takes ints so that letters and numbers can stand in one list without narrowing errors; each is
// cut to a byte here.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(WindowRequest, EncodesTheDocumentedBytes) {
    // After magic, version 1 and kind 1 comes the class: flag 1, length 5, five letters. The
    // absent title is the single flag byte 0, with no length after it, which makes 14 bytes.
    EXPECT_EQ(EncodeRequest(Find("D3DIM", std::nullopt)),
              Bytes({'Q', 'E', 'L', 'W', 1, 1, 1, 5, 'D', '3', 'D', 'I', 'M', 0}));
    // The window travels lowest byte first, so 0x0102030405060708 is sent as 8, 7, 6 down to 1,
    // followed by the topmost byte. Distinct digits make any swapped byte show.
    EXPECT_EQ(EncodeRequest(Raise(0x0102030405060708, true)),
              Bytes({'Q', 'E', 'L', 'W', 1, 2, 8, 7, 6, 5, 4, 3, 2, 1, 1}));
}

TEST(WindowRequest, RequestsSurviveTheRoundTrip) {
    // Covers the edges: names absent and names empty, which must not turn into each other, names
    // of the greatest length, and a window with all 64 bits set.
    const Request cases[] = {
        Find("D3DIM", "D3DIM"),
        Find(std::nullopt, std::nullopt),
        Find("", ""),
        Find(std::nullopt, "title only"),
        Find(std::string(kMaxNameLength, 'c'), std::string(kMaxNameLength, 't')),
        Raise(1, false),
        Raise(~uint64_t{0}, true),
    };
    for (const Request& request : cases) {
        std::vector<uint8_t> bytes = EncodeRequest(request);
        Request parsed;
        ASSERT_TRUE(ParseRequest(bytes.data(), bytes.size(), &parsed)) << bytes.size() << " bytes";
        EXPECT_EQ(parsed, request);
    }
}

TEST(WindowRequest, NamesThatCannotTravelAreNotEncoded) {
    // One byte over the limit gives an empty packet and not a shortened name, which would ask for
    // a different window.
    EXPECT_TRUE(EncodeRequest(Find(std::string(kMaxNameLength + 1, 'c'), "t")).empty());
    // The length of 10 is given because the string would otherwise end at its inner NUL, after 3
    // characters, and be a name that can be sent.
    EXPECT_TRUE(EncodeRequest(Find("c", std::string("nul\0inside", 10))).empty());
}

TEST(WindowRequest, MalformedRequestsAreRefused) {
    const std::vector<uint8_t> find = EncodeRequest(Find("D3DIM", "D3DIM"));
    const std::vector<uint8_t> raise = EncodeRequest(Raise(42, true));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Takes the packet by value, so each case changes its own copy and differs from the good one
    // in a single byte. Offset 4 is the version, 5 the kind, 6 the class flag and 7 the class
    // length; in a raise, 14 is topmost.
    auto with = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    auto plus = [](std::vector<uint8_t> bytes, uint8_t value) {
        bytes.push_back(value);
        return bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header only", Bytes({'Q', 'E', 'L', 'W', 1, 1})},
        {"bad magic", with(find, 0, 'X')},
        {"other version", with(find, 4, 2)},
        {"unknown kind", with(find, 5, 3)},
        {"kind 0", with(find, 5, 0)},
        {"unknown flag", with(find, 6, 7)},
        {"class length past the end", with(find, 7, 200)},
        {"title length past the end", with(find, 13, 6)},
        {"trailing byte after a find", plus(find, 0)},
        {"absent name with a length", Bytes({'Q', 'E', 'L', 'W', 1, 1, 0, 1, 'x', 0})},
        {"NUL inside a name", Bytes({'Q', 'E', 'L', 'W', 1, 1, 1, 2, 'a', 0, 0})},
        {"raise cut short", std::vector<uint8_t>(raise.begin(), raise.end() - 1)},
        {"raise with topmost 2", with(raise, 14, 2)},
        {"trailing byte after a raise", plus(raise, 1)},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a parser which stores the class and then fails on the title
        // would be caught: a refused packet must leave the output as it was.
        Request parsed = Find("untouched", "untouched");
        EXPECT_FALSE(ParseRequest(c.bytes.data(), c.bytes.size(), &parsed)) << c.what;
        EXPECT_EQ(parsed, Find("untouched", "untouched")) << c.what;
    }
    // Every cut of a good request is refused, and nothing past the size given is read.
    for (size_t size = 0; size < find.size(); ++size) {
        // The cut is copied into a vector of just that size, so a read beyond it leaves the
        // allocation and a memory checker can see it. The full packet has 20 bytes, so sizes 0 to
        // 19 are tried.
        std::vector<uint8_t> cut(find.begin(), find.begin() + static_cast<long>(size));
        Request parsed;
        EXPECT_FALSE(ParseRequest(cut.data(), cut.size(), &parsed)) << size << " bytes";
    }
    Request parsed;
    // A null pointer has to be refused even though the size claims ten bytes.
    EXPECT_FALSE(ParseRequest(nullptr, 10, &parsed));
    std::vector<uint8_t> huge(plat::channel::kMaxMessageSize + 1, 0);
    EXPECT_FALSE(ParseRequest(huge.data(), huge.size(), &parsed));
}

TEST(WindowReply, RepliesSurviveTheRoundTripAndMustMatchTheRequest) {
    const Reply cases[] = {
        {RequestKind::Find, true, 0x20003},
        {RequestKind::Find, false, 0},
        {RequestKind::Raise, true, 0},
        {RequestKind::Raise, false, 0},
    };
    for (const Reply& reply : cases) {
        std::vector<uint8_t> bytes = EncodeReply(reply);
        Reply parsed;
        ASSERT_TRUE(ParseReply(bytes.data(), bytes.size(), reply.kind, &parsed));
        EXPECT_EQ(parsed, reply);
        // The same bytes read as the answer to the other kind of request must fail, so a client
        // cannot mistake one reply for another.
        RequestKind other =
            reply.kind == RequestKind::Find ? RequestKind::Raise : RequestKind::Find;
        EXPECT_FALSE(ParseReply(bytes.data(), bytes.size(), other, &parsed));
    }
}

TEST(WindowReply, AFindNamesAWindowExactlyWhenItFoundOne) {
    // An encoder asked for a found window 0 says not found.
    std::vector<uint8_t> bytes = EncodeReply({RequestKind::Find, true, 0});
    Reply parsed;
    ASSERT_TRUE(ParseReply(bytes.data(), bytes.size(), RequestKind::Find, &parsed));
    EXPECT_FALSE(parsed.ok);
    // Received: found with window 0, or not found with a window.
    const std::vector<uint8_t> bad[] = {
        Bytes({'Q', 'E', 'L', 'W', 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
        Bytes({'Q', 'E', 'L', 'W', 1, 1, 0, 9, 0, 0, 0, 0, 0, 0, 0}),
        Bytes({'Q', 'E', 'L', 'W', 1, 1, 2, 9, 0, 0, 0, 0, 0, 0, 0}),
        Bytes({'Q', 'E', 'L', 'W', 1, 2, 1, 0}),
    };
    for (const std::vector<uint8_t>& b : bad)
        EXPECT_FALSE(ParseReply(b.data(), b.size(), static_cast<RequestKind>(b[5]), &parsed))
            << b.size() << " bytes, status " << int(b[6]);
}

} // namespace

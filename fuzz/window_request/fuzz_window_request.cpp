// libFuzzer target: any packet as a request on the window channel between programs. A packet
// that parses encodes back to itself; the program's answer to it is a well-formed reply of
// the request's kind, looked up in the window manager of the emulated machine, where a saver
// window is open; a packet that does not parse gets no answer at all.
#include "platform/backend/backend.h"
#include "platform/backend/window_channel/window_channel.h"
#include "platform/testapi/platform_test.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace {

void Check(bool promise) {
    if (!promise)
        __builtin_trap();
}

// The machine with one saver window, made once.
const plat::channel::WindowDirectory& Directory() {
    static const plat::channel::WindowDirectory directory = [] {
        plat::test::Reset();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "D3DIM";
        RegisterClassA(&windowClass);
        CreateWindowExA(0, "D3DIM", "D3DIM", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                        nullptr, nullptr, nullptr);
        plat::channel::WindowDirectory made;
        made.find = plat::FindOwnWindow;
        made.raise = plat::RaiseOwnWindow;
        return made;
    }();
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace ch = plat::channel;
    const ch::WindowDirectory& directory = Directory();
    ch::Request request;
    const bool parsed = ch::ParseRequest(data, size, &request);
    const std::vector<uint8_t> answer = ch::Answer(data, size, directory);
    if (!parsed) {
        Check(answer.empty());
    } else {
        const std::vector<uint8_t> again = ch::EncodeRequest(request);
        Check(again.size() == size && std::equal(again.begin(), again.end(), data));
        ch::Reply reply;
        Check(ch::ParseReply(answer.data(), answer.size(), request.kind, &reply));
        Check(ch::EncodeReply(reply) == answer);
    }
    // The program takes in what a raise told its window.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    // The same bytes as a reply to either kind of request.
    for (ch::RequestKind kind : {ch::RequestKind::Find, ch::RequestKind::Raise}) {
        ch::Reply reply;
        if (ch::ParseReply(data, size, kind, &reply)) {
            const std::vector<uint8_t> again = ch::EncodeReply(reply);
            Check(again.size() == size && std::equal(again.begin(), again.end(), data));
        }
    }
    return 0;
}

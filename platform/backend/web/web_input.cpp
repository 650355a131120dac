// The page's input as the input of the real platform: keys by their legacy key codes (the
// real platform's virtual-key codes for the keys that both know), buttons, the wheel and
// pointer moves over the canvas, and the canvas's size following the page's.
#include "platform/backend/web/web_state.h"

#include <windows.h>

#include <emscripten.h>

namespace plat::web {
namespace {

enum Kind { kNone, kKey, kButton, kMove, kWheel, kResize };

// The page's events wait in a queue until the message loop pumps them. The canvas takes the
// page's size in CSS pixels.
// clang-format off
EM_JS(void, web_listen, (), {
    const canvas = Module.canvas;
    const queue = Module.qelInput = [];
    const fit = () => {
        canvas.width = Math.max(1, canvas.clientWidth);
        canvas.height = Math.max(1, canvas.clientHeight);
        queue.push([5, 0, 0, 0, 0]);
    };
    if (canvas.dataset.follow !== undefined) {
        new ResizeObserver(fit).observe(canvas);
        fit();
    }
    // Keys typed into the page's own controls stay theirs.
    const key = down => event => {
        if (event.target.closest && event.target.closest("button, input, select, textarea, a"))
            return;
        queue.push([1, event.keyCode, down, event.altKey, event.ctrlKey]);
        event.preventDefault();
    };
    window.addEventListener("keydown", key(1));
    window.addEventListener("keyup", key(0));
    const button = down => event => {
        queue.push([2, event.button, down, event.offsetX, event.offsetY]);
        event.preventDefault();
    };
    canvas.addEventListener("mousedown", button(1));
    canvas.addEventListener("mouseup", button(0));
    canvas.addEventListener("contextmenu", event => event.preventDefault());
    // A finger moved over the screen is a pointer move as the mouse's is.
    canvas.addEventListener("pointermove", event => queue.push([3, 0, 0, event.offsetX, event.offsetY]));
    canvas.addEventListener("wheel", event => {
        queue.push([4, -Math.sign(event.deltaY), 0, event.offsetX, event.offsetY]);
        event.preventDefault();
    }, {passive: false});
});

// The oldest waiting event into fields[0..4] (kind first); kNone when there is none.
EM_JS(int, web_next_event, (int* fields), {
    const event = Module.qelInput.shift();
    if (!event)
        return 0;
    for (let i = 0; i < 5; ++i)
        HEAP32[(fields >> 2) + i] = event[i];
    return event[0];
});
// clang-format on

void Key(const int* f) {
    InputEvent event;
    event.virtualKey = f[1] > 0 && f[1] < 0xFF ? static_cast<uint32_t>(f[1]) : kUnknownKey;
    event.kind = IsSystemKey(event.virtualKey, f[3], f[4]) ? InputKind::SysKey : InputKind::Key;
    event.down = f[2];
    DeliverInput(event);
}

void Button(State& s, const int* f) {
    static const MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle,
                                           MouseButton::Right};
    if (f[1] < 0 || f[1] > 2)
        return; // the platform's programs know three buttons
    InputEvent event;
    event.kind = InputKind::Button;
    event.button = kButtons[f[1]];
    event.down = f[2];
    s.pointer.MoveTo(f[3], f[4]);
    if (ClientPoint(s, f[3], f[4], &event.x, &event.y))
        DeliverInput(event);
}

void Move(State& s, const int* f) {
    InputEvent event;
    event.kind = InputKind::Move;
    if (s.pointer.MoveTo(f[3], f[4]) && ClientPoint(s, f[3], f[4], &event.x, &event.y))
        DeliverInput(event);
}

// A notch away from the user is +WHEEL_DELTA.
void Wheel(State& s, const int* f) {
    InputEvent event;
    event.kind = InputKind::Wheel;
    event.wheelDelta = f[1] * WHEEL_DELTA;
    if (f[1] != 0 && ClientPoint(s, f[3], f[4], &event.x, &event.y))
        DeliverInput(event);
}

} // namespace

void Listen() {
    web_listen();
}

void PumpInput(void* state) {
    State& s = *static_cast<State*>(state);
    int f[5];
    for (int kind; (kind = web_next_event(f)) != kNone;) {
        switch (kind) {
        case kKey:
            Key(f);
            break;
        case kButton:
            Button(s, f);
            break;
        case kMove:
            Move(s, f);
            break;
        case kWheel:
            Wheel(s, f);
            break;
        case kResize:
            Redraw(s);
            break;
        default:
            break;
        }
    }
}

} // namespace plat::web

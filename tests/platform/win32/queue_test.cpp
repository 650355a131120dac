// The message queue: order, filters, removal, WM_QUIT, sending, dispatching, translation.
#include "tests/platform/win32/win32_fixture.h"

#include "platform/backend/backend.h"

namespace {

using QueueTest = Win32Test;

// Drives the message queue through the Win32 calls and compares what comes out as triples of
// window, message and wParam. A typical test posts messages or schedules input, takes them back
// with PeekMessageA or Drain, and checks both the order and what is left behind. Sending and
// dispatching are checked through the shared message log and its hook, which show what reached the
// window procedure. Times are checked on the virtual clock, which moves only when a test sets it
// or when an empty queue triggers the idle tick.
struct Expect {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};

std::vector<Expect> Summary(const std::vector<MSG>& messages) {
    std::vector<Expect> out;
    for (const MSG& m : messages)
        out.push_back({m.hwnd, m.message, m.wParam});
    return out;
}

// Found through the namespace of Expect when two vectors are compared, so it has to stay beside
// the struct.
bool operator==(const Expect& a, const Expect& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam;
}

// Used by the test framework to print a mismatch; without it a failure would show raw bytes
// instead of message names.
std::ostream& operator<<(std::ostream& out, const Expect& e) {
    return out << "{" << e.hwnd << ", " << MessageName(e.message) << ", " << e.wParam << "}";
}

TEST_F(QueueTest, PostedMessagesComeFirstInFirstOutThenQuit) {
    HWND a = Open(), b = Open();
    PostMessageA(a, WM_USER, 1, 0);
    // Posted second but expected last: the quit request waits until the posted messages are gone,
    // even those posted after it.
    PostQuitMessage(7);
    PostMessageA(nullptr, WM_USER, 2, 0);
    PostMessageA(b, WM_USER + 1, 3, 0);
    EXPECT_EQ(
        Summary(Drain()),
        (std::vector<Expect>{
            {a, WM_USER, 1}, {nullptr, WM_USER, 2}, {b, WM_USER + 1, 3}, {nullptr, WM_QUIT, 7}}));
    // Zeroed so that WM_NULL (0) after the failed peek shows that nothing was written to the
    // record.
    MSG m{};
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT is retrieved once";
    EXPECT_EQ(m.message, UINT{WM_NULL}) << "an empty queue leaves the record alone";
}

TEST_F(QueueTest, NoRemoveLeavesTheMessage) {
    PostMessageA(nullptr, WM_USER, 1, 0);
    PostQuitMessage(0);
    struct Step {
        UINT flags;
        UINT expected;
    };
    // Each step starts from the queue the previous one left. Two peeks without removal see the
    // same WM_USER, the removal uncovers WM_QUIT, and that too survives a peek with PM_NOREMOVE.
    const Step steps[] = {{PM_NOREMOVE, WM_USER},
                          {PM_NOREMOVE, WM_USER},
                          {PM_REMOVE, WM_USER},
                          {PM_NOREMOVE, WM_QUIT},
                          {PM_REMOVE, WM_QUIT}};
    MSG m;
    for (size_t i = 0; i < std::size(steps); ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, steps[i].flags)) << "step " << i;
        EXPECT_EQ(MessageName(m.message), MessageName(steps[i].expected)) << "step " << i;
    }
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, FiltersByWindowAndRange) {
    HWND a = Open(), b = Open();
    PostMessageA(a, WM_USER, 1, 0);
    PostMessageA(b, WM_USER, 2, 0);
    PostMessageA(nullptr, WM_USER + 5, 3, 0);
    PostMessageA(a, WM_KEYDOWN, 4, 0);
    // As a filter, -1 selects messages posted to no window, while a null filter accepts those of
    // every window and of the thread.
    const HWND threadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
    struct Case {
        HWND hwnd;
        UINT min, max;
        Expect expected;
    };
    // The range 0 to 0 means no range filter. In the second case window a also holds an older
    // WM_USER, which the key range has to skip to reach wParam 4.
    const Case cases[] = {
        {b, 0, 0, {b, WM_USER, 2}},
        {a, WM_KEYDOWN, WM_KEYUP, {a, WM_KEYDOWN, 4}},
        {threadOnly, 0, 0, {nullptr, WM_USER + 5, 3}},
        {nullptr, WM_USER + 1, WM_USER + 9, {nullptr, WM_USER + 5, 3}},
        {nullptr, 0, 0, {a, WM_USER, 1}},
    };
    for (const Case& c : cases) {
        MSG m;
        // Peeking without removal keeps all four messages for the next case, so the cases do not
        // depend on their order.
        ASSERT_TRUE(PeekMessageA(&m, c.hwnd, c.min, c.max, PM_NOREMOVE)) << c.expected;
        EXPECT_EQ((Expect{m.hwnd, m.message, m.wParam}), c.expected);
    }
}

TEST_F(QueueTest, MessagesCarryTheClockTime) {
    plat::test::SetClock(1234);
    PostMessageA(nullptr, WM_USER, 0, 0);
    // The clock moves before anything is retrieved, so 1234 on the first message shows that its
    // time is taken at posting and not at retrieval.
    plat::test::SetClock(2000);
    PostQuitMessage(0);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].time, 1234u);
    EXPECT_EQ(messages[1].time, 2000u);
}

TEST_F(QueueTest, PostToAStaleWindowFails) {
    HWND hwnd = Open();
    DestroyWindow(hwnd);
    EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
    // The refused post must not turn into a thread message, and destroying the window must leave
    // nothing queued either.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(QueueTest, SendCallsTheProcedureAtOnceAndDispatchToo) {
    HWND hwnd = Open();
    Log().hook = [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER)
            return static_cast<LRESULT>(wParam * 2);
        return std::nullopt;
    };
    // Drops the messages logged while the window was created, so that the final count covers this
    // test's calls alone. The hook stays installed, since Clear empties only the entries.
    Log().Clear();
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 21, 0), 42);
    // The wParam of 5 comes back from the hook as 10, which shows that DispatchMessageA hands on
    // the procedure's result.
    MSG m{hwnd, WM_USER, 5, 0, 0, {}};
    EXPECT_EQ(DispatchMessageA(&m), 10);
    m.hwnd = nullptr;
    EXPECT_EQ(DispatchMessageA(&m), 0) << "a thread message has no procedure";
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    // One entry from the send and one from the first dispatch; the null window and the null record
    // reached no procedure.
    EXPECT_EQ(Log().entries.size(), 2u);
}

TEST_F(QueueTest, TranslateMessagePutsTheCharacterNext) {
    HWND hwnd = Open();
    // A marker that stays queued through all cases. A character queued behind it would be missed
    // by the loop below, so the comparison also proves that translation puts the character in
    // front.
    PostMessageA(hwnd, WM_USER, 0, 0);
    struct Case {
        UINT message;
        WPARAM key;
        BOOL translated;
        std::vector<Expect> queued; // what the queue holds afterwards, in front of WM_USER
    };
    // The result tells whether the message was a key message, not whether a character came of it:
    // F1 and the key releases give TRUE and queue nothing. Letters arrive in lower case because no
    // Shift is held.
    const Case cases[] = {
        {WM_KEYDOWN, 'A', TRUE, {{hwnd, WM_CHAR, 'a'}}},
        {WM_KEYDOWN, '7', TRUE, {{hwnd, WM_CHAR, '7'}}},
        {WM_KEYDOWN, VK_SPACE, TRUE, {{hwnd, WM_CHAR, ' '}}},
        {WM_SYSKEYDOWN, 'X', TRUE, {{hwnd, WM_SYSCHAR, 'x'}}},
        {WM_KEYDOWN, VK_F1, TRUE, {}},
        {WM_KEYUP, 'A', TRUE, {}},
        {WM_SYSKEYUP, VK_RETURN, TRUE, {}},
        {WM_MOUSEMOVE, 'A', FALSE, {}},
    };
    for (const Case& c : cases) {
        MSG key{hwnd, c.message, c.key, 1, 0, {}};
        EXPECT_EQ(TranslateMessage(&key), c.translated) << MessageName(c.message) << c.key;
        std::vector<Expect> queued;
        MSG m;
        // Looks before it removes, so the marker is never taken out and serves the next case as
        // well.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message != WM_USER) {
            queued.push_back({m.hwnd, m.message, m.wParam});
            PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        }
        EXPECT_EQ(queued, c.queued) << MessageName(c.message) << " " << c.key;
    }
    EXPECT_FALSE(TranslateMessage(nullptr));
}

TEST_F(QueueTest, PeekPumpsDueInputFirstAndReportsAnEmptyQueue) {
    HWND hwnd = OpenShown();
    plat::test::SetIdleTick(5);
    // Due at time 0, which the clock already shows, so the peek has to fetch the input from the
    // backend before it looks for a message.
    plat::test::ScheduleInput(0, plat::test::Key('Q'));
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ((Expect{m.hwnd, m.message, m.wParam}), (Expect{hwnd, WM_KEYDOWN, 'Q'}));
    EXPECT_EQ(plat::test::Clock(), 0u) << "a message was there: no idle tick";
    // Only this peek finds nothing, so the idle tick moves the clock from 0 to 5 once.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(plat::test::Clock(), 5u) << "the backend heard of the empty queue";
}

TEST_F(QueueTest, RefusesANullRecordOrAStaleFilter) {
    PostMessageA(nullptr, WM_USER, 0, 0);
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
    HWND hwnd = Open();
    DestroyWindow(hwnd);
    MSG m;
    // A filter on a destroyed window must fail; treating it as no filter would hand out the thread
    // message.
    EXPECT_FALSE(PeekMessageA(&m, hwnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(Drain().size(), 1u) << "the thread message is still there";
}

} // namespace

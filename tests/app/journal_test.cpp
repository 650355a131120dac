// Input journals: what the parser accepts and refuses, and fireworks-capture replaying them,
// ending exactly where the saver's rules say.
#include "tests/app/capture_run.h"
#include "tools/fireworks-capture/journal.h"

#include <cmath>

namespace {

using plat::InputKind;
using plat::MouseButton;

// One journal line and the event it must give. Each row fills every field, but the test compares
// only those the event's kind uses, so the true and Left in a move or wheel row are fillers that
// claim nothing about the parser.
struct GoodCase {
    const char* line;
    uint32_t atMs;
    InputKind kind;
    uint32_t key;       // Key, SysKey
    bool down;          // Key, SysKey, Button
    MouseButton button; // Button
    int x, y;           // Move
    int wheel;          // Wheel
};

// The rows sit on the edges of what is accepted: 0xFE as the highest key code, both ends of the
// 16-bit range for moves and the wheel, and 4294967295 as the last 32-bit time. They also fix that
// a key without a direction counts as pressed, and that tabs, a trailing carriage return and a
// comment after the event do no harm.
TEST(JournalParser, ReadsEveryKindOfEvent) {
    const GoodCase cases[] = {
        {"1500 key 0x41", 1500, InputKind::Key, 0x41, true, MouseButton::Left, 0, 0, 0},
        {"1500 key 65 up", 1500, InputKind::Key, 65, false, MouseButton::Left, 0, 0, 0},
        {"0 key 0XfE down", 0, InputKind::Key, 0xFE, true, MouseButton::Left, 0, 0, 0},
        {"1500 syskey 0x0D", 1500, InputKind::SysKey, 0x0D, true, MouseButton::Left, 0, 0, 0},
        {"7 syskey 0x79 up", 7, InputKind::SysKey, 0x79, false, MouseButton::Left, 0, 0, 0},
        {"1500 move 10 20", 1500, InputKind::Move, 0, true, MouseButton::Left, 10, 20, 0},
        {"\t 9  move  -32768\t32767 ", 9, InputKind::Move, 0, true, MouseButton::Left, -32768,
         32767, 0},
        {"1500 button left down", 1500, InputKind::Button, 0, true, MouseButton::Left, 0, 0, 0},
        {"1500 button right up", 1500, InputKind::Button, 0, false, MouseButton::Right, 0, 0, 0},
        {"3 button middle down # press", 3, InputKind::Button, 0, true, MouseButton::Middle, 0, 0,
         0},
        {"1500 wheel 120", 1500, InputKind::Wheel, 0, true, MouseButton::Left, 0, 0, 120},
        {"4294967295 wheel -32768\r", 4294967295u, InputKind::Wheel, 0, true, MouseButton::Left, 0,
         0, -32768},
    };
    for (const GoodCase& c : cases) {
        std::vector<JournalEvent> events;
        std::string error;
        ASSERT_TRUE(ParseJournal(c.line, events, error)) << c.line << ": " << error;
        // Fatal, because events[0] below must exist.
        ASSERT_EQ(events.size(), 1u) << c.line;
        const JournalEvent& e = events[0];
        EXPECT_EQ(e.atMs, c.atMs) << c.line;
        EXPECT_EQ(e.event.kind, c.kind) << c.line;
        switch (c.kind) {
        case InputKind::Key:
        case InputKind::SysKey:
            EXPECT_EQ(e.event.virtualKey, c.key) << c.line;
            EXPECT_EQ(e.event.down, c.down) << c.line;
            break;
        case InputKind::Button:
            EXPECT_EQ(e.event.button, c.button) << c.line;
            EXPECT_EQ(e.event.down, c.down) << c.line;
            break;
        case InputKind::Move:
            EXPECT_EQ(e.event.x, c.x) << c.line;
            EXPECT_EQ(e.event.y, c.y) << c.line;
            break;
        // Only wheel rows get here; a row of a new kind would need a case of its own, or just its
        // wheel delta would be compared.
        default:
            EXPECT_EQ(e.event.wheelDelta, c.wheel) << c.line;
        }
    }
}

TEST(JournalParser, SkipsCommentsAndBlankLinesAndKeepsOrder) {
    // Seven lines, three events. The commented-out key at 150 also guards the order check: if it
    // were read, the key at 100 after it would be out of order and the journal refused.
    const char* text = "# a journal\n\n100 move 1 2\n   \n# 150 key 0x41\n100 key 0x20\r\n"
                       "250 button left down";
    std::vector<JournalEvent> events;
    std::string error;
    ASSERT_TRUE(ParseJournal(text, events, error)) << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event.kind, InputKind::Move);
    EXPECT_EQ(events[1].event.kind, InputKind::Key);
    EXPECT_EQ(events[1].atMs, 100u) << "two events at one time";
    EXPECT_EQ(events[2].atMs, 250u);

    // The vector still holds the three events from above, so finding it empty afterwards shows
    // that a parse replaces old contents instead of appending to them.
    ASSERT_TRUE(ParseJournal("", events, error));
    EXPECT_TRUE(events.empty());
}

// The text is a string_view with its own length so that a row can hold a NUL byte, at which a
// plain C string would end.
struct BadCase {
    std::string_view text;
    const char* error;         // the start of the message
    uint32_t clockStartMs = 0; // the run's first reading
};

TEST(JournalParser, RefusesAnythingElseWithItsLineNumber) {
    const BadCase cases[] = {
        {"1500 jump", "line 1: unknown event"},
        {"# ok\n\nsoon key 0x41", "line 3: bad time"},
        {"-1 key 0x41", "line 1: bad time"},
        {"+5 key 0x41", "line 1: bad time"},
        {"4294967296 key 0x41", "line 1: bad time"},
        {"1500", "line 1: no event"},
        {"1500 key", "line 1: expected key CODE"},
        {"1500 key 0x00", "line 1: bad key code"},
        {"1500 key 0xFF", "line 1: bad key code"},
        {"1500 key 0x0x41", "line 1: bad key code"},
        {"1500 key 0x41 sideways", "line 1: expected down or up"},
        {"1500 key 0x41 up now", "line 1: expected key CODE"},
        {"1500 move 10", "line 1: expected move X Y"},
        {"1500 move 10 20 30", "line 1: expected move X Y"},
        {"1500 move 10 32768", "line 1: expected move X Y"},
        {"1500 move 1.5 2", "line 1: expected move X Y"},
        {"1500 button left", "line 1: expected button"},
        {"1500 button top down", "line 1: unknown button"},
        {"1500 button left pressed", "line 1: expected down or up"},
        {"1500 wheel", "line 1: expected wheel DELTA"},
        {"1500 wheel 40000", "line 1: expected wheel DELTA"},
        {"1500 KEY 0x41", "line 1: unknown event"},
        {"200 key 0x41\n100 key 0x42", "line 2: time 100 before"},
        {"500 key 0x41\n4294966000 key 0x42", "line 2: time 4294966000 before", 4294965000u},
        {"10 key 0x41\n4294967295 key 0x42\n7 key 0x43", "line 3: time 7 before", 5},
        {std::string_view("100 key 0x41\0", 13), "line 1: NUL byte"},
    };
    for (const BadCase& c : cases) {
        std::vector<JournalEvent> events;
        std::string error;
        EXPECT_FALSE(ParseJournal(c.text, events, error, c.clockStartMs)) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // rest of the message is free to change.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << error;
        // Holds even where good lines come before the bad one, as in the rows about time order: a
        // refused journal hands out no partial list.
        EXPECT_TRUE(events.empty()) << c.text;
    }
}

TEST(JournalParser, CutsALongWordShortInTheMessage) {
    const std::string word(1000, 'x');
    std::vector<JournalEvent> events;
    std::string error;
    EXPECT_FALSE(ParseJournal("1500 " + word, events, error));
    // The word is cut after 40 characters, and the three dots come on top of those.
    EXPECT_EQ(error, "line 1: unknown event " + word.substr(0, 40) + "...");
}

struct ShownCase {
    std::string_view text;
    const char* error; // the whole message
};

// Control bytes reach no terminal: they are shown as \xNN, and so is every byte outside
// printable ASCII.
TEST(JournalParser, EscapesWhatATerminalWouldActOn) {
    // The escaping works byte by byte, so a two-byte UTF-8 letter shows up as two escapes. The
    // literal with 9b is split in two because a hex escape takes in every hex digit that follows,
    // and the 2 would become part of it.
    const ShownCase cases[] = {
        {"100 key\x1b[31m", "line 1: unknown event key\\x1B[31m"},
        {"100 key \x1b]0;title\x07", "line 1: bad key code \\x1B]0;title\\x07"},
        {"\x9b"
         "2J key 0x41",
         "line 1: bad time \\x9B2J (milliseconds, 0 to 4294967295)"},
        {"100 button \x7f down", "line 1: unknown button \\x7F"},
        {"100 key 0x41 \xc3\xa9", "line 1: expected down or up, not \\xC3\\xA9"},
    };
    for (const ShownCase& c : cases) {
        std::vector<JournalEvent> events;
        std::string error;
        EXPECT_FALSE(ParseJournal(c.text, events, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(JournalParser, RefusesALineBeyondTheLimit) {
    std::vector<JournalEvent> events;
    std::string error;
    // The event itself takes 12 characters, and the spaces pad the line to exactly the limit.
    const std::string longest = "100 key 0x41" + std::string(kMaxJournalLine - 12, ' ');
    // The newline does not count towards the length; one more space, as in the second parse below,
    // is already too long.
    EXPECT_TRUE(ParseJournal(longest + "\n200 key 0x42", events, error)) << error;
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(ParseJournal("100 key 0x41\n" + longest + " ", events, error));
    EXPECT_EQ(error, "line 2: longer than " + std::to_string(kMaxJournalLine) + " bytes");
}

// The journal in a file of its own.
struct Journal : TempFile {
    // The base class goes first: it sets the path and removes any leftover file before the text is
    // written.
    explicit Journal(const std::string& name, const std::string& text) : TempFile(name) {
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // in the file before the tool is started.
        std::ofstream(path) << text;
    }
};

// The name serves as the test's name and in its file names, so it must be unique and made of
// letters and digits. The end is counted from the start of the run, not read off the journal: with
// the clock starting at 4294966000, a key at 500 ends the run after 1296 + 500 = 1796 ms.
struct EndCase {
    const char* name;
    const char* journal;
    uint32_t endMs; // the event that ends the run, or 0: it runs to the end (--seconds 2)
    uint32_t clockStartMs = 0; // --clock
};

class JournalReplayTest : public ::testing::TestWithParam<EndCase> {};

// Whole steps of 16.7 ms in a span of clock time, away from a step boundary, so that the count
// does not hang on rounding.
int StepsIn(double ms) {
    // For example, 1000 ms make 59.88 steps, so 59 are whole.
    const double steps = ms / 16.7;
    EXPECT_GT(steps - std::floor(steps), 0.02) << "choose another time than " << ms;
    return static_cast<int>(steps);
}

// The trace's last step is the last one the frame loop ran before the ending event: one step
// for every 16.7 ms of clock time, started again from the reading after a wrap of the clock.
TEST_P(JournalReplayTest, SaverEndsAtTheFirstEndingEvent) {
    const EndCase& c = GetParam();
    const Journal journal(std::string(c.name) + ".journal", c.journal);
    const TempFile trace(std::string(c.name) + ".trace");
    ASSERT_EQ(RunCapture("--time 9 --seconds 2 --clock " + std::to_string(c.clockStartMs) +
                         " --input " + journal.path + " --trace " + trace.path),
              0);

    const std::vector<TraceStep> steps = ReadTrace(trace.path);
    ASSERT_FALSE(steps.empty());
    const double endMs = c.endMs ? c.endMs : 2000.0;
    // Computed in double, since 2^32 does not fit the clock's 32 bits. With the clock at 0 the
    // wrap lies far beyond the two seconds of a run.
    const double wrapMs = 4294967296.0 - c.clockStartMs;
    // The part of a step left over at the wrap is lost, so the two spans are rounded down
    // separately: 1296 ms give 77 steps and 500 ms give 29, together 106, while 1796 ms in one
    // piece would give 107.
    const int expected =
        endMs < wrapMs ? StepsIn(endMs) : StepsIn(wrapMs) + StepsIn(endMs - wrapMs);
    EXPECT_EQ(steps.back().step, expected) << "ended at step";
}

// Several journals go on after the ending event or put harmless input before it, so that ending
// too late or too early changes the step count. In FifthMove the key at 900 would show up as a
// later end if the fifth move were not enough.
INSTANTIATE_TEST_SUITE_P(
    Events, JournalReplayTest,
    ::testing::Values(
        EndCase{"Key", "1000 key 0x41\n", 1000},
        EndCase{"KeyAfterHarmlessInput",
                "# none of these end the saver\n"
                "100 key 0x41 up\n150 syskey 0x12\n160 syskey 0x0D\n170 syskey 0x0D up\n"
                "200 button left up\n250 wheel 120\n300 wheel -120\n"
                "1210 key 0x1B\n1500 key 0x41\n",
                1210},
        EndCase{"LeftButton", "700 button left down\n", 700},
        EndCase{"RightButton", "100 move 5 5\n805 button right down\n", 805},
        EndCase{"MiddleButton", "905 button middle down\n", 905},
        EndCase{"FifthMove",
                "100 move 1 1\n200 move 2 2\n300 move 3 3\n400 move 4 4\n"
                "510 move 5 5\n900 key 0x41\n",
                510},
        EndCase{"FourMovesDoNot", "100 move 1 1\n200 move 2 2\n300 move 3 3\n400 move 4 4\n", 0},
        EndCase{"NothingEnding", "100 wheel 120\n200 button left up\n300 syskey 0x79\n", 0},
        // Times the run's clock reaches only after a wrap of its own, or never in the run, wait.
        EndCase{"HalfTheClockAhead", "2147483648 key 0x41\n", 0},
        EndCase{"JustBehindTheStart", "999 key 0x41\n", 0, 1000},
        EndCase{"AcrossTheWrap", "4294966500 move 1 1\n500 key 0x41\n", 1796, 4294966000u},
        EndCase{"LateAfterTheWrap", "4294966500 move 1 1\n2147483000 key 0x41\n", 0, 4294966000u}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(JournalReplay, GivesTheSameTraceEveryTime) {
    const Journal journal("repeat.journal",
                          "300 move 1 1\n600 wheel 120\n900 move 2 2\n1300 key 0x20\n");
    const TempFile first("repeat_a.trace");
    const TempFile again("repeat_b.trace");
    for (const TempFile* trace : {&first, &again})
        ASSERT_EQ(RunCapture("--time 31 --input " + journal.path + " --trace " + trace->path), 0);

    const std::string text = ReadWhole(first.path);
    // Without this, two missing or empty traces would compare as equal.
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, ReadWhole(again.path));
}

TEST(JournalReplay, BadJournalIsAnErrorWithItsLine) {
    const Journal journal("bad.journal", "100 move 1 1\n# fine so far\n200 teleport 3 4\n");
    const TempFile messages("bad.stderr");
    // The redirection works because the arguments pass through a shell.
    EXPECT_EQ(RunCapture("--input " + journal.path + " 2>" + messages.path), 2);
    const std::string text = ReadWhole(messages.path);
    EXPECT_NE(text.find(journal.path + ": line 3: unknown event teleport"), std::string::npos)
        << text;

    // A journal that cannot be opened ends with the same exit code as a malformed one.
    EXPECT_EQ(RunCapture("--input " + journal.path + ".missing 2>/dev/null"), 2);
}

TEST(JournalReplay, ControlBytesReachNoTerminal) {
    const Journal journal("escape.journal", "100 key\x1b]0;owned\x07\n");
    const TempFile messages("escape.stderr");
    EXPECT_EQ(RunCapture("--input " + journal.path + " 2>" + messages.path), 2);
    const std::string text = ReadWhole(messages.path);
    EXPECT_NE(text.find("unknown event key\\x1B]0;owned\\x07"), std::string::npos) << text;
    // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it is
    // unsigned they fail the upper one.
    for (const char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " in " << text;
}

// The journal is read as the replay reaches it: a line after the event that ends the run is
// never looked at.
TEST(JournalReplay, ReadsNoFurtherThanTheRunGoes) {
    // The key at 100 ends the run, so the malformed third line can only matter if it is read ahead
    // of time; it would then turn the exit code into 2.
    const Journal journal("lazy.journal", "100 key 0x41\n3000 move 1 1\n5000 teleport 3 4\n");
    EXPECT_EQ(RunCapture("--time 2 --seconds 10 --input " + journal.path + " 2>/dev/null"), 0);
}

TEST(JournalReplay, ABadLineReachedEndsTheRunWithoutOutputs) {
    // A single move does not end the saver, so the replay does get to the bad line at 300.
    const Journal journal("late_bad.journal", "100 move 1 1\n300 teleport 3 4\n");
    const TempFile trace("late_bad.trace");
    const TempFile messages("late_bad.stderr");
    EXPECT_EQ(RunCapture("--time 2 --seconds 10 --input " + journal.path + " --trace " +
                         trace.path + " 2>" + messages.path),
              2);
    EXPECT_NE(ReadWhole(messages.path).find(journal.path + ": line 2: unknown event teleport"),
              std::string::npos)
        << ReadWhole(messages.path);
    // The TempFile removed any older file of this name, so one found here would have been written
    // by this run.
    EXPECT_NE(access(trace.path.c_str(), F_OK), 0) << "no trace of a run that failed";
}

} // namespace

// Input journals: every line whole, every number in range, or an error; files read a line at
// a time as the replay reaches them.
#include "tools/fireworks-capture/journal.h"

#include "platform/files/printable.h"
#include "platform/testapi/platform_test.h"

#include <mmsystem.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// Turns lines of text into timed input events and hands them to the platform's schedule, by two
// routes. ParseJournal collects the events of a whole text, which ScheduleJournal passes on at
// once; JournalReplay reads its file only a little ahead of the clock, with Open first and then
// repeated calls of Feed. Both routes go through JournalParser::Line, which keeps the line count
// and the last accepted time, so lines must reach it in order.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// A word of the journal as an error message shows it: long ones cut short, and bytes that a
// terminal would act on escaped.
std::string Shown(std::string_view word) {
    // Cut before escaping, so that no escape is split; the result may therefore be longer than 40
    // characters.
    const size_t kLongest = 40;
    return word.size() <= kLongest ? files::Printable(word)
                                   : files::Printable(word.substr(0, kLongest)) + "...";
}

// The whole word as a number within [low, high]; "0x" introduces hexadecimal when hex is
// allowed.
bool Number(std::string_view word, long long low, long long high, long long& value,
            bool hex = false) {
    int base = 10;
    if (hex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
        base = 16;
    }
    // from_chars takes no '+' and, in base 16, no second "0x".
    if (word.empty() || word[0] == '+')
        return false;
    const char* end = word.data() + word.size();
    // A number followed by other characters, such as "12x", leaves stop short of end, and one too
    // large for long long sets failure. The value may already be written when the range test
    // fails, so callers use it only after true.
    auto [stop, failure] = std::from_chars(word.data(), end, value, base);
    return failure == std::errc() && stop == end && value >= low && value <= high;
}

// The event of one line's words after its time; empty reason when it parsed.
std::string Event(const std::vector<std::string_view>& w, plat::InputEvent& e) {
    const std::string_view kind = w[1];
    // Needs at least two words, which Line checks first; with fewer the unsigned subtraction would
    // wrap.
    const size_t args = w.size() - 2;
    long long a = 0, b = 0;
    if (kind == "key" || kind == "syskey") {
        if (args < 1 || args > 2)
            return "expected " + std::string(kind) + " CODE [down|up]";
        if (!Number(w[2], 0x01, 0xFE, a, true))
            return "bad key code " + Shown(w[2]);
        e.kind = kind == "key" ? plat::InputKind::Key : plat::InputKind::SysKey;
        e.virtualKey = static_cast<uint32_t>(a);
        e.down = true;
        if (args == 2) {
            if (w[3] != "down" && w[3] != "up")
                return "expected down or up, not " + Shown(w[3]);
            e.down = w[3] == "down";
        }
        return "";
    }
    if (kind == "move") {
        if (args != 2 || !Number(w[2], -32768, 32767, a) || !Number(w[3], -32768, 32767, b))
            return "expected move X Y with -32768 <= X, Y <= 32767";
        e.kind = plat::InputKind::Move;
        e.x = static_cast<int>(a);
        e.y = static_cast<int>(b);
        return "";
    }
    if (kind == "button") {
        if (args != 2)
            return "expected button left|right|middle down|up";
        if (w[2] == "left")
            e.button = plat::MouseButton::Left;
        else if (w[2] == "right")
            e.button = plat::MouseButton::Right;
        else if (w[2] == "middle")
            e.button = plat::MouseButton::Middle;
        else
            return "unknown button " + Shown(w[2]);
        if (w[3] != "down" && w[3] != "up")
            return "expected down or up, not " + Shown(w[3]);
        e.kind = plat::InputKind::Button;
        e.down = w[3] == "down";
        return "";
    }
    if (kind == "wheel") {
        if (args != 1 || !Number(w[2], -32768, 32767, a))
            return "expected wheel DELTA with -32768 <= DELTA <= 32767";
        e.kind = plat::InputKind::Wheel;
        e.wheelDelta = static_cast<int>(a);
        return "";
    }
    return "unknown event " + Shown(kind);
}

} // namespace

bool JournalParser::Line(std::string_view line, std::optional<JournalEvent>& event,
                         std::string& error) {
    event.reset();
    // Counted before anything can return, so blank and comment lines keep the number in an error
    // equal to the line's place in the file.
    ++m_lineNumber;
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(m_lineNumber) + ": " + reason;
        return false;
    };
    if (line.size() > kMaxJournalLine)
        return fail("longer than " + std::to_string(kMaxJournalLine) + " bytes");
    // The length test above still counts the comment, but the NUL test below sees only what
    // precedes it.
    line = line.substr(0, std::min(line.find('#'), line.size()));
    const std::vector<std::string_view> words = Words(line);
    if (words.empty())
        return true;
    if (line.find('\0') != std::string_view::npos)
        return fail("NUL byte");
    long long ms = 0;
    if (!Number(words[0], 0, UINT32_MAX, ms))
        return fail("bad time " + Shown(words[0]) + " (milliseconds, 0 to 4294967295)");
    // Unsigned subtraction carries the order across a wrap of the clock: with a start of
    // 4294967000, time 200 is 496 ms after it. Equal times pass the test below, so several events
    // may share one millisecond.
    const uint32_t sinceStart = static_cast<uint32_t>(ms) - m_startMs;
    if (sinceStart < m_lastSinceStartMs)
        return fail("time " + std::to_string(ms) + " before the line above");
    if (words.size() < 2)
        return fail("no event after the time");
    JournalEvent parsed;
    parsed.atMs = static_cast<uint32_t>(ms);
    parsed.sinceStartMs = sinceStart;
    const std::string reason = Event(words, parsed.event);
    if (!reason.empty())
        return fail(reason);
    // Moved on only once the whole line has parsed.
    m_lastSinceStartMs = sinceStart;
    event = parsed;
    return true;
}

bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, std::string& error,
                  uint32_t clockStartMs) {
    events.clear();
    JournalParser parser(clockStartMs);
    // The bound includes text.size(), so a last line without a newline is parsed; after a final
    // newline this yields one more, empty line, which gives no event.
    for (size_t at = 0; at <= text.size();) {
        const size_t newline = std::min(text.find('\n', at), text.size());
        std::optional<JournalEvent> event;
        if (!parser.Line(text.substr(at, newline - at), event, error)) {
            // No partial result: one bad line discards the events before it too.
            events.clear();
            return false;
        }
        if (event)
            events.push_back(*event);
        at = newline + 1;
    }
    return true;
}

void ScheduleJournal(const std::vector<JournalEvent>& events) {
    for (const JournalEvent& e : events)
        plat::test::ScheduleInput(e.atMs, e.event);
}

bool JournalReplay::Open(const std::string& path, uint32_t clockStartMs, std::string& error) {
    m_path = path;
    // Parser and clock start from the same reading, which lets Feed compare an event's
    // sinceStartMs with the elapsed time.
    m_parser = JournalParser(clockStartMs);
    m_clock = ElapsedClock(clockStartMs);
    m_file = files::OpenInput(path, error);
    m_ended = !m_file;
    return m_file != nullptr;
}

// False means either the end of the file or a read failure; only the latter fills error.
bool JournalReplay::ReadLine(std::string& line, std::string& error) {
    line.clear();
    int c = 0;
    // One byte past the longest line is enough for the parser to refuse it.
    while (line.size() <= kMaxJournalLine && (c = std::getc(m_file.get())) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (std::ferror(m_file.get())) {
        error = "cannot read " + files::Printable(m_path) + ": " + std::strerror(errno);
        return false;
    }
    // A last line without a newline still counts; the call after it reports the end.
    return c != EOF || !line.empty();
}

// Schedules until one event lies in the future, then stops. With events at 50, 100, 250 and 300
// and the clock at 100, the first two go in as due now and 250 at its own time; 300 stays unread
// until the clock reaches 250.
bool JournalReplay::Feed(std::string& error) {
    // The schedule takes a reading this far ahead or further for one behind.
    constexpr uint64_t kReachMs = 0x80000000u;
    const uint64_t now = m_clock.Read(timeGetTime());
    std::string line;
    for (;;) {
        if (m_next) {
            // The event stays in m_next for a later call. The sum is 64-bit, so it does not wrap.
            if (m_next->sinceStartMs >= now + kReachMs)
                return true;
            // One the clock has passed already (it moves a tick at a time) is due at once.
            const uint32_t at = m_next->sinceStartMs <= now ? timeGetTime() : m_next->atMs;
            plat::test::ScheduleInput(at, m_next->event);
            m_lastScheduledMs = m_next->sinceStartMs;
            m_scheduled = true;
            m_next.reset();
        }
        // Until something is scheduled, m_lastScheduledMs says nothing about the file, hence the
        // flag.
        if (m_ended || (m_scheduled && m_lastScheduledMs > now))
            return true;
        std::string failure;
        if (!ReadLine(line, failure)) {
            m_ended = true;
            m_file.reset();
            if (failure.empty())
                return true; // the end of the file
            error = failure;
            return false;
        }
        // A blank or comment line succeeds with m_next empty, so the loop simply reads on.
        if (!m_parser.Line(line, m_next, error)) {
            error = files::Printable(m_path) + ": " + error;
            m_ended = true;
            m_file.reset();
            return false;
        }
    }
}

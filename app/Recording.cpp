/*
 * Turns a recorded session into text and back, and puts its settings into the options of a replay
 * run. Load reads a file under a size limit and passes the text to Parse, which hands each line to
 * a Reader: header lines up to "frames", then events up to "end". They fill a local Recording that
 * reaches the caller only once the whole text is accepted. HeaderText, EventLine and EndLine write
 * the form the Reader takes, so the two sides must change together. ApplyTo then checks the run's
 * options against the recording before it changes them.
 */
#include "app/Recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

namespace {

constexpr const char* kMagic = "slimeworks recording";
// What a replay takes from a file is bounded, so a damaged or hostile one cannot make it run for
// days or take gigabytes: a million seconds of frames at 60 a second (the longest run the command
// line allows), events and preferences far beyond any real session, an 8K screen at most.
constexpr long long kMaxFrame = 60000000;
// This is 67,108,864 bytes. Load's messages spell the limit out as 64 MB and must follow a change
// here.
constexpr std::size_t kMaxBytes = 64u << 20;
constexpr std::size_t kMaxEvents = 2000000;
constexpr std::size_t kMaxPrefs = 10000;
constexpr long long kMaxSide = 8192;
constexpr long long kMaxPixels = 7680LL * 4320;
constexpr float kMaxRunSeconds = 1e6f;
constexpr float kMaxLatency = 3600;

// Both limits matter: 8192 by 8192 passes the side check but has 67,108,864 pixels, over the
// 33,177,600 allowed. Sides are compared first, so the product cannot overflow; callers have
// already made sure both are at least 1.
bool ScreenInRange(long long w, long long h) {
    return w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// Runs of white space count as one break, so a blank line gives an empty list. Parse skips those
// before anything reads w[0].
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The whole word must be the number: "12x" stops before the word's end and fails. `out` may
// already hold a value that is out of range, so use it only after true.
bool ToLong(const std::string& s, long long lo, long long hi, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// from_chars also accepts "inf" and "nan", hence the finite check. `out` can be overwritten even
// when the result is false.
bool ToFloat(const std::string& s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool ToFlag(const std::string& s, bool& out) {
    if (s != "0" && s != "1") return false;
    out = s == "1";
    return true;
}

// The shortest text that reads back as the same float.
std::string Num(float f) {
    // to_chars ignores the locale, so the decimal point stays the dot that ToFloat expects: 0.1f
    // is written as "0.1" everywhere.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// The rest of `line` after its first `n` words (and the single space that follows them).
std::string RestAfter(const std::string& line, int n) {
    // For "pref 5 my key" and n = 2, `at` stops at the space after "pref", then at the one after
    // "5", and "my key" is returned with its inner space kept. A line that ends with its n-th
    // word, such as "3 say", gives an empty string.
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find_first_not_of(' ', at);
        at = line.find(' ', at);
        if (at == std::string::npos) return {};
    }
    return line.substr(at + 1);
}

}  // namespace

// Reads one line of the header or of the events; false with `error` set on a bad one.
class Recording::Reader {
public:
    explicit Reader(Recording& r) : r_(r) {}

    // Each branch tests word count, number and range in its condition, so a known key with a bad
    // value falls through to the last else and is reported there. The branches with empty bodies
    // have nothing left to do, as ToFloat has already written into r_; a value refused after that
    // does no harm because Parse drops r_ on failure.
    bool Header(const std::vector<std::string>& w, const std::string& line, std::string& error) {
        const std::string& key = w[0];
        if (key == "frames" && w.size() == 1) {
            // These four are the settings HeaderText writes unconditionally. The others may be
            // missing and then keep the defaults of Recording, such as -1 for an ad share.
            for (const char* need : {"seed", "scene", "memory-mb", "screen"})
                if (!seen_.count(need))
                    return Fail(error, std::string("the header has no \"") + need + "\" line");
            inEvents_ = true;
            return true;
        }
        // Preferences are exempt because each has its own "pref" line.
        if (key != "pref" && !seen_.insert(key).second) return Fail(error, "\"" + key + "\" is given twice");
        long long n = 0, m = 0;
        auto count = [&](std::size_t c) { return w.size() == c; };
        // Seed 0 is refused: ApplyTo takes a zero seed in the options to mean that none was given.
        if (key == "seed" && count(2) && ToLong(w[1], 1, 0xffffffffLL, n))
            r_.seed = unsigned(n);
        else if (key == "scene" && count(2))
            r_.scene = w[1];
        else if (key == "until" && count(3) && ToLong(w[2], 1, 1000000, n))
            r_.until = w[1], r_.untilVisit = int(n);
        else if (key == "max-seconds" && count(2) && ToFloat(w[1], r_.maxSeconds) && r_.maxSeconds >= 0 &&
                 r_.maxSeconds <= kMaxRunSeconds) {
        } else if (key == "memory-mb" && count(2) && ToLong(w[1], 1, 0x7fffffff, n))
            r_.memoryMb = int(n);
        else if (key == "ad-fill" && count(2) && ToFloat(w[1], r_.adFill) && r_.adFill >= 0 &&
                 r_.adFill <= 1) {
        } else if (key == "ad-failure" && count(2) && ToFloat(w[1], r_.adFailure) && r_.adFailure >= 0 &&
                   r_.adFailure <= 1) {
        } else if (key == "ad-latency" && count(2) && ToFloat(w[1], r_.adLatency) && r_.adLatency >= 0 &&
                   r_.adLatency <= kMaxLatency) {
        } else if (key == "no-ads" && count(1))
            r_.noAds = true;
        else if (key == "screen" && count(3) && ToLong(w[1], 1, kMaxSide, n) &&
                 ToLong(w[2], 1, kMaxSide, m) && ScreenInRange(n, m))
            r_.width = int(n), r_.height = int(m);
        else if (key == "pref" && w.size() >= 3 && ToLong(w[1], -2147483648LL, 2147483647LL, n)) {
            // Tested before the insert, so once 10000 names are held a further "pref" line fails
            // even if it repeats a name. Below that, a repeated name takes the later value.
            if (r_.prefs.size() >= kMaxPrefs)
                return Fail(error, "more than " + std::to_string(kMaxPrefs) + " preferences");
            // Taken from the raw line instead of w[2], since a name may contain spaces.
            r_.prefs[RestAfter(line, 2)] = int(n);
        } else
            return Fail(error, "not a header line: \"" + line + "\"");
        return true;
    }

    // Frames may repeat but not go back, so r_.events ends up sorted by frame. ReplayBackend
    // depends on that: it walks the list once and stops at the first event of a later frame.
    bool EventOrEnd(const std::vector<std::string>& w, const std::string& line, std::string& error) {
        long long frame = 0;
        if (w[0] == "end") {
            if (w.size() != 2 || !ToLong(w[1], 0, kMaxFrame, frame))
                return Fail(error, "a bad end line: \"" + line + "\"");
            // Equal is fine: a run may end in the frame of its last event.
            if (frame < last_) return Fail(error, "the end frame comes before the last event's frame");
            r_.endFrame = int(frame);
            ended_ = true;
            // "end 0" with no events is a valid run that stopped before its first frame, while
            // "end 5" without a step is not.
            if (frame > 0 && !stepped_) return Fail(error, "frame 1 has no step");
            return true;
        }
        if (w.size() < 2 || !ToLong(w[0], 1, kMaxFrame, frame))
            return Fail(error, "not an event line: \"" + line + "\"");
        if (frame < last_)
            return Fail(error, "frame " + w[0] + " comes after frame " + std::to_string(last_));
        // The recorder writes a step only when its length changes, so without one in frame 1 the
        // frames up to the next change would have no known length.
        if (!stepped_ && (w[1] != "step" || frame != 1))
            return Fail(error, "the first event must be frame 1's step");
        Recording::Event e;
        e.frame = int(frame);
        const std::string& kind = w[1];
        auto count = [&](std::size_t c) { return w.size() == c; };
        long long n = 0, m = 0;
        bool ok = false;
        if (kind == "step") {
            e.kind = Recording::Event::Step;
            ok = count(3) && ToFloat(w[2], e.x) && e.x > 0 && e.x <= 1;
            stepped_ = stepped_ || ok;
        } else if (kind == "pointer") {
            e.kind = Recording::Event::Pointer;
            // "12 pointer 640 400 1 1 0" is seven words: frame, kind, x, y, then held, pressed and
            // released.
            ok = count(7) && ToFloat(w[2], e.x) && ToFloat(w[3], e.y) && ToFlag(w[4], e.held) &&
                 ToFlag(w[5], e.pressed) && ToFlag(w[6], e.released);
        } else if (kind == "press") {
            e.kind = Recording::Event::Press;
            ok = count(4) && ToFloat(w[2], e.x) && ToFloat(w[3], e.y);
        } else if (kind == "back") {
            e.kind = Recording::Event::Back;
            ok = count(2);
        } else if (kind == "quit") {
            e.kind = Recording::Event::Quit;
            ok = count(2);
        } else if (kind == "size") {
            e.kind = Recording::Event::Size;
            ok = count(4) && ToLong(w[2], 1, kMaxSide, n) && ToLong(w[3], 1, kMaxSide, m) &&
                 ScreenInRange(n, m);
            // Whole numbers up to 8192 are exact in a float, so casting back to int loses nothing.
            // If the check failed, the event is dropped below.
            e.x = float(n), e.y = float(m);
        } else if (kind == "say") {
            e.kind = Recording::Event::Say;
            e.text = RestAfter(line, 2);
            ok = true;
        }
        // An unknown kind ends here too, as no branch has set `ok`.
        if (!ok) return Fail(error, "a bad event line: \"" + line + "\"");
        if (r_.events.size() >= kMaxEvents)
            return Fail(error, "more than " + std::to_string(kMaxEvents) + " events");
        last_ = int(frame);
        r_.events.push_back(std::move(e));
        return true;
    }

    bool inEvents() const { return inEvents_; }
    bool ended() const { return ended_; }

private:
    static bool Fail(std::string& error, const std::string& why) {
        error = why;
        return false;
    }
    Recording& r_;
    std::set<std::string> seen_;
    bool inEvents_ = false, ended_ = false, stepped_ = false;
    // Frame of the last accepted event, 0 before the first.
    int last_ = 0;
};

// `out` is left untouched on failure, and `error` names the line the reading stopped at.
bool Recording::Parse(const std::string& text, Recording& out, std::string& error) {
    Recording r;
    Reader reader(r);
    std::size_t at = 0;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        ++lineNo;
        // A missing final newline means the line may be cut: "end 12" could be the start of "end
        // 120" and would still read as valid.
        if (nl == std::string::npos) return fail("cut short (the last line has no end)");
        std::string line = text.substr(at, nl - at);
        at = nl + 1;
        // Accepts files whose lines end in CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1) {
            auto w = Words(line);
            long long v = 0;
            // The word count is tested first, which keeps the indexing within bounds. A
            // well-formed first line with another version number passes here and gets its own
            // message below.
            if (w.size() != 3 || w[0] + " " + w[1] != kMagic || !ToLong(w[2], 1, 1000000, v)) {
                error = std::string("not a slimeworks recording (its first line is not \"") + kMagic + " " +
                        std::to_string(kVersion) + "\")";
                return false;
            }
            if (v != kVersion)
                return fail("a recording of version " + w[2] + "; this build reads version " +
                            std::to_string(kVersion));
            continue;
        }
        if (line.find('\0') != std::string::npos) return fail("holds a zero byte");
        auto w = Words(line);
        // Comes before the check for the end line, so blank lines and # comments may still follow
        // "end".
        if (w.empty() || w[0][0] == '#') continue;
        if (reader.ended()) return fail("an event after the end line");
        std::string why;
        bool ok = reader.inEvents() ? reader.EventOrEnd(w, line, why) : reader.Header(w, line, why);
        if (!ok) return fail(why);
    }
    if (lineNo == 0) {
        error = "empty, not a slimeworks recording";
        return false;
    }
    // The recorder writes "end" when it finishes and also from its signal handler, so a text
    // without it stopped at an unknown point.
    if (!reader.ended()) return fail("cut short (no \"end\" line)");
    out = std::move(r);
    return true;
}

bool Recording::Load(const std::string& path, Recording& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "recording " + path + ": " + why;
        return false;
    };
    // Non-blocking, so a FIFO cannot hold the open; only a regular file is read at all.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("cannot be read");
    struct stat st {};
    std::string text;
    // `read` stays true while nothing has failed. A directory clears it and is reported as
    // unreadable, while other special files get their own message.
    bool read = ::fstat(fd, &st) == 0;
    if (read && S_ISDIR(st.st_mode)) read = false;
    if (read && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    // Refuses a big file before reading any of it; the check inside the loop covers what this size
    // did not show.
    if (read && std::uint64_t(st.st_size) > kMaxBytes) {
        ::close(fd);
        return fail("larger than 64 MB");
    }
    char buf[65536];
    while (read) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // An error clears `read` and then leaves through the next line; end of file (n == 0)
        // leaves with it still true.
        if (n < 0) read = false;
        if (n <= 0) break;
        text.append(buf, std::size_t(n));
        if (text.size() > kMaxBytes) {  // it grew while being read
            ::close(fd);
            return fail("larger than 64 MB");
        }
    }
    ::close(fd);
    if (!read) return fail("cannot be read");
    // `why` refers to `error` itself here. The new message is built in full before it is assigned,
    // so Parse's reason survives inside it.
    if (!Parse(text, out, error)) return fail(error);
    return true;
}

// Optional settings are written only when set: a negative ad share, a zero time limit or an empty
// `until` leaves its line out, and the reader then keeps the same default.
std::string Recording::HeaderText() const {
    std::string h = std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    h += "seed " + std::to_string(seed) + "\n";
    h += "scene " + scene + "\n";
    if (!until.empty()) h += "until " + until + " " + std::to_string(untilVisit) + "\n";
    if (maxSeconds > 0) h += "max-seconds " + Num(maxSeconds) + "\n";
    h += "memory-mb " + std::to_string(memoryMb) + "\n";
    if (adFill >= 0) h += "ad-fill " + Num(adFill) + "\n";
    if (adFailure >= 0) h += "ad-failure " + Num(adFailure) + "\n";
    if (adLatency >= 0) h += "ad-latency " + Num(adLatency) + "\n";
    if (noAds) h += "no-ads\n";
    h += "screen " + std::to_string(width) + " " + std::to_string(height) + "\n";
    // An empty name would leave a "pref" line with two words where the reader wants three, and a
    // line break would split it in two. Such names, and those that start with a space, are left
    // out of the recording.
    for (auto& [key, value] : prefs)
        if (!key.empty() && key.find_first_of("\r\n") == std::string::npos && key.front() != ' ')
            h += "pref " + std::to_string(value) + " " + key + "\n";
    return h + "frames\n";
}

std::string Recording::EventLine(const Event& e) {
    std::string f = std::to_string(e.frame) + " ";
    switch (e.kind) {
        case Event::Step:
            return f + "step " + Num(e.x) + "\n";
        case Event::Pointer:
            return f + "pointer " + Num(e.x) + " " + Num(e.y) + " " + (e.held ? "1 " : "0 ") +
                   (e.pressed ? "1 " : "0 ") + (e.released ? "1" : "0") + "\n";
        case Event::Press:
            return f + "press " + Num(e.x) + " " + Num(e.y) + "\n";
        case Event::Back:
            return f + "back\n";
        case Event::Quit:
            return f + "quit\n";
        case Event::Size:
            return f + "size " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y)) + "\n";
        case Event::Say: {
            std::string t = e.text;
            // Each break becomes one space, so the text stays on a single line that the reader can
            // take back.
            for (char& c : t)
                if (c == '\n' || c == '\r') c = ' ';
            return f + "say " + t + "\n";
        }
    }
    // Reached only by a `kind` outside the enum, as every case returns.
    return {};
}

// EndOnSignal in the recorder builds this same line by hand, so a change of format has to be made
// in both.
std::string Recording::EndLine(int frame) {
    return "end " + std::to_string(frame) + "\n";
}

// All conflicts are looked for before the first write to `opt`, so a false result leaves the
// options as they were.
bool Recording::ApplyTo(Options& opt, std::string& error) const {
    for (auto [given, name] : {std::pair{opt.autoplay, "--autoplay"},
                               {opt.monkey > 0, "--monkey"},
                               {!opt.record.empty(), "--record"}})
        if (given) {
            error = std::string("--replay plays the recorded input, so it cannot be given with ") + name;
            return false;
        }
    // Returns the mismatch itself, so the || chain below stops at the first conflict and `error`
    // keeps that message.
    auto differs = [&](bool mismatch, const std::string& option, const std::string& recorded) {
        if (mismatch) error = option + " does not match the recording, which has " + recorded;
        return mismatch;
    };
    // A negative share means the option was not given. Exact comparison works because Num writes
    // text that reads back as the same float. Giving 0.5 against a recorded -1 is a conflict.
    auto share = [](float given, float recorded) { return given >= 0 && given != recorded; };
    // Zero or empty options count as not given and pass. Ads can conflict one way only: a
    // recording without ads is simply copied into options that do not mention them.
    if (differs(opt.seed && opt.seed != seed, "--seed", "seed " + std::to_string(seed)) ||
        differs(!opt.scene.empty() && opt.scene != scene, "--scene", "scene " + scene) ||
        differs(opt.memoryMb && opt.memoryMb != memoryMb, "--memory-mb",
                "memory-mb " + std::to_string(memoryMb)) ||
        differs(share(opt.adFill, adFill), "--ad-fill",
                adFill >= 0 ? "ad-fill " + Num(adFill) : "no ad-fill") ||
        differs(share(opt.adFailure, adFailure), "--ad-failure",
                adFailure >= 0 ? "ad-failure " + Num(adFailure) : "no ad-failure") ||
        differs(share(opt.adLatency, adLatency), "--ad-latency",
                adLatency >= 0 ? "ad-latency " + Num(adLatency) : "no ad-latency") ||
        differs(opt.noAds && !noAds, "--no-ads", "ads on"))
        return false;
    opt.headless = true;
    opt.seed = seed;
    opt.scene = scene;
    opt.memoryMb = memoryMb;
    opt.adFill = adFill, opt.adFailure = adFailure, opt.adLatency = adLatency, opt.noAds = noAds;
    // The visit number belongs to its `until`, so both are taken together or not at all; a given
    // one keeps its own count.
    if (opt.until.empty()) opt.until = until, opt.untilVisit = untilVisit;
    if (opt.maxSeconds <= 0) opt.maxSeconds = maxSeconds;
    return true;
}

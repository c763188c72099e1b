/*
 * Turns the command line into an Options, checking each value as it is read and stopping at the
 * first bad one with a one-line message in `error`. ParseOptions walks the arguments once from
 * left to right, so a repeated option with a value overwrites the earlier one. Checks that need
 * the finished set, such as whether paths exist or two options belong together, wait until after
 * the loop. On false, `o` may be half filled and only `error` is of use.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

// Longest run a command line may ask for: eleven days and a half of frames.
constexpr double kMaxRunSeconds = 1e6;

// A finite decimal number within [lo, hi] (above lo when `aboveLo`).
bool ToNumber(const std::string& s, double lo, bool aboveLo, double hi, float& out) {
    std::istringstream in(s);
    // A new stream takes over the global locale, which might expect a decimal comma; the classic
    // one reads "1.5" the same way everywhere.
    in.imbue(std::locale::classic());
    double d;
    // Reaching the end of the text shows that all of it was the number: "5s" stops at the "s" and
    // is refused.
    if (!(in >> d) || !in.eof() || !std::isfinite(d)) return false;
    float f = float(d);  // checked as stored: 1e-50 would be a zero
    double stored = double(f);
    // Zero shows the difference: with a lower bound of 0 it passes as --at but not as
    // --max-seconds, which asks for more than the bound.
    if (aboveLo ? !(stored > lo) : !(stored >= lo)) return false;
    if (!(stored <= hi)) return false;
    out = f;
    return true;
}

// A whole number within [lo, hi].
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    // strtoll would skip leading blanks and read an empty text as 0, so both are turned away
    // first.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    // strtoll sets errno when a number overflows but never clears it, so an old error would make a
    // good number fail.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // Anything left at `end` refuses the text: "12x" stops at the "x", and "abc" stops at its
    // first letter with no digits read.
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

// HelpText begins with this text too. A new option needs a place here, a line in HelpText's table
// and a branch in ParseOptions.
const char* UsageText() {
    return "usage: slimeworks [--headless] [--autoplay] [--scene NAME] [--until NAME[#K]] [--max-seconds S]\n"
           "                  [--screenshot FILE --at S] [--seed N] [--memory-mb N] [--prefs DIR]\n"
           "                  [--assets DIR|FILE.zip] [--cache DIR] [--ca-bundle FILE]\n"
           "                  [--monkey N] [--frame-log FILE]\n"
           "                  [--ad-fill F] [--ad-failure F] [--ad-latency S] [--no-ads]\n"
           "                  [--ad-no-fill-for [admob:|video:]S] [--measure] [--gallery DIR]\n"
           "                  [--record FILE] [--replay FILE] [--renderer cpu|gpu|auto] [--size WxH]\n"
           "                  [--help] [--version]\n";
}

std::string HelpText() {
    // One line per option: what a newcomer needs to try it out.
    static const char* const kLines[][2] = {
        {"--headless", "no window, no audio device; fixed 1/60 s steps as fast as the CPU allows"},
        {"--autoplay", "the built-in player plays through the game"},
        {"--scene NAME", "start at scene NAME (assets/scenes/NAME.json)"},
        {"--until NAME[#K]", "stop when scene NAME is asked for (the K-th time)"},
        {"--max-seconds S", "stop after S seconds of frames"},
        {"--screenshot FILE --at S", "write a PNG of the frame at game time S; headless, the run then ends"},
        {"--seed N", "seed of the random source"},
        {"--memory-mb N", "the total memory the device reports (below 1536: no ads)"},
        {"--prefs DIR", "where the preference store lives"},
        {"--assets DIR|FILE.zip", "where the content is read from: a folder or a zip archive"},
        {"--cache DIR", "where pictures made once are kept between launches"},
        {"--ca-bundle FILE", "the certificates (PEM) every web request trusts"},
        {"--monkey N", "N random presses, drags, releases and back-key events"},
        {"--frame-log FILE", "one line per frame: FRAME SCENE WORK_MS CPU_MS UPLOAD_BYTES DRAW_CALLS"},
        {"--ad-fill F", "share of simulated ad loads that fill, 0 to 1"},
        {"--ad-failure F", "share of simulated ad loads and shows that fail, 0 to 1"},
        {"--ad-latency S", "seconds from an ad load request to its result"},
        {"--no-ads", "the simulated networks fill nothing and show nothing"},
        {"--ad-no-fill-for [admob:|video:]S", "no ad load fills for the first S seconds (repeatable)"},
        {"--measure", "log memory and real time at every scene load"},
        {"--gallery DIR", "play a round headless and take the pictures DIR/shots.txt lists"},
        {"--record FILE", "write every input event with its frame, for a bug report"},
        {"--replay FILE", "play a recording back headless"},
        {"--renderer cpu|gpu|auto",
         "the painter: the CPU compositor or the GPU (auto: the GPU on real hardware)"},
        {"--size WxH", "the window's size (or the offscreen picture's)"},
        {"--help, -h", "this text"},
        {"--version", "the game's version"},
    };
    std::string text = UsageText();
    text += "\noptions:\n";
    for (auto& [name, meaning] : kLines) {
        std::string line = "  ";
        line += name;
        line.resize(std::max<std::size_t>(line.size() + 2, 38), ' ');
        text += line + meaning + "\n";
    }
    return text;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves `i` past it, so the loop does not read the value
        // as an option. Whatever follows is taken, even if it starts with dashes: "--record
        // --headless" records to a file called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--help" || a == "-h")
            o.showHelp = true;
        else if (a == "--version")
            o.showVersion = true;
        else if (a == "--no-ads")
            o.noAds = true;
        else if (a == "--measure")
            o.measure = true;
        else if (a == "--gallery") {
            // A round played headless by the built-in player, pictures on the way.
            if (!value(o.gallery)) return false;
            o.headless = o.autoplay = true;
        } else if (a == "--ad-fill" || a == "--ad-failure" || a == "--ad-latency") {
            if (!value(v)) return false;
            float f;
            // Fill and failure are shares with an upper limit of 1, latency is a time of up to
            // 3600 seconds; the flag picks both the range and the wording of the error.
            bool share = a != "--ad-latency";
            if (!ToNumber(v, 0, false, share ? 1 : 3600, f)) {
                error = a +
                        (share ? " needs a share from 0 to 1" : " needs a number of seconds from 0 to 3600") +
                        ", not \"" + v + "\"";
                return false;
            }
            (a == "--ad-fill" ? o.adFill : a == "--ad-failure" ? o.adFailure : o.adLatency) = f;
        } else if (a == "--ad-no-fill-for") {
            // "S" for both networks, "admob:S" or "video:S" for one.
            if (!value(v)) return false;
            // "video:30" splits into the network "video" and the number "30"; a plain "30" has no
            // network.
            const auto colon = v.find(':');
            const std::string network = colon == std::string::npos ? "" : v.substr(0, colon);
            float f;
            if ((network != "" && network != "admob" && network != "video") ||
                !ToNumber(colon == std::string::npos ? v : v.substr(colon + 1), 0, false, 1e6, f)) {
                error =
                    a + " needs a number of seconds, optionally after admob: or video:, not \"" + v + "\"";
                return false;
            }
            // Each line leaves out only the other network's name, so a plain number sets both.
            // Given twice, as "admob:10" and then "video:20", the option keeps both values.
            if (network != "video") o.adNoFillAdmob = f;
            if (network != "admob") o.adNoFillVideo = f;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--until") {
            if (!value(o.until)) return false;
            // NAME#K: the K-th time NAME is asked for. The last --until holds, count and all.
            o.untilVisit = 1;
            // The last "#" splits the text, so a name may hold one itself: "a#b#2" means the
            // second visit to "a#b". "a#b" alone is refused, because "b" is not a count.
            if (auto hash = o.until.rfind('#'); hash != std::string::npos) {
                std::string k = o.until.substr(hash + 1);
                if (!ToInt(k, 1, 1000000, n)) {
                    error =
                        "--until needs NAME or NAME#K with K a whole number from 1, not \"" + o.until + "\"";
                    return false;
                }
                // Cut only after the count has passed, so that the message above can quote the
                // whole text.
                o.until.resize(hash);
                o.untilVisit = int(n);
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--renderer") {
            if (!value(o.renderer)) return false;
            if (o.renderer != "cpu" && o.renderer != "gpu" && o.renderer != "auto") {
                error = "--renderer needs cpu, gpu or auto, not \"" + o.renderer + "\"";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v)) return false;
            long long w = 0, h = 0;
            // "1280x720" splits at the first "x" into 1280 and 720. In "1280x720x2" the second
            // part is "720x2", which ToInt refuses.
            auto x = v.find('x');
            if (x == std::string::npos || !ToInt(v.substr(0, x), 320, 8192, w) ||
                !ToInt(v.substr(x + 1), 200, 8192, h)) {
                error = "--size needs WIDTHxHEIGHT from 320x200 to 8192x8192, not \"" + v + "\"";
                return false;
            }
            o.width = int(w), o.height = int(h);
        } else if (a == "--frame-log") {
            if (!value(o.frameLog)) return false;
        } else if (a == "--prefs") {
            if (!value(o.prefs)) return false;
            o.prefsGiven = true;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--cache") {
            if (!value(o.cache)) return false;
        } else if (a == "--ca-bundle") {
            if (!value(o.caBundle)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--max-seconds" || a == "--at") {
            if (!value(v)) return false;
            float f;
            // A run ends after a positive length; a screenshot may be of the very first frame.
            bool run = a == "--max-seconds";
            if (!ToNumber(v, 0, run, kMaxRunSeconds, f)) {
                error = a + " needs a number of seconds " + (run ? "above 0" : "from 0") +
                        " up to 1000000, not \"" + v + "\"";
                return false;
            }
            (run ? o.maxSeconds : o.screenshotAt) = f;
        } else if (a == "--seed" || a == "--memory-mb" || a == "--monkey") {
            if (!value(v)) return false;
            // Any seed; a device has some memory; a monkey makes at least one event.
            long long lo = a == "--seed" ? 0 : 1;
            // The upper bound is the largest 32-bit int, so the conversions below lose nothing.
            if (!ToInt(v, lo, 0x7fffffff, n)) {
                error = a + " needs a whole number from " + std::to_string(lo) + " to 2147483647, not \"" +
                        v + "\"";
                return false;
            }
            if (a == "--seed")
                o.seed = unsigned(n);
            else if (a == "--memory-mb")
                o.memoryMb = int(n);
            else
                o.monkey = int(n);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (!o.assets.empty()) {
        // Only the last four characters decide, in any case: "Pack.ZIP" counts as an archive. A
        // path of four characters or fewer has no tail and is taken for a folder.
        std::string tail = o.assets.size() > 4 ? o.assets.substr(o.assets.size() - 4) : "";
        for (auto& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
        const bool zip = tail == ".zip";
        std::error_code unreadable;  // a name too long or not searchable: no content either
        // The name alone chooses the test, so a folder called "content.zip" is refused as a
        // missing archive. With an error code these calls return false instead of throwing.
        if (zip ? !std::filesystem::is_regular_file(o.assets, unreadable)
                : !std::filesystem::is_directory(o.assets, unreadable)) {
            error =
                std::string("--assets: no content ") + (zip ? "archive" : "folder") + " \"" + o.assets + "\"";
            return false;
        }
    }
    std::error_code unreadable;
    // Checked after the loop like the content path, so if the option is repeated only the last
    // file has to exist.
    if (!o.caBundle.empty() && !std::filesystem::is_regular_file(o.caBundle, unreadable)) {
        error = "--ca-bundle: no file \"" + o.caBundle + "\"";
        return false;
    }
    // Every moment of a gallery lies in one round: a shot whose moment never comes is given up
    // at the round's end instead of waiting for ever.
    if (!o.gallery.empty() && o.until.empty()) {
        // The run then ends when the scene "loading" is asked for the second time; an --until from
        // the command line is left as it is.
        o.until = "loading";
        o.untilVisit = 2;
    }
    // A negative time stands for a missing --at, since the option itself accepts nothing below 0.
    // "--at 0" therefore counts as given and asks for the earliest picture.
    if (!o.screenshot.empty() && o.screenshotAt < 0) {
        error = "--screenshot needs --at S";
        return false;
    }
    // Together with the check above, this lets the two options through only as a pair or not at
    // all.
    if (o.screenshot.empty() && o.screenshotAt >= 0) {
        error = "--at needs --screenshot FILE";
        return false;
    }
    return true;
}

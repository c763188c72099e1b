#include "app/Options.h"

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
    in.imbue(std::locale::classic());
    double d;
    if (!(in >> d) || !in.eof() || !std::isfinite(d)) return false;
    float f = float(d);  // checked as stored: 1e-50 would be a zero
    double stored = double(f);
    if (aboveLo ? !(stored > lo) : !(stored >= lo)) return false;
    if (!(stored <= hi)) return false;
    out = f;
    return true;
}

// A whole number within [lo, hi].
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: slimeworks [--headless] [--autoplay] [--scene NAME] [--until NAME[#K]] [--max-seconds S]\n"
           "                  [--screenshot FILE --at S] [--seed N] [--memory-mb N] [--prefs DIR]\n"
           "                  [--assets DIR] [--monkey N] [--frame-log FILE]\n"
           "                  [--ad-fill F] [--ad-failure F] [--ad-latency S] [--no-ads]\n"
           "                  [--ad-no-fill-for [admob:|video:]S] [--measure] [--gallery DIR]\n"
           "                  [--record FILE] [--replay FILE]\n";
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            const auto colon = v.find(':');
            const std::string network = colon == std::string::npos ? "" : v.substr(0, colon);
            float f;
            if ((network != "" && network != "admob" && network != "video") ||
                !ToNumber(colon == std::string::npos ? v : v.substr(colon + 1), 0, false, 1e6, f)) {
                error =
                    a + " needs a number of seconds, optionally after admob: or video:, not \"" + v + "\"";
                return false;
            }
            if (network != "video") o.adNoFillAdmob = f;
            if (network != "admob") o.adNoFillVideo = f;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--until") {
            if (!value(o.until)) return false;
            // NAME#K: the K-th time NAME is asked for.
            if (auto hash = o.until.rfind('#'); hash != std::string::npos) {
                std::string k = o.until.substr(hash + 1);
                if (!ToInt(k, 1, 1000000, n)) {
                    error =
                        "--until needs NAME or NAME#K with K a whole number from 1, not \"" + o.until + "\"";
                    return false;
                }
                o.until.resize(hash);
                o.untilVisit = int(n);
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--frame-log") {
            if (!value(o.frameLog)) return false;
        } else if (a == "--prefs") {
            if (!value(o.prefs)) return false;
            o.prefsGiven = true;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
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
    std::error_code unreadable;  // a name too long or not searchable: no folder either
    if (!o.assets.empty() && !std::filesystem::is_directory(o.assets, unreadable)) {
        error = "--assets: no content folder \"" + o.assets + "\"";
        return false;
    }
    if (!o.screenshot.empty() && o.screenshotAt < 0) {
        error = "--screenshot needs --at S";
        return false;
    }
    if (o.screenshot.empty() && o.screenshotAt >= 0) {
        error = "--at needs --screenshot FILE";
        return false;
    }
    return true;
}

#include "app/Options.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <sstream>

namespace {

bool ToFloat(const std::string& s, float& out) {
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    double d;
    if (!(in >> d) || !in.eof() || d < 0) return false;
    out = float(d);
    return true;
}

bool ToInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || *end || v < 0) return false;
    out = v;
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: slimeworks [--headless] [--autoplay] [--scene NAME] [--until NAME[#K]] [--max-seconds S]\n"
           "                  [--screenshot FILE --at S] [--seed N] [--memory-mb N] [--prefs DIR]\n"
           "                  [--assets DIR] [--monkey N] [--frame-log FILE]\n"
           "                  [--ad-fill F] [--ad-failure F] [--ad-latency S] [--no-ads]\n";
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
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--help" || a == "-h") o.showHelp = true;
        else if (a == "--no-ads") o.noAds = true;
        else if (a == "--ad-fill" || a == "--ad-failure" || a == "--ad-latency") {
            if (!value(v)) return false;
            float f;
            bool share = a != "--ad-latency";
            if (!ToFloat(v, f) || (share && f > 1)) {
                error = a + (share ? " needs a share from 0 to 1" : " needs a number of seconds") + ", not \"" + v + "\"";
                return false;
            }
            (a == "--ad-fill" ? o.adFill : a == "--ad-failure" ? o.adFailure : o.adLatency) = f;
        }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--until") {
            if (!value(o.until)) return false;
            // NAME#K: the K-th time NAME is asked for.
            if (auto hash = o.until.rfind('#'); hash != std::string::npos) {
                std::string k = o.until.substr(hash + 1);
                if (!ToInt(k, n) || n < 1 || n > 1000000) {
                    error = "--until needs NAME or NAME#K with K a whole number from 1, not \"" + o.until + "\"";
                    return false;
                }
                o.until.resize(hash);
                o.untilVisit = int(n);
            }
        }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false;
        } else if (a == "--frame-log") {
            if (!value(o.frameLog)) return false;
        } else if (a == "--prefs") {
            if (!value(o.prefs)) return false;
            o.prefsGiven = true;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--max-seconds" || a == "--at") {
            if (!value(v)) return false;
            float f;
            if (!ToFloat(v, f)) { error = a + " needs a number of seconds, not \"" + v + "\""; return false; }
            (a == "--at" ? o.screenshotAt : o.maxSeconds) = f;
        } else if (a == "--seed" || a == "--memory-mb" || a == "--monkey") {
            if (!value(v)) return false;
            if (!ToInt(v, n) || n > 0x7fffffff) { error = a + " needs a whole number, not \"" + v + "\""; return false; }
            if (a == "--seed") o.seed = unsigned(n);
            else if (a == "--memory-mb") o.memoryMb = int(n);
            else o.monkey = int(n);
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (!o.screenshot.empty() && o.screenshotAt < 0) { error = "--screenshot needs --at S"; return false; }
    if (o.screenshot.empty() && o.screenshotAt >= 0) { error = "--at needs --screenshot FILE"; return false; }
    return true;
}

/*
 * Implements the application services on top of the engine, its backend, its config and its
 * preference store, and chooses the folders for preferences and cached pictures. Full-screen state
 * and orientation are also kept in file-level variables, so the getters answer from the last value
 * requested rather than asking the device. A link passes IsOpenableLink before OpenURL hands it to
 * the backend. The folder functions return an empty string when no location can be found, which
 * callers have to handle.
 */
#include <SDL.h>

#include <cctype>
#include <string_view>

#include "platform/Api.h"
#include "platform/PrefStore.h"

namespace sw {

namespace {
std::string g_orientation;
bool g_fullScreen = false;

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which bytes above 0x7F
    // become where char is signed.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// Checks run from raw bytes to scheme to host, and the first failure decides the reason. `why` may
// be null and is left untouched when the link is accepted.
bool IsOpenableLink(const std::string& url, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return refuse("empty link");
    for (std::size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // Bytes are compared as unsigned, so UTF-8 bytes from 0x80 up aren't mistaken for control
        // characters.
        if (c < 0x20 || c == 0x7f || c == ' ') return refuse("control character or space in link");
        // U+0080..U+009F (next line and the other C1 controls) as UTF-8 pairs.
        const unsigned char next = i + 1 < url.size() ? static_cast<unsigned char>(url[i + 1]) : 0;
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) return refuse("control character or space in link");
        // U+202A..U+202E and U+2066..U+2069 reorder what the player reads: a link could show
        // one address and open another.
        const unsigned char third = i + 2 < url.size() ? static_cast<unsigned char>(url[i + 2]) : 0;
        if (c == 0xE2 && ((next == 0x80 && third >= 0xAA && third <= 0xAE) ||
                          (next == 0x81 && third >= 0xA6 && third <= 0xA9)))
            return refuse("direction override in link");
    }
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return refuse("no scheme");
    // Lowered first, so a scheme in capitals meets the same comparisons below.
    std::string scheme = Lower(url.substr(0, colon));
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return refuse("bad scheme");
    if (scheme == "http" || scheme == "https") {
        // The length check refuses a link that ends right after the two slashes.
        if (url.compare(colon, 3, "://") != 0 || url.size() <= colon + 3) return refuse("no host");
        // A delimiter directly after the slashes means the host is empty, as with a third slash or
        // a port alone.
        if (std::string_view("/?#:").find(url[colon + 3]) != std::string_view::npos) return refuse("no host");
        // "https://our.site@elsewhere/" opens elsewhere: no user name or password before the host.
        const std::string_view rest = std::string_view(url).substr(colon + 3);
        // Only the part before the first slash, question mark or hash is searched, so an @ later
        // in a path or query is allowed. Without such a delimiter the whole rest is searched.
        if (rest.substr(0, rest.find_first_of("/?#")).find('@') != std::string_view::npos)
            return refuse("user name in link");
        return true;
    }
    if (scheme == "market") return true;  // the app store's own links
    return refuse("scheme not allowed");
}

void App::SetFullScreen(bool on) {
    g_fullScreen = on;
    Engine::Get().backend().SetFullScreen(on);
}
bool App::fullScreen() {
    return g_fullScreen;
}

void App::SetOrientation(const std::string& o) {
    // Repeating the current orientation doesn't reach the backend again.
    if (g_orientation == o) return;
    g_orientation = o;
    Engine::Get().backend().SetOrientation(o);
}
const std::string& App::orientation() {
    return g_orientation;
}

void App::SetSoundOn(bool on) {
    Engine::Get().backend().SetSoundOff(!on);
}

bool App::OpenURL(const std::string& url) {
    std::string why;
    if (!IsOpenableLink(url, &why)) {
        // Logs the reason but not the link itself.
        Engine::Get().Log("refused to open link (" + why + ")");
        return false;
    }
    return Engine::Get().backend().OpenURL(url);
}

void App::Quit() {
    Engine::Get().Quit(0, "quit");
}

int App::SystemMemoryMB() {
    int configured = Engine::Get().config().memoryMb;
    // A positive configured size overrides the real one; zero or less asks SDL.
    return configured > 0 ? configured : SDL_GetSystemRAM();
}

const std::string& App::Identifier() {
    return Engine::Get().config().appId;
}

const std::string& App::Version() {
    // Static, so the returned reference stays valid after the call.
    static const std::string v = SW_VERSION;
    return v;
}

int App::GetPref(const std::string& key) {
    return Engine::Get().prefs().GetInt(key);
}
void App::SetPref(const std::string& key, int value) {
    Engine::Get().prefs().SetInt(key, value);
}

}  // namespace sw

#include <cstdlib>

#include "platform/BackendFactory.h"

namespace sw {

std::string DefaultPrefPath() {
    char* p = SDL_GetPrefPath("Slimeworks", "slimeworks");
    if (!p) return {};
    std::string s = p;
    // SDL allocated this string, so it is copied first and released with SDL's own function.
    SDL_free(p);
    return s;
}

std::string PictureFolder(const std::string& cacheDir) {
    if (!cacheDir.empty()) return cacheDir + "/pictures";
#if defined(__ANDROID__)
    // SDL names the app's files folder; the system's cache folder for the app stands beside it.
    const char* files = SDL_AndroidGetInternalStoragePath();
    if (!files || !*files) return {};
    // Trailing slashes go first, or the last slash found would be the trailing one and the cache
    // would land inside the files folder. "/data/app/files/" becomes "/data/app/cache/pictures".
    std::string app = files;
    while (!app.empty() && app.back() == '/') app.pop_back();
    std::size_t slash = app.rfind('/');
    return slash == std::string::npos ? std::string() : app.substr(0, slash) + "/cache/pictures";
#elif defined(__linux__)
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CACHE_HOME is to be ignored.
    if (xdg && *xdg == '/') return std::string(xdg) + "/slimeworks/pictures";
    if (home && *home) return std::string(home) + "/.cache/slimeworks/pictures";
    return {};
#else
    std::string prefs = DefaultPrefPath();
    // SDL's preference path already ends in a separator, so none is added.
    return prefs.empty() ? std::string() : prefs + "pictures";
#endif
}

}  // namespace sw

/*
 * Runs up to four coroutines side by side, each awaiting one web request at a time and then
 * writing the result into the component's own fields. The text routines hand their results to
 * KeepText, which stores them only on success, so a failed download leaves a field as it was. The
 * two status routines and the reading of the app's version run only when isAdBackendCall is set.
 * The block at the end ties the fields to their names in the loaded data.
 */
#include "ads/cpManager.h"

#include <charconv>
#include <cmath>

#include "ads/LoadCp.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "platform/WebGet.h"

cpManager* cpManager::instance = nullptr;

namespace {

void LogNotReceived(const char* what, const std::string& url, const sw::WebResult& r) {
    sw::Log(std::string("cross-promotion: ") + what + " " + url + " not received (" + r.error + ")");
}

// Logs a received text and keeps it in `out` (a string or an optional one); logs a failure
// instead. False if none came.
template <class Out>
bool KeepText(const char* what, const std::string& url, const sw::WebResult& r, Out& out) {
    if (!r.ok) {
        LogNotReceived(what, url, r);
        return false;
    }
    sw::Log(r.text);
    out = r.text;
    return true;
}

}  // namespace

void cpManager::Awake() {
    sw::ClaimInstance(instance, this);
}

void cpManager::OnDestroy() {
    sw::ReleaseInstance(instance, this);
}

void cpManager::Start() {
    // An object that is not the current instance downloads nothing, so the requests are not made
    // twice.
    if (instance != this) return;
    StartRoutine(GetTexture());
    StartRoutine(GetText());
    if (!isAdBackendCall) return;
    StartRoutine(checkAdsStatus());
    StartRoutine(checkBannerAds());
    if (!ReadDecimal(sw::App::Version(), versionID))
        sw::Log("cpManager: version \"" + sw::App::Version() + "\" is not a decimal number");
}

// Entries are addressed by index after every wait: the routine holds no reference across one.
sw::Routine cpManager::GetTexture() {
    for (std::size_t i = 0; i < _links.size(); ++i) {
        std::string url = _links[i].ImageUrl;
        // Decoded once, into the size a tile draws it at.
        sw::WebResult r = co_await sw::WebGet::Picture(url, LoadCp::PictureSide(tileSize));
        if (r.ok)
            _links[i].CpTexture = std::make_shared<const sw::Image>(std::move(r.picture));
        else
            LogNotReceived("picture", url, r);
    }
}

sw::Routine cpManager::GetText() {
    for (std::size_t i = 0; i < _links.size(); ++i) {
        std::string url = _links[i].TextUrl;
        sw::WebResult r = co_await sw::WebGet::Text(url);
        // FromDownload's result replaces the raw text before KeepText, so the log and the entry
        // hold the same string.
        if (r.ok) r.text = Links::FromDownload(r.text);
        KeepText("link", url, r, _links[i].Link);
    }
}

sw::Routine cpManager::checkAdsStatus() {
    sw::WebResult r = co_await sw::WebGet::Text(AdsStatusLink);
    // The number is read only from a text that came. If it is no number, getAdsStatus still keeps
    // the text and AdsVersionID its old value.
    if (KeepText("ads status", AdsStatusLink, r, getAdsStatus) && !ReadDecimal(r.text, AdsVersionID))
        sw::Log("cpManager: ads status \"" + r.text + "\" is not a decimal number");
}

sw::Routine cpManager::checkBannerAds() {
    sw::WebResult r = co_await sw::WebGet::Text(bannerAdLink);
    KeepText("banner status", bannerAdLink, r, getBannerStatus);
}

// Trims blanks, skips one leading plus and demands that from_chars use up the rest: " +1.5\n"
// gives 1.5, while "1.5x" stops before the end and fails. `out` is written only on success.
bool cpManager::ReadDecimal(const std::string& text, float& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b < e && text[b] == '+') {  // from_chars takes only a minus
        ++b;
        // Without this check "+-1" would pass as -1 once its plus was skipped.
        if (b < e && text[b] == '-') return false;
    }
    if (b == e) return false;
    float v = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which are no use as a version.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

SW_COMPONENT(cpManager) {
    t.custom("_links",
             [](cpManager& m, const sw::Value& v, sw::LoadContext& ctx) {
                 if (!v.isArray())
                     return ctx.Error(std::string("expected an array of entries, found ") + v.kindName());
                 // Entries start out fresh, so nothing of an earlier list survives; a value that
                 // is not an array leaves the list alone.
                 m._links.assign(v.asArray().size(), Links{});
                 for (std::size_t i = 0; i < m._links.size(); ++i)
                     Links::Read(v.asArray()[i], m._links[i], ctx);
             })
        .field("isAdBackendCall", &cpManager::isAdBackendCall)
        .field("AdsStatusLink", &cpManager::AdsStatusLink)
        .field("getAdsStatus", &cpManager::getAdsStatus)
        .field("bannerAdLink", &cpManager::bannerAdLink)
        .field("getBannerStatus", &cpManager::getBannerStatus)
        .field("AdsVersionID", &cpManager::AdsVersionID)
        .field("versionID", &cpManager::versionID)
        .field("tileSize", &cpManager::tileSize);
}

/*
 * Starts an ad break through the shared adsManager as the placement wakes, or logs why it was
 * skipped; with no live manager it does nothing.
 */
#include "ads/CallAd.h"

#include <iomanip>
#include <sstream>

#include "ads/adsManager.h"
#include "platform/Api.h"
#include "platform/Registry.h"

void CallAd::Awake() {
    adsManager* m = adsManager::instance;
    if (!m || m->destroyed() || m->object().destroyed()) return;
    const std::string& scene = sw::Engine::Get().sceneName();
    const float since = m->secondsSinceLastBreak();
    // With 60 set, 12.34 s since the last break skips this one and logs 12.3 s, while exactly 60 s
    // lets it run.
    if (since < minSecondsApart) {
        std::ostringstream why;
        why << "ad break in " << scene << " skipped: ";
        if (since <= 0)
            why << "one is running";
        else
            why << "the last one ended " << std::fixed << std::setprecision(1) << since << " s ago";
        sw::Log(why.str());
        return;
    }
    sw::Log("ad break in " + scene);
    m->showInterstitial_Pause(false);
}

void CallAd::OpenLink(std::string link) {
    sw::App::OpenURL(link);
}

SW_COMPONENT(CallAd) {
    t.field("minSecondsApart", &CallAd::minSecondsApart).method("OpenLink", &CallAd::OpenLink);
}

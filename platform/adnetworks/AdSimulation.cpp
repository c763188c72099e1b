/*
 * Lets a scene set up the simulated ad networks. The loaders registered below fill the component's
 * own settings from the scene data, and Awake hands the whole set to SimulatedAdSettings in one
 * go.
 */
#include "platform/adnetworks/AdSimulation.h"

#include "platform/Registry.h"

namespace sw::ads {

void AdSimulation::Awake() {
    SimulatedAdSettings::SetFromContent(settings);
}

}  // namespace sw::ads

using sw::ads::AdSimulation;

SW_COMPONENT(AdSimulation) {
    // Makes a loader for one float setting. The returned lambda keeps the member pointer by value,
    // so it stays usable after num has returned.
    auto num = [](float sw::ads::SimulatedAdSettings::*m) {
        return [m](AdSimulation& a, const sw::Value& v, sw::LoadContext& c) {
            sw::detail::ReadField(v, a.settings.*m, c);
        };
    };
    // The values sit inside the nested settings struct, so each name gets a loader that reaches
    // into it.
    t.custom("fillRate", num(&sw::ads::SimulatedAdSettings::fillRate))
        .custom("failureRate", num(&sw::ads::SimulatedAdSettings::failureRate))
        .custom("latency", num(&sw::ads::SimulatedAdSettings::latency))
        .custom("initLatency", num(&sw::ads::SimulatedAdSettings::initLatency))
        .custom("rewardedSeconds", num(&sw::ads::SimulatedAdSettings::rewardedSeconds))
        .custom("closeAfter", num(&sw::ads::SimulatedAdSettings::closeAfter))
        .custom("admobNoFillSeconds", num(&sw::ads::SimulatedAdSettings::admobNoFillSeconds))
        .custom("videoNoFillSeconds", num(&sw::ads::SimulatedAdSettings::videoNoFillSeconds))
        .custom("showAds", [](AdSimulation& a, const sw::Value& v,
                              sw::LoadContext& c) { sw::detail::ReadField(v, a.settings.showAds, c); })
        .custom("eventThread",
                [](AdSimulation& a, const sw::Value& v, sw::LoadContext& c) {
                    sw::detail::ReadField(v, a.settings.eventThread, c);
                })
        .custom("rewardedPlacements",
                [](AdSimulation& a, const sw::Value& v, sw::LoadContext& c) {
                    sw::detail::ReadField(v, a.settings.rewardedPlacements, c);
                })
        .custom("seed", [](AdSimulation& a, const sw::Value& v, sw::LoadContext& c) {
            // Read as a signed int and then converted, so a negative seed wraps round: -1 becomes
            // the largest unsigned value.
            int s = 0;
            sw::detail::ReadField(v, s, c);
            a.settings.seed = unsigned(s);
        });
}

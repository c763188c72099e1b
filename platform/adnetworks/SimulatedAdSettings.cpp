/*
 * Keeps the content's settings and the command-line overrides as two process-wide values behind
 * one mutex, and merges them afresh each time the current settings are asked for. Both are stored
 * as given; range limits are applied to the merged copy, so an override is clamped like a content
 * value. Callers get copies, which later setters do not change.
 */
#include "platform/adnetworks/SimulatedAdSettings.h"

#include <algorithm>
#include <mutex>

namespace sw::ads {

namespace {
std::mutex g_mutex;
SimulatedAdSettings g_content;
SimulatedAdSettings::Overrides g_overrides;

float Unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

SimulatedAdSettings SimulatedAdSettings::Current() {
    std::lock_guard<std::mutex> lock(g_mutex);
    SimulatedAdSettings s = g_content;
    // Zero is a real override, hence the test for >= 0: content 0.8 with an override of 0 gives 0,
    // while -1 leaves 0.8.
    if (g_overrides.fillRate >= 0) s.fillRate = g_overrides.fillRate;
    if (g_overrides.failureRate >= 0) s.failureRate = g_overrides.failureRate;
    if (g_overrides.latency >= 0) s.latency = g_overrides.latency;
    // The switch can turn ads off, never on against the content.
    if (g_overrides.noAds) s.showAds = false;
    if (g_overrides.admobNoFillSeconds >= 0) s.admobNoFillSeconds = g_overrides.admobNoFillSeconds;
    if (g_overrides.videoNoFillSeconds >= 0) s.videoNoFillSeconds = g_overrides.videoNoFillSeconds;
    return s.Normalized();
}

SimulatedAdSettings SimulatedAdSettings::Normalized() const {
    SimulatedAdSettings s = *this;
    s.fillRate = Unit(s.fillRate);
    s.failureRate = Unit(s.failureRate);
    s.latency = std::max(0.0f, s.latency);
    s.initLatency = std::max(0.0f, s.initLatency);
    s.admobNoFillSeconds = std::max(0.0f, s.admobNoFillSeconds);
    s.videoNoFillSeconds = std::max(0.0f, s.videoNoFillSeconds);
    s.rewardedSeconds = std::max(0.1f, s.rewardedSeconds);
    // Players and stores expect a full-screen ad to be closable within a few seconds.
    s.closeAfter = std::clamp(s.closeAfter, 0.0f, 5.0f);
    return s;
}

void SimulatedAdSettings::SetFromContent(const SimulatedAdSettings& s) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_content = s;
}

void SimulatedAdSettings::SetOverrides(const Overrides& o) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_overrides = o;
}

void SimulatedAdSettings::Reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_content = {};
    g_overrides = {};
}

}  // namespace sw::ads

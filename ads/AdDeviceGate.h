#pragma once
// Advertising runs only on devices with at least this much memory; below it no ad is
// loaded and every reward is granted at once.
#include "platform/Api.h"

constexpr int kAdMinimumMemoryMB = 1536;

inline bool AdDeviceGatePasses() {
    return sw::App::SystemMemoryMB() >= kAdMinimumMemoryMB;
}

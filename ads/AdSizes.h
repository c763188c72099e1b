#pragma once

// Banner size of the AdMob adapter: the network's standard banner, or its full-width one.
// In content any non-zero value selects the full-width size.
enum class AdSizes { Banner = 0, SmartBanner = 1 };

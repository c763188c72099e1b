package com.slimeworks.ads.fake;

import com.slimeworks.ads.VideoAdsCallbacks;
import com.slimeworks.ads.VideoAdsNetwork;

/**
 * A second network for a whole round, timed like the simulated one (ready after 0.5 s, loads
 * fill 1 s after they are asked, an interstitial video ends 2 s and a rewarded one 5 s after
 * it started), answering from pool threads and every load twice.
 */
public class RoundVideo implements VideoAdsNetwork {
    private final FakeClock clock;

    public RoundVideo(FakeClock clock) {
        this.clock = clock;
    }

    @Override
    public void initialize(String gameId, boolean testMode, VideoAdsCallbacks cb) {
        clock.after(0.5, cb::onInitializationComplete);
    }

    @Override
    public void load(String placement, VideoAdsCallbacks cb) {
        clock.after(1.0, () -> cb.onLoadComplete(placement));
        clock.after(1.0, () -> cb.onLoadComplete(placement));
    }

    @Override
    public void show(String placement, VideoAdsCallbacks cb) {
        boolean rewarded = placement.startsWith("Rewarded");
        clock.after(0, () -> cb.onShowStart(placement));
        clock.after(rewarded ? 5.0 : 2.0, () -> cb.onShowComplete(placement, COMPLETION_COMPLETED));
    }

    @Override
    public void shutdown() {}
}

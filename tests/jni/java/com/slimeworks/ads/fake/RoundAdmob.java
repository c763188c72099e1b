package com.slimeworks.ads.fake;

import com.slimeworks.ads.AdmobCallbacks;
import com.slimeworks.ads.AdmobNetwork;

/**
 * A first network for a whole round, timed like the simulated one (ready after 0.5 s, loads
 * fill after 1 s, an interstitial closed 2 s after it showed, a rewarded video watched for
 * 5 s), and misbehaving as real ones may: every answer from a pool thread, each load answered
 * twice, the reward reported again after the close, answers still coming after shutdown.
 */
public class RoundAdmob implements AdmobNetwork {
    private final FakeClock clock;

    public RoundAdmob(FakeClock clock) {
        this.clock = clock;
    }

    @Override
    public void initialize(AdmobCallbacks cb) {
        clock.after(0.5, cb::onInitializationComplete);
    }

    private void fill(AdmobCallbacks cb) {
        clock.after(1.0, cb::onAdLoaded);
        clock.after(1.0, cb::onAdLoaded);
    }

    @Override
    public void loadInterstitial(int ad, String unit, AdmobCallbacks cb) {
        fill(cb);
    }

    @Override
    public void showInterstitial(int ad, AdmobCallbacks cb) {
        clock.after(0, cb::onAdShowed);
        clock.after(2.0, cb::onAdDismissed);
    }

    @Override
    public void destroyInterstitial(int ad) {}

    @Override
    public void loadRewarded(int ad, String unit, AdmobCallbacks cb) {
        fill(cb);
    }

    @Override
    public void showRewarded(int ad, AdmobCallbacks cb) {
        clock.after(0, cb::onAdShowed);
        clock.after(5.0, () -> cb.onUserEarnedReward("coins", 1));
        clock.after(5.0, cb::onAdDismissed);
        clock.after(5.0, () -> cb.onUserEarnedReward("coins", 1));
    }

    @Override
    public void createBanner(int ad, String unit, int size, int position) {}

    @Override
    public void loadBanner(int ad, AdmobCallbacks cb) {
        clock.after(1.0, cb::onAdLoaded);
    }

    @Override
    public void hideBanner(int ad) {}

    @Override
    public void showBanner(int ad) {}

    @Override
    public void shutdown() {}
}

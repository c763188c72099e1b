package com.slimeworks.factory;

import android.app.Activity;
import android.util.SparseArray;
import android.view.Gravity;
import android.view.View;
import android.widget.FrameLayout;
import com.google.android.gms.ads.AdError;
import com.google.android.gms.ads.AdListener;
import com.google.android.gms.ads.AdRequest;
import com.google.android.gms.ads.AdSize;
import com.google.android.gms.ads.AdView;
import com.google.android.gms.ads.FullScreenContentCallback;
import com.google.android.gms.ads.LoadAdError;
import com.google.android.gms.ads.MobileAds;
import com.google.android.gms.ads.interstitial.InterstitialAd;
import com.google.android.gms.ads.interstitial.InterstitialAdLoadCallback;
import com.google.android.gms.ads.rewarded.RewardedAd;
import com.google.android.gms.ads.rewarded.RewardedAdLoadCallback;
import com.slimeworks.ads.AdmobCallbacks;
import com.slimeworks.ads.AdmobNetwork;

/** The first network's bridge interface over its own SDK. The SDK wants its UI thread. */
final class AdmobSdkNetwork implements AdmobNetwork {
    private static final int[] GRAVITY = {Gravity.TOP | Gravity.CENTER_HORIZONTAL,
        Gravity.BOTTOM | Gravity.CENTER_HORIZONTAL, Gravity.TOP | Gravity.LEFT, Gravity.TOP | Gravity.RIGHT,
        Gravity.BOTTOM | Gravity.LEFT, Gravity.BOTTOM | Gravity.RIGHT, Gravity.CENTER};
    private final Activity activity;
    private final SparseArray<Object> ads = new SparseArray<>();  // UI thread only

    AdmobSdkNetwork(Activity activity) {
        this.activity = activity;
    }

    private void ui(Runnable r) {
        activity.runOnUiThread(r);
    }

    private static FullScreenContentCallback content(AdmobCallbacks cb) {
        return new FullScreenContentCallback() {
            @Override public void onAdShowedFullScreenContent() { cb.onAdShowed(); }
            @Override public void onAdDismissedFullScreenContent() { cb.onAdDismissed(); }
            @Override public void onAdFailedToShowFullScreenContent(AdError e) { cb.onAdFailedToShow(e.getMessage()); }
        };
    }

    @Override public void initialize(AdmobCallbacks cb) {
        ui(() -> MobileAds.initialize(activity, status -> cb.onInitializationComplete()));
    }

    @Override public void loadInterstitial(int ad, String unit, AdmobCallbacks cb) {
        ui(() -> InterstitialAd.load(activity, unit, new AdRequest.Builder().build(), new InterstitialAdLoadCallback() {
            @Override public void onAdLoaded(InterstitialAd loaded) { ads.put(ad, loaded); cb.onAdLoaded(); }
            @Override public void onAdFailedToLoad(LoadAdError e) { cb.onAdFailedToLoad(e.getMessage()); }
        }));
    }

    @Override public void showInterstitial(int ad, AdmobCallbacks cb) {
        ui(() -> {
            Object o = ads.get(ad);
            if (!(o instanceof InterstitialAd)) { cb.onAdFailedToShow("not loaded"); return; }
            ((InterstitialAd) o).setFullScreenContentCallback(content(cb));
            ((InterstitialAd) o).show(activity);
        });
    }

    @Override public void destroyInterstitial(int ad) {
        ui(() -> ads.remove(ad));
    }

    @Override public void loadRewarded(int ad, String unit, AdmobCallbacks cb) {
        ui(() -> RewardedAd.load(activity, unit, new AdRequest.Builder().build(), new RewardedAdLoadCallback() {
            @Override public void onAdLoaded(RewardedAd loaded) { ads.put(ad, loaded); cb.onAdLoaded(); }
            @Override public void onAdFailedToLoad(LoadAdError e) { cb.onAdFailedToLoad(e.getMessage()); }
        }));
    }

    @Override public void showRewarded(int ad, AdmobCallbacks cb) {
        ui(() -> {
            Object o = ads.get(ad);
            if (!(o instanceof RewardedAd)) { cb.onAdFailedToShow("not loaded"); return; }
            ads.remove(ad);  // one show per loaded video
            ((RewardedAd) o).setFullScreenContentCallback(content(cb));
            ((RewardedAd) o).show(activity, item -> cb.onUserEarnedReward(item.getType(), item.getAmount()));
        });
    }

    @Override public void createBanner(int ad, String unit, int size, int position) {
        ui(() -> {
            AdView view = new AdView(activity);
            view.setAdUnitId(unit);
            view.setAdSize(size == SIZE_BANNER ? AdSize.BANNER : AdSize.SMART_BANNER);
            FrameLayout.LayoutParams p = new FrameLayout.LayoutParams(
                FrameLayout.LayoutParams.WRAP_CONTENT, FrameLayout.LayoutParams.WRAP_CONTENT,
                GRAVITY[Math.max(0, Math.min(position, GRAVITY.length - 1))]);
            activity.addContentView(view, p);
            ads.put(ad, view);
        });
    }

    @Override public void loadBanner(int ad, AdmobCallbacks cb) {
        ui(() -> {
            Object o = ads.get(ad);
            if (!(o instanceof AdView)) return;
            ((AdView) o).setAdListener(new AdListener() {
                @Override public void onAdLoaded() { cb.onAdLoaded(); }
                @Override public void onAdFailedToLoad(LoadAdError e) { cb.onAdFailedToLoad(e.getMessage()); }
            });
            ((AdView) o).loadAd(new AdRequest.Builder().build());
        });
    }

    private void visible(int ad, int visibility) {
        ui(() -> { if (ads.get(ad) instanceof AdView) ((AdView) ads.get(ad)).setVisibility(visibility); });
    }

    @Override public void hideBanner(int ad) { visible(ad, View.GONE); }

    @Override public void showBanner(int ad) { visible(ad, View.VISIBLE); }

    @Override public void shutdown() {
        ui(() -> {
            for (int i = 0; i < ads.size(); i++)
                if (ads.valueAt(i) instanceof AdView) ((AdView) ads.valueAt(i)).destroy();
            ads.clear();
        });
    }
}

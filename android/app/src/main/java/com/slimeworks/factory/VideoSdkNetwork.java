package com.slimeworks.factory;

import android.app.Activity;
import com.slimeworks.ads.VideoAdsCallbacks;
import com.slimeworks.ads.VideoAdsNetwork;
import com.zenta.ads.IZentaAdsInitializationListener;
import com.zenta.ads.IZentaAdsLoadListener;
import com.zenta.ads.IZentaAdsShowListener;
import com.zenta.ads.ZentaAds;

/** The second network's bridge interface over its own SDK: the answers keep their placement names. */
final class VideoSdkNetwork implements VideoAdsNetwork {
    private final Activity activity;

    VideoSdkNetwork(Activity activity) {
        this.activity = activity;
    }

    @Override public void initialize(String gameId, boolean testMode, VideoAdsCallbacks cb) {
        ZentaAds.initialize(activity.getApplicationContext(), gameId, testMode, new IZentaAdsInitializationListener() {
            @Override public void onInitializationComplete() { cb.onInitializationComplete(); }
            @Override public void onInitializationFailed(ZentaAds.ZentaAdsInitializationError e, String message) {
                cb.onInitializationFailed(message);
            }
        });
    }

    @Override public void load(String placement, VideoAdsCallbacks cb) {
        ZentaAds.load(placement, new IZentaAdsLoadListener() {
            @Override public void onZentaAdsAdLoaded(String id) { cb.onLoadComplete(id); }
            @Override public void onZentaAdsFailedToLoad(String id, ZentaAds.ZentaAdsLoadError e, String message) {
                cb.onLoadFailed(id, e == ZentaAds.ZentaAdsLoadError.NO_FILL ? LOAD_NO_FILL
                        : e == ZentaAds.ZentaAdsLoadError.INITIALIZE_FAILED ? LOAD_NOT_INITIALIZED
                        : e == ZentaAds.ZentaAdsLoadError.INVALID_ARGUMENT ? LOAD_INVALID_ARGUMENT : LOAD_INTERNAL,
                    message);
            }
        });
    }

    @Override public void show(String placement, VideoAdsCallbacks cb) {
        activity.runOnUiThread(() -> ZentaAds.show(activity, placement, new IZentaAdsShowListener() {
            @Override public void onZentaAdsShowFailure(String id, ZentaAds.ZentaAdsShowError e, String message) {
                cb.onShowFailed(id, e == ZentaAds.ZentaAdsShowError.NOT_READY ? SHOW_NOT_READY
                        : e == ZentaAds.ZentaAdsShowError.NOT_INITIALIZED ? SHOW_NOT_INITIALIZED
                        : e == ZentaAds.ZentaAdsShowError.ALREADY_SHOWING ? SHOW_ALREADY_SHOWING : SHOW_INTERNAL,
                    message);
            }
            @Override public void onZentaAdsShowStart(String id) { cb.onShowStart(id); }
            @Override public void onZentaAdsShowClick(String id) { cb.onShowClick(id); }
            @Override public void onZentaAdsShowComplete(String id, ZentaAds.ZentaAdsShowCompletionState s) {
                cb.onShowComplete(id, s == ZentaAds.ZentaAdsShowCompletionState.COMPLETED ? COMPLETION_COMPLETED
                        : s == ZentaAds.ZentaAdsShowCompletionState.SKIPPED ? COMPLETION_SKIPPED : COMPLETION_UNDETERMINED);
            }
        }));
    }

    @Override public void shutdown() {}
}

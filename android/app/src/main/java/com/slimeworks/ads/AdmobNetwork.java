package com.slimeworks.ads;

/**
 * The first ad network as the game's native bridge drives it. Every call comes from the game's
 * main thread; answers go to the {@link AdmobCallbacks} passed with the call, from any thread,
 * at any later time. An ad is named by the number the bridge gave it.
 */
public interface AdmobNetwork {
    int SIZE_BANNER = 0;
    int SIZE_SMART_BANNER = 1;
    // Positions, in the order of the game's own list: top, bottom, top-left, top-right,
    // bottom-left, bottom-right, centre.
    int POSITION_TOP = 0;
    int POSITION_BOTTOM = 1;
    int POSITION_TOP_LEFT = 2;
    int POSITION_TOP_RIGHT = 3;
    int POSITION_BOTTOM_LEFT = 4;
    int POSITION_BOTTOM_RIGHT = 5;
    int POSITION_CENTER = 6;

    /** Answered by onInitializationComplete. */
    void initialize(AdmobCallbacks callbacks);

    /** Answered by onAdLoaded or onAdFailedToLoad. */
    void loadInterstitial(int ad, String adUnitId, AdmobCallbacks callbacks);

    /** Answered by onAdShowed ... onAdDismissed, or onAdFailedToShow. */
    void showInterstitial(int ad, AdmobCallbacks callbacks);

    /** Releases the loaded interstitial; a later load makes it usable again. */
    void destroyInterstitial(int ad);

    void loadRewarded(int ad, String adUnitId, AdmobCallbacks callbacks);

    /** Also answered by onUserEarnedReward when the video was watched to the end. */
    void showRewarded(int ad, AdmobCallbacks callbacks);

    void createBanner(int ad, String adUnitId, int size, int position);

    /** A loaded banner shows itself. */
    void loadBanner(int ad, AdmobCallbacks callbacks);

    void hideBanner(int ad);

    void showBanner(int ad);

    /** The client goes: release every ad. Callbacks after this are refused anyway. */
    void shutdown();
}

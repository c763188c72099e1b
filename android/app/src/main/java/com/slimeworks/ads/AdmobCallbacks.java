package com.slimeworks.ads;

/**
 * Where the first network answers one call of {@link AdmobNetwork}. Safe from any thread; the
 * native side moves every answer to the game's main thread and refuses answers for a client
 * that is gone. Made by the native bridge only.
 */
public final class AdmobCallbacks {
    private final long client;
    private final int ad;
    private final long ticket;

    private AdmobCallbacks(long client, int ad, long ticket) {
        this.client = client;
        this.ad = ad;
        this.ticket = ticket;
    }

    public native void onInitializationComplete();

    public native void onAdLoaded();

    public native void onAdFailedToLoad(String message);

    public native void onAdShowed();

    public native void onAdFailedToShow(String message);

    public native void onUserEarnedReward(String type, double amount);

    public native void onAdDismissed();

    @Override
    public String toString() {
        return "AdmobCallbacks(ad " + ad + ", call " + ticket + ")";
    }
}

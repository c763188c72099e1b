package com.slimeworks.ads;

/**
 * Where the second network answers one call of {@link VideoAdsNetwork}. Safe from any thread;
 * the native side moves every answer to the game's main thread, keeps one answer per load
 * and refuses answers for a client that is gone. Made by the native bridge only.
 */
public final class VideoAdsCallbacks {
    private final long client;
    private final long ticket;

    private VideoAdsCallbacks(long client, long ticket) {
        this.client = client;
        this.ticket = ticket;
    }

    public native void onInitializationComplete();

    public native void onInitializationFailed(String message);

    public native void onLoadComplete(String placement);

    public native void onLoadFailed(String placement, int error, String message);

    public native void onShowFailed(String placement, int error, String message);

    public native void onShowStart(String placement);

    public native void onShowClick(String placement);

    public native void onShowComplete(String placement, int state);

    @Override
    public String toString() {
        return "VideoAdsCallbacks(call " + ticket + ")";
    }
}

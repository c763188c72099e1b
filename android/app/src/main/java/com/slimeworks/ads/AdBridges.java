package com.slimeworks.ads;

/** Hands the two networks to the game before its main starts; later clients use them. */
public final class AdBridges {
    private AdBridges() {}

    public static native void install(AdmobNetwork admob, VideoAdsNetwork video);
}

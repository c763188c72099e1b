package com.slimeworks.ads.fake;

import com.slimeworks.ads.AdmobCallbacks;
import com.slimeworks.ads.AdmobNetwork;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * A first network for the tests: it records every call, keeps the callbacks it was given, and
 * answers when the test says, how the test says (twice, late, from several threads, inside
 * the call). With `throwing` every call throws.
 */
public class FakeAdmob implements AdmobNetwork {
    public final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public final List<WeakReference<Object>> seen = Collections.synchronizedList(new ArrayList<>());
    public volatile boolean throwing;
    /** Answered inside the call: "loaded" for loads, "showed earned dismissed" for shows ... */
    public volatile String inline = "";
    private volatile AdmobCallbacks init;
    private final Map<Integer, AdmobCallbacks> loads = new ConcurrentHashMap<>();
    private final Map<Integer, AdmobCallbacks> shows = new ConcurrentHashMap<>();
    private volatile boolean storming;
    private Thread storm;
    public final byte[] ballast = new byte[1 << 20];  // makes a leaked network easy to see

    private void record(String call, AdmobCallbacks cb) {
        if (throwing) throw new IllegalStateException("fake network refuses " + call.split(" ")[0]);
        calls.add(call);
        if (cb != null) seen.add(new WeakReference<>(cb));
        if (cb != null && !inline.isEmpty()) {
            try {
                Answers.play(inline, 0, w -> say(cb, w));
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    @Override
    public void initialize(AdmobCallbacks cb) {
        init = cb;
        record("initialize", cb);
    }

    @Override
    public void loadInterstitial(int ad, String unit, AdmobCallbacks cb) {
        loads.put(ad, cb);
        record("loadInterstitial " + ad + " " + unit, cb);
    }

    @Override
    public void showInterstitial(int ad, AdmobCallbacks cb) {
        shows.put(ad, cb);
        record("showInterstitial " + ad, cb);
    }

    @Override
    public void destroyInterstitial(int ad) {
        record("destroyInterstitial " + ad, null);
    }

    @Override
    public void loadRewarded(int ad, String unit, AdmobCallbacks cb) {
        loads.put(ad, cb);
        record("loadRewarded " + ad + " " + unit, cb);
    }

    @Override
    public void showRewarded(int ad, AdmobCallbacks cb) {
        shows.put(ad, cb);
        record("showRewarded " + ad, cb);
    }

    @Override
    public void createBanner(int ad, String unit, int size, int position) {
        record("createBanner " + ad + " " + unit + " " + size + " " + position, null);
    }

    @Override
    public void loadBanner(int ad, AdmobCallbacks cb) {
        loads.put(ad, cb);
        record("loadBanner " + ad, cb);
    }

    @Override
    public void hideBanner(int ad) {
        record("hideBanner " + ad, null);
    }

    @Override
    public void showBanner(int ad) {
        record("showBanner " + ad, null);
    }

    @Override
    public void shutdown() {
        record("shutdown", null);
    }

    static void say(AdmobCallbacks cb, String word) {
        switch (word) {
            case "init": cb.onInitializationComplete(); break;
            case "loaded": cb.onAdLoaded(); break;
            case "loadFailed": cb.onAdFailedToLoad("no fill"); break;
            case "showed": cb.onAdShowed(); break;
            case "showFailed": cb.onAdFailedToShow("could not show"); break;
            case "earned": cb.onUserEarnedReward("coins", 1); break;
            case "dismissed": cb.onAdDismissed(); break;
            default: throw new IllegalArgumentException(word);
        }
    }

    private AdmobCallbacks pick(String which, int ad) {
        return which.equals("init") ? init : which.equals("load") ? loads.get(ad) : shows.get(ad);
    }

    /** Answers the latest init, load or show of an ad; see Answers.play for `threads`. */
    public void play(String which, int ad, String script, int threads) throws InterruptedException {
        AdmobCallbacks cb = pick(which, ad);
        if (cb == null) throw new IllegalStateException("no " + which + " of ad " + ad);
        Answers.play(script, threads, w -> say(cb, w));
    }

    /** Keeps answering on a thread of its own, until stopStorm. */
    public synchronized void startStorm(String which, int ad, String script) {
        AdmobCallbacks cb = pick(which, ad);
        storming = true;
        String[] words = script.split(" ");
        storm = new Thread(() -> {
            while (storming)
                for (String w : words) say(cb, w);
        }, "fake network storm");
        storm.start();
    }

    public synchronized void stopStorm() throws InterruptedException {
        storming = false;
        if (storm != null) storm.join();
        storm = null;
    }

    public int reachableCallbacks() {
        loads.clear();
        shows.clear();
        init = null;
        return Answers.reachable(seen);
    }

    public String callList() {
        synchronized (calls) {
            return String.join("\n", calls);
        }
    }

    public static int threads() {
        return Answers.threads();
    }

    public static int reachable(List<WeakReference<Object>> seen) {
        return Answers.reachable(seen);
    }
}

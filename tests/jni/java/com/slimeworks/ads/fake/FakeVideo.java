package com.slimeworks.ads.fake;

import com.slimeworks.ads.VideoAdsCallbacks;
import com.slimeworks.ads.VideoAdsNetwork;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * A second network for the tests: records calls, keeps the callbacks of the latest load and
 * show of each placement, and answers when and how the test says. With `throwing` every call
 * throws.
 */
public class FakeVideo implements VideoAdsNetwork {
    public final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public volatile boolean throwing;
    public volatile String inline = "";
    private volatile VideoAdsCallbacks init;
    private final Map<String, VideoAdsCallbacks> loads = new ConcurrentHashMap<>();
    private final Map<String, VideoAdsCallbacks> shows = new ConcurrentHashMap<>();

    private void record(String call, String placement, VideoAdsCallbacks cb) {
        if (throwing) throw new IllegalStateException("fake network refuses " + call.split(" ")[0]);
        calls.add(call);
        if (!inline.isEmpty()) {
            try {
                Answers.play(inline, 0, w -> say(cb, placement, w));
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }

    @Override
    public void initialize(String gameId, boolean testMode, VideoAdsCallbacks cb) {
        init = cb;
        record("initialize " + gameId + " " + testMode, "", cb);
    }

    @Override
    public void load(String placement, VideoAdsCallbacks cb) {
        loads.put(placement, cb);
        record("load " + placement, placement, cb);
    }

    @Override
    public void show(String placement, VideoAdsCallbacks cb) {
        shows.put(placement, cb);
        record("show " + placement, placement, cb);
    }

    @Override
    public void shutdown() {
        record("shutdown", "", null);
    }

    static void say(VideoAdsCallbacks cb, String placement, String word) {
        switch (word) {
            case "init": cb.onInitializationComplete(); break;
            case "initFailed": cb.onInitializationFailed("no network"); break;
            case "loaded": cb.onLoadComplete(placement); break;
            case "loadedElsewhere": cb.onLoadComplete(placement.toUpperCase() + "?"); break;
            case "noFill": cb.onLoadFailed(placement, LOAD_NO_FILL, "no fill"); break;
            case "start": cb.onShowStart(placement); break;
            case "click": cb.onShowClick(placement); break;
            case "completed": cb.onShowComplete(placement, COMPLETION_COMPLETED); break;
            case "skipped": cb.onShowComplete(placement, COMPLETION_SKIPPED); break;
            case "showFailed": cb.onShowFailed(placement, SHOW_INTERNAL, "could not play"); break;
            default: throw new IllegalArgumentException(word);
        }
    }

    public void play(String which, String placement, String script, int threads) throws InterruptedException {
        VideoAdsCallbacks cb = which.equals("init") ? init : which.equals("load") ? loads.get(placement) : shows.get(placement);
        if (cb == null) throw new IllegalStateException("no " + which + " of " + placement);
        Answers.play(script, threads, w -> say(cb, placement, w));
    }

    public String callList() {
        synchronized (calls) {
            return String.join("\n", calls);
        }
    }
}

package com.slimeworks.ads;

/**
 * The second (video) ad network as the game's native bridge drives it. Every call comes from
 * the game's main thread; answers go to the {@link VideoAdsCallbacks} passed with the call,
 * from any thread, at any later time.
 */
public interface VideoAdsNetwork {
    // Load errors, show errors and completion states, in the order of the game's own lists.
    int LOAD_NOT_INITIALIZED = 0;
    int LOAD_NO_FILL = 1;
    int LOAD_INTERNAL = 2;
    int LOAD_INVALID_ARGUMENT = 3;
    int SHOW_NOT_READY = 0;
    int SHOW_NOT_INITIALIZED = 1;
    int SHOW_INTERNAL = 2;
    int SHOW_ALREADY_SHOWING = 3;
    int COMPLETION_SKIPPED = 0;
    int COMPLETION_COMPLETED = 1;
    int COMPLETION_UNDETERMINED = 2;

    /** Answered by onInitializationComplete or onInitializationFailed. */
    void initialize(String gameId, boolean testMode, VideoAdsCallbacks callbacks);

    /** Answered by onLoadComplete or onLoadFailed. */
    void load(String placement, VideoAdsCallbacks callbacks);

    /** Answered by onShowFailed, or onShowStart ... onShowComplete. */
    void show(String placement, VideoAdsCallbacks callbacks);

    /** The client goes. Callbacks after this are refused anyway. */
    void shutdown();
}

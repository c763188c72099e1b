// What both bridges keep across their lives and the boundary: nothing heard once a client is
// gone, Java exceptions turned into logged failure answers, references released, threads the
// bridge attached detached again.
#include <atomic>
#include <thread>

#include "JniFixture.h"
#include "platform/adnetworks/jni/JavaVmLink.h"
#include "platform/adnetworks/jni/JniCallbackGate.h"
#include "platform/adnetworks/jni/JniLocalFrame.h"
#include "platform/adnetworks/jni/JniStrings.h"

namespace jnitest {
namespace {

using sw::ads::AdEventArgs;
using sw::ads::AdRequest;

class JniLifecycle : public JniFixture, public sw::ads::VideoAdsLoadListener {
protected:
    void OnLoadComplete(const std::string& p) override { Heard("loaded " + p); }
    void OnLoadFailed(const std::string& p, sw::ads::VideoAdsLoadError, const std::string&) override {
        Heard("loadFailed " + p);
    }
};

TEST_F(JniLifecycle, NothingIsHeardAfterTheClientIsDestroyedAlsoWhatWasQueued) {
    MakeAdmob();
    int init = 0;
    admob->Initialize([&](const sw::ads::InitializationStatus&) { ++init; });
    auto r = admob->CreateRewarded("u");
    r->OnAdClosed.Subscribe([this](const void*, const AdEventArgs&) { Heard("closed"); });
    r->OnUserEarnedReward.Subscribe([this](const void*, const sw::ads::Reward&) { Heard("earned"); });
    r->LoadAd(AdRequest{});
    AdmobPlay(a(), "load", 1, "loaded");
    h.Frames(1);
    r->Show();
    AdmobPlay(a(), "init", 0, "init");
    AdmobPlay(a(), "show", 1, "showed earned dismissed");  // queued for the next frame
    CallVoid(a(), "stopStorm");
    jnitest::Env();
    {
        JNIEnv* env = Env();
        sw::ads::JniLocalFrame f(env);
        jmethodID m = env->GetMethodID(env->GetObjectClass(a()), "startStorm",
                                       "(Ljava/lang/String;ILjava/lang/String;)V");
        env->CallVoidMethod(a(), m, sw::ads::JniStrings::ToJava(env, "show"), jint(1),
                            sw::ads::JniStrings::ToJava(env, "showed earned dismissed"));
        Check(env, "startStorm");
    }
    std::uint64_t refusedBefore = sw::ads::JniCallbackGate::refused();
    admob.reset();  // while a Java thread keeps answering
    h.Frames(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    h.Frames(5);
    CallVoid(a(), "stopStorm");
    EXPECT_EQ(init, 0);
    EXPECT_TRUE(heard.empty()) << heard.front();
    EXPECT_GT(sw::ads::JniCallbackGate::refused(), refusedBefore) << "the storm went on and was refused";
    r->LoadAd(AdRequest{});  // the ad outlives its client and does nothing
    EXPECT_FALSE(r->IsLoaded());

    MakeVideo();
    video->Initialize("g", false);
    VideoPlay(v(), "init", "", "init");
    h.Frames(1);
    video->Load("P", this);
    VideoPlay(v(), "load", "P", "loaded");
    video.reset();
    h.Frames(3);
    EXPECT_TRUE(heard.empty());
}

// Every call into a network that throws: a logged failure, the answer the game waits for, and
// no exception left pending (the VM's checks would say so).
TEST_F(JniLifecycle, AJavaExceptionFromEveryCallIsALoggedFailureAnswer) {
    SetBool(a(), "throwing", true);
    SetBool(v(), "throwing", true);
    MakeAdmob();
    int init = 0;
    admob->Initialize([&](const sw::ads::InitializationStatus& s) { init += s.ready ? 10 : 1; });
    auto i = admob->CreateInterstitial("i");
    i->LoadAd(AdRequest{});
    i->Show();
    i->Destroy();
    auto r = admob->CreateRewarded("r");
    r->LoadAd(AdRequest{});
    auto b = admob->CreateBanner("b", sw::ads::AdSize::Banner, sw::ads::AdPosition::Top);
    b->LoadAd(AdRequest{});
    b->Hide();
    b->Show();
    MakeVideo();
    video->Initialize("g", false);
    video->Load("P", this);
    h.Frames(2);
    EXPECT_EQ(init, 1) << "the handler still runs once, not ready";
    EXPECT_FALSE(i->IsLoaded());
    EXPECT_EQ(heard, std::vector<std::string>{"loadFailed P"});
    for (const char* what : {"initialize", "loadInterstitial", "destroyInterstitial", "loadRewarded",
                             "createBanner", "loadBanner", "hideBanner", "showBanner"})
        EXPECT_TRUE(h.Logged(std::string("admob bridge: ") + what +
                             " failed: java.lang.IllegalStateException: fake network refuses " + what))
            << what;
    EXPECT_TRUE(
        h.Logged("video network bridge: initialize failed: java.lang.IllegalStateException: fake network "
                 "refuses initialize"));
    admob.reset();
    video.reset();
    EXPECT_TRUE(
        h.Logged("admob bridge: shutdown failed: java.lang.IllegalStateException: fake network refuses "
                 "shutdown"));
}

// The game's threads never return to Java: without local frames every callbacks object the
// bridge made would stay reachable; a global reference kept would keep the network.
TEST_F(JniLifecycle, ReferencesAreReleasedLocalOnesAfterEachCallGlobalOnesWithTheClient) {
    MakeAdmob();
    auto i = admob->CreateInterstitial("i");
    for (int k = 0; k < 200; ++k) i->LoadAd(AdRequest{});
    EXPECT_EQ(CallInt(a(), "reachableCallbacks"), 0);

    JNIEnv* env = Env();
    jobject weak = env->NewWeakGlobalRef(a());
    admob.reset();
    admobFake.reset();  // the test's own reference; the ad still holds the bridge's
    std::thread([held = std::move(i)]() mutable { held.reset(); }).join();  // let go elsewhere
    for (int k = 0; k < 10 && !env->IsSameObject(weak, nullptr); ++k) {
        jclass system = env->FindClass("java/lang/System");
        env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "gc", "()V"));
        Check(env, "gc");
        env->DeleteLocalRef(system);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(env->IsSameObject(weak, nullptr)) << "the network is collected";
    env->DeleteWeakGlobalRef(weak);
    admobFake = New("FakeAdmob");
}

TEST_F(JniLifecycle, AThreadTheBridgeAttachesIsDetachedWhenItEnds) {
    MakeAdmob();
    auto i = admob->CreateInterstitial("i");
    admob.reset();
    admobFake.reset();  // the ad holds the last reference to the network now
    int before = JavaThreads();
    int during = 0;
    bool attached = false;
    std::thread([&, held = std::move(i)]() mutable {
        held.reset();  // the last holder of the network's reference: released on this thread
        attached = sw::ads::JavaVmLink::attachedHere();
        during = JavaThreads();
    }).join();
    EXPECT_TRUE(attached);
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(JavaThreads(), before);
    admobFake = New("FakeAdmob");
}

}  // namespace
}  // namespace jnitest

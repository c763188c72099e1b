/*
 * Creates the AdMob ads and loads them again after use. Awake starts the client, whose completion
 * handler requests the banners and schedules the two full-screen ads; after that,
 * RequestInterstitial and CreateAndLoadRewardedAd load the same objects again instead of making
 * new ones. Ad events pass through RunOnMainThread, and each queued action compares instance with
 * this before it touches the adapter. The request methods return quietly below the memory limit or
 * while what they need does not exist, so callers need no check of their own.
 */
#include "ads/AdmobAds.h"

#include "ads/AdCalls.h"
#include "ads/AdDeviceGate.h"
#include "platform/Api.h"
#include "platform/Registry.h"
#include "platform/Singleton.h"
#include "platform/adnetworks/AdClients.h"

using sw::ads::AdRequest;

AdmobAds* AdmobAds::instance = nullptr;

bool AdmobAds::IsValidSDK() {
    return AdDeviceGatePasses();
}

void AdmobAds::Awake() {
    // A later copy removes itself and starts nothing.
    if (!sw::ClaimInstance(instance, this)) return;
    // Must come before the client is initialised, because the Create calls that follow read these
    // ids. Whatever content gave is overwritten, so no configured unit is requested in a test run.
    if (TestAds) {
        Admob_Interstitial_Android = Admob_Interstitial_IOS = kTestInterstitial;
        Admob_Banner_IOS = Admob_Banner_Android2 = Admob_Banner_Android1 = kTestBanner;
        Admob_Rewarded_Android = Admob_Rewarded_IOS = kTestRewarded;
    }
    // The instance is claimed before this test, so on a small device the adapter exists but has no
    // client, and the request methods return at their first check.
    if (!IsValidSDK()) return;
    client_ = sw::ads::CreateAdmobClient();
    if (!client_) return;
    client_->Initialize([this](const sw::ads::InitializationStatus& status) {
        // The callback holds a bare this, so it compares the pointer with instance before it uses
        // any member.
        if (instance == this) HandleInitializationComplete(status);
    });
}

void AdmobAds::OnDestroy() {
    // Nothing of the network may reach this adapter any more.
    if (interstitial) interstitial->OnAdClosed.Clear();
    // The ads are shared pointers and can outlive this adapter through another owner, while their
    // handlers hold a bare this. Clearing the lists cuts that link.
    if (rewardedAd) {
        rewardedAd->OnUserEarnedReward.Clear();
        rewardedAd->OnAdClosed.Clear();
    }
    sw::ReleaseInstance(instance, this);
}

AdmobAds::~AdmobAds() = default;

void AdmobAds::HandleInitializationComplete(const sw::ads::InitializationStatus&) {
    RequestBanner1();
    if (TwoBanners) RequestBanner2();
    // InvokeLater takes the method's name as text, and both names are registered at the end of
    // this file, so a rename has to be made in both places. Until each call has run, its ad
    // pointer is null, which AdCalls reports as not created yet.
    InvokeLater("FT_RequestInterstitial", 3);
    InvokeLater("FT_CreateAndLoadRewardedAd", 6);
}

sw::ads::AdSize AdmobAds::BannerSize() const {
    return _bannerType == AdSizes::Banner ? sw::ads::AdSize::Banner : sw::ads::AdSize::SmartBanner;
}

void AdmobAds::RequestBanner1() {
    if (!IsValidSDK() || !client_) return;
    sw::Log("Banner Ad 1 Req");
    // An earlier banner stays where it is: the network keeps its view.
    bannerView1 = client_->CreateBanner(Admob_Banner_Android1, BannerSize(), _bannerPosition1);
    // Without a view the slot stays null, and HideBanner and ViewBanner skip it.
    if (bannerView1) bannerView1->LoadAd(AdRequest{});
}

// Has its own id, position and slot, and shares only the size with the first banner. TwoBanners is
// tested by the initialisation handler, not here, so a direct call requests the banner whatever
// that flag says.
void AdmobAds::RequestBanner2() {
    if (!IsValidSDK() || !client_) return;
    sw::Log("Banner Ad 2 Req");
    bannerView2 = client_->CreateBanner(Admob_Banner_Android2, BannerSize(), _bannerPosition2);
    if (bannerView2) bannerView2->LoadAd(AdRequest{});
}

void AdmobAds::FT_RequestInterstitial() {
    if (!IsValidSDK() || !client_) return;
    interstitial = client_->CreateInterstitial(Admob_Interstitial_Android);
    if (!interstitial) return;
    interstitial->LoadAd(AdRequest{});
    // Subscribed once for each object created. RequestInterstitial only loads the object again, so
    // repeated loads do not add handlers.
    interstitial->OnAdClosed.Subscribe(
        [this](const void* sender, const sw::ads::AdEventArgs& args) { HandleOnAdClosed(sender, args); });
}

// Never creates the object: until FT_RequestInterstitial has made one, the call does nothing. The
// client needs no test here, since a set pointer means it was there at creation.
void AdmobAds::RequestInterstitial() {
    if (!IsValidSDK() || !interstitial) return;
    interstitial->LoadAd(AdRequest{});
}

void AdmobAds::FT_CreateAndLoadRewardedAd() {
    sw::Log("At FT_CreateAndLoadRewardedAd");
    if (!IsValidSDK() || !client_) return;
    rewardedAd = client_->CreateRewarded(Admob_Rewarded_Android);
    if (!rewardedAd) return;
    // Subscribed only where the object is made, never on a reload, so one earned reward queues one
    // grant however often the same object has been loaded.
    rewardedAd->OnUserEarnedReward.Subscribe(
        [this](const void* sender, const sw::ads::Reward& args) { HandleUserEarnedReward(sender, args); });
    rewardedAd->OnAdClosed.Subscribe([this](const void* sender, const sw::ads::AdEventArgs& args) {
        HandleRewardedAdClosed(sender, args);
    });
    rewardedAd->LoadAd(AdRequest{});
}

// Loads the object that FT_CreateAndLoadRewardedAd made and creates nothing itself. It runs after
// each close, and from AdCalls::RewardVideo when no AdMob video was ready.
void AdmobAds::CreateAndLoadRewardedAd() {
    sw::Log("At CreateAndLoadRewardedAd");
    if (!IsValidSDK() || !rewardedAd) return;
    rewardedAd->LoadAd(AdRequest{});
}

// The views are hidden and kept, so ViewBanner can bring the same ones back without a new request.
// Either slot may be null, for example the second when TwoBanners is off.
void AdmobAds::HideBanner() {
    if (bannerView1) bannerView1->Hide();
    if (bannerView2) bannerView2->Hide();
}

void AdmobAds::ViewBanner() {
    if (bannerView1) bannerView1->Show();
    if (bannerView2) bannerView2->Show();
}

// The three handlers may run on the network's thread: each only queues an action that
// runs on the main thread, and the action checks that this adapter is still the one.

void AdmobAds::HandleUserEarnedReward(const void*, const sw::ads::Reward&) {
    // The network's reward argument is ignored: what is granted is the name AdCalls stored when
    // the video was asked for.
    client_->RunOnMainThread([this] {
        if (instance != this) return;
        // Logged once the grant (an unlock is written to disk) has returned.
        if (AdCalls::instance) AdCalls::instance->RewardUser();
        sw::Log("givereward 2");
    });
}

void AdmobAds::HandleRewardedAdClosed(const void*, const sw::ads::AdEventArgs&) {
    // The reload hangs on the close and not on the reward, so a video left early is replaced too.
    client_->RunOnMainThread([this] {
        if (instance == this) CreateAndLoadRewardedAd();
    });
}

void AdmobAds::HandleOnAdClosed(const void*, const sw::ads::AdEventArgs&) {
    // Unlike the rewarded video, a closed interstitial is not loaded again here; that waits for a
    // call to RequestInterstitial.
    client_->RunOnMainThread([this] {
        // The object stays referenced: the next placement loads it again.
        if (instance == this && interstitial) interstitial->Destroy();
    });
}

bool AdmobAds::CheckInterstitial() {
    return interstitial && interstitial->IsLoaded();
}
// Does not ask whether the ad has loaded; CheckInterstitial answers that, and is false as well
// while no object exists.
void AdmobAds::ShowInterstitial() {
    if (interstitial) interstitial->Show();
}
bool AdmobAds::CheckRewarded() {
    return rewardedAd && rewardedAd->IsLoaded();
}
void AdmobAds::ShowRewarded() {
    if (rewardedAd) rewardedAd->Show();
}

namespace {

// The type is tested first, so asString is reached only for a string; a wrong type and an unknown
// name give the same error.
void ReadPosition(sw::ads::AdPosition& out, const sw::Value& v, sw::LoadContext& c) {
    if (!v.isString() || !sw::ads::ParseAdPosition(v.asString(), out))
        c.Error(
            "expected one of \"Top\", \"Bottom\", \"TopLeft\", \"TopRight\", \"BottomLeft\", "
            "\"BottomRight\", \"Center\"");
}

}  // namespace

SW_COMPONENT(AdmobAds) {
    t.field("Admob_Interstitial_Android", &AdmobAds::Admob_Interstitial_Android)
        .field("Admob_Banner_Android1", &AdmobAds::Admob_Banner_Android1)
        .field("Admob_Banner_Android2", &AdmobAds::Admob_Banner_Android2)
        .field("Admob_Rewarded_Android", &AdmobAds::Admob_Rewarded_Android)
        .field("Admob_Interstitial_IOS", &AdmobAds::Admob_Interstitial_IOS)
        .field("Admob_Banner_IOS", &AdmobAds::Admob_Banner_IOS)
        .field("Admob_Rewarded_IOS", &AdmobAds::Admob_Rewarded_IOS)
        .custom("_bannerType",
                [](AdmobAds& a, const sw::Value& v, sw::LoadContext& c) {
                    // Names must match exactly, so "banner" is an error. Among numbers, 0 gives
                    // Banner while 1 or 2 gives SmartBanner. On an error the field keeps the value
                    // it had.
                    if (v.isString() && v.asString() == "Banner")
                        a._bannerType = AdSizes::Banner;
                    else if (v.isString() && v.asString() == "SmartBanner")
                        a._bannerType = AdSizes::SmartBanner;
                    else if (v.isNumber())
                        a._bannerType = v.asNumber() == 0 ? AdSizes::Banner : AdSizes::SmartBanner;
                    else
                        c.Error("expected \"Banner\", \"SmartBanner\" or a number");
                })
        .custom("_bannerPosition1", [](AdmobAds& a, const sw::Value& v,
                                       sw::LoadContext& c) { ReadPosition(a._bannerPosition1, v, c); })
        .custom("_bannerPosition2", [](AdmobAds& a, const sw::Value& v,
                                       sw::LoadContext& c) { ReadPosition(a._bannerPosition2, v, c); })
        .field("TestAds", &AdmobAds::TestAds)
        .field("TwoBanners", &AdmobAds::TwoBanners)
        .method("FT_RequestInterstitial", &AdmobAds::FT_RequestInterstitial)
        .method("FT_CreateAndLoadRewardedAd", &AdmobAds::FT_CreateAndLoadRewardedAd)
        .method("RequestInterstitial", &AdmobAds::RequestInterstitial)
        .method("CreateAndLoadRewardedAd", &AdmobAds::CreateAndLoadRewardedAd)
        .method("RequestBanner1", &AdmobAds::RequestBanner1)
        .method("RequestBanner2", &AdmobAds::RequestBanner2)
        .method("HideBanner", &AdmobAds::HideBanner)
        .method("ViewBanner", &AdmobAds::ViewBanner)
        .method("ShowInterstitial", &AdmobAds::ShowInterstitial)
        .method("ShowRewarded", &AdmobAds::ShowRewarded);
}

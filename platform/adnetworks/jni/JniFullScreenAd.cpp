/*
 * Drives one full-screen ad through Idle, Loading, Loaded and Showing, and turns the network's
 * answers into at most one reward and one close per show. Load and Show each take a ticket and
 * call Java through the core; OnAnswer acts only on answers that carry the latest ticket. A
 * rewarded video dismissed before its reward has its close held back until the reward arrives,
 * Tick finds the wait over, or the next Show begins.
 */
#include "platform/adnetworks/jni/JniFullScreenAd.h"

#include "platform/adnetworks/jni/JniAdShield.h"
#include "platform/adnetworks/jni/JniClasses.h"
#include "platform/adnetworks/jni/JniStrings.h"

namespace sw::ads {

using Kind = JniAdmobEvent::Kind;

JniFullScreenAd::JniFullScreenAd(std::shared_ptr<JniAdmobCore> core, std::string adUnitId, bool rewarded)
    : core_(std::move(core)), unit_(std::move(adUnitId)), rewarded_(rewarded) {}

void JniFullScreenAd::Load() {
    if (!core_->open() || state_ == State::Showing) return;
    state_ = State::Loading;
    // A repeated load makes the earlier one stale: if the first took ticket 7 and the second 8, an
    // answer with 7 is ignored.
    loadTicket_ = core_->NextTicket();
    const JniClasses* k = JniClasses::Get();
    jmethodID m = rewarded_ ? k->admob.loadRewarded : k->admob.loadInterstitial;
    bool asked = core_->Invoke(rewarded_ ? "loadRewarded" : "loadInterstitial", id_, loadTicket_,
                               [&](JNIEnv* env, jobject network, jobject callbacks) {
                                   jstring unit = JniStrings::ToJava(env, unit_);
                                   if (unit) env->CallVoidMethod(network, m, jint(id_), unit, callbacks);
                               });
    if (!asked) state_ = State::Idle;  // no answer will come: the next load tries again
}

void JniFullScreenAd::Show() {
    if (state_ != State::Loaded || !core_->open()) return;
    // Must run before the flags are reset, or that close would be lost. If it was already raised,
    // FinishClose does nothing.
    if (dismissed_) FinishClose();  // the last show's close stops waiting for its reward
    // Spent from now on, whatever the network answers.
    state_ = State::Showing;
    // From here a late answer to the previous show no longer matches, its reward included.
    showTicket_ = core_->NextTicket();
    appeared_ = earned_ = dismissed_ = closed_ = false;
    closeDue_ = -1;
    const JniClasses* k = JniClasses::Get();
    jmethodID m = rewarded_ ? k->admob.showRewarded : k->admob.showInterstitial;
    bool asked = core_->Invoke(rewarded_ ? "showRewarded" : "showInterstitial", id_, showTicket_,
                               [&](JNIEnv* env, jobject network, jobject callbacks) {
                                   env->CallVoidMethod(network, m, jint(id_), callbacks);
                               });
    if (!asked) {
        state_ = State::Idle;
        closed_ = true;  // nothing appeared: no close to raise
    }
}

void JniFullScreenAd::Destroy() {
    if (!core_->open()) return;
    ++loadTicket_;  // an answer to an earlier load is stale now
    // An ad on screen stays in Showing, so its own dismissal still ends it.
    if (state_ != State::Showing) state_ = State::Idle;
    const JniClasses* k = JniClasses::Get();
    core_->Invoke("destroyInterstitial", id_, 0, [&](JNIEnv* env, jobject network, jobject) {
        env->CallVoidMethod(network, k->admob.destroyInterstitial, jint(id_));
    });
}

void JniFullScreenAd::OnAnswer(const JniAdmobEvent& e) {
    switch (e.kind) {
        case Kind::Loaded:
        case Kind::FailedToLoad:
            if (e.ticket != loadTicket_ || state_ != State::Loading) return;  // stale or twice
            state_ = e.kind == Kind::Loaded ? State::Loaded : State::Idle;
            return;
        default:
            break;
    }
    // After the close has been raised nothing more is heard of this show, so a reward cannot
    // follow it.
    if (e.ticket != showTicket_ || closed_) return;
    switch (e.kind) {
        case Kind::Showed:
            Appeared();
            break;
        case Kind::FailedToShow:
            if (appeared_) return;  // it is on screen: its close will come
            closed_ = true;
            if (state_ == State::Showing) state_ = State::Idle;
            break;
        case Kind::EarnedReward:
            if (!rewarded_ || earned_) return;
            // A reward or a dismissal implies the ad was on screen, even if the network never
            // reported Showed.
            Appeared();
            earned_ = true;
            if (onEarned) onEarned(Reward{e.text, e.amount});
            if (dismissed_) FinishClose();  // the close that waited for it
            break;
        case Kind::Dismissed:
            Dismissed();
            break;
        default:
            break;
    }
}

void JniFullScreenAd::Appeared() {
    if (appeared_) return;
    appeared_ = true;
    covering_ = true;
    JniAdShield::Raise();
    core_->engine().Log("ad on screen: AdMob " + unit_);  // which network took the placement
}

void JniFullScreenAd::Dismissed() {
    if (dismissed_) return;
    // Raises the shield first if no Showed came, so that each Lower has its Raise.
    Appeared();
    dismissed_ = true;
    if (covering_) {
        covering_ = false;
        JniAdShield::Lower();
    }
    if (state_ == State::Showing) state_ = State::Idle;
    // Some networks report the reward only after the close: give it a moment.
    if (rewarded_ && !earned_)
        closeDue_ = core_->engine().realTime() + kLateRewardSeconds;
    else
        FinishClose();
}

void JniFullScreenAd::FinishClose() {
    if (closed_) return;
    closed_ = true;
    closeDue_ = -1;
    if (onClosed) onClosed();
}

// With a dismissal at 20.0 and no reward, closeDue_ is 21.0: a tick at 20.5 does nothing, one at
// 21.0 raises the close. A negative closeDue_ means no wait.
void JniFullScreenAd::Tick(float now) {
    if (closeDue_ >= 0 && now >= closeDue_) FinishClose();
}

// Ends the show without raising onClosed and lowers the shield if this ad still holds it. Later
// answers fail the closed_ or Loading checks.
void JniFullScreenAd::ClientGone() {
    closed_ = true;
    closeDue_ = -1;
    if (covering_) {
        covering_ = false;
        JniAdShield::Lower();
    }
    state_ = State::Idle;
}

}  // namespace sw::ads

#pragma once
// A headless engine, the two fake Java networks and the bridges over them. Every answer the
// game hears is recorded with the thread it came on; the VM must not have warned about JNI use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "JavaTest.h"
#include "platform/adnetworks/jni/JniAdmobClient.h"
#include "platform/adnetworks/jni/JniVideoAdsClient.h"
#include "support/Harness.h"

namespace jnitest {

class JniFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ClearVmMessages();
        admobFake = New("FakeAdmob");
        videoFake = New("FakeVideo");
    }
    void TearDown() override {
        video.reset();
        admob.reset();
        EXPECT_TRUE(VmMessages().empty()) << VmMessages().front();
    }
    jobject a() { return admobFake->get(); }
    jobject v() { return videoFake->get(); }

    void MakeAdmob() { admob = std::make_unique<sw::ads::JniAdmobClient>(admobFake); }
    void MakeVideo(sw::ads::JniVideoAdsClient::Settings s = {}) {
        video = std::make_unique<sw::ads::JniVideoAdsClient>(videoFake, s);
    }
    // The answers the game heard, in order ("closed", "earned coins", "OnLoadComplete P" ...).
    std::vector<std::string> heard;
    // Each answer heard on a thread other than the main one.
    int offMain = 0;
    void Heard(const std::string& what) {
        heard.push_back(what);
        if (std::this_thread::get_id() != main) ++offMain;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& x : heard) n += x == what;
        return n;
    }
    std::string Calls(jobject fake) { return CallString(fake, "callList"); }

    std::thread::id main = std::this_thread::get_id();
    swtest::Harness h;
    std::shared_ptr<sw::ads::JniGlobalRef> admobFake, videoFake;
    std::unique_ptr<sw::ads::JniAdmobClient> admob;
    std::unique_ptr<sw::ads::JniVideoAdsClient> video;
};

}  // namespace jnitest

/*
 * Checks what the app helper answers on Windows, Android and iOS, and which platform calls it
 * makes to get there. Each test picks a platform, sets answers or failures on the helper class of
 * that platform, calls the helper and then reads the recorded calls or the log. Choosing a
 * platform also starts a new run, which matters for the two cached values: the channel is kept for
 * one run, the promotion code across restarts.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/hall/clientlogic_fixture_test.h"

namespace hall::test {
namespace {

using engine::PlatformCalls;
using engine::TargetPlatform;

// The two address getters differ: the first has a fixed address to fall back on, the second
// answers that there is none. The empty call record shows that the defaults come from the helper
// itself.
TEST_F(LogicFixture, OnWindowsEveryCallAnswersItsDefaultWithoutAStaticCall) {
    auto& h = *_helper;
    EXPECT_EQ(h.getAppChannel(), "release");
    EXPECT_EQ(h.getSpm(), "");
    EXPECT_EQ(h.getDeviceName(), std::optional<std::string>("windows"));
    EXPECT_EQ(h.getMacAddress(), "02:00:00:00:00:00");
    EXPECT_EQ(h.getMacAddress2(), std::nullopt);
    EXPECT_EQ(h.getStringFromClipboard(), "");
    EXPECT_EQ(h.getSchemeInfo(), "");
    EXPECT_EQ(h.getMetaValue("k"), "");
    EXPECT_EQ(h.getMetaInfo("k"), "");
    EXPECT_EQ(h.getLatitude(), 0.0);
    EXPECT_EQ(h.getLongitude(), 0.0);
    EXPECT_EQ(h.uploadFace(), std::nullopt);
    EXPECT_FALSE(h.isInstalApp("com.tencent.mm"));
    EXPECT_FALSE(h.statrDownloadApk("https://x/a.apk"));
    EXPECT_FALSE(h.openWechat());
    EXPECT_TRUE(PlatformCalls::instance().calls().empty());
}

TEST_F(LogicFixture, AndroidCallsUseTheirMethodsAndSignatures) {
    setPlatform(TargetPlatform::Android);
    auto cls = PlatformCalls::instance().findClass(engine::kAndroidAppHelperClass);
    cls->setAnswer("isInstallApp", true);
    EXPECT_TRUE(_helper->openWechat());
    EXPECT_TRUE(_helper->statrDownloadApk("https://x/a.apk"));
    const auto calls = PlatformCalls::instance().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "isInstallApp");
    // JNI notation for one String argument and a boolean result; a signature that does not match
    // would not find the Java method.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)Z");
    EXPECT_EQ(calls[0].args, nlohmann::json::array({"com.tencent.mm"}));
    EXPECT_EQ(calls[1].method, "statrDownloadApk");
}

// A failed call and a missing method are not the same: getMacAddress2 gives the fixed address when
// its call fails here, but nullopt on platforms where no call is made. getDeviceName has no such
// fallback and answers nullopt.
TEST_F(LogicFixture, FailedCallsAnswerTheFailureValueAndLogNoResult) {
    setPlatform(TargetPlatform::Android);
    auto cls = PlatformCalls::instance().findClass(engine::kAndroidAppHelperClass);
    for (const char* m : {"getMacAddress", "getMacAddress2", "getDeviceName", "getLatitude", "isInstallApp"}) {
        cls->setFailure(m, "no such method");
    }
    cls->setAnswer("getStringFromClipboard", "secret-clip-42");
    engine::LogCapture log;
    EXPECT_EQ(_helper->getMacAddress(), "02:00:00:00:00:00");
    EXPECT_EQ(_helper->getMacAddress2(), std::optional<std::string>("02:00:00:00:00:00"));
    EXPECT_EQ(_helper->getDeviceName(), std::nullopt);
    EXPECT_EQ(_helper->getLatitude(), 0.0);
    EXPECT_FALSE(_helper->isInstalApp("a.b"));
    EXPECT_EQ(_helper->getStringFromClipboard(), "secret-clip-42");
    EXPECT_TRUE(log.contains("VeskAppHelper.getMacAddress failed"));
    EXPECT_TRUE(log.contains("VeskAppHelper.getStringFromClipboard ok"));
    // The log may say that the clipboard was read but not what it held, since a user's clipboard
    // can contain private text.
    EXPECT_FALSE(log.contains("secret-clip-42"));
}

TEST_F(LogicFixture, IosUsesItsClassAndTheFixedValuesWhereItHasNoMethod) {
    setPlatform(TargetPlatform::IPhone);
    PlatformCalls::instance().findClass(engine::kIosAppHelperClass)->setAnswer("getAppChannel", "appstore");
    EXPECT_EQ(_helper->getAppChannel(), "appstore");
    // No answer was set for this one: the name is fixed for the platform, as are the values below.
    EXPECT_EQ(_helper->getDeviceName(), std::optional<std::string>("iPhone"));
    EXPECT_EQ(_helper->getSpm(), "");
    EXPECT_EQ(_helper->getMacAddress(), "02:00:00:00:00:00");
    EXPECT_EQ(_helper->getMacAddress2(), std::nullopt);
    for (const auto& c : PlatformCalls::instance().calls()) EXPECT_EQ(c.className, engine::kIosAppHelperClass);
}

// The run is the context's: the next run asks again.
TEST_F(LogicFixture, TheChannelIsAskedOncePerRunEvenAfterAFailure) {
    setPlatform(TargetPlatform::Android);
    auto cls = PlatformCalls::instance().findClass(engine::kAndroidAppHelperClass);
    cls->setFailure("getAppChannel", "broken");
    EXPECT_EQ(_helper->getAppChannel(), "release");
    cls->setAnswer("getAppChannel", "XiaoMi");
    // The fallback is remembered like a real answer, so the working answer set in between is not
    // seen until the next run.
    EXPECT_EQ(_helper->getAppChannel(), "release");
    EXPECT_EQ(_ctx->services().appChannel(), "release");
    EXPECT_EQ(PlatformCalls::instance().calls().size(), 1u);
    setPlatform(TargetPlatform::Android);  // the next run
    EXPECT_EQ(_helper->getAppChannel(), "XiaoMi");
    EXPECT_EQ(_helper->getAppChannel(), "XiaoMi");
    // The record runs on across both runs: one call in the first, one in the second.
    EXPECT_EQ(PlatformCalls::instance().calls().size(), 2u);
}

TEST_F(LogicFixture, ThePromotionCodeIsCachedOnlyWhenNotEmpty) {
    setPlatform(TargetPlatform::Android);
    auto cls = PlatformCalls::instance().findClass(engine::kAndroidAppHelperClass);
    // Counts by method name, so other calls in the record do not matter; each match adds 1 as a
    // bool.
    auto spmCalls = [] {
        int n = 0;
        for (const auto& c : PlatformCalls::instance().calls()) n += c.method == "getAppSpm";
        return n;
    };
    cls->setAnswer("getAppSpm", "");
    EXPECT_EQ(_helper->getSpm(), "");
    EXPECT_EQ(_helper->getSpm(), "");
    // An empty code is not kept, so each request asks the platform again. The failure below is not
    // kept either, which is why spm-7 gets through afterwards.
    EXPECT_EQ(spmCalls(), 2);
    cls->setFailure("getAppSpm", "broken");
    EXPECT_EQ(_helper->getSpm(), "");
    cls->setAnswer("getAppSpm", "spm-7");
    EXPECT_EQ(_helper->getSpm(), "spm-7");
    // A restart reads the stored code and asks nothing.
    engine::UserDefault::destroyInstance();
    // With the UserDefault instance dropped and a new run begun, nothing in memory holds the code;
    // spm-7 can come only from storage. The record is cleared so that the count starts from zero.
    setPlatform(TargetPlatform::Android);
    PlatformCalls::instance().clearCalls();
    EXPECT_EQ(_helper->getSpm(), "spm-7");
    EXPECT_EQ(spmCalls(), 0);
}

}  // namespace
}  // namespace hall::test

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/StaticCalls.h"

namespace {

using engine::Device;
using engine::PlatformCalls;
using engine::ScopedTargetPlatform;
using engine::TargetPlatform;
using nlohmann::json;

TEST(Device, PlatformIsSwitchableAndNamed) {
    const struct {
        TargetPlatform p;
        const char* name;
        bool webView;
        bool iosClass;
    } cases[] = {
        {TargetPlatform::Android, "android", true, false},  {TargetPlatform::IPhone, "ios", true, true},
        {TargetPlatform::IPad, "ios", true, true},          {TargetPlatform::Mac, "mac", false, true},
        {TargetPlatform::Windows, "windows", false, false}, {TargetPlatform::Linux, "linux", false, false},
    };
    for (const auto& c : cases) {
        ScopedTargetPlatform scoped(c.p);
        EXPECT_EQ(Device::getPlatformName(), c.name);
        EXPECT_EQ(Device::hasWebView(), c.webView) << c.name;
        EXPECT_EQ(Device::usesIosAppClass(), c.iosClass) << c.name;
    }
    TargetPlatform p;
    EXPECT_TRUE(Device::parsePlatform("ipad", p));
    EXPECT_EQ(p, TargetPlatform::IPad);
    EXPECT_FALSE(Device::parsePlatform("Android ", p));
    EXPECT_TRUE(Device::is64bit());
}

TEST(Device, BrowserAndClipboardAreRecorded) {
    Device::clearOpenedURLs();
    EXPECT_TRUE(Device::openURL("https://example.invalid/app"));
    EXPECT_FALSE(Device::openURL(""));
    EXPECT_EQ(Device::openedURLs(), std::vector<std::string>{"https://example.invalid/app"});
    Device::setClipboardText("AUCTION-77");
    EXPECT_EQ(Device::getClipboardText(), "AUCTION-77");
    Device::setClipboardText("");
    Device::clearOpenedURLs();
}

// A window's clipboard takes copy and paste alike while it is plugged in;
// without it the process's store answers again.
TEST(Device, APluggedClipboardServesBothCopyAndPaste) {
    std::string system = "from elsewhere";
    Device::setClipboardText("kept");
    Device::setClipboardBackend({[&](const std::string& t) { system = t; }, [&] { return system; }});
    EXPECT_EQ(Device::getClipboardText(), "from elsewhere");
    Device::setClipboardText("->A101000<-");
    EXPECT_EQ(system, "->A101000<-");
    EXPECT_EQ(Device::getClipboardText(), "->A101000<-");
    Device::setClipboardBackend({});
    EXPECT_EQ(Device::getClipboardText(), "kept");
    Device::setClipboardText("");
}

class StaticCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.resetAppHelpers();
        calls.clearCalls();
    }
    void TearDown() override {
        calls.resetAppHelpers();
        calls.clearCalls();
    }
    PlatformCalls& calls = PlatformCalls::instance();
};

TEST_F(StaticCallsTest, AndroidAppHelperAnswersEveryMethodWithItsSignature) {
    const std::string cls = engine::kAndroidAppHelperClass;
    const struct {
        const char* method;
        const char* sig;
        json args;
        json want;
    } cases[] = {
        {"getAppChannel", "()Ljava/lang/String;", json::array(), "release"},
        {"getAppSpm", "()Ljava/lang/String;", json::array(), ""},
        {"getDeviceName", "()Ljava/lang/String;", json::array(), "android"},
        {"getMacAddress", "()Ljava/lang/String;", json::array(), "02:00:00:00:00:00"},
        {"getMacAddress2", "()Ljava/lang/String;", json::array(), "02:00:00:00:00:00"},
        {"getStringFromClipboard", "()Ljava/lang/String;", json::array(), ""},
        {"getSchemeInfo", "()Ljava/lang/String;", json::array(), ""},
        {"getMetaValue", "(Ljava/lang/String;)Ljava/lang/String;", json::array({"UMENG"}), ""},
        {"getMetaInfo", "(Ljava/lang/String;)Ljava/lang/String;", json::array({"UMENG"}), ""},
        {"getLatitude", "()F", json::array(), 0.0},
        {"getLongitude", "()F", json::array(), 0.0},
        {"uploadFace", "()Ljava/lang/String;", json::array(), ""},
        {"isInstallApp", "(Ljava/lang/String;)Z", json::array({"com.tencent.mm"}), false},
        {"statrDownloadApk", "(Ljava/lang/String;)Z", json::array({"http://x/a.apk"}), true},
    };
    for (const auto& c : cases) {
        const auto r = calls.callStaticMethod(cls, c.method, c.args, c.sig);
        EXPECT_TRUE(r.ok) << c.method << " " << r.result;
        EXPECT_EQ(r.result, c.want) << c.method;
    }
    const auto rec = calls.calls();
    ASSERT_EQ(rec.size(), std::size(cases));
    EXPECT_EQ(rec[12].className, cls);
    EXPECT_EQ(rec[12].method, "isInstallApp");
    EXPECT_EQ(rec[12].signature, "(Ljava/lang/String;)Z");
    EXPECT_EQ(rec[12].args, json::array({"com.tencent.mm"}));
}

TEST_F(StaticCallsTest, WrongClassMethodSignatureOrArgumentsFail) {
    const std::string cls = engine::kAndroidAppHelperClass;
    const struct {
        std::string cls, method, sig;
        json args;
    } cases[] = {
        {"com/other/Helper", "getAppChannel", "()Ljava/lang/String;", json::array()},
        {cls, "isInstalApp", "(Ljava/lang/String;)Z", json::array({"x"})},  // the hall's name, not Android's
        {cls, "getAppChannel", "()I", json::array()},
        {cls, "isInstallApp", "(Ljava/lang/String;)Z", json::array()},
        {cls, "isInstallApp", "(Ljava/lang/String;)Z", json::array({5})},
    };
    for (const auto& c : cases) {
        const auto r = calls.callStaticMethod(c.cls, c.method, c.args, c.sig);
        EXPECT_FALSE(r.ok) << c.method;
        EXPECT_TRUE(r.result.is_string() && !r.result.get<std::string>().empty()) << c.method;
    }
}

TEST_F(StaticCallsTest, AnswersAreConfigurableAndResultsStayOutOfTheLog) {
    auto android = calls.findClass(engine::kAndroidAppHelperClass);
    ASSERT_TRUE(android);
    android->setAnswer("getAppChannel", "XiaoMi");
    android->setFailure("getAppSpm", "java.lang.NullPointerException");
    engine::Device::setClipboardText("secret-clip");

    engine::LogCapture log;
    auto r =
        calls.callStaticMethod(engine::kAndroidAppHelperClass, "getAppChannel", json::array(), "()Ljava/lang/String;");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.result, "XiaoMi");
    r = calls.callStaticMethod(engine::kAndroidAppHelperClass, "getAppSpm", json::array(), "()Ljava/lang/String;");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.result, "java.lang.NullPointerException");
    r = calls.callStaticMethod(engine::kIosAppHelperClass, "getStringFromClipboard");
    EXPECT_EQ(r.result, "secret-clip");
    EXPECT_TRUE(log.contains("getAppChannel ()Ljava/lang/String;"));
    EXPECT_FALSE(log.contains("XiaoMi"));
    EXPECT_FALSE(log.contains("secret-clip"));
    engine::Device::setClipboardText("");
}

TEST_F(StaticCallsTest, IosAppHelperHasOnlyItsOwnMethods) {
    for (const char* m : {"getAppChannel", "getDeviceName", "getStringFromClipboard", "getSchemeInfo", "getLatitude",
                          "getLongitude", "uploadFace"}) {
        EXPECT_TRUE(calls.callStaticMethod(engine::kIosAppHelperClass, m).ok) << m;
    }
    for (const char* m :
         {"getAppSpm", "getMacAddress", "getMacAddress2", "getMetaValue", "isInstallApp", "statrDownloadApk"}) {
        EXPECT_FALSE(calls.callStaticMethod(engine::kIosAppHelperClass, m).ok) << m;
    }
}

}  // namespace

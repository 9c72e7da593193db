/*
 * Drives the dialog that checks for a new version and starts the update. An answer that names a
 * version is kept in the hall data, and each opening takes its state from there. Update then
 * applies the address rules and, for an answer with a hash, compares the fetched bytes; the
 * desktop opens the page in the browser, Android hands the package to the platform. A test must
 * therefore set the kept answer before it calls show, and the canned web answers before the press
 * that asks for them. The switch for loopback downloads is static and outlives a dialog, so it is
 * put back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/StaticCalls.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/CheckVerLayer.h"
#include "native/MessageBoxLayer.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;

// The content does not matter: the tests compute the hash from these same bytes.
const std::string kPackage = "the new package's bytes";

// Unlike a fixture that opens its dialog in SetUp, this one leaves that to show, because the kept
// answer has to be in place first.
class CheckVerTest : public WebScreenFixture {
protected:
    // The recorded platform calls and opened pages are global, so those of an earlier test are
    // cleared; otherwise the counts below would include them.
    void SetUp() override {
        WebScreenFixture::SetUp();
        engine::PlatformCalls::instance().clearCalls();
        engine::Device::clearOpenedURLs();
    }
    void TearDown() override {
        layer.reset();
        // Static too: left on, it would let loopback addresses pass in the tests that follow.
        CheckVerLayer::allowLoopbackDownloads(false);
        WebScreenFixture::TearDown();
    }
    // May be called again after a close; the pointer then refers to the new dialog. The second
    // that passes gets it past the opening animation.
    void show() {
        layer = CheckVerLayer::create();
        _scene->addChild(layer);
        advance(1.0);
    }
    std::shared_ptr<engine::ui::Button> button(const char* name) {
        return GameClientLibUtil::seekChildByName<engine::ui::Button>(layer->rootNode().get(), name);
    }
    std::shared_ptr<engine::ui::Text> tip() {
        return GameClientLibUtil::seekChildByName<engine::ui::Text>(layer->rootNode().get(), "ver_tip");
    }
    void press(const char* name) { tapIn(layer->rootNode().get(), name); }
    // Gives the argument list of each recorded download call. The argument is a web address, or a
    // local file when the dialog has fetched and compared the package itself.
    std::vector<nlohmann::json> apkCalls() const {
        std::vector<json> out;
        for (const auto& c : engine::PlatformCalls::instance().calls())
            if (c.method == "statrDownloadApk") out.push_back(c.args);
        return out;
    }
    // A kept answer offering the package at `url`.
    void keepNewVersion(const std::string& url, json extra = json::object()) {
        json answer = {{"version", "3.4.0"}, {"path", url}};
        // Merges the extra fields, such as a hash, into the answer; a field present in both takes
        // the extra value.
        answer.update(extra);
        theHallDataMgr().updateJson = answer;
    }

    std::shared_ptr<CheckVerLayer> layer;
};

// --- The states ---------------------------------------------------------------------

struct KeptCase {
    const char* name;
    json kept;
    UpdateState state;
    bool checkShown, checkEnabled, updateShown, tipShown;
    // Null where the tip is hidden, and then its text is not checked.
    const char* tipKey;
};

class CheckVerOpenTest : public CheckVerTest, public ::testing::WithParamInterface<KeptCase> {};

// With nothing kept, the dialog offers the check. A kept answer with an empty version means up to
// date, and one with a version goes straight to the update button.
TEST_P(CheckVerOpenTest, TheDialogOpensInTheStateOfTheKeptAnswer) {
    theHallDataMgr().updateJson = GetParam().kept;
    show();
    const auto& c = GetParam();
    EXPECT_EQ(layer->state(), c.state);
    EXPECT_EQ(button("checkver_btn")->isVisible(), c.checkShown);
    // Checked even while the button is hidden: in the new-version row it is out of sight but still
    // enabled.
    EXPECT_EQ(button("checkver_btn")->isEnabled(), c.checkEnabled);
    EXPECT_EQ(button("update_btn")->isVisible(), c.updateShown);
    EXPECT_EQ(tip()->isVisible(), c.tipShown);
    if (c.tipKey) {
        EXPECT_EQ(tip()->getString(), ClientString::get(c.tipKey));
    }
    EXPECT_TRUE(sent.empty());  // opening never asks
}

INSTANTIATE_TEST_SUITE_P(
    Kept, CheckVerOpenTest,
    ::testing::Values(KeptCase{"Nothing", json(), UpdateState::Idle, true, true, false, false, nullptr},
                      KeptCase{"NoVersion", json{{"version", ""}}, UpdateState::UpToDate, true, false, false, true,
                               "STRING_CHECK_VERSION"},
                      KeptCase{"NewVersion", json{{"version", "3.4.0"}, {"path", "https://update.test/a.apk"}},
                               UpdateState::NewVersion, false, true, true, true, "STRING_NEW_VERSION"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
    const char* name;
    std::optional<std::string> body;  // nothing: a transport failure
    UpdateState state;
    // Only an answer that names a version stays in the hall data. The others leave it empty, so
    // the next opening offers the check again.
    bool kept;
};

class CheckVerAnswerTest : public CheckVerTest, public ::testing::WithParamInterface<AnswerCase> {};

// An empty version, a missing field and a failed transport all end as up to date; the player sees
// no error for the last one.
TEST_P(CheckVerAnswerTest, TheCheckTurnsTheAnswerIntoAState) {
    // Without a body the path gets no answer, and the request fails in transport.
    if (GetParam().body) answers["/update/check"] = *GetParam().body;
    show();
    press("checkver_btn");
    advance(0);
    ASSERT_EQ(sentPaths(), std::vector<std::string>{"/update/check"});
    EXPECT_EQ(layer->state(), GetParam().state);
    EXPECT_TRUE(tip()->isVisible());
    EXPECT_EQ(!theHallDataMgr().updateJson.is_null(), GetParam().kept);
    // The look follows the state: up to date disables the check and turns the tip green, a new
    // version shows the update button with a red tip.
    if (GetParam().state == UpdateState::UpToDate) {
        EXPECT_FALSE(button("checkver_btn")->isEnabled());
        EXPECT_EQ(tip()->getTextColor(), engine::Color4B(63, 205, 119, 255));
    } else {
        EXPECT_TRUE(button("update_btn")->isVisible());
        EXPECT_EQ(tip()->getTextColor(), engine::Color4B(255, 0, 0, 255));
    }
    EXPECT_TRUE(audio().effects.empty());  // the check makes no click
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CheckVerAnswerTest,
    ::testing::Values(AnswerCase{"NewVersion", R"({"version":"3.4.0","path":"https://update.test/a.apk"})",
                                 UpdateState::NewVersion, true},
                      AnswerCase{"EmptyVersion", R"({"version":"","path":""})", UpdateState::UpToDate, false},
                      AnswerCase{"NoVersionField", R"({})", UpdateState::UpToDate, false},
                      AnswerCase{"TransportFailure", std::nullopt, UpdateState::UpToDate, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The kept answer outlives the dialog that asked for it, so the second opening has its state
// without a request.
TEST_F(CheckVerTest, ASecondOpeningAfterANewVersionShowsUpdateWithoutAsking) {
    answers["/update/check"] = R"({"version":"3.4.0","path":"https://update.test/a.apk"})";
    show();
    press("checkver_btn");
    advance(0);
    press("current_btn");
    // Gives the closing animation its time; before that the dialog would still have its parent.
    advance(1.0);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(audio().effects.size(), 1u);  // only closing clicks
    // Handlers go with the dialog: a late answer finds nobody.
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_CHECK_UPDATE, HallEventArgs::of(true, json{{"version", ""}}));
    show();
    EXPECT_EQ(layer->state(), UpdateState::NewVersion);
    EXPECT_TRUE(button("update_btn")->isVisible());
    // The one request is from the press in the first dialog.
    EXPECT_EQ(sent.size(), 1u);
}

// With the flag on, the first version passed in is ignored and the fixed 3.3.4 stands in its
// place; the other two are the same on both platforms.
TEST(CheckVerVersionLine, ThreeVersionsJoinedByTwoSpacesAndWindowsShowsItsShell) {
    EXPECT_EQ(versionLine(false, "1.2.0", "1.0.5", "2.0"), "App v1.2.0  Plaza v1.0.5  Res v2.0");
    EXPECT_EQ(versionLine(true, "1.2.0", "1.0.5", "2.0"), "App v3.3.4  Plaza v1.0.5  Res v2.0");
}

// --- Where a package may come from -------------------------------------------------------

TEST(CheckVerAddress, OnlyHttpsOnAnAllowedHostOrLoopbackWhenSwitchedOn) {
    // The two sets differ in more than the loopback switch: only this one lists api.test, so that
    // row turns to false with the switch on and shows that the list decides.
    const DownloadRules off{{"update.test", "api.test"}, false};
    const DownloadRules on{{"update.test"}, true};
    struct Row {
        const char* url;
        bool withoutLoopback, withLoopback;
    };
    // The whole host must match, without regard to case and with a port allowed. A listed name at
    // the front of a longer host does not count, nor does one before an @, where it is only user
    // information. Plain http passes for loopback alone, and an address without a scheme is
    // refused.
    const Row rows[] = {
        {"https://update.test/app.apk", true, true},
        {"https://UPDATE.test:8443/app.apk", true, true},
        {"https://api.test/app.apk", true, false},
        {"http://update.test/app.apk", false, false},
        {"https://evil.test/app.apk", false, false},
        {"https://update.test.evil.test/app.apk", false, false},
        {"https://update.test@evil.test/app.apk", false, false},
        {"https://update.test\\@evil.test/app.apk", false, false},
        {"http://127.0.0.1:8080/download/app.apk", false, true},
        {"http://localhost/app.apk", false, true},
        {"ftp://update.test/app.apk", false, false},
        {"file:///tmp/app.apk", false, false},
        {"/download/app.apk", false, false},
        {"", false, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(isAllowedDownload(r.url, off), r.withoutLoopback) << r.url;
        EXPECT_EQ(isAllowedDownload(r.url, on), r.withLoopback) << r.url;
    }
}

// Hashes are compared as hex without regard to case: the md5 of "abc" is given in capitals and
// matches. With both fields present only sha256 counts, so a correct md5 does not rescue a wrong
// one. An answer with neither field has nothing to compare and passes.
TEST(CheckVerHash, TheAnswersHashMustMatchTheBytes) {
    const std::string bytes = "abc";
    EXPECT_TRUE(matchesAnswerHash(json{{"sha256", engine::sha256Hex(bytes)}}, bytes));
    EXPECT_TRUE(matchesAnswerHash(json{{"md5", "900150983CD24FB0D6963F7D28E17F72"}}, bytes));
    EXPECT_FALSE(matchesAnswerHash(json{{"sha256", engine::sha256Hex("abd")}}, bytes));
    EXPECT_FALSE(matchesAnswerHash(json{{"md5", "0"}}, bytes));
    // The stronger hash decides when both are given.
    EXPECT_FALSE(matchesAnswerHash(json{{"sha256", "00"}, {"md5", engine::md5Hex(bytes)}}, bytes));
    EXPECT_TRUE(matchesAnswerHash(json{{"version", "1"}}, bytes));
}

// The list is built from the hosts this run is set up with, the update check first and the web API
// second; loopback is off unless switched on.
TEST_F(CheckVerTest, TheRunsRulesAreTheHostsOfTheUpdateCheckAndTheWebApi) {
    const auto rules = CheckVerLayer::downloadRules();
    EXPECT_EQ(rules.hosts, (std::vector<std::string>{"update.test", "api.test"}));
    EXPECT_FALSE(rules.loopback);
}

// --- Update on a desktop: the page opens in the browser -----------------------------------

TEST_F(CheckVerTest, OnADesktopAnAllowedAddressOpensInTheBrowserAndAnotherShowsTheFailure) {
    keepNewVersion("https://update.test/page.html");
    show();
    press("update_btn");
    EXPECT_EQ(engine::Device::openedURLs(), std::vector<std::string>{"https://update.test/page.html"});
    EXPECT_TRUE(audio().effects.empty());

    // Emptied so that the next look sees only what the second press opens.
    engine::Device::clearOpenedURLs();
    // Changed while the dialog is open: the press reads the kept answer anew and does not use what
    // it saw at opening. Plain http is refused even on a listed host.
    keepNewVersion("http://update.test/page.html");
    press("update_btn");
    EXPECT_TRUE(engine::Device::openedURLs().empty());
    EXPECT_EQ(tip()->getString(), ClientString::get("STRING_UPDATE_DOWNLOAD_FAILED"));
}

// --- Update on Android ----------------------------------------------------------------------

class CheckVerAndroidTest : public CheckVerTest {
protected:
    // Set ahead of the test body, so that the dialogs made by show find Android as their platform.
    void beforeContext() override { engine::Device::setTargetPlatform(engine::TargetPlatform::Android); }
};

struct NetworkCase {
    int status;
    bool asks;
};

class CheckVerNetworkTest : public CheckVerAndroidTest, public ::testing::WithParamInterface<NetworkCase> {};

// Status 1 is wifi and starts the download at once. With 0 or 2 nothing is handed on until the
// player presses OK in the box.
TEST_P(CheckVerNetworkTest, EveryNetworkButWifiAsksBeforeTheDownload) {
    rt().appDelegate().setNetWorkStatus(GetParam().status);
    keepNewVersion("https://update.test/app.apk");
    show();
    press("update_btn");
    auto box = native::MessageBoxLayer::current();
    if (!GetParam().asks) {
        EXPECT_EQ(box, nullptr);
        EXPECT_EQ(apkCalls().size(), 1u);
        // There is no box to confirm in this case, so the steps below do not apply.
        return;
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), "3G/4G,确认更新?");
    EXPECT_TRUE(apkCalls().empty());
    box->onOkBtnClick();
    ASSERT_EQ(apkCalls().size(), 1u);
    // This answer has no hash, so the platform gets the address and does the download itself.
    EXPECT_EQ(apkCalls()[0], json::array({"https://update.test/app.apk"}));
}

INSTANTIATE_TEST_SUITE_P(Statuses, CheckVerNetworkTest,
                         ::testing::Values(NetworkCase{1, false}, NetworkCase{2, true}, NetworkCase{0, true}),
                         [](const auto& info) { return "Status" + std::to_string(info.param.status); });

// With a hash the dialog fetches the package itself, stores it, compares it and hands the platform
// the local file in place of the address.
TEST_F(CheckVerAndroidTest, AHashedPackageIsHandedOnOnlyWhenItsBytesMatch) {
    answers["/app.apk"] = kPackage;
    keepNewVersion("https://update.test/app.apk", {{"sha256", engine::sha256Hex(kPackage)}});
    show();
    press("update_btn");
    // Looked at before the answer is delivered, while the download is still running.
    EXPECT_EQ(tip()->getString(), ClientString::get("STRING_UPDATE_DOWNLOADING"));
    advance(0);
    ASSERT_FALSE(layer->installedFile().empty());
    // Reads the stored file back, so that what the platform is given is known to hold the same
    // bytes.
    EXPECT_EQ(engine::readWholeFile(layer->installedFile()).value_or(""), kPackage);
    EXPECT_EQ(apkCalls(), std::vector<json>{json::array({layer->installedFile()})});
    EXPECT_EQ(tip()->getString(), ClientString::get("STRING_UPDATE_DOWNLOADED"));
}

// The hash belongs to the original bytes while the answer has some added. The failure must also
// leave no file behind, or a later step could pick up the wrong package.
TEST_F(CheckVerAndroidTest, APackageThatDoesNotMatchItsHashIsDroppedAndNothingIsInstalled) {
    answers["/app.apk"] = kPackage + " changed on the way";
    keepNewVersion("https://update.test/app.apk", {{"sha256", engine::sha256Hex(kPackage)}});
    show();
    press("update_btn");
    advance(0);
    EXPECT_TRUE(layer->installedFile().empty());
    EXPECT_TRUE(apkCalls().empty());
    EXPECT_FALSE(std::filesystem::exists(_root / "data" / "update" / "app.apk"));
    EXPECT_EQ(tip()->getString(), ClientString::get("STRING_UPDATE_DOWNLOAD_FAILED"));
}

// The hash is right, but the address is judged first: no request goes out, so the hash is never
// reached.
TEST_F(CheckVerAndroidTest, AnAddressOffTheAllowedHostsIsNeverFetched) {
    keepNewVersion("https://evil.test/app.apk", {{"sha256", engine::sha256Hex(kPackage)}});
    show();
    press("update_btn");
    advance(0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(apkCalls().empty());
    EXPECT_EQ(tip()->getString(), ClientString::get("STRING_UPDATE_DOWNLOAD_FAILED"));
}

// The same dialog and the same kept answer are refused and then accepted, which shows that the
// switch is read at each press and not at opening.
TEST_F(CheckVerAndroidTest, LoopbackPackagesPassOnlyWhileSwitchedOn) {
    answers["/download/app.apk"] = kPackage;
    keepNewVersion("http://127.0.0.1:9/download/app.apk", {{"sha256", engine::sha256Hex(kPackage)}});
    show();
    press("update_btn");
    advance(0);
    // Refused before a request is made, not after a failed one.
    EXPECT_TRUE(sent.empty());
    CheckVerLayer::allowLoopbackDownloads(true);
    press("update_btn");
    advance(0);
    EXPECT_EQ(apkCalls().size(), 1u);
}

}  // namespace
}  // namespace hall::test

// A start that finds what the device keeps damaged (the saved login, the
// simulated world) tells the player at the login screen, in the hall's texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "native/MessageBoxLayer.h"
#include "support/AppStartTest.h"

namespace {

namespace fs = std::filesystem;

// One start of the client: what is planted in its data folder first, and what it must then say. An
// empty list of texts means that no box may appear.
struct Damage {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // below the data folder: name, contents
    // These are string keys, not the shown words; the test looks each up through ClientString. The
    // order counts: the case "both" expects the login box before the world box.
    std::vector<const char*> told;                            // the boxes' texts, in order
};

class DamageToldTest : public apptest::AppStartTest, public ::testing::WithParamInterface<Damage> {
protected:
    DamageToldTest() : AppStartTest("vesk_damage_") {}
    // Stops at the first line that fails and reports all the driver has printed so far. The result
    // lets the caller's ASSERT_TRUE end the test.
    bool drive(const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (!driver->execute(line)) {
                ADD_FAILURE() << line << " failed:\n" << out.str();
                return false;
            }
        }
        return true;
    }
    // Declared before the driver that writes to it, so it is destroyed after the driver.
    std::ostringstream out;
    std::unique_ptr<app::HeadlessDriver> driver;
};

TEST_P(DamageToldTest, TheLoginScreenTellsWhatWasFoundDamaged) {
    const Damage& d = GetParam();
    for (const auto& [name, contents] : d.files) {
        const fs::path file = _dir / name;
        // A name such as sim/world.db needs its subfolder first, or the stream below could not
        // open the file.
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before start() runs.
        std::ofstream(file, std::ios::binary) << contents;
    }
    start();
    ASSERT_TRUE(r.loginSceneShown) << r.error;
    driver = std::make_unique<app::HeadlessDriver>(out);
    ASSERT_TRUE(drive({"wait-for login_ui/account_login_btn 5"}));
    for (const char* key : d.told) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(drive({"wait-for MessageBoxLayer/ok_btn 5"}));
        auto box = native::MessageBoxLayer::current();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getText(), hall::ClientString::get(key));
        EXPECT_EQ(box->getType(), native::MSGBOX_TYPE_OK);
        // Each box has the same path, so this one must be gone before the next turn waits, or that
        // wait could find the old box again.
        ASSERT_TRUE(drive({"tap MessageBoxLayer/ok_btn", "advance 0.5"}));
    }
    // Told once: the login screen takes taps again.
    EXPECT_TRUE(drive({"advance 1", "expect-absent MessageBoxLayer/ok_btn", "tap login_ui/account_login_btn",
                       "wait-for login_layer/login_btn 5"}));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DamageToldTest,
    ::testing::Values(Damage{"nothing", {}, {}},
                      Damage{"accounts", {{"accounts.json", "[{\"userId\": 1"}}, {"STRING_SAVED_LOGIN_DAMAGED"}},
                      Damage{"key", {{"secret.key", "short"}}, {"STRING_SAVED_LOGIN_DAMAGED"}},
                      Damage{"secrets", {{"secrets.bin", "VSK1 not sealed by this key at all........"}},
                             {"STRING_SAVED_LOGIN_DAMAGED"}},
                      Damage{"world", {{"sim/world.db", "not a database, only words"}}, {"STRING_WORLD_DAMAGED"}},
                      Damage{"both",
                             {{"accounts.json", "{"}, {"sim/world.db", "not a database, only words"}},
                             {"STRING_SAVED_LOGIN_DAMAGED", "STRING_WORLD_DAMAGED"}}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

}  // namespace

/*
 * Runs the whole hall client headless on a typed script that logs in as a guest, enters a table
 * and leaves it again, then checks the music from the calls the audio engine recorded. The
 * director, main queue and audio engine are process-wide, so they are reset before the run, and
 * the recorded calls are read after it returns.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/HallMain.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// The music a player hears along the road: the hall's, the table's while
// seated, and the hall's again once the table is left.
TEST(RoadMusic, TheHallsMusicComesBackAfterTheTable) {
    // The process id keeps parallel runs apart, and removing the folder first clears what an
    // earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("vesk_road_music_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    engine::Director::resetInstance();
    engine::MainQueue::instance().clear();
    engine::AudioEngine::getInstance().clearCalls();

    std::istringstream script(
        "wait-for guest_login_btn\n"
        "tap guest_login_btn\n"
        "wait-for novice_boot_layer/goto_hall_btn 600\n"
        "tap novice_boot_layer/goto_hall_btn\n"
        "advance 1\n"
        "tap hall_layer/fGame_panel/main_btn\n"
        "advance 0.5\n"
        "tap hall_layer/game_list_panel/game_panel/game_ScrollView/list_example_528/main_btn\n"
        "wait-for room_layer/room_scrollView 5\n"
        "advance 1\n"
        "tap room_layer/room_scrollView/room_btn_example_52801\n"
        "wait-for GameSetLayer/btn_down 10\n"
        "tap GameSetLayer/btn_down\n"
        "tap GameSetLayer/btn_exit\n"
        "wait-for ok_btn 2\n"
        "tap ok_btn\n"
        "wait-for room_layer/room_scrollView 10\n"
        "advance 1\n");
    std::ostringstream out, err;
    ASSERT_EQ(app::runHall({"--headless", "--seed", "7", "--data-dir=" + dir.string()}, script, out, err), 0)
        << out.str();

    // Only the music, in order: what started and what stopped.
    std::vector<std::string> music;
    for (const auto& c : engine::AudioEngine::getInstance().calls()) {
        if (c.op == "playMusic") music.push_back("play " + c.path);
        if (c.op == "stopMusic") music.push_back("stop");
    }
    // This must stop the test when it fails: with a single entry, size() - 2 below would wrap
    // around and index far outside the vector. The shortest list that passes is play, stop, play,
    // where index 3 - 2 = 1 is the stop.
    ASSERT_GE(music.size(), 3u) << out.str();
    EXPECT_EQ(music.front(), "play sound/bgm.mp3");
    EXPECT_EQ(music.back(), "play sound/bgm.mp3") << "the hall is silent after the table";
    EXPECT_EQ(music[music.size() - 2], "stop") << "the table's music goes with the table";
    EXPECT_TRUE(engine::AudioEngine::getInstance().isBackgroundMusicPlaying());
    // Headless, the music is recorded only: the mixer and its decoders are
    // never loaded into the process.
    std::ifstream maps("/proc/self/maps");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_EQ(mapped.find("libSDL2_mixer"), std::string::npos);

    // The queue is drained once the web client is gone and while the director still exists, so
    // callbacks still waiting do not run without one.
    engine::HttpClient::destroyInstance();
    engine::MainQueue::instance().drain();
    engine::Director::destroyInstance();
    fs::remove_all(dir);
}

}  // namespace

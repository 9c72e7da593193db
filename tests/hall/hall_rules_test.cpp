/*
 * Checks the plain functions of HallRules with values alone, without building a scene. Tables of
 * cases drive the parameterised fixtures for node filtering, list trimming, picture paths, lag
 * display and ad taps, while short single tests cover row placement, ad paging, the session key
 * placeholder and the split of picture ids. A table row holds its inputs beside the expected
 * result, and one test body runs once for each row. The helpers node and ids build small tree
 * lists and turn them back into numbers that can be compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hall/uibehave_3/ui/lobby/HallRules.h"
#include "native/Defines.h"
#include "native/Records.h"

namespace hall::test {
namespace {

using namespace HallRules;
namespace GD = native::GameDefine;

// The range is kept as text so that a row also exercises parseWealthRange; shown is the expected
// answer for that wealth and channel.
struct FilterCase {
    const char* range;
    const char* black;
    const char* channel;
    int64_t wealth;
    bool shown;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as FilterCase; otherwise a failing row is not printed in this form.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << "range '" << c.range << "' black '" << c.black << "' channel '" << c.channel << "' wealth " << c.wealth;
}

class NodeFilter : public ::testing::TestWithParam<FilterCase> {};

// Parser and filter run in one expression, so a failure may come from either. The row printed with
// it shows which input to try alone.
TEST_P(NodeFilter, ShowsTheNodeOnlyInsideItsRangeAndOffItsBlackChannels) {
    const auto& c = GetParam();
    EXPECT_EQ(isNodeShown(parseWealthRange(c.range), c.black, c.channel, c.wealth), c.shown)
        << "range '" << c.range << "' black '" << c.black << "' channel '" << c.channel << "' wealth " << c.wealth;
}

// The minimum decides whether wealth is tested at all: "~5000" still shows the node at 999999, and
// "abc~5000" counts as having no minimum. A lone "1000" without the tilde does act as a minimum,
// so 999 is hidden. The separators comma, semicolon and bar split the black list, with spaces
// around a name ignored, and the empty pieces of "," do not match an empty channel.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeFilter,
    ::testing::Values(
        // Both ends belong to the range.
        FilterCase{"1000~5000", "", "release", 999, false}, FilterCase{"1000~5000", "", "release", 1000, true},
        FilterCase{"1000~5000", "", "release", 5000, true}, FilterCase{"1000~5000", "", "release", 5001, false},
        // Open at the top.
        FilterCase{"1000~", "", "release", 999, false}, FilterCase{"1000~", "", "release", 1000, true},
        FilterCase{"1000~", "", "release", 900000000000, true},
        // No minimum, no wealth test.
        FilterCase{"", "", "release", 0, true}, FilterCase{"~", "", "release", 0, true},
        FilterCase{"~5000", "", "release", 999999, true}, FilterCase{"abc~5000", "", "release", 999999, true},
        FilterCase{"1000", "", "release", 999, false},
        // Black channels are whole names: "mi" is not "xiaomi".
        FilterCase{"", "xiaomi", "mi", 0, true}, FilterCase{"", "xiaomi,mi", "mi", 0, false},
        FilterCase{"", "huawei | release", "release", 0, false}, FilterCase{"", "huawei;oppo", "oppo", 0, false},
        FilterCase{"", "", "", 0, true}, FilterCase{"", ",", "", 0, true},
        // Both tests apply.
        FilterCase{"1000~5000", "xiaomi", "release", 2000, true},
        FilterCase{"1000~5000", "release", "release", 2000, false}));

std::shared_ptr<native::GameTreeNode> node(int id) {
    auto n = std::make_shared<native::GameTreeNode>();
    n->id = id;
    return n;
}

// A null position becomes 0. The nodes built in these tests have ids from 1 up, so 0 can only mean
// a cleared position and never a real entry.
std::vector<int> ids(const std::vector<NodePtr>& list) {
    std::vector<int> out;
    for (const auto& n : list) out.push_back(n ? n->GetId() : 0);
    return out;
}

// With boxHallHidden the lists fill three hall slots, without it two. The expected lists keep
// their full length, because trimming clears positions instead of erasing them.
struct TrimCase {
    bool boxHallHidden;
    int mainCount;
    std::vector<int> mainLeft;  // 0: a cleared position
    std::vector<int> subLeft;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << (c.boxHallHidden ? "three slots, " : "two slots, ") << c.mainCount << " main";
}

class Trim : public ::testing::TestWithParam<TrimCase> {};

// Main entries are 1, 2, 3, ...; sub entries 101, 102, 103, 104.
TEST_P(Trim, ClearsTheEntriesTheHallPagePlacesAndKeepsThePositionsOfTheRest) {
    const auto& c = GetParam();
    TreeLists lists;
    for (int i = 1; i <= c.mainCount; ++i) lists.mainGame.push_back(node(i));
    for (int i = 101; i <= 104; ++i) lists.subGame.push_back(node(i));
    // Works on the lists in place. Comparing whole vectors afterwards checks both which entries
    // were cleared and that no later entry moved forward.
    getRightGameList(lists, c.boxHallHidden);
    EXPECT_EQ(ids(lists.mainGame), c.mainLeft);
    EXPECT_EQ(ids(lists.subGame), c.subLeft);
}

// Main entries fill the slots first and sub entries take what is left. With three slots and one
// main entry, 1 goes to the first slot and 101 and 102 to the others, leaving {0} and {0, 0, 103,
// 104}. With three slots and four main entries, only 4 remains and the sub list is untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, Trim,
    ::testing::Values(TrimCase{true, 4, {0, 0, 0, 4}, {101, 102, 103, 104}},
                      TrimCase{true, 3, {0, 0, 0}, {101, 102, 103, 104}}, TrimCase{true, 2, {0, 0}, {0, 102, 103, 104}},
                      TrimCase{true, 1, {0}, {0, 0, 103, 104}}, TrimCase{true, 0, {}, {0, 0, 0, 104}},
                      TrimCase{false, 3, {0, 0, 3}, {101, 102, 103, 104}},
                      TrimCase{false, 2, {0, 0}, {101, 102, 103, 104}}, TrimCase{false, 1, {0}, {0, 102, 103, 104}},
                      TrimCase{false, 0, {}, {0, 0, 103, 104}}));

// Main entries come before sub entries, and the two cleared positions vanish from the result: {1,
// null, 3} and {null, 101} give 1, 3, 101.
TEST(TrimLists, TheCombinedOrderSkipsClearedPositions) {
    TreeLists lists;
    lists.mainGame = {node(1), nullptr, node(3)};
    lists.subGame = {nullptr, node(101)};
    EXPECT_EQ(ids(lists.combined()), (std::vector<int>{1, 3, 101}));
}

// An empty want means that no picture exists for the node in that place. An empty title inside a
// present want means an image without a separate title picture, as in the list places.
struct PictureCase {
    const char* what;
    NodeFacts node;
    PicturePlace place;
    std::optional<NodePictures> want;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.what;
}

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, FollowTheFirstRuleThatApplies) {
    const auto& c = GetParam();
    const auto got = nodePictures(c.node, c.place);
    // ASSERT leaves the body on a mismatch, so want is dereferenced below only when it holds a
    // value too.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (got) {
        EXPECT_EQ(got->image, c.want->image) << c.what;
        EXPECT_EQ(got->title, c.want->title) << c.what;
    }
}

// Offset that marks a sub entry: icon 225 as a sub entry is 100000225. The offset itself already
// counts as a sub id, with icon 0.
constexpr int64_t kSub = 100000000;
const std::string kUi = "images/addin/gametree/uibehave/";

// A non-zero icon decides first, for games and rooms alike. Without one, a game uses its logo by
// game id, except as a list sub entry, and a category needs its information to be present. The id
// 100000000 shows the fall through: its icon part is 0, so the picture is 528.png from the game
// logos, while 99999999 is still a main icon and is used whole.
INSTANTIATE_TEST_SUITE_P(
    Table, Pictures,
    ::testing::Values(
        PictureCase{"icon id in slot 1",
                    {225, GD::GTI_GAME, 528},
                    PicturePlace::HallMain,
                    NodePictures{kUi + "newMain/img/225.png", kUi + "newMain/title/225.png"}},
        PictureCase{"sub icon in a list",
                    {kSub + 225, GD::GTI_GAME, 528},
                    PicturePlace::ListSub,
                    NodePictures{kUi + "sub/225.png", ""}},
        PictureCase{"icon in slot 3",
                    {302, GD::GTI_ROOM, 30201},
                    PicturePlace::HallSub,
                    NodePictures{kUi + "newSub/img/302.png", kUi + "newSub/title/302.png"}},
        PictureCase{"icon id just below a sub game",
                    {kSub - 1, GD::GTI_GAME, 1},
                    PicturePlace::ListMain,
                    NodePictures{kUi + "main/99999999.png", ""}},
        PictureCase{"game without icon",
                    {0, GD::GTI_GAME, 528},
                    PicturePlace::ListMain,
                    NodePictures{"images/addin/game/logo/main/528.png", ""}},
        PictureCase{
            "sub game id 100000000 has icon 0",
            {kSub, GD::GTI_GAME, 528},
            PicturePlace::HallMain,
            NodePictures{"images/addin/game/logo/newMain/img/528.png", "images/addin/game/logo/newMain/title/528.png"}},
        PictureCase{"game without icon as a sub entry", {0, GD::GTI_GAME, 528}, PicturePlace::ListSub, std::nullopt},
        PictureCase{"match category, slot",
                    {0, GD::GTI_CATEGORY, 200, true, GD::CATEGORY_TYPE_MATCH, 200},
                    PicturePlace::HallMain,
                    NodePictures{"images/addin/category/newMain/img/match_main_img.png",
                                 "images/addin/category/newMain/title/match_main_title.png"}},
        PictureCase{"match category, slot 3",
                    {0, GD::GTI_CATEGORY, 200, true, GD::CATEGORY_TYPE_MATCH, 200},
                    PicturePlace::HallSub,
                    NodePictures{"images/addin/category/newSub/img/match_sub_img.png",
                                 "images/addin/category/newSub/title/match_sub_title.png"}},
        PictureCase{"match category, sub entry in the main folder",
                    {0, GD::GTI_CATEGORY, 200, true, GD::CATEGORY_TYPE_MATCH, 200},
                    PicturePlace::ListSub,
                    NodePictures{"images/addin/category/main/match_sub_btn.png", ""}},
        PictureCase{"category by its id",
                    {0, GD::GTI_CATEGORY, 100, true, GD::CATEGORY_TYPE_NORMAL, 100},
                    PicturePlace::ListMain,
                    NodePictures{"images/addin/category/main/100.png", ""}},
        PictureCase{"category without information", {0, GD::GTI_CATEGORY, 100}, PicturePlace::HallMain, std::nullopt},
        PictureCase{"room without icon", {0, GD::GTI_ROOM, 52801}, PicturePlace::ListMain, std::nullopt},
        PictureCase{"station", {0, GD::GTI_STATION, 0}, PicturePlace::ListSub, std::nullopt}));

TEST(Placement, AFittingRowIsCentredWithGapsOf25) {
    const auto row = centredRow(2, {240, 280}, {1324, 280});
    ASSERT_TRUE(row);
    ASSERT_EQ(row->size(), 2u);
    // floor((1324 - 480 - 25) / 2) = 409
    EXPECT_FLOAT_EQ((*row)[0].x, 409);
    // The step from one entry to the next is its width plus the gap, 240 + 25, which puts the
    // second entry at 674.
    EXPECT_FLOAT_EQ((*row)[1].x, 409 + 240 + 25);
    // Both heights are 280 in this case, so y is 280 - 84 = 196 for the whole row.
    EXPECT_FLOAT_EQ((*row)[0].y, 280 - 0.3f * 280);
    EXPECT_FLOAT_EQ((*row)[1].y, (*row)[0].y);
}

// Six entries of 240 need 1440 before any gap, more than the 1324 available, so no row comes back
// and the caller has to scroll. In the second case the entries alone are exactly 200 wide and
// count as fitting; the gap of 25 then pushes the start to floor(-12.5) = -13.
TEST(Placement, EntriesThatDoNotFitScrollInsteadAndAnExactFitStillCentres) {
    EXPECT_FALSE(centredRow(6, {240, 280}, {1324, 280}));
    const auto exact = centredRow(2, {100, 50}, {200, 100});
    ASSERT_TRUE(exact);
    EXPECT_FLOAT_EQ((*exact)[0].x, std::floor(-25.0f / 2));
}

TEST(AdPager, TurnsOnToTheLastPageAndWrapsToTheFirst) {
    struct Case {
        int current, count, next;
    };
    for (const Case c : {Case{0, 3, 1}, Case{1, 3, 2}, Case{2, 3, 0}, Case{0, 2, 1}, Case{1, 2, 0}})
        EXPECT_EQ(nextAdPage(c.current, c.count), c.next) << c.current << " of " << c.count;
    // The dot is clamped, not wrapped: page 7 with three dots gives 2, where a remainder would
    // give 1.
    EXPECT_EQ(adDotFor(1, 3), 1);
    EXPECT_EQ(adDotFor(7, 3), 2) << "a page index past the dots marks the last dot";
}

struct LagCase {
    int64_t delay;
    int level;
    engine::Color3B colour;
    const char* text;
};

void PrintTo(const LagCase& c, std::ostream* os) {
    *os << c.delay << " ms";
}

class LagLevels : public ::testing::TestWithParam<LagCase> {};

TEST_P(LagLevels, PickTheLevelColourAndText) {
    const auto& c = GetParam();
    const auto look = lagLook(c.delay);
    EXPECT_EQ(look.level, c.level) << c.delay;
    EXPECT_EQ(look.colour, c.colour) << c.delay;
    EXPECT_EQ(look.text, c.text) << c.delay;
}

constexpr engine::Color3B kGrey{127, 127, 127}, kGreen{87, 252, 42}, kYellow{255, 248, 36}, kRed{251, 3, 15};

// The upper ends 200 and 300 belong to the lower band. A delay of 0 does not join the green band
// but has its own level 4 in grey, and a negative delay takes the red level while its text stays
// at 0ms.
INSTANTIATE_TEST_SUITE_P(Table, LagLevels,
                         ::testing::Values(LagCase{0, 4, kGrey, "0ms"}, LagCase{1, 1, kGreen, "1ms"},
                                           LagCase{200, 1, kGreen, "200ms"}, LagCase{201, 2, kYellow, "201ms"},
                                           LagCase{300, 2, kYellow, "300ms"}, LagCase{301, 3, kRed, "301ms"},
                                           // Never the wrapped unsigned number of a negative delay.
                                           LagCase{-1, 3, kRed, "0ms"}, LagCase{-4000, 3, kRed, "0ms"}));

struct TapCase {
    const char* what;
    nlohmann::json entry;
    AdTap::Kind kind;
    std::string value;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.what;
}

class AdTaps : public ::testing::TestWithParam<TapCase> {};

// The fields are tried in the order urlEvent, event, webUrl.
TEST_P(AdTaps, TheFirstNonEmptyFieldWins) {
    const auto& c = GetParam();
    const auto tap = adTapAction(c.entry);
    EXPECT_EQ(tap.kind, c.kind) << c.what;
    EXPECT_EQ(tap.value, c.value) << c.what;
}

using K = AdTap::Kind;
// An empty or non-text field is passed over, but an event with a forbidden name ends the search:
// the dotted row yields None although a usable webUrl follows. An accepted name is wrapped into a
// module path, so "Task" becomes "hall.uibehave_3.ui.TaskLayer".
INSTANTIATE_TEST_SUITE_P(
    Table, AdTaps,
    ::testing::Values(
        TapCase{"app url before everything",
                {{"urlEvent", "vedadiri://goto_game?gameid=225"}, {"event", "Task"}, {"webUrl", "https://a.b/"}},
                K::AppUrl,
                "vedadiri://goto_game?gameid=225"},
        TapCase{"event names a hall screen",
                {{"urlEvent", ""}, {"event", "Task"}, {"webUrl", "https://a.b/"}},
                K::Module,
                "hall.uibehave_3.ui.TaskLayer"},
        TapCase{"web page last", {{"webUrl", "https://a.b/"}}, K::WebPage, "https://a.b/"},
        TapCase{"nothing", {{"imgName", "a.png"}}, K::None, ""},
        TapCase{"a field that is not text is empty",
                {{"urlEvent", 5}, {"webUrl", "https://a.b/"}},
                K::WebPage,
                "https://a.b/"},
        // Data may not reach outside the hall's screens.
        TapCase{"dotted event", {{"event", "x.plugin.Evil"}, {"webUrl", "https://a.b/"}}, K::None, ""},
        TapCase{"event with a path", {{"event", "../Task"}}, K::None, ""},
        TapCase{"not an object", nlohmann::json::array(), K::None, ""}));

// Every occurrence goes, not just the first, and the parameter names stay behind with empty
// values. $UserId$ is left for a later step to fill.
TEST(AdWebAddress, TheSessionKeyPlaceholderIsTakenOutAndTheOthersStay) {
    EXPECT_EQ(withoutSessionKey("https://a.b/x?uid=$UserId$&key=$SessionKey$&k2=$SessionKey$"),
              "https://a.b/x?uid=$UserId$&key=&k2=");
}

// The boundary is tested from both sides: 99999999 is the last main id and 100000000 the first sub
// id.
TEST(UiBehaveId, SplitsIntoIconIdAndMainOrSub) {
    EXPECT_EQ(getGameIconId(kSub + 225), 225);
    EXPECT_FALSE(isMainGameIcon(kSub + 225));
    EXPECT_TRUE(isMainGameIcon(kSub - 1));
    EXPECT_FALSE(isMainGameIcon(kSub));
    EXPECT_EQ(getGameIconId(kSub), 0);
}

}  // namespace
}  // namespace hall::test

/*
 * Checks the plain functions behind the prize screens, without any screen or fixture: page
 * arithmetic, the exchange road, pictures, times, the addressee, the place pickers and the reading
 * of answers. Mostly a table or a small JSON text goes in and the result is compared. Lookups that
 * find nothing, or meet JSON of another shape, are expected to come back empty rather than fail.
 * The time test alone leans on outside state, and it pins both clock and zone.
 */
#include <gtest/gtest.h>

#include "engine/text/Clock.h"
#include "hall/uibehave_3/ui/prizes/PrizeRules.h"

namespace hall::test {
namespace {

using nlohmann::json;
using namespace PrizeRules;

// The count is rounded up: 40 gives 2 pages and 45 gives 3. Zero and negative totals both give 0,
// so no page is ever due for them.
TEST(PrizeRulesTest, PagesComeFromTheTotalTwentyAPage) {
    const struct {
        int64_t total;
        int pages;
    } cases[] = {{45, 3}, {40, 2}, {0, 0}, {1, 1}, {20, 1}, {21, 2}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(pageCount(c.total), c.pages) << c.total;
}

// The pages before the new one count as 20 items each: page 3 with 5 items gives 40 / (40 + 5),
// about 88.9. A page without items returns 0, where the bare formula would give 100 for page 2.
TEST(PrizeRulesTest, TheScrollPercentStartsAtThePageJustAdded) {
    const struct {
        std::optional<int> page;
        int items;
        float percent;
    } cases[] = {
        {1, 20, 0.0f},  // the first page from the top
        {1, 5, 0.0f},
        {2, 20, 50.0f},            // a full page: (2 - 1) / 2
        {3, 5, 40.0f / 45 * 100},  // a short page: 40 / (40 + 5)
        {0, 20, 0.0f},             // a page index of 0 or none guards the division
        {std::nullopt, 20, 0.0f},
        {2, 0, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(scrollPercent(c.page, c.items), c.percent) << c.page.value_or(-1) << "/" << c.items;
    }
}

// Types 1 and 6 go through without a phone. The others shown need a bound one, and type 0 then
// goes on to the addressee instead of exchanging at once.
TEST(PrizeRulesTest, TheExchangeRoadFollowsThePrizeTypeAndTheBoundPhone) {
    const struct {
        int type;
        bool bound;
        ExchangeRoad road;
    } cases[] = {
        {0, true, ExchangeRoad::Addressee},    {0, false, ExchangeRoad::BindPhone},
        {1, false, ExchangeRoad::ExchangeNow}, {6, false, ExchangeRoad::ExchangeNow},
        {5, true, ExchangeRoad::ExchangeNow},  {5, false, ExchangeRoad::BindPhone},
        {2, true, ExchangeRoad::ExchangeNow},  {2, false, ExchangeRoad::BindPhone},
    };
    for (const auto& c : cases) EXPECT_EQ(exchangeRoad(c.type, c.bound), c.road) << c.type << c.bound;
}

// Picture and badge are settled separately: id 2 takes its picture from type 6 but keeps its own
// hot value of false. For an id not listed, the badge defaults to true.
TEST(PrizeRulesTest, TemplatePicturesComeFromTheAwardListElseFromTheType) {
    const json awards = json::parse(R"([{"id": 1, "imagePath": "a/one.png", "hot": true},
                                        {"id": 2, "imagePath": "", "hot": false}])");
    const struct {
        int64_t id;
        std::optional<int> type;
        const char* image;
        bool hot;
    } cases[] = {
        {1, 5, "a/one.png", true},
        {2, 6, "images/Misc3/diamond_img.png", false},  // an empty picture takes the type's
        {9, 1, "images/Misc3/wealth_img.png", true},    // not listed: the badge shows
        {9, 5, "prize/telephone_fare.png", true},
        {9, 0, "", true},
        {9, std::nullopt, "", true},  // the reward pop-up asks without a type
    };
    for (const auto& c : cases) {
        const auto look = awardLook(awards, c.id, c.type);
        EXPECT_EQ(look.image, c.image) << c.id;
        EXPECT_EQ(look.hot, c.hot) << c.id;
    }
    // This lookup takes the whole object with its "prizes" key, whereas awardLook above is handed
    // the bare array.
    EXPECT_EQ(prizeImage(json::parse(R"({"prizes": [{"prizeId": 2, "img": "p.png"}]})"), 2), "p.png");
    EXPECT_EQ(prizeImage(json::parse(R"({"prizes": [{"prizeId": 2, "img": "p.png"}]})"), 1), "");
}

TEST(PrizeRulesTest, TimesReadInThePinnedZone) {
    // Without the pinned zone the texts would depend on the machine: the same second reads 00:00
    // in UTC.
    engine::ScopedFixedClock clock(1767225600, "Asia/Shanghai");  // 2026-01-01 08:00 there
    EXPECT_EQ(recordTime(1767225600), "2026-01-01 08:00:00");
    EXPECT_EQ(expiryText(1767225600), "2026.01.01");
    EXPECT_EQ(expiryText(std::nullopt), "无");
    EXPECT_FALSE(isExpired(std::nullopt, 1767225600));
    EXPECT_FALSE(isExpired(1767225600, 1767225600)) << "the second itself still counts";
    EXPECT_TRUE(isExpired(1767225599, 1767225600));
}

// Completeness is checked before the phone's form, so an empty phone reports missing data and only
// a phone of ten digits reports a wrong number.
TEST(PrizeRulesTest, TheAddresseeChecksInOrder) {
    const Addressee full{"路1号", "张三", "13800000000", "山东省", "济南市", "历下区"};
    // Every change starts from a fresh copy of the full addressee, so the cases do not build on
    // one another.
    auto with = [&](auto change) {
        Addressee a = full;
        change(a);
        return checkAddressee(a);
    };
    EXPECT_EQ(checkAddressee(full), nullptr);
    EXPECT_STREQ(with([](Addressee& a) { a.name.clear(); }), "STRING_INFOR_INCOMPLETE");
    EXPECT_STREQ(with([](Addressee& a) { a.phone.clear(); }), "STRING_INFOR_INCOMPLETE");
    EXPECT_STREQ(with([](Addressee& a) { a.address = a.province = a.city = a.district = ""; }),
                 "STRING_INFOR_INCOMPLETE");
    EXPECT_EQ(with([](Addressee& a) { a.address = a.city = a.district = ""; }), nullptr) << "a province alone will do";
    EXPECT_STREQ(with([](Addressee& a) { a.phone = "1380000000"; }), "STRING_WRONG_MOBILE_NUMBER");
    // The struct begins with the street address, but the joined text puts province, city and
    // district before it, without separators; empty parts leave no trace.
    Addressee provinceOnly{"", "张三", "13800000000", "北京市", "", ""};
    EXPECT_EQ(receiverAddress(provinceOnly), "北京市");
    EXPECT_EQ(receiverAddress(full), "山东省济南市历下区路1号");
}

TEST(PrizeRulesTest, ThePickersCascadeOverTheGeography) {
    const json geography = json::parse(R"([{"Name": "中国", "Provinces": [
        {"Name": "山东省", "Cities": [{"Name": "济南市", "Districts": [{"Name": "历下区"}, {"Name": "市中区"}]},
                                      {"Name": "青岛市", "Districts": [{"Name": "崂山区"}]}]},
        {"Name": "北京市", "Cities": [{"Name": "北京市", "Districts": [{"Name": "海淀区"}]}]}]},
        {"Name": "别国", "Provinces": [{"Name": "不用"}]}])");
    // The provinces come from the first country alone; the second country's is neither listed here
    // nor found by cities() below.
    EXPECT_EQ(provinces(geography), (std::vector<std::string>{"山东省", "北京市"}));
    EXPECT_EQ(cities(geography, "山东省"), (std::vector<std::string>{"济南市", "青岛市"}));
    EXPECT_EQ(districts(geography, "山东省", "济南市"), (std::vector<std::string>{"历下区", "市中区"}));
    EXPECT_TRUE(cities(geography, "不用").empty());
    // The city must belong to the province named: this one exists, but under another province.
    EXPECT_TRUE(districts(geography, "北京市", "济南市").empty());
    EXPECT_TRUE(provinces(json()).empty());
    EXPECT_TRUE(provinces(json::parse(R"({"Countries": "no"})")).empty());
}

// A text counts as a number only if all of it is one: "12" reads as 12, while "1a" gives nothing
// rather than 1.
TEST(PrizeRulesTest, AnswerFieldsReadNumbersAndTexts) {
    const json a = json::parse(R"({"IsSuccess": true, "N": 3, "S": "12", "X": "1a", "Message": "m"})");
    EXPECT_EQ(intField(a, "N"), 3);
    EXPECT_EQ(intField(a, "S"), 12);
    EXPECT_EQ(intField(a, "X"), std::nullopt);
    EXPECT_EQ(intField(a, "none"), std::nullopt);
    // Success needs both the transport flag and a real boolean true in the answer; the text "true"
    // is not enough.
    EXPECT_TRUE(succeeded(true, a));
    EXPECT_FALSE(succeeded(false, a));
    EXPECT_FALSE(succeeded(true, json::parse(R"({"IsSuccess": "true"})")));
    EXPECT_EQ(messageOf(a), "m");
    EXPECT_EQ(messageOf(json()), "");
}

}  // namespace
}  // namespace hall::test

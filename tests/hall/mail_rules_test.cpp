#include <gtest/gtest.h>

#include "hall/common/GameClientLibUtil.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/ui/mail/MailRules.h"

namespace hall::test {
namespace {

using nlohmann::json;
namespace R = MailRules;

// Knows two item ids and answers nothing for the rest, so an expected item name can be traced to
// this lookup.
class Items : public HallServices {
public:
    std::optional<GameClientLibUtil::ItemPrototypeInfo> findItemPrototype(int64_t id) const override {
        if (id == 2) return GameClientLibUtil::ItemPrototypeInfo{2, "大喇叭"};
        if (id == 701) return GameClientLibUtil::ItemPrototypeInfo{701, "鲜花"};
        return std::nullopt;
    }
    bool isFileExist(const std::string&) const override { return false; }
};

TEST(MailRulesTest, ExpiryTextRoundsUpAndTurnsRedWithinADay) {
    struct Case {
        int64_t left;
        std::optional<R::ExpiryText> want;
    };
    // The time left is in seconds. Above 86400 it is shown in days, rounded up: 90001 is a little
    // over one day and reads 2. From 86400 down it is in hours and red, so exactly one day reads
    // 24 hours, not 1 day. At 0 or below there is no text.
    for (const Case& c : {Case{90001, R::ExpiryText{"2天后删除", false}},
                          Case{172800, R::ExpiryText{"2天后删除", false}},
                          Case{172801, R::ExpiryText{"3天后删除", false}},
                          Case{86401, R::ExpiryText{"2天后删除", false}},
                          Case{86400, R::ExpiryText{"24小时后删除", true}},
                          Case{3601, R::ExpiryText{"2小时后删除", true}},
                          Case{1, R::ExpiryText{"1小时后删除", true}},
                          Case{0, std::nullopt},
                          Case{-5, std::nullopt}}) {
        EXPECT_EQ(R::expiryText(c.left), c.want) << c.left;
    }
}

// Which mails are listed, which look read and which count as unread.
TEST(MailRulesTest, ListingReadLookAndUnreadCount) {
    constexpr int64_t now = 1000;
    struct Case {
        const char* what;
        json mail;
        bool listed, readLook, unread;
    };
    // The three answers are independent. Listing needs a numeric ExpireTime later than now, so
    // equality already drops the mail. The read look needs Readed and, where there is an
    // attachment, that it was taken. Unread looks at Readed alone, and a missing flag counts as
    // unread.
    const Case cases[] = {
        {"expired", {{"Id", 1}, {"ExpireTime", 1000}, {"Readed", false}}, false, false, true},
        {"no expiry", {{"Id", 2}, {"Readed", false}}, false, false, true},
        {"expiry not a number", {{"Id", 3}, {"ExpireTime", "2000"}}, false, false, true},
        {"unread, no attachment", {{"Id", 4}, {"ExpireTime", 1001}, {"Readed", false}}, true, false, true},
        {"read, no attachment", {{"Id", 5}, {"ExpireTime", 2000}, {"Readed", true}}, true, true, false},
        {"read, attachment taken",
         {{"Id", 6}, {"ExpireTime", 2000}, {"Readed", true}, {"Attachment", {{"Acquired", true}}}},
         true, true, false},
        {"read, attachment untaken",
         {{"Id", 7}, {"ExpireTime", 2000}, {"Readed", true}, {"Attachment", {{"Acquired", false}}}},
         true, false, false},
        {"unread, attachment taken",
         {{"Id", 8}, {"ExpireTime", 2000}, {"Readed", false}, {"Attachment", {{"Acquired", true}}}},
         true, false, true},
    };
    json answer = json::array();
    int listed = 0, unread = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(R::isListed(c.mail, now), c.listed) << c.what;
        EXPECT_EQ(R::hasReadLook(c.mail), c.readLook) << c.what;
        EXPECT_EQ(R::countsUnread(c.mail), c.unread) << c.what;
        answer.push_back(c.mail);
        listed += c.listed;
        // An unread mail that is not listed must not raise the count: five mails are unread by
        // themselves, but just the ones with Id 4 and 8 remain.
        unread += c.listed && c.unread;
    }
    const auto listing = R::listMails(answer, now);
    EXPECT_EQ(static_cast<int>(listing.mails.size()), listed);
    EXPECT_EQ(listing.unread, unread);
    // The first three mails are dropped, so the list has to open with the fourth.
    EXPECT_EQ(listing.mails.front()["Id"], 4);
    for (const json& notAList : {json::object(), json("x"), json()}) EXPECT_TRUE(R::listMails(notAList, now).mails.empty());
}

TEST(MailRulesTest, AMailIdMustBeAWholeNumber) {
    struct Case {
        json id;
        std::optional<std::string> want;
    };
    // A number and a text of digits give the same kind of text. A sign, a fraction, null or any
    // other character in the text gives no id at all, rather than the part that could be read.
    for (const Case& c : {Case{7, "7"}, Case{"12", "12"}, Case{-1, std::nullopt}, Case{"1/../2", std::nullopt},
                          Case{"1&Uid=2", std::nullopt}, Case{"", std::nullopt}, Case{1.5, std::nullopt},
                          Case{json(), std::nullopt}}) {
        EXPECT_EQ(R::mailIdText({{"Id", c.id}}), c.want) << c.id.dump();
    }
    EXPECT_EQ(R::mailIdText(json::object()), std::nullopt);
}

TEST(MailRulesTest, AttachmentEntriesOfBothTypes) {
    // A single item has no GiveItemType of its own; it comes out as an entry of type 2, the same
    // type a package uses for items. Later code can then treat both alike.
    const json item = {{"Attachment", {{"Type", 1}, {"Acquired", false}, {"Item", {{"Id", 2}, {"Count", 3}}}}}};
    const json package = {{"Attachment",
                           {{"Type", 2},
                            {"Acquired", true},
                            {"Package",
                             {{"Items",
                               {{{"GiveItemType", 0}, {"GiveItemCount", 3000}},
                                {{"GiveItemType", 2}, {"GiveItemParam1", 701}, {"GiveItemCount", 5}},
                                {{"GiveItemType", 9}, {"GiveItemName", "积分"}, {"GiveItemCount", 8}}}}}}}}};
    auto e = R::attachmentEntries(item);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, 2);
    EXPECT_EQ(e[0].id, 2);
    EXPECT_EQ(e[0].count, 3);
    EXPECT_FALSE(R::attachmentTaken(item));

    e = R::attachmentEntries(package);
    ASSERT_EQ(e.size(), 3u);
    // Item info goes with type 2, whose id comes from GiveItemParam1. The entry of type 9 has no
    // such id and carries its own name instead.
    EXPECT_EQ((std::vector<bool>{e[0].showsItemInfo(), e[1].showsItemInfo(), e[2].showsItemInfo()}),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ(e[2].name, "积分");
    EXPECT_TRUE(R::attachmentTaken(package));

    // Another type, a missing attachment, or one without Acquired.
    EXPECT_TRUE(R::attachmentEntries({{"Attachment", {{"Type", 3}}}}).empty());
    EXPECT_TRUE(R::attachmentEntries(json::object()).empty());
    // Without an Acquired flag the attachment counts as taken, so nothing is offered for receiving
    // when the answer is incomplete.
    EXPECT_TRUE(R::attachmentTaken({{"Attachment", {{"Type", 1}}}}));
    EXPECT_TRUE(R::attachmentTaken(json::object()));
    // An empty object is present as a key but still counts as no attachment.
    EXPECT_FALSE(R::holdsAttachment({{"Attachment", json::object()}}));
    EXPECT_TRUE(R::holdsAttachment(item));

    // One reward per entry, not summed.
    const json rewards = R::detailRewards(R::attachmentEntries(package), Items());
    ASSERT_EQ(rewards.size(), 3u);
    // The package entry has no name for 701; it comes from the item lookup, whereas the next
    // reward keeps the name it was sent with.
    EXPECT_EQ(rewards[1]["name"], "鲜花");
    EXPECT_EQ(rewards[1]["wealth"], 5);
    EXPECT_EQ(rewards[2]["name"], "积分");
}

// The receive-all answer: the package gifts, then the items, with rewards of
// one kind (and one item id) added up.
TEST(MailRulesTest, ReceivedRewardsAddUpByTypeAndId) {
    const json attachment = {{"PackageItemsGroup",
                              {{{"GiveItemType", 0}, {"GiveItemCount", 3000}},
                               {{"GiveItemType", 11}, {"GiveItemCount", 10}},
                               {{"GiveItemType", 0}, {"GiveItemCount", 500}},
                               {{"GiveItemType", 2}, {"GiveItemParam1", 2}, {"GiveItemCount", 1}},
                               {{"GiveItemType", 4}, {"GiveItemCount", 20}}}},
                             {"ItemsGroup", {{{"Id", 2}, {"Count", 3}}, {{"Id", 701}, {"Count", 5}}}}};
    const json list = R::receivedRewards(attachment, Items());
    std::vector<std::tuple<int, int64_t, int64_t, std::string>> got;
    for (const json& r : list)
        got.emplace_back(r["type"].get<int>(), r["id"].get<int64_t>(), r["wealth"].get<int64_t>(),
                         r["name"].get<std::string>());
    // Sums keep the place where their kind first appeared. Type 0 gives 3000 + 500 = 3500 and
    // stays first; item 2 gets 1 from the package and 3 from the items, 4 in all. Item 701 has the
    // same type but another id, so it stays apart and comes last.
    const std::vector<std::tuple<int, int64_t, int64_t, std::string>> want = {
        {0, 0, 3500, "金蛋"}, {11, 0, 10, "钻石"}, {2, 2, 4, "大喇叭"}, {4, 0, 20, "奖券"}, {2, 701, 5, "鲜花"}};
    EXPECT_EQ(got, want);
    // Missing groups count as empty.
    EXPECT_TRUE(R::receivedRewards(json::object(), Items()).empty());
    EXPECT_TRUE(R::receivedRewards({{"PackageItemsGroup", "x"}}, Items()).empty());
}

TEST(MailRulesTest, SystemMessagesOfTheFile) {
    auto el = [](const char* name, const char* text) { return json{{"name", name}, {"text", text}}; };
    // Two messages survive: an Id that is not a number, a repeated Id and an element of another
    // name are skipped, and of the two with Id 3 the first is kept. The caption is ItemName where
    // there is one, else Name.
    const json xml = {
        {"name", "ActivityList"},
        {"children",
         {{{"name", "Activity"}, {"children", {el("Id", "3"), el("Name", "公告"), el("Url", "https://x")}}},
          {{"name", "Activity"}, {"children", {el("Id", "4"), el("Name", "规则"), el("ItemName", "游戏规则")}}},
          {{"name", "Activity"}, {"children", {el("Id", "x"), el("Name", "no id")}}},
          {{"name", "Activity"}, {"children", {el("Id", "3"), el("Name", "again")}}},
          {{"name", "Other"}, {"children", {el("Id", "5")}}}}}};
    const json list = R::systemMessages(xml);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(R::captionOf(list[0]), "公告");
    EXPECT_EQ(R::captionOf(list[1]), "游戏规则");
    EXPECT_EQ(list[0]["Url"], "https://x");
    EXPECT_TRUE(R::systemMessages(json::object()).empty());
    // The same children under another root give nothing, so the root's name is checked before any
    // child is read.
    EXPECT_TRUE(R::systemMessages({{"name", "Root"}, {"children", xml["children"]}}).empty());
}

}  // namespace
}  // namespace hall::test

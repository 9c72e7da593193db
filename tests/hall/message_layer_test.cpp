#include <gtest/gtest.h>

#include <filesystem>

#include "engine/text/Clock.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/mail/MailDetailLayer.h"
#include "hall/uibehave_3/ui/mail/MessageLayer.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/MessageBoxLayer.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;

constexpr double kNow = 1800000000;

const char* kMessages = R"(<ActivityList>
  <Activity><Id>1</Id><Name>新春活动</Name><Info>活动说明</Info><TimeText>1月</TimeText>
    <Url>https://www.maker.test/event?uid=$UserId$&amp;key=$SessionKey$</Url></Activity>
  <Activity><Id>2</Id><Name>公约</Name><ItemName>文明公约</ItemName><Info>请文明游戏</Info><TimeText>长期</TimeText>
    <Url></Url></Activity>
  <Activity><Id>3</Id><Name>外站</Name><Info>外站</Info><Url>https://elsewhere.test/?key=$SessionKey$</Url></Activity>
</ActivityList>)";

json mail(int64_t id, int64_t left, bool read, json attachment = json()) {
    json m = {{"Id", id},
              {"Title", "邮件" + std::to_string(id)},
              {"Body", "正文"},
              {"CreateTime", 1700000000},
              {"ExpireTime", static_cast<int64_t>(kNow) + left},
              {"Readed", read}};
    if (!attachment.is_null()) m["Attachment"] = attachment;
    return m;
}

json package(bool acquired) {
    return {{"Type", 2},
            {"Acquired", acquired},
            {"Package",
             {{"Items",
               {{{"GiveItemType", 0}, {"GiveItemCount", 123456}},
                {{"GiveItemType", 2}, {"GiveItemParam1", 701}, {"GiveItemCount", 5}},
                {{"GiveItemType", 11}, {"GiveItemCount", 250000000}}}}}}};
}

class MessageLayerTest : public WebScreenFixture {
protected:
    void SetUp() override {
        WebScreenFixture::SetUp();
        clock.emplace(kNow);
        login(10001);
        writeRes("config/ActivityList.xml", kMessages);
        rt().configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_CUSTOMFACE_DOWNLOAD, "https://www.maker.test/face");
        std::map<int, native::ItemPrototype> items;
        items[701] = native::ItemPrototype{701, "鲜花", "牌桌互动道具"};
        items[8] = native::ItemPrototype{8, "八个字的道具名称", "长名"};
        rt().objectMgr().setItemPrototypes(items);
        watch(HallEventType::EVENT_MAIL_DETAIL_CLOSED);
        watch(HallEventType::EVENT_UNREAD_LETTER_COUNT);
    }
    void TearDown() override {
        layer.reset();
        WebScreenFixture::TearDown();
        clock.reset();
    }
    void open() {
        layer = MessageLayer::create();
        _scene->addChild(layer);
        advance(1.0);
    }
    template <typename W = engine::ui::Widget>
    std::shared_ptr<W> named(engine::Node* root, const std::string& n) const {
        return GameClientLibUtil::seekChildByName<W>(root, n);
    }
    std::string text(engine::Node* root, const std::string& n) const {
        auto t = named<engine::ui::Text>(root, n);
        return t ? t->getString() : "<none>";
    }
    void tapWidget(const std::shared_ptr<engine::ui::Widget>& w) {
        ASSERT_TRUE(w);
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
    }
    int requests(const std::string& method, const std::string& path) const {
        int n = 0;
        for (const auto& r : sent) {
            const std::string m = r.method.empty() ? "GET" : r.method;
            if (pathOf(r.url) == path && m == method) ++n;
        }
        return n;
    }
    template <typename T>
    std::shared_ptr<T> inScene() const {
        for (const auto& c : _scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    std::string toastText() const { return theHallDataMgr().toastMsg.value_or(""); }

    std::optional<engine::ScopedFixedClock> clock;
    std::shared_ptr<MessageLayer> layer;
};

TEST_F(MessageLayerTest, SystemPageListsTheFileAndSelectsTheFirstMessage) {
    open();
    auto* root = layer.get();
    ASSERT_EQ(layer->messageList()->getItemCount(), 3u);
    auto caption = [&](int i) {
        auto b = std::dynamic_pointer_cast<engine::ui::Button>(layer->messageList()->getItem(i));
        return b ? b->getTitleText() : "<none>";
    };
    EXPECT_EQ(caption(0), "新春活动");
    EXPECT_EQ(caption(1), "文明公约");  // ItemName before Name
    EXPECT_EQ(layer->selectedMessage(), 1);
    EXPECT_EQ(text(root, "name_text"), "新春活动");
    EXPECT_EQ(text(root, "info_text"), "活动说明");
    EXPECT_EQ(text(root, "time_text"), "1月");
    EXPECT_TRUE(named(root, "btn_ok")->isVisible());
    EXPECT_FALSE(layer->messageList()->getItem(0)->isEnabled());

    tapWidget(layer->messageList()->getItem(1));
    EXPECT_EQ(layer->selectedMessage(), 2);
    EXPECT_EQ(text(root, "name_text"), "公约");
    EXPECT_FALSE(named(root, "btn_ok")->isVisible());  // an empty Url
    EXPECT_TRUE(layer->messageList()->getItem(0)->isEnabled());
    EXPECT_FALSE(layer->messageList()->getItem(1)->isEnabled());

    layer->onSystemTabClick();
    EXPECT_EQ(layer->selectedMessage(), 1);
    EXPECT_EQ(layer->page(), MessageLayer::Page::System);
}

TEST_F(MessageLayerTest, AMissingFileGivesAnEmptySystemPage) {
    writeRes("config/ActivityList.xml", "<ActivityList><Activity>");
    open();
    EXPECT_EQ(layer->messageList()->getItemCount(), 0u);
    EXPECT_FALSE(layer->selectedMessage());
    EXPECT_FALSE(named(layer.get(), "btn_ok")->isVisible());
}

// Only a page of the maker's https hosts is opened.
TEST_F(MessageLayerTest, TheGoButtonOpensOnlyTheMakersPages) {
    open();
    auto webViews = [&] {
        int n = 0;
        for (const auto& c : layer->getChildren()) n += std::dynamic_pointer_cast<WebViewLayer>(c) != nullptr;
        return n;
    };
    layer->onGoBtnClick();
    EXPECT_EQ(webViews(), 1);
    layer->selectMessage(3);
    EXPECT_TRUE(named(layer.get(), "btn_ok")->isVisible());
    layer->onGoBtnClick();
    EXPECT_EQ(webViews(), 1);
}

TEST_F(MessageLayerTest, TheMailPageListsRowsAndStoresTheUnreadCount) {
    std::filesystem::create_directories(rt().configMgr().GetCurrentUserDir());
    theConfigMgr().loadUserConfigValue();
    theConfigMgr()._unreadLetterCount = 9;
    theConfigMgr().writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_UNREADLETTER_COUNT);
    open();
    // The stored count shows until the page loads.
    EXPECT_TRUE(named(layer.get(), "tip_flag_img")->isVisible());
    EXPECT_EQ(text(layer.get(), "tip_flag_text"), "9");
    answers["/v2/mails"] = json::array({mail(1, 90001, false, package(false)), mail(2, 86400, true, package(false)),
                                        mail(3, 1, true), mail(4, 0, false), mail(5, 100, false)})
                               .dump();
    layer->onMailTabClick();
    advance(0.5);
    EXPECT_EQ(layer->page(), MessageLayer::Page::Mail);
    ASSERT_EQ(layer->mailList()->getItemCount(), 4u);
    auto row = [&](int i) { return layer->mailList()->getItem(i).get(); };
    EXPECT_EQ(text(row(0), "mail_deltime_text"), "2天后删除");
    EXPECT_EQ(text(row(1), "mail_deltime_text"), "24小时后删除");
    EXPECT_EQ(named<engine::ui::Text>(row(1), "mail_deltime_text")->getTextColor().r, 230);
    EXPECT_EQ(text(row(2), "mail_deltime_text"), "1小时后删除");
    EXPECT_EQ(text(row(0), "mail_title_text"), "邮件1");
    // The read look only for a read mail with nothing left to take.
    EXPECT_TRUE(named(row(1), "mail_tip")->isVisible());
    EXPECT_FALSE(named(row(2), "mail_tip")->isVisible());
    // Mails 1 and 5 are unread; the count is kept per user.
    EXPECT_EQ(theConfigMgr()._unreadLetterCount, 2);
    EXPECT_EQ(text(layer.get(), "tip_flag_text"), "2");
    EXPECT_TRUE(named(layer.get(), "mail_btn_panel")->isVisible());
    EXPECT_FALSE(named(layer.get(), "mail_no_tips")->isVisible());
    theConfigMgr()._unreadLetterCount = 0;
    theConfigMgr().loadUserConfigValue();
    EXPECT_EQ(theConfigMgr()._unreadLetterCount, 2);

    // A failed load shows the no-mail state and keeps the count.
    answers.erase("/v2/mails");
    layer->onMailTabClick();
    advance(0.5);
    EXPECT_EQ(layer->mailList()->getItemCount(), 0u);
    EXPECT_TRUE(named(layer.get(), "mail_no_tips")->isVisible());
    EXPECT_FALSE(named(layer.get(), "mail_btn_panel")->isVisible());
    EXPECT_EQ(theConfigMgr()._unreadLetterCount, 2);
    theConfigMgr().loadUserConfigValue();
    EXPECT_EQ(theConfigMgr()._unreadLetterCount, 2);
}

TEST_F(MessageLayerTest, ReceiveAllShowsTheSummedRewardsOrSaysWhy) {
    answers["/v2/mails"] = json::array({mail(1, 9000, false, package(false))}).dump();
    open();
    struct Case {
        const char* what;
        std::optional<json> answer;
        std::string toast;
        size_t rewards;
    };
    const Case cases[] = {
        {"both groups",
         json{{"IsSuccess", true},
              {"Attachment",
               {{"PackageItemsGroup",
                 {{{"GiveItemType", 0}, {"GiveItemCount", 10}}, {{"GiveItemType", 0}, {"GiveItemCount", 5}}}},
                {"ItemsGroup", {{{"Id", 701}, {"Count", 2}}}}}}},
         "", 2},
        {"empty groups", json{{"IsSuccess", true}, {"Attachment", json::object()}},
         ClientString::get("STRING_MAIL_NO_RECEIVED"), 0},
        {"no attachment", json{{"IsSuccess", true}}, ClientString::get("STRING_GET_MAIL_ATTACH_FAILED"), 0},
        {"refused", json{{"IsSuccess", false}, {"Message", "没有可领取的附件"}}, "没有可领取的附件", 0},
        {"no answer", std::nullopt, ClientString::get("STRING_GET_MAIL_ATTACH_FAILED"), 0},
    };
    for (const Case& c : cases) {
        theHallDataMgr().toastMsg.reset();
        if (c.answer)
            answers["/v2/MailAttachments"] = c.answer->dump();
        else
            answers.erase("/v2/MailAttachments");
        const int lists = requests("GET", "/v2/mails");
        layer->onReceiveAllBtnClick();
        advance(0.5);
        EXPECT_EQ(requests("GET", "/v2/mails"), lists + 1) << c.what;  // the list reloads every time
        auto pop = inScene<ReceiveRewardsLayer>();
        EXPECT_EQ(pop != nullptr, c.rewards > 0) << c.what;
        if (pop) {
            EXPECT_EQ(pop->rewards().size(), c.rewards) << c.what;
            EXPECT_EQ(pop->rewards()[0]["wealth"], 15) << c.what;
            pop->removeFromParent();
        }
        EXPECT_EQ(toastText(), c.toast) << c.what;
    }
}

TEST_F(MessageLayerTest, DeleteAllAsksFirst) {
    answers["/v2/mails"] = json::array({mail(1, 9000, false, package(false))}).dump();
    open();
    layer->onMailTabClick();
    advance(0.5);
    layer->onDeleteAllBtnClick();
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), ClientString::get("STRING_MAIL_DELETE_ALL_ATTACHED"));
    box->onCancelBtnClick();
    advance(0.5);
    EXPECT_EQ(requests("DELETE", "/v2/mails"), 0);

    answers["/v2/mails"] = json::array({mail(1, 9000, true)}).dump();
    layer->onMailTabClick();
    advance(0.5);
    layer->onDeleteAllBtnClick();
    box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), ClientString::get("STRING_MAIL_DELETE_ALL_ASK"));
    box->onOkBtnClick();
    advance(0.5);
    EXPECT_EQ(requests("DELETE", "/v2/mails"), 1);
}

TEST_F(MessageLayerTest, ClosingAlwaysMovesThePopUpQueueOn) {
    open();
    layer->onClose();
    advance(1.0);
    EXPECT_FALSE(layer->getParent());
}

// ---- the mail detail ----

class MailDetailTest : public MessageLayerTest {
protected:
    void show(const json& m) {
        detail = MailDetailLayer::create(std::nullopt, m);
        _scene->addChild(detail);
        advance(1.0);
    }
    void TearDown() override {
        detail.reset();
        MessageLayerTest::TearDown();
    }
    engine::ui::Widget* entry(int i) { return detail->attachmentList()->getItem(i).get(); }
    std::string word() {
        auto img = named<engine::ui::ImageView>(detail.get(), "receive_img");
        return img ? img->getTextureFile() : "";
    }
    std::shared_ptr<MailDetailLayer> detail;
};

TEST_F(MailDetailTest, APackageShowsItsEntriesAmountsAndMarksTheMailRead) {
    show(mail(7, 9000, false, package(false)));
    ASSERT_EQ(detail->attachmentList()->getItemCount(), 3u);
    EXPECT_EQ(text(entry(0), "attachment_number_txt"), "12.35");
    EXPECT_TRUE(named(entry(0), "wan_img")->isVisible());
    EXPECT_FALSE(named(entry(0), "yi_img")->isVisible());
    EXPECT_EQ(text(entry(1), "attachment_number_txt"), "5");
    EXPECT_EQ(text(entry(2), "attachment_number_txt"), "2.50");
    EXPECT_TRUE(named(entry(2), "yi_img")->isVisible());
    EXPECT_FALSE(named(entry(0), "attachment_receive")->isVisible());
    EXPECT_EQ(word(), MailDetailLayer::kReceiveWord);
    EXPECT_EQ(requests("POST", "/v2/MailReaded/7"), 1);
    // Only the item's icon opens the information panel.
    EXPECT_FALSE(named(entry(0), "attachment_image")->isTouchEnabled());
    EXPECT_TRUE(named(entry(1), "attachment_image")->isTouchEnabled());
    tapWidget(named(entry(1), "attachment_image"));
    EXPECT_TRUE(named(detail.get(), "attachment_info_panel")->isVisible());
    EXPECT_EQ(text(detail.get(), "name_txt"), "鲜花");
    EXPECT_EQ(text(detail.get(), "info_content_txt"), "牌桌互动道具");
    // A touch outside only hides the panel; the next one closes.
    tap(5, 5);
    EXPECT_FALSE(named(detail.get(), "attachment_info_panel")->isVisible());
    EXPECT_FALSE(detail->isClosing());
    tap(5, 5);
    EXPECT_TRUE(detail->isClosing());
    EXPECT_EQ(busPosts(HallEventType::EVENT_MAIL_DETAIL_CLOSED), 1);
}

TEST_F(MailDetailTest, TakenOrMissingAttachmentsClose) {
    show(mail(8, 9000, true, package(true)));
    EXPECT_EQ(requests("POST", "/v2/MailReaded/8"), 0);  // read already
    EXPECT_TRUE(named(entry(0), "attachment_receive")->isVisible());
    EXPECT_EQ(word(), MailDetailLayer::kCloseWord);
    EXPECT_TRUE(detail->isReceived());
    detail.reset();

    show(mail(9, 9000, false));
    EXPECT_FALSE(detail->attachmentList()->isVisible());
    EXPECT_FLOAT_EQ(named(detail.get(), "content_scrollView")->getContentSize().height, 320);
    EXPECT_EQ(word(), MailDetailLayer::kCloseWord);
    detail->onReceiveBtnClick();
    EXPECT_TRUE(detail->isClosing());
    EXPECT_EQ(requests("POST", "/v2/MailAttachment/9"), 0);
}

TEST_F(MailDetailTest, ReceiveSendsOnceAndShowsTheRewardsOnSuccess) {
    answers["/v2/MailAttachment/7"] = R"({"IsSuccess": true})";
    show(mail(7, 9000, true, package(false)));
    detail->onReceiveBtnClick();
    detail->onReceiveBtnClick();  // while the first is open
    EXPECT_TRUE(detail->isReceiving());
    // Another screen's reward pop-up closing says nothing of this mail.
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK);
    EXPECT_FALSE(detail->isReceived());
    advance(0.5);
    EXPECT_EQ(requests("POST", "/v2/MailAttachment/7"), 1);
    auto pop = inScene<ReceiveRewardsLayer>();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->rewards().size(), 3u);  // one per entry
    EXPECT_TRUE(detail->isClosing());
    EXPECT_EQ(busPosts(HallEventType::EVENT_MAIL_DETAIL_CLOSED), 1);
}

TEST_F(MailDetailTest, AFailedReceiveToastsAndKeepsTheButton) {
    answers["/v2/MailAttachment/7"] = R"({"IsSuccess": false, "Message": "附件已过期"})";
    show(mail(7, 9000, true, package(false)));
    detail->onReceiveBtnClick();
    advance(0.5);
    EXPECT_EQ(toastText(), "附件已过期");
    EXPECT_FALSE(detail->isClosing());
    EXPECT_FALSE(detail->isReceiving());
    EXPECT_EQ(word(), MailDetailLayer::kReceiveWord);
    // A mail id that is not a number sends nothing.
    json odd = mail(7, 9000, false, package(false));
    odd["Id"] = "7/../1";
    detail.reset();
    show(odd);
    detail->onReceiveBtnClick();
    EXPECT_FALSE(detail->isReceiving());
    EXPECT_EQ(requests("POST", "/v2/MailReaded/7"), 0);
}

TEST_F(MailDetailTest, ALongItemNameIsDrawnSmaller) {
    json m = mail(7, 9000, false, {{"Type", 1}, {"Acquired", false}, {"Item", {{"Id", 8}, {"Count", 1}}}});
    show(m);
    const float layoutSize = named<engine::ui::Text>(detail.get(), "name_txt")->getFontSize();
    tapWidget(named(entry(0), "attachment_image"));
    EXPECT_FLOAT_EQ(named<engine::ui::Text>(detail.get(), "name_txt")->getFontSize(), 20);
    tap(5, 5);
    m["Attachment"]["Item"]["Id"] = 701;
    detail.reset();
    show(m);
    tapWidget(named(entry(0), "attachment_image"));
    EXPECT_FLOAT_EQ(named<engine::ui::Text>(detail.get(), "name_txt")->getFontSize(), layoutSize);
}

}  // namespace
}  // namespace hall::test

/*
 * Builds node trees from JSON layouts through CSLoader and checks them by looking widgets up by
 * name and casting them to the expected type. Most tests use either the sample layout or small
 * JSON texts written in place, which covers properties, cloning, window layout and refusals. Two
 * tests cut their layout out of res/README.md, so editing that page can make them fail. Failures
 * show up as a null node together with an error text or a log line, not as an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "UiFixture.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Adds nothing to UiTest; it only gives these tests a group name of their own. The scene and tap()
// used below come from the base.
class LayoutLoaderTest : public UiTest {};
}  // namespace

TEST_F(LayoutLoaderTest, LoadsNestedPanelsAndFindsEveryNamedWidget) {
    auto root = CSLoader::createNode("ui/sample_layer.csb");
    ASSERT_TRUE(root);
    // The root takes its name from the file, without folder or extension.
    EXPECT_EQ(root->getName(), "sample_layer");
    for (const char* name : {"bg_panel", "bg_img", "close_btn", "inner_panel", "title_text", "account_bg_img",
                             "account_textfield", "wealth_atlas", "glow"}) {
        EXPECT_TRUE(ui::Helper::seekWidgetByName(root.get(), name)) << name;
    }
    // The search includes the root and reaches widgets below plain nodes.
    EXPECT_EQ(ui::Helper::seekNodeByName(root.get(), "sample_layer"), root);
    // A plain node is invisible to the widget search even though its name exists; only the node
    // search returns it.
    EXPECT_FALSE(ui::Helper::seekWidgetByName(root.get(), "ani_node"));
    EXPECT_TRUE(ui::Helper::seekNodeByName(root.get(), "ani_node"));

    auto panel = std::dynamic_pointer_cast<ui::Layout>(ui::Helper::seekWidgetByName(root.get(), "inner_panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getContentSize(), Size(400, 200));
    // The search starts at the panel instead of the root, so this also proves that the text lies
    // inside inner_panel.
    auto title = std::dynamic_pointer_cast<ui::Text>(ui::Helper::seekWidgetByName(panel.get(), "title_text"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getTextColor(), Color4B(162, 90, 44, 255));
    // Five ASCII characters at 24 points: 5 units of 12.
    EXPECT_EQ(title->getContentSize(), Size(60, 24));
    auto atlas = std::dynamic_pointer_cast<ui::TextAtlas>(ui::Helper::seekWidgetByName(root.get(), "wealth_atlas"));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getContentSize(), Size(32, 26));
}

TEST_F(LayoutLoaderTest, TextFieldTemplateKeepsEverythingAnEditBoxNeeds) {
    auto root = CSLoader::createNode("ui/sample_layer.csb");
    ASSERT_TRUE(root);
    auto tf = std::dynamic_pointer_cast<ui::TextField>(ui::Helper::seekWidgetByName(root.get(), "account_textfield"));
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->getContentSize(), Size(280, 40));
    // With this anchor the position marks the middle of the field's left edge, so an edit box laid
    // over it needs both values, not the position alone.
    EXPECT_EQ(tf->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(tf->getPosition(), Vec2(10, 25));
    EXPECT_EQ(tf->getPlaceHolder(), "input account");
    EXPECT_EQ(tf->getPlaceHolderColor(), Color4B(202, 163, 124, 255));
    EXPECT_EQ(tf->getTextColor(), Color4B(123, 97, 82, 255));
    EXPECT_EQ(tf->getFontSize(), 26);
    EXPECT_EQ(tf->getMaxLength(), 16);
    EXPECT_EQ(tf->getParent()->getName(), "account_bg_img");
}

TEST_F(LayoutLoaderTest, CloneOfATemplateKeepsChildrenNamesAndCallbacks) {
    auto root = CSLoader::createNode("ui/sample_layer.csb");
    ASSERT_TRUE(root);
    auto tpl = ui::Helper::seekWidgetByName(root.get(), "inner_panel");
    int clicks = 0;
    auto btn = std::dynamic_pointer_cast<ui::Button>(ui::Helper::seekWidgetByName(root.get(), "close_btn"));
    // Registered before the button is cloned further down, so the copy can only react to a tap if
    // cloning carries listeners over.
    btn->addClickEventListener([&](ui::Widget*) { ++clicks; });
    auto copy = tpl->cloneWidget();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, tpl);
    EXPECT_EQ(copy->getName(), "inner_panel");
    EXPECT_EQ(copy->getTag(), 7);
    // Searching from the copy finds the copy's own descendants; the parent check then shows that
    // nesting was kept and not flattened.
    auto field = ui::Helper::seekWidgetByName(copy.get(), "account_textfield");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getParent()->getName(), "account_bg_img");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Text>(ui::Helper::seekWidgetByName(copy.get(), "title_text"))->getString(),
              "Hello");

    auto btnCopy = std::dynamic_pointer_cast<ui::Button>(btn->clone());
    ASSERT_TRUE(btnCopy);
    EXPECT_EQ(btnCopy->getNormalFile(), "images/close.png");
    btnCopy->setPosition(100, 100);
    // Only the cloned button is put into the scene here, so a click counted after the tap comes
    // from the copy and its inherited listener.
    scene->addChild(btnCopy);
    tap(btnCopy->getWorldCenter());
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutLoaderTest, MissingOrBrokenLayoutsGiveNothingAndALogLine) {
    struct Case {
        const char* what;
        const char* json;
        const char* reason;
    };
    // Each row breaks one rule and names a piece of the message it must cause. The large numbers
    // would look valid if merely cut to 32 bits: 4294967301 is 2^32 + 5 and would become tag 5,
    // and 4294967396 is 2^32 + 100 and would become colour part 100. 1e300 is beyond the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"not json", "{", ""},
        {"no root", R"({"nodes": []})", "no \"root\""},
        {"unknown type", R"({"root": {"type": "Gizmo"}})", "unknown type \"Gizmo\""},
        {"bad position", R"({"root": {"children": [{"name": "a", "position": "0,0"}]}})", "\"position\" must be"},
        {"bad colour", R"({"root": {"type": "Text", "textColor": [300, 0, 0]}})", "colour parts"},
        {"children not a list", R"({"root": {"children": {}}})", "\"children\" must be a list"},
        {"opacity out of range", R"({"root": {"opacity": 256}})", "\"opacity\" must be from 0 to 255"},
        {"number beyond float", R"({"root": {"position": [1e300, 0]}})", "\"position\" must be"},
        {"whole number beyond int", R"({"root": {"tag": 4294967301}})", "\"tag\" must be a whole number"},
        {"colour part that wraps", R"({"root": {"type": "Text", "textColor": [4294967396, 0, 0]}})", "colour parts"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The last argument turns exceptions off, so bad text gives a discarded value. That row
        // never reaches the loader, which is why its reason stays empty and is not compared.
        const auto doc = nlohmann::json::parse(c.json, nullptr, false);
        auto node = doc.is_discarded() ? nullptr : CSLoader::createNodeFromJson(doc, "case", &error);
        EXPECT_FALSE(node) << c.what;
        if (!doc.is_discarded()) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        }
    }
    // A file nested far deeper than any layout is refused, not walked until
    // the stack runs out.
    std::string deep;
    // Builds 50000 nodes, each the only child of the one before, around an empty innermost node.
    // The text is valid JSON, so the refusal has to come from the loader's own depth limit.
    for (int i = 0; i < 50000; ++i) deep += R"({"children":[)";
    deep += "{}";
    for (int i = 0; i < 50000; ++i) deep += "]}";
    std::string error;
    EXPECT_FALSE(CSLoader::createNodeFromJson(nlohmann::json::parse(R"({"root":)" + deep + "}"), "deep", &error));
    // Only the first 200 characters are printed on failure, so a message that grows with the depth
    // would not flood the output.
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error.substr(0, 200);

    LogCapture logs;
    EXPECT_FALSE(CSLoader::createNode("ui/no_such_layer.csb"));
    // The text is matched letter by letter, spelling included, so it must change together with the
    // loader's message.
    EXPECT_TRUE(logs.contains("load resource ui/no_such_layer.csb faild!"));
}

TEST_F(LayoutLoaderTest, DoLayoutFollowsTheWindowSize) {
    auto root = CSLoader::createNode("ui/sample_layer.csb");
    ASSERT_TRUE(root);
    // The size has to be set before doLayout(), which works out the children from the root's
    // current size.
    root->setContentSize(Size(1024, 768));
    ui::Helper::doLayout(root.get());
    auto panel = ui::Helper::seekWidgetByName(root.get(), "bg_panel");
    EXPECT_EQ(panel->getContentSize(), Size(1024, 768));
    auto img = ui::Helper::seekWidgetByName(root.get(), "bg_img");
    // Half of 1024 and half of 768: the image stays centred in the new window.
    EXPECT_EQ(img->getPosition(), Vec2(512, 384));
    auto close = ui::Helper::seekWidgetByName(root.get(), "close_btn");
    // Right and top edges with no margin: the button's far corner at the image's corner.
    EXPECT_EQ(close->getPosition(), Vec2(800 - 30, 500 - 30));
}

TEST_F(LayoutLoaderTest, TheDocumentedExampleLoads) {
    std::ifstream in(std::string(VESK_SOURCE_DIR "/res/README.md"));
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    // If the page cannot be opened, the text is empty and the heading is not found, so the test
    // stops here instead of passing on nothing.
    const auto at = doc.find("### A complete example");
    ASSERT_NE(at, std::string::npos);
    const auto start = doc.find("```json\n", at);
    // The opening fence "```json\n" is 8 characters long, so the JSON starts at start + 8. With
    // start at 100 and end at 250, the piece taken is 142 characters from 108.
    const auto end = doc.find("```\n", start + 8);
    ASSERT_NE(start, std::string::npos);
    const auto json = nlohmann::json::parse(doc.substr(start + 8, end - start - 8), nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    std::string error;
    auto root = CSLoader::createNodeFromJson(json, "example", &error);
    ASSERT_TRUE(root) << error;
    for (const char* name : {"bg_panel", "bg_img", "close_btn", "title_text", "account_textfield", "item_list",
                             "item_example", "name_text", "buy_btn", "glow"}) {
        EXPECT_TRUE(ui::Helper::seekWidgetByName(root.get(), name)) << name;
    }
    std::string terr;
    // The same document carries an animation next to the root; it is read separately, with its own
    // error text.
    EXPECT_TRUE(cocostudio::timeline::ActionTimeline::fromJson(json["timeline"], &terr)) << terr;
}

TEST_F(LayoutLoaderTest, APanelsBackgroundImageMayKeepItsCorners) {
    // The two panels differ only in the scale9 key, so the second one shows that it is off when
    // left out.
    const auto doc = nlohmann::json::parse(R"({"root": {"type": "Node", "children": [
        {"type": "Panel", "name": "nine", "backgroundImage": "a.png", "scale9": true},
        {"type": "Panel", "name": "plain", "backgroundImage": "a.png"}]}})");
    std::string error;
    auto root = CSLoader::createNodeFromJson(doc, "panels", &error);
    ASSERT_TRUE(root) << error;
    auto nine = std::dynamic_pointer_cast<ui::Layout>(root->getChildByName("nine"));
    auto plain = std::dynamic_pointer_cast<ui::Layout>(root->getChildByName("plain"));
    ASSERT_TRUE(nine && plain);
    EXPECT_TRUE(nine->isBackGroundImageScale9Enabled());
    EXPECT_FALSE(plain->isBackGroundImageScale9Enabled());
}

// The complete example of res/README.md loads as that page says, and its
// code's steps work on it: the page stays true as the loader changes.
TEST_F(UiTest, TheResourceGuidesExampleLayoutLoadsAndItsCodeRuns) {
    std::ifstream in(std::string(VESK_SOURCE_DIR "/res/README.md"));
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    const size_t section = page.find("### A complete example");
    ASSERT_NE(section, std::string::npos);
    const size_t from = page.find("```json\n", section);
    ASSERT_NE(from, std::string::npos);
    // Searching for the newline before the closing fence leaves that newline out of the written
    // file.
    const size_t to = page.find("\n```", from + 8);
    ASSERT_NE(to, std::string::npos);
    enginetest::TempDir dir;
    std::filesystem::create_directories(dir.file("ui/ui_3"));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(dir.file("ui/ui_3/example_layer.json")) << page.substr(from + 8, to - from - 8);
    // The layout is then looked up in the temporary folder. It is asked for as .csb although the
    // file written there ends in .json, so the loader has to map one to the other.
    engine::FileUtils::getInstance().setSearchPaths({dir.path() + "/"});

    engine::LogCapture log;
    auto root = CSLoader::createNode("ui/ui_3/example_layer.csb");
    ASSERT_TRUE(root) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(CSLoader::createTimeline("ui/ui_3/example_layer.csb"));
    root->setContentSize(Director::getInstance()->getVisibleSize());
    ui::Helper::doLayout(root.get());
    auto list = std::dynamic_pointer_cast<ui::ListView>(ui::Helper::seekWidgetByName(root.get(), "item_list"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->getItem(0));
    // The first item is cloned as the model before the list is emptied; the other way round there
    // would be no item left to clone.
    list->setItemModel(list->getItem(0)->cloneWidget());
    list->removeAllItems();
    EXPECT_TRUE(ui::Helper::seekWidgetByName(root.get(), "close_btn"));
    EXPECT_TRUE(ui::Helper::seekWidgetByName(root.get(), "account_textfield"));
}

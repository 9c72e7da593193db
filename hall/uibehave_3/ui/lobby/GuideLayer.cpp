/*
 * Builds every usable picture as a hidden page, then works by changing which one is visible.
 * onCreate reads the rule file and hands it to buildPages. onEnter closes the guide when page 1
 * did not come about. Taps on pictures and on their buttons all arrive in onBtnClicked with their
 * JSON entry, and that entry alone decides what happens. _currentPage stays 0 until page 1 is
 * shown, and _closed lets the closing steps run once, however many taps or timers ask for them.
 */
#include "hall/uibehave_3/ui/lobby/GuideLayer.h"

#include <charconv>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"

namespace hall {

namespace {

// A missing key and a value of another type both give an empty text, so callers need only test for
// empty and a badly typed field does not throw.
std::string textOf(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The empty path is refused first, so an entry without a picture field counts as having no
// picture.
bool imageExists(const std::string& path) {
    return !path.empty() && engine::FileUtils::getInstance().isFileExist(path);
}

std::shared_ptr<engine::Scene> runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

}  // namespace

// 3, 3.0 and "3" all give 3, while 3.5, "3x", " 3", true and null give nothing.
std::optional<int> guideEventOf(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto it = entry.find("event");
    if (it == entry.end()) return std::nullopt;
    // Actions are small numbers; anything far outside them is no action.
    constexpr int64_t kLimit = 1000000;
    if (it->is_number_integer()) {
        // Read in 64 bits so that the range is tested before the value is narrowed to int.
        const int64_t v = it->get<int64_t>();
        if (v < -kLimit || v > kLimit) return std::nullopt;
        return static_cast<int>(v);
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // The range test is written as a negation so that NaN, which fails each comparison, is
        // refused too. It must stay in front of the cast, as casting a double that does not fit an
        // int is undefined. 2.5 casts to 2, differs from itself and is refused.
        if (!(d >= -kLimit && d <= kLimit) || d != static_cast<double>(static_cast<int>(d))) return std::nullopt;
        return static_cast<int>(d);
    }
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        int v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character it cannot use: for "12a" it reads 12 without an
        // error, and only the test of the end position refuses the text. A number too big for int
        // is reported through ec.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

// The layout comes first because buildPages reads the root's size and adds the pictures to it.
// Without a hall context the config stays an empty object, so no page is built and onEnter closes
// the guide.
void GuideLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    nlohmann::json config = nlohmann::json::object();
    if (HallContext::current()) config = GameClientLibUtil::readJsonToTable(theHallServices(), kRuleFile);
    buildPages(config);
}

void GuideLayer::buildPages(const nlohmann::json& config) {
    const auto list = config.is_object() ? config.find("guideConfig") : config.end();
    if (!config.is_object() || list == config.end() || !list->is_array()) {
        engine::cclog("GuideLayer: " + std::string(kRuleFile) + " has no guideConfig list");
        return;
    }
    const auto size = _rootNode->getContentSize();
    // The listeners below hold the layer weakly. The layer owns the pictures and these own their
    // listeners, so a strong pointer would close a ring and the layer would never be freed.
    std::weak_ptr<GuideLayer> weak = std::static_pointer_cast<GuideLayer>(shared_from_this());
    for (const auto& entry : *list) {
        if (!entry.is_object()) continue;
        const auto page = entry.find("page");
        // One bad entry costs only its own page. The bounds 1 to 1000 are tested in 64 bits, so
        // the cast to int below cannot change the number.
        if (page == entry.end() || !page->is_number_integer() || page->get<int64_t>() < 1 ||
            page->get<int64_t>() > 1000) {
            engine::cclog("GuideLayer: a guide page without a usable page number is left out");
            continue;
        }
        const int number = static_cast<int>(page->get<int64_t>());
        const std::string img = textOf(entry, "imgPath");
        if (!imageExists(img)) {
            engine::cclog("GuideLayer: page " + std::to_string(number) + " left out: no picture " + img);
            continue;
        }
        // This test comes after the picture test, so an entry whose picture is missing does not
        // use up its number: a later entry with the same number and a picture that exists still
        // becomes the page.
        if (_pages.count(number)) {
            engine::cclog("GuideLayer: page " + std::to_string(number) + " given twice; the first is kept");
            continue;
        }
        auto picture = engine::ui::ImageView::create(img);
        picture->setName("guide_page_" + std::to_string(number));
        picture->setAnchorPoint({0.5f, 0.5f});
        picture->setPosition(size.width / 2, size.height / 2);
        picture->setVisible(false);
        const auto event = entry.find("event");
        // A picture takes taps when its event is present, not null and not an empty text. The
        // event is not checked for meaning here, so a text such as "x" gives a tap that sounds and
        // does nothing.
        const bool tappable =
            event != entry.end() && !event->is_null() && !(event->is_string() && event->get<std::string>().empty());
        if (tappable) {
            picture->setTouchEnabled(true);
            // The entry is captured by copy, since the config it comes from is a local of onCreate
            // and is gone when a tap arrives.
            picture->addClickEventListener([weak, entry](engine::ui::Widget*) {
                if (auto s = weak.lock()) s->onBtnClicked(entry);
            });
        }
        const auto picSize = picture->getContentSize();
        const auto btns = entry.find("btns");
        if (btns != entry.end() && btns->is_array()) {
            int index = 0;
            for (const auto& b : *btns) {
                // Counted before the checks, so a button's name follows its place in the list:
                // when the first button of page 1 is left out, the second is still guide_btn_1_2.
                ++index;
                if (!b.is_object()) continue;
                const std::string image = textOf(b, "btnPath");
                if (!imageExists(image)) {
                    engine::cclog("GuideLayer: a button of page " + std::to_string(number) + " left out: no image " +
                                  image);
                    continue;
                }
                // Positions are fractions of the picture's size, and a missing one counts as 0. On
                // a picture of 1000 by 600, x 0.5 and y 0.1 put the button's centre at (500, 60).
                const float x = b.value("x", 0.0f);
                const float y = b.value("y", 0.0f);
                auto button = engine::ui::Button::create(image);
                button->setName("guide_btn_" + std::to_string(number) + "_" + std::to_string(index));
                button->setAnchorPoint({0.5f, 0.5f});
                button->setPosition(x * picSize.width, y * picSize.height);
                button->addClickEventListener([weak, b](engine::ui::Widget*) {
                    if (auto s = weak.lock()) s->onBtnClicked(b);
                });
                picture->addChild(button);
            }
        }
        _rootNode->addChild(picture);
        _pages[number] = picture;
    }
    // Only page 1 can open the guide. A list holding just pages 2 and 3 shows nothing and leaves
    // _currentPage at 0.
    if (auto first = _pages.find(1); first != _pages.end()) {
        first->second->setVisible(true);
        _currentPage = 1;
    }
}

void GuideLayer::onEnter() {
    DialogBase::onEnter();
    if (_currentPage != 0 || _closed) return;
    // Nothing to show: the guide goes at once and hands the chain on, so the
    // player is never left behind an empty dimmed layer. It goes on the next
    // frame, as removing a node while it is being added is not allowed.
    engine::cclog("GuideLayer: no first page; the guide closes");
    std::weak_ptr<GuideLayer> weak = std::static_pointer_cast<GuideLayer>(shared_from_this());
    scheduleOnce(
        [weak](float) {
            if (auto s = weak.lock()) s->onClose();
        },
        0, "guide_empty_close");
}

// An unknown number changes nothing, so "next" on the last page and "previous" on page 1 leave the
// picture as it is. Numbers are not closed up: with pages 1 and 3, "next" on page 1 looks for 2
// and stays.
void GuideLayer::turnTo(int page) {
    auto target = _pages.find(page);
    if (target == _pages.end()) return;
    if (auto shown = _pages.find(_currentPage); shown != _pages.end()) shown->second->setVisible(false);
    target->second->setVisible(true);
    _currentPage = page;
}

void GuideLayer::onBtnClicked(const nlohmann::json& entry) {
    // Closing takes the layer off its parent, which may drop its last owner; this keeps the
    // members valid until the method returns.
    auto keep = shared_from_this();
    const auto event = guideEventOf(entry);
    playClickSound();
    // The click has sounded by now, so an entry without an action still answers the tap with its
    // sound.
    if (!event || _closed) return;
    switch (*event) {
        case HallConstants::GUIDE_BTN_CLICK_EVENT_CLOSE:
            onClose();
            break;
        case HallConstants::GUIDE_BTN_CLICK_EVENT_NEXT_PAGE:
            turnTo(_currentPage + 1);
            break;
        case HallConstants::GUIDE_BTN_CLICK_EVENT_PREVIOUS_PAGE:
            turnTo(_currentPage - 1);
            break;
        case HallConstants::GUIDE_BTN_CLICK_EVENT_LOAD_LUA_SRC: {
            const std::string src = textOf(entry, "srcPath");
            auto& registry = engine::ModuleRegistry::instance();
            // The name comes from the rule file, so both its form and its presence in the registry
            // are tested before anything is created. On failure the guide stays open at its page.
            if (!engine::ModuleRegistry::isValidName(src) || !registry.exists(src)) {
                engine::cclog("GuideLayer: no screen module named " + nlohmann::json(src).dump() + "; ignored");
                return;
            }
            auto layer = registry.create<engine::Node>(src);
            auto scene = runningScene();
            if (!layer || !scene) return;  // the guide stays open
            // The new screen joins the scene before onClose hands on the pop-up queue.
            scene->addChild(layer);
            onClose();
            break;
        }
        case HallConstants::GUIDE_BTN_CLICK_APP_URL:
            // The guide closes whether or not there was a client logic to take the URL.
            if (auto* logic = VeskClientLogic::current()) logic->processAppUrl(textOf(entry, "url"));
            onClose();
            break;
        case HallConstants::GUIDE_BTN_CLICK_GOTO_URL:
            if (auto scene = runningScene()) {
                auto web = WebViewLayer::create();
                scene->addChild(web);
                web->loadURL(textOf(entry, "url"));
            }
            onClose();
            break;
        default:
            break;
    }
}

void GuideLayer::onClose() {
    if (_closed) return;
    // Set before the removal, so a second call, even one made while the layer is being removed,
    // returns at the top.
    _closed = true;
    auto keep = shared_from_this();
    // The queue gets the layer's address only to tell which pop-up has ended. It is told after the
    // layer has left its parent.
    const engine::Node* self = this;
    removeFromParent();
    if (HallContext::current()) theHallEventMgr().removePopUpHandler("guide", self);
}

// Lets the guide be created by its module name; the arguments are ignored.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.GuideLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return GuideLayer::create(); });

}  // namespace hall

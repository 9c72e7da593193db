/*
 * Shows one match with its rewards and description, and passes sign-up and quit on to the match's
 * daemon. Creation binds the widgets and turns the layout's sample reward line into templates; the
 * lists are filled only after the enter animation, once per dialog. While the dialog is on the
 * scene, an event handler refreshes the buttons and may start the match. Closing is one-way: the
 * _closing flag turns later clicks and events into no-ops while the close animation runs.
 */
#include "hall/uibehave_3/ui/match/MatchInfoLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "hall/uibehave_3/ui/match/MatchRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/RoomSession.h"

namespace hall {

namespace {
constexpr int kScrollTag = 7301;

// The texture comes first, then the widget drops its layout size for the picture's own, so
// captions of different sizes are not stretched.
void loadPicture(const std::shared_ptr<engine::ui::ImageView>& image, const std::string& path) {
    image->loadTexture(path);
    image->ignoreContentAdaptWithSize(true);
}
}  // namespace

// Stored before anything else, because the title and showButtons() read it. A null daemon is
// accepted: the title stays blank and neither button shows.
void MatchInfoLayer::onCreate(std::shared_ptr<MatchRoomDaemon> daemon) {
    _matchRoomDaemon = std::move(daemon);
    _rootNode = loadFullWindowLayout("ui/ui_3/match_info_layer.csb");

    auto close = require<engine::ui::Button>("close_btn");
    wire(close, &MatchInfoLayer::onClose);
    _signBtn = require<engine::ui::Button>("sign_btn");
    wire(_signBtn, &MatchInfoLayer::onSignBtnClick);
    _quitBtn = require<engine::ui::Button>("quit_btn");
    wire(_quitBtn, &MatchInfoLayer::onQuitBtnClick);
    _rewardBtn = require<engine::ui::Button>("reward_btn");
    wire(_rewardBtn, &MatchInfoLayer::onRewardTabClick);
    _infoBtn = require<engine::ui::Button>("match_info_btn");
    wire(_infoBtn, &MatchInfoLayer::onInfoTabClick);
    _rewardBtnText = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(_rewardBtn.get(), "btn_text");
    // A layout without this caption gets a detached image, so selectTab() can load pictures
    // without a null check.
    if (!_rewardBtnText) _rewardBtnText = std::make_shared<engine::ui::ImageView>();
    _infoBtnText = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(_infoBtn.get(), "btn_text");
    if (!_infoBtnText) _infoBtnText = std::make_shared<engine::ui::ImageView>();
    _rewardList = require<engine::ui::ListView>("reward_list");
    _matchDetail = require<engine::ui::Text>("match_detail");

    // The layout's first line serves as the pattern for all reward lines. It is cloned before the
    // list is emptied.
    if (auto line = _rewardList->getItem(0)) {
        _lineModel = line->cloneWidget();
        if (auto strip = GameClientLibUtil::seekChildByName<engine::ui::ListView>(_lineModel.get(), "reward_item_list")) {
            if (auto entry = strip->getItem(0)) {
                // The entry pattern must be copied before the strip is cleared. Its width is kept
                // as the base to which each count's text width is added.
                _entryModel = entry->cloneWidget();
                _entryWidth = entry->getContentSize().width;
            }
            // Clones of the line must start with an empty strip, or the sample entries would stand
            // before the real rewards.
            strip->removeAllItems();
        }
    }
    _rewardList->removeAllItems();
    _rewardList->setItemModel(_lineModel);

    showButtons();
    require<engine::ui::Text>("title_text")->setString(_matchRoomDaemon ? _matchRoomDaemon->getMatchName() : "");
    selectTab(true);
}

// Both buttons are hidden first, so at most one shows. Not signed, or signed and finished, gives
// the sign-up button, enabled only if canSignMatch() agrees; signed and unfinished gives the quit
// button.
void MatchInfoLayer::showButtons() {
    _signBtn->setVisible(false);
    _quitBtn->setVisible(false);
    if (!_matchRoomDaemon) return;
    // A finished match has nothing left to quit.
    if (!_matchRoomDaemon->isSignedMatch() || _matchRoomDaemon->isFinishedMatch()) {
        _signBtn->setVisible(true);
        _signBtn->setEnabled(_matchRoomDaemon->canSignMatch());
    } else {
        _quitBtn->setVisible(true);
    }
}

// The open tab's button is disabled, so it cannot be clicked again. With rewards true, the
// captions are reward_text_1 and match_info_text_2, and the reward list replaces the description.
void MatchInfoLayer::selectTab(bool rewards) {
    loadPicture(_rewardBtnText, rewards ? "images/Match3/reward_text_1.png" : "images/Match3/reward_text_2.png");
    loadPicture(_infoBtnText, rewards ? "images/Match3/match_info_text_2.png" : "images/Match3/match_info_text_1.png");
    _rewardBtn->setEnabled(!rewards);
    _infoBtn->setEnabled(rewards);
    _rewardList->setVisible(rewards);
    _matchDetail->setVisible(!rewards);
}

void MatchInfoLayer::onRewardTabClick() { selectTab(true); }
void MatchInfoLayer::onInfoTabClick() { selectTab(false); }

void MatchInfoLayer::onEnter() {
    DialogBase::onEnter();
    // The flag keeps a repeated enter from registering the handler twice. The weak pointer in the
    // callback keeps the event manager's copy from prolonging the dialog's life.
    if (!_entered && HallContext::current()) {
        _entered = true;
        auto s = std::static_pointer_cast<MatchInfoLayer>(shared_from_this());
        std::weak_ptr<MatchInfoLayer> weak = s;
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_MATCH_CAN_SIGN, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->onCanSign();
        });
    }
    std::weak_ptr<MatchInfoLayer> weak = std::static_pointer_cast<MatchInfoLayer>(shared_from_this());
    showEnterAnimation(_rootNode, [weak] {
        // The dialog may be closed or gone before the animation ends, so both are checked before
        // filling.
        if (auto t = weak.lock(); t && !t->_closing) t->fillContent();
    });
}

void MatchInfoLayer::onEnterTransitionFinish() {}

void MatchInfoLayer::fillContent() {
    // Without a daemon the flag stays false. Once it is set, further calls add no second set of
    // lines.
    if (_filled || !_matchRoomDaemon) return;
    _filled = true;
    _matchDetail->setString(_matchRoomDaemon->getMatchDetail());
    // The player may have switched tabs during the animation, so visibility follows the list's
    // current state.
    _matchDetail->setVisible(!_rewardList->isVisible());
    // The description is already set at this point; without both templates only the reward lines
    // are left out.
    if (!_lineModel || !_entryModel) return;
    const auto lines = MatchRules::parseRewards(_matchRoomDaemon->getRewardDetail());
    int lineIndex = 0;
    for (const auto& reward : lines) {
        auto line = _lineModel->cloneWidget();
        // Clones share the template's name, so a number starting at 1 tells them apart: a template
        // named row gives row_1, row_2 and so on.
        line->setName(_lineModel->getName() + "_" + std::to_string(++lineIndex));
        if (auto place = GameClientLibUtil::seekChildByName<engine::ui::Text>(line.get(), "number_text"))
            place->setString(reward.place);
        auto strip = GameClientLibUtil::seekChildByName<engine::ui::ListView>(line.get(), "reward_item_list");
        _rewardList->pushBackCustomItem(line);
        if (!strip) continue;
        strip->setScrollBarEnabled(false);
        std::vector<float> widths;
        int entryIndex = 0;
        for (const auto& r : reward.rewards) {
            auto entry = _entryModel->cloneWidget();
            entry->setName(_entryModel->getName() + "_" + std::to_string(++entryIndex));
            std::string count = r.count;
            const std::string picture = MatchRules::rewardPicture(r.tag);
            auto image = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(entry.get(), "reward_img");
            // An existing picture file replaces the template's image. Failing that, an item tag
            // gets a text suffix after its count, and other tags show the bare count.
            if (!picture.empty() && engine::FileUtils::getInstance().isFileExist(picture)) {
                if (image) image->loadTexture(picture);
            } else if (MatchRules::isItemTag(r.tag)) {
                count += ClientString::get("STRING_SCORE_TYPE_REWARD");
            }
            float countWidth = 0;
            if (auto text = GameClientLibUtil::seekChildByName<engine::ui::Text>(entry.get(), "reward_count")) {
                text->setString(count);
                // Measured after setString(), since the text's size depends on its string. A base
                // width of 60 and a count 25 wide make an entry of 85.
                countWidth = text->getContentSize().width;
            }
            const float width = _entryWidth + countWidth;
            entry->setContentSize({width, entry->getContentSize().height});
            widths.push_back(width);
            strip->pushBackCustomItem(entry);
        }
        // Only a strip wider than its list scrolls, by exactly what hides.
        const auto distance =
            MatchRules::scrollDistance(widths, strip->getItemsMargin(), strip->getContentSize().width);
        if (!distance) continue;
        auto inner = strip->getInnerContainer();
        if (!inner) continue;
        using namespace engine;
        // One round takes 11 seconds: 1 + 3 + 2 + 3 + 2. The moves are relative and opposite, so a
        // distance of 120 goes 120 left, then 120 right, and repeated rounds do not drift.
        auto loop = RepeatForever::create(Sequence::create(
            DelayTime::create(1.0f), MoveBy::create(3.0f, Vec2(-*distance, 0)), DelayTime::create(2.0f),
            MoveBy::create(3.0f, Vec2(*distance, 0)), DelayTime::create(2.0f)));
        loop->setTag(kScrollTag);
        inner->runAction(loop);
    }
}

void MatchInfoLayer::onSignBtnClick() {
    if (_closing || !_matchRoomDaemon) return;
    if (!_matchRoomDaemon->sign()) {
        // A refused sign-up says so instead of closing without a word.
        ToastLayer::show(ClientString::get("STRING_SIGN_MATCH_ERR_NO_INSTANCE"));
    }
    close(false);
}

void MatchInfoLayer::onQuitBtnClick() {
    if (_closing || !_matchRoomDaemon) return;
    _matchRoomDaemon->quit();
    close(false);
}

// The event's arguments are ignored. The buttons are refreshed in any case; the app starts only if
// session, player and instance all exist and the stage is already matching.
void MatchInfoLayer::onCanSign() {
    if (_closing || !_matchRoomDaemon) return;
    // Whichever match sent it, this dialog asks its own daemon.
    showButtons();
    auto session = _matchRoomDaemon->getRoomSession();
    const auto me = session ? session->GetMyself() : nullptr;
    const auto inst = me ? me->GetMatchInstance() : nullptr;
    if (inst && inst->GetMatchStage() == HallConstants::MATCH_STATUS_STAGE_MATCHING) _matchRoomDaemon->startApp();
}

void MatchInfoLayer::onClose() {
    // Tested before the sound, so a second click during the close animation is silent.
    if (_closing) return;
    playClickSound();
    close(false);
}

// Runs from both close() and onExit(); the flag makes the second call do nothing, and clearing it
// lets a later enter register again.
void MatchInfoLayer::removeHandlers() {
    if (!_entered) return;
    _entered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void MatchInfoLayer::close(bool) {
    if (_closing) return;
    // Set before the rest, so that callbacks arriving during the close animation return at once.
    _closing = true;
    // A closing dialog no longer counts as the open one.
    setName("");
    removeHandlers();
    runCloseAnimationAndRemove(_rootNode);
}

// Covers a dialog taken off the scene without close(), which would otherwise leave its handler
// registered.
void MatchInfoLayer::onExit() {
    removeHandlers();
    DialogBase::onExit();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.MatchInfoLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return MatchInfoLayer::create(engine::moduleArg<std::shared_ptr<MatchRoomDaemon>>(a, 0));
});

}  // namespace hall

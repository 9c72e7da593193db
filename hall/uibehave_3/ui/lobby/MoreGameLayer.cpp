/*
 * Builds a scrolling list of game buttons and passes a tapped game to the hall's room list. The
 * games come from two shared lists of tree node ids, which getGameTreeNums() asks the running hall
 * to fill when both are empty. build() then looks each id up in the game tree and clones the
 * layout's example button for it. A tap finds the hall again through the running scene, so no
 * pointer to it is kept here.
 */
#include "hall/uibehave_3/ui/lobby/MoreGameLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/HallRules.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "native/Defines.h"
#include "native/ObjectMgr.h"
#include "native/Records.h"
#include "native/Runtime.h"

namespace hall {

namespace {

// Null when another kind of scene is running; the callers take that as no hall.
std::shared_ptr<HallScene> runningHall() {
    return std::dynamic_pointer_cast<HallScene>(engine::Director::getInstance()->getRunningScene());
}

// The shared lists hold tree node ids.
MoreGameLayer::NodePtr nodeById(const MoreGameLayer::NodePtr& root, int id) {
    if (!root) return nullptr;
    std::vector<MoreGameLayer::NodePtr> todo{root};
    // Searches level by level, with the vector growing as it is walked. The index and the copied
    // pointer stay valid when push_back() moves the storage; an iterator or a reference would not.
    for (size_t i = 0; i < todo.size(); ++i) {
        const auto n = todo[i];
        if (n->GetId() == id) return n;
        for (size_t c = 0; c < n->GetChildCount(); ++c)
            if (auto child = n->GetChild(c)) todo.push_back(child);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<MoreGameLayer> MoreGameLayer::create() {
    auto layer = std::make_shared<MoreGameLayer>();
    layer->init();
    // build() calls shared_from_this(), so it can't move into the constructor, where no shared
    // pointer owns the layer yet.
    layer->build();
    return layer;
}

size_t MoreGameLayer::getGameTreeNums() {
    if (!HallContext::current()) return 0;
    auto& data = theHallDataMgr();
    // Counts only when both lists are empty, so lists that are already filled are reused. Three
    // main and two sub games give 5.
    if (data.hallMainGame.empty() && data.hallSubGame.empty() && native::Runtime::current()) {
        if (auto hall = runningHall()) hall->countMainAndSubGame(native::theObjectMgr().GetGameTreeRoot());
    }
    return data.hallMainGame.size() + data.hallSubGame.size();
}

void MoreGameLayer::build() {
    _rootNode = _kit.loadFullWindowLayout("ui/ui_3/more_game_layer.csb");
    auto panel = _kit.require<engine::ui::Widget>("panel");
    _moreGameScrollView = _kit.require<engine::ui::ScrollView>("more_game_ScrollView");
    _moreGameScrollView->setScrollBarEnabled(false);
    auto example = _kit.require<engine::ui::Widget>("example");
    // The example is copied and then taken out of the layout, so it serves as a template and never
    // appears as an entry itself.
    _gameBtnExample = example->cloneWidget();
    example->removeFromParent();
    _gameBtnSize = _gameBtnExample->getContentSize();

    // Has to run before the loop below, since this call may be what fills the lists the loop
    // reads.
    const size_t n = getGameTreeNums();
    const float W = panel->getContentSize().width;
    const float h = _gameBtnSize.height;
    // Both heights grow by one button per counted game, with the panel 15 taller than the scroll
    // view. Five games at a button height of 80 give 450 and 435; no games give 50 and 35.
    panel->setContentSize(engine::Size(W, h * static_cast<float>(n) + 50));
    _moreGameScrollView->setContentSize(engine::Size(W, h * static_cast<float>(n) + 35));

    if (HallContext::current() && native::Runtime::current()) {
        auto root = native::theObjectMgr().GetGameTreeRoot();
        std::weak_ptr<MoreGameLayer> weak = std::static_pointer_cast<MoreGameLayer>(shared_from_this());
        const auto& data = theHallDataMgr();
        for (const auto* list : {&data.hallMainGame, &data.hallSubGame}) {
            for (const auto& id : *list) {
                // Entries that aren't integers, ids no longer in the tree and nodes that aren't
                // games get no button.
                if (!id.is_number_integer()) continue;
                auto node = nodeById(root, id.get<int>());
                if (!node || node->GetType() != native::GameDefine::GTI_GAME) continue;
                auto button = _gameBtnExample->cloneWidget();
                // The list holds node ids, while the icon and the tap need the game id, which a
                // game node carries as its data.
                const int gameId = node->GetData();
                loadIconAndTitle(*button, gameId, HallRules::getGameIconId(node->GetUiBehaveId()));
                // The button sits below this layer and owns the listener, so a strong pointer here
                // would close a circle and neither would be freed.
                button->addClickEventListener([weak, gameId, node](engine::ui::Widget*) {
                    if (auto self = weak.lock()) self->onGameBtnClick(gameId, node);
                });
                _moreGameScrollView->addChild(button);
            }
        }
    }
    GameClientLibUtil::alignItemsWithAverage(_moreGameScrollView.get(), _gameBtnExample.get(), "Horizontally", 1, 5.0f,
                                             1.0f);
}

void MoreGameLayer::loadIconAndTitle(engine::ui::Widget& button, int gameId, int64_t iconId) {
    const std::string byIcon = "images/addin/gametree/uibehave/extra/title/" + std::to_string(iconId) + ".png";
    const std::string byGame = "images/addin/gametree/uibehave/extra/title/" + std::to_string(gameId) + ".png";
    // The icon id wins when its picture exists; otherwise the game id names the file, without a
    // further check. With icon 12 and game 30, 12.png is tried first, then 30.png is used.
    const std::string file = engine::FileUtils::getInstance().isFileExist(byIcon) ? byIcon : byGame;
    if (auto* b = dynamic_cast<engine::ui::Button*>(&button)) b->loadTextureNormal(file);
}

void MoreGameLayer::onGameBtnClick(int gameId, const NodePtr& node) {
    auto hall = runningHall();
    // Without a hall or its room list the tap has no target, and the layer stays open.
    if (!hall || !hall->_onlyroomScene) return;
    if (auto list = std::dynamic_pointer_cast<RoomSceneContract>(hall->_onlyroomScene))
        list->setGameTreeNodeInfo(gameId, node);
    // Hidden rather than removed, so the hall keeps the built layer and its buttons.
    if (hall->_moreGameLayer) hall->_moreGameLayer->setVisible(false);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.MoreGameLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return MoreGameLayer::create(); });

}  // namespace hall

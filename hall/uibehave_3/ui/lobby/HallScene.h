#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "hall/common/WholeSceneBase.h"
#include "hall/uibehave_3/ui/lobby/HallRules.h"

namespace engine {
class Event;
namespace ui {
class Button;
class ListView;
class PageView;
class ScrollView;
class TextAtlas;
class Widget;
}  // namespace ui
}  // namespace engine

namespace native {
class GameAppInfo;
class GameTreeNode;
}  // namespace native

namespace hall {

class DialogBase;
class HeadInfoLayer;

// The hall: the game tree as pages of game buttons (the hall page with its
// slots and advertisements, the more-games list, category pages), the upper
// bar with the head panel and the amounts, the speaker bar and the bottom
// bar. The room list and the match list are laid over it and drive its
// transition and panels through the fields and operations named here.
class HallScene : public WholeSceneBase {
public:
    using NodePtr = std::shared_ptr<native::GameTreeNode>;
    using NodeList = std::vector<std::shared_ptr<engine::Node>>;

    static constexpr const char* kLayout = "ui/ui_3/hall_layer.csb";
    static constexpr const char* kRoomListModule = "hall.uibehave_3.ui.RoomScene";
    static constexpr float kMoveTime = 0.2f;
    static constexpr int kMoreGameAniTag = 100000;
    static constexpr int kParticleZ = 10;

    static std::shared_ptr<HallScene> create() { return WholeSceneBase::create<HallScene>(); }
    void onCreate();
    const char* getTypeName() const override { return "HallScene"; }

    // Game panel and navigation.
    void runUpDownAniAndAddChild(NodeList show, NodeList hide, std::shared_ptr<engine::Node> fadeOut,
                                 std::shared_ptr<engine::Node> fadeIn, std::function<void()> done = {});
    std::optional<HallRules::TreeLists> countMainAndSubGame(const NodePtr& node);
    void initHall();
    void initGameList(HallRules::TreeLists lists);
    void replaceToCategoryGameList(const NodePtr& node);
    void backBtnClicked();
    void onNormalCategoryBtnClick(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node);
    void handleReceiveGameTreeBefore();
    void handleReceiveGameTree();
    void onRoomBackHall(int step);
    bool isGameTreeHide(const NodePtr& node) const;  // true: shown
    void layoutScrollView(engine::ui::ScrollView* view, const engine::Node* entryTemplate);
    void addMoreGameAni(engine::ui::Button* button);

    // Every button of the pages lands here with its node.
    void HallBtnClicked(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node);
    void onGameBtnClickEvent(const std::shared_ptr<engine::ui::Widget>& button, int gameId, const NodePtr& node);
    void onRoomBtnClick(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node);
    void onMatchBtnClick(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node);
    void onGameAppUpdateStatusChanged(const std::shared_ptr<native::GameAppInfo>& info);
    void onGameBoxBtnClick();
    void gotoGameBoxScene();

    // Entry, panels and advertisements.
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionFinish() override;
    void onAniPlayFinish();
    void showOnlyGame();
    void handlePlazaInitFinished();
    void onPlazaInitDidFinish();
    void handleUserQueryGameProfile();
    void onUserUpdate();
    void onKeyBack(engine::Event* event) override;
    void onAddWealthBtnClickEvent();
    void onAddVbBtnClickEvent();
    void onVivoMoreGameBtnClick();
    void initAdsPanel(const std::shared_ptr<engine::Node>& panel);
    void pageEvent();
    void adPageAutoTurning();
    void onAdClicked(const nlohmann::json& entry);

    // Fields the overlays (room list, match list, game picker) read.
    std::shared_ptr<engine::Node> _rootUI;
    std::shared_ptr<engine::Node> _upperPanel, _belowPanel, _gamePanel, _trumpetPanel;
    std::shared_ptr<HeadInfoLayer> _headPanel;
    std::shared_ptr<engine::ui::Button> _backBtn;
    std::optional<int> _treeDeep;
    std::shared_ptr<engine::Node> _roomScene;
    std::shared_ptr<engine::Node> _onlyroomScene;
    std::shared_ptr<engine::Node> _moreGameLayer;
    std::map<int, std::shared_ptr<engine::ui::Widget>> _updateGames;
    int _stepClose = 1;

    // Read by tests and the driver.
    const std::shared_ptr<engine::Node>& pageViewList() const { return _pageViewList; }
    const std::shared_ptr<DialogBase>& maskLayer() const { return _maskLayer; }
    int adCount() const { return _adCount; }
    int currentAdIndex() const { return _currentIndex; }
    engine::ui::PageView* adsPage() const { return _adsPage.get(); }

private:
    // The parts of onCreate, in its order.
    void showBackground();
    void buildUpperPanel(engine::Node& root);
    void buildGameList(engine::Node& root);
    // The room list of one game, when that module is there.
    std::shared_ptr<engine::Node> makeRoomList(int gameId, const NodePtr& node);
    void emptyGamePanel();
    void fillSlot(const std::shared_ptr<engine::Node>& slot, const NodePtr& node, HallRules::PicturePlace place,
                  const std::string& imgName, const std::string& titleName, const std::string& btnName);
    void newListPage();
    void addMainGameBtn(const std::vector<NodePtr>& list);
    void addSubGameBtn(const std::vector<NodePtr>& list);
    void addParticle(engine::Node* target);
    void wireNode(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node);
    void showPictures(engine::Node* image, engine::Node* title, const NodePtr& node, HallRules::PicturePlace place);
    void refreshAmount(bool wealth);
    void moveToListPage();
    void stopAdTimer();
    bool boxHallHidden() const;

    std::shared_ptr<DialogBase> _maskLayer;
    std::shared_ptr<engine::Node> _wealthPanel, _vbPanel;
    std::shared_ptr<engine::Node> _wanImg, _yiImg, _wanImg2, _yiImg2;
    std::shared_ptr<engine::ui::TextAtlas> _wealthAtlas, _vbAtlas;
    std::shared_ptr<engine::ui::Button> _gameBoxBtn;
    engine::Vec2 _origUpPanelPos, _origBelowPanelPos;
    std::shared_ptr<engine::Node> _hallPageExample, _gamePageExample, _gameScrollViewListExample;
    engine::Vec2 _gameAniPos, _moreGameBtnNodePos;
    std::shared_ptr<engine::Node> _pageViewList;
    engine::ui::ScrollView* _pageScrollView = nullptr;
    NodePtr _lastTreeNode;
    int _roomAniIndex = 1;

    std::shared_ptr<engine::Node> _adPanel;
    std::shared_ptr<engine::ui::PageView> _adsPage;
    std::shared_ptr<engine::ui::ListView> _pointList;
    std::shared_ptr<engine::ui::Widget> _pointModel;
    int _adCount = 0;
    int _currentIndex = 0;
};

}  // namespace hall

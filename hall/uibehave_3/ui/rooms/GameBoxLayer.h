#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/ui/rooms/GameBoxRules.h"

namespace engine::ui {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

class GameBoxRuleContract;

// The private-room dialog: page 0 creates a box with the rules of a game's
// own rule page, page 1 joins one by its code on a twelve-key pad. It only
// asks the plaza; the seat comes back as the join-box event, which the hall
// core enters. The card table's box layer of the same name is another class.
class GameBoxLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/game_box_layer.csb";
    static constexpr const char* kButtonPrefix = "rules/uibehave_3/btns/btn_";
    static constexpr int kNoGame = 65535;
    // How long create stays disabled when no answer comes.
    static constexpr float kCreateTimeout = 10.0f;

    static std::shared_ptr<GameBoxLayer> createWithData(int page = 0) {
        return DialogBase::create<GameBoxLayer>(std::nullopt, page);
    }
    const char* getTypeName() const override { return "GameBoxLayer"; }

    void onCreate(int page);
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Restricts the create page to these games, in their order, and selects the first.
    void setGameList(std::vector<int> gameIds);
    void reloadGameList();
    void onGameBtnClick(int gameId);
    void showGameRuleLayer(int gameId);
    void onCreateBox();
    void onKeyboardClick(int key);
    void onBackBtnClick();
    void selectTab(int page);

    // For tests.
    int currentGameId() const { return _curentGameID; }
    const std::shared_ptr<engine::Node>& ruleLayer() const { return _ruleLayer; }
    const std::map<int, std::shared_ptr<engine::Node>>& rules() const { return _rules; }
    const std::vector<std::shared_ptr<engine::ui::Text>>& boxIdvec() const { return _boxIdvec; }
    size_t inputNumCount() const { return _pad.inputNumCount(); }
    const std::shared_ptr<engine::ui::Button>& createButton() const { return _createBtn; }
    const std::shared_ptr<engine::ui::ListView>& gameListView() const { return _gameListView; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    std::vector<int> offeredGames() const;
    std::vector<int> disabledGames() const;
    std::shared_ptr<engine::ui::Button> gameButton(int gameId) const;
    void showButtonImage(const std::shared_ptr<engine::ui::Button>& button, int gameId, int state);
    void waitForAnswer(bool on);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::Node> _createMark, _joinMark;
    std::shared_ptr<engine::Node> _createPanel, _joinPanel;
    std::shared_ptr<engine::ui::ListView> _gameListView;
    std::shared_ptr<engine::ui::Widget> _gameItemModel;
    std::shared_ptr<engine::ui::Button> _createBtn;
    std::vector<std::shared_ptr<engine::ui::Text>> _boxIdvec;
    BoxCodePad _pad{0};
    int _page = 0;
    std::vector<int> _gameList;
    int _curentGameID = kNoGame;
    std::map<int, std::shared_ptr<engine::Node>> _rules;
    std::shared_ptr<engine::Node> _ruleLayer;
    bool _closing = false;
};

}  // namespace hall

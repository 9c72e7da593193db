#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace native {
class BoxInfo;
class WaitingLayer;
}  // namespace native

namespace hall {

// What the box list decides without widgets.
namespace GameBoxListRules {
// "GameReplay/<game>/<save>.wrp" below the writable folder; nothing when the
// game id is not a positive number or the save id is not 1 to 64 of
// [A-Za-z0-9_-] (a save id from the web must not move the path).
std::optional<std::string> replayPath(const std::string& writable, int64_t gameId, const std::string& saveId);
// A replay answer belongs to the press when it is exactly that press's path.
bool replayAnswerMatches(const std::string& answer, const std::string& writable, int64_t gameId,
                         const std::string& saveId);
// The rows the overview is to show after a scroll to the bottom (5 more, at
// most the records held), or nothing when it shows them all already.
std::optional<int> grownShowCount(int showCount, int perPage, int records);
// The row (from 0) the overview puts at its bottom edge after rows were
// added: the last row shown before the addition.
int jumpRowAfterAdding(int rowsBefore);
// The x of player column k of n in a row: overview (2k+1)w, round
// (0.9+1.8k)w, w = floor(width / 2n).
float playerColumnX(float width, int n, int k, bool roundRow);
}  // namespace GameBoxListRules

// My open boxes (page 0) and the round logs of the boxes I played (page 1),
// with the rounds of one box and their replays.
class GameBoxListLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/game_box_list_layer.csb";
    static constexpr int kPerPage = 5;

    static std::shared_ptr<GameBoxListLayer> createWithData(int page) {
        return DialogBase::create<GameBoxListLayer>(std::nullopt, page);
    }
    const char* getTypeName() const override { return "GameBoxListLayer"; }

    void onCreate(int page);
    void onEnter() override;
    void onExit() override;
    void onClose() override { onBackBtnClick(); }
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onPageBtnClick(int page);
    void onUpdateGameBoxInfo(const std::shared_ptr<native::BoxInfo>& info, bool isUpdate);
    void onRecordListCallback();
    void onOverviewScrolledToBottom();
    void onRecordItemClick(const nlohmann::json& record);
    void onGameReplayBtnClick(int64_t gameId, const std::string& saveId);
    void onGameReplayCallBack(const std::string& path);
    void onShareBtnClick(int boxCode);
    void onBackBtnClick();
    void requestRecords();

    // Read by tests and the driver.
    int shownPage() const { return _shownPage; }
    int recordShowCount() const { return _recordItemShowCount; }
    int recordItemCount() const { return _recordItemCount; }
    bool roundListShown() const;
    bool waitingShown() const { return _waiting != nullptr; }
    const std::shared_ptr<engine::ui::ListView>& boxList() const { return _boxList; }
    const std::shared_ptr<engine::ui::ListView>& overviewList() const { return _overviewList; }
    const std::shared_ptr<engine::ui::ListView>& roundList() const { return _roundList; }
    const std::vector<int64_t>& recordGameList() const { return _recordGameList; }

private:
    void fillBoxRow(const std::shared_ptr<engine::ui::Widget>& row, int position, const native::BoxInfo& info, bool full);
    void boxCountChanged();
    void loadOverviewList();
    void updateOverviewList(bool afterScroll);
    void setPlayerColumns(const std::shared_ptr<engine::ui::Widget>& row, const nlohmann::json& players,
                          const nlohmann::json* roundPlayers, bool roundRow);
    void showWaitingLayer(bool on);
    void closeNow();

    int _page = 0;
    int _shownPage = -1;
    int _recordItemShowCount = kPerPage;
    int _recordItemCount = 0;
    std::optional<int64_t> _lastRoundLog;
    bool _recordListLoadFinish = true;
    std::vector<int64_t> _recordGameList;
    int64_t _gameId = 0;
    std::string _key;
    std::optional<int> _roundBoxCode;
    bool _closing = false;

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::Node> _createdMark, _recordMark, _createdPage, _recordPage;
    std::shared_ptr<engine::Node> _tipImg, _listPanel, _imgTip;
    std::shared_ptr<engine::ui::ListView> _boxList, _overviewList, _roundList;
    std::shared_ptr<engine::ui::Widget> _boxModel, _overviewModel, _roundModel;
    std::shared_ptr<native::WaitingLayer> _waiting;
};

}  // namespace hall

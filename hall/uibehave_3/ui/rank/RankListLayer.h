#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace native {
class WaitingLayer;
}

namespace hall {

// What the rank dialog decides without widgets.
namespace RankRules {

// A cached list answer may be shown while its expiry is later than `now`;
// an empty record, or one without an expiry, is asked again.
bool cacheValid(const nlohmann::json& cache, std::time_t now);
// A list answer is kept when the request succeeded, it says so, and both
// its rows and the user's own entry are there.
bool listAnswerUsable(bool ok, const nlohmann::json& answer);
// A number that may come as text; `fallback` for anything else.
int64_t intOf(const nlohmann::json& value, int64_t fallback = 0);
// What a value shows: text as it is, a number in digits, nothing otherwise.
std::string textOf(const nlohmann::json& value);
// A list status after a change was accepted: 0 becomes 1, anything else 0.
int64_t flippedStatus(const nlohmann::json& status);

}  // namespace RankRules

// The hall's two rank lists on two pages: the active (VIP) list with each
// player's motto and the day's score list. Each page has the user's own row
// to join or leave the list from; the active one opens the motto editor, the
// score one starts the hall's game. The lists are held in the hall's data
// until the server's expiry and are shown a page of rows at a time.
class RankListLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/rank_list_layer.csb";
    static constexpr const char* kMedalPrefix = "images/Rank3/no";
    static constexpr int kWaitingZ = 10;
    static constexpr int kEditorZ = 100;
    static constexpr int kRowsPerPage = 5;

    enum class List { Active = 0, Score = 1 };
    // The list's Type in a status change.
    static int64_t typeOf(List list) { return list == List::Active ? 1 : 3; }
    // How many rows a scroll to the bottom adds.
    static int pageStep(List list) { return list == List::Active ? 4 : 5; }

    static std::shared_ptr<RankListLayer> create() { return DialogBase::create<RankListLayer>(std::nullopt); }
    const char* getTypeName() const override { return "RankListLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Draws the own row of the active list again from the cache; the motto
    // editor calls it after a successful change.
    void updateMineActiveItem();

    void onListAnswer(List list, bool ok, const nlohmann::json& answer);
    void onTabClick(List list);
    void onJoinClick(List list, bool join);
    void onListScrolledToBottom(List list);
    void onBackBtnClick();
    void onProclaimBtnClick();
    void onGotoGameBtnClick();

    // For tests.
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::ListView>& listView(List list) const { return page(list).list; }
    const std::shared_ptr<engine::ui::Widget>& selfRow(List list) const { return page(list).selfRow; }
    const std::shared_ptr<engine::ui::Widget>& tipText(List list) const { return page(list).tip; }
    const std::shared_ptr<engine::ui::Widget>& pagePanel(List list) const { return page(list).panel; }
    int rowsShown(List list) const { return page(list).shown; }
    int rowsWanted(List list) const { return page(list).wanted; }
    bool statusPending(List list) const { return page(list).pending; }
    bool isWaiting() const { return _waitingLayer != nullptr; }
    bool isClosing() const { return _closing; }

private:
    struct Page {
        std::shared_ptr<engine::ui::Widget> panel, tab, highlight;
        std::shared_ptr<engine::ui::ListView> list;
        std::shared_ptr<engine::ui::Widget> model;
        std::shared_ptr<engine::ui::Widget> selfRow, tip, joinBtn, exitBtn;
        int shown = 0;
        int wanted = kRowsPerPage;
        bool loaded = true;
        bool pending = false;
    };

    Page& page(List list) { return _pages[static_cast<size_t>(list)]; }
    const Page& page(List list) const { return _pages[static_cast<size_t>(list)]; }
    nlohmann::json& cache(List list) const;
    void loadPage(List list, const char* panel, const char* listName, const char* selfRow);
    void setUpPage(List list, bool requestWhenStale);
    void requestList(List list);
    void choosePage(List list);
    void drawSelf(List list);
    void appendRows(List list);
    void fillRow(List list, const std::shared_ptr<engine::ui::Widget>& row, int position, const nlohmann::json& entry);
    void showWaitingOn(List list);
    void hideWaiting();
    void registerEvents();
    void dropEvents();
    std::shared_ptr<RankListLayer> self();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::array<Page, 2> _pages;
    std::shared_ptr<native::WaitingLayer> _waitingLayer;
    List _shownPage = List::Active;
    bool _closing = false;
    bool _registered = false;
};

}  // namespace hall

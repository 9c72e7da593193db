/*
 * Shows a player's open boxes on one page and the logs of finished boxes on another, where a click
 * on a log opens its rounds and a round can be replayed. Box rows come from the session's box map
 * and then follow update events; logs come from the hall data list, which is requested once the
 * entry animation ends. Each row is a clone of the first item in its list's layout, taken before
 * that list is emptied. Results arrive through hall events that are registered on entering and
 * removed on closing or leaving. Once the closing flag is set, clicks do nothing.
 */
#include "hall/uibehave_3/ui/rooms/GameBoxListLayer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <regex>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/GameBoxContracts.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/common/AppShare.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/PlazaController.h"
#include "native/PlazaSession.h"
#include "native/Records.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using json = nlohmann::json;

// ---- rules ----------------------------------------------------------------

namespace GameBoxListRules {

// Gives no path unless the game id is positive and the whole save id is 1 to 64 letters, digits,
// underscores or hyphens. With no dot or slash admitted, the id stays a single file name. For
// "/data", 12 and "ab_1" the result is "/data/GameReplay/12/ab_1.wrp"; "/data/" gives the same.
std::optional<std::string> replayPath(const std::string& writable, int64_t gameId, const std::string& saveId) {
    static const std::regex kSaveId("[A-Za-z0-9_-]{1,64}");
    if (gameId <= 0 || !std::regex_match(saveId, kSaveId)) return std::nullopt;
    std::string base = writable;
    if (!base.empty() && base.back() != '/') base += '/';
    return base + "GameReplay/" + std::to_string(gameId) + "/" + saveId + ".wrp";
}

// Rebuilds the expected path and compares the full text, so another spelling of the same location
// does not match. An empty answer or an id that replayPath rejects is false.
bool replayAnswerMatches(const std::string& answer, const std::string& writable, int64_t gameId,
                         const std::string& saveId) {
    const auto path = replayPath(writable, gameId, saveId);
    return path && !answer.empty() && answer == *path;
}

// Gives the next number of rows to show, or nothing when all are shown already. With 25 records
// and pages of 10, a count of 10 grows to 20, then to 25, and then there is no further step.
std::optional<int> grownShowCount(int showCount, int perPage, int records) {
    if (records <= showCount) return std::nullopt;
    return std::min(showCount + perPage, records);
}

// The index of the last row that was there before the addition: 10 rows give 9. An empty list
// gives 0 rather than -1.
int jumpRowAfterAdding(int rowsBefore) { return std::max(rowsBefore - 1, 0); }

// Divides the width into 2n whole-pixel units and spaces the columns by them. With width 800 and
// four players the unit is 100: overview columns stand at 100, 300, 500 and 700, round columns at
// 90, 270, 450 and 630. The early return keeps n = 0 out of the division.
float playerColumnX(float width, int n, int k, bool roundRow) {
    if (n <= 0) return 0;
    const float w = std::floor(width / static_cast<float>(2 * n));
    return roundRow ? (0.9f + 1.8f * static_cast<float>(k)) * w : static_cast<float>(2 * k + 1) * w;
}

}  // namespace GameBoxListRules

namespace {

// Lets helpers that only read a row take a const node although the search wants a mutable one.
// Callers test the result, since a layout may lack the name.
template <typename T>
std::shared_ptr<T> below(const engine::Node* root, const std::string& name) {
    return GameClientLibUtil::seekChildByName<T>(const_cast<engine::Node*>(root), name);
}

// A label missing from the layout is passed over, so a row can be filled without every text being
// present.
void setText(const engine::Node* row, const std::string& name, const std::string& text) {
    if (auto t = below<engine::ui::Text>(row, name)) t->setString(text);
}

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again and the loop ends. The key must not be empty: an empty one matches at every position.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + value.size()))
        text.replace(p, key.size(), value);
    return text;
}

// Formats in the device's time zone. The result is empty when the conversion fails or the text
// does not fit the 64-byte buffer with its terminator.
std::string localTime(int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    char out[64];
    return std::strftime(out, sizeof out, format, &tm) ? std::string(out) : std::string();
}

// Reads a field leniently: a missing key, a null or a number sent as a string all give 0, so
// callers cannot tell these from a real 0. Fractions are cut toward zero, 3.9 becoming 3.
int64_t number(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) return 0;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number()) return static_cast<int64_t>(it->get<double>());
    return 0;
}

std::string text(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference, not a copy, so the result is valid only as long as the passed value is. The
// static empty array lets callers loop without a test when the field is absent or not a list.
const json& listAt(const json& j, const char* key) {
    static const json kEmpty = json::array();
    if (!j.is_object()) return kEmpty;
    const auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : kEmpty;
}

// An empty name means the game is unknown here. Box rows then fall back to the general client
// name, while sharing stops.
std::string gameName(int64_t gameId) {
    if (gameId <= 0 || !native::Runtime::current()) return {};
    auto game = native::theObjectMgr().GetGame(static_cast<int>(gameId));
    return game ? game->GetName() : std::string();
}

// The registry is asked before creating, so a build without the game list module yields an empty
// list and only the own game's records are requested.
std::vector<int> offeredGames() {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(GameBoxModules::kGameList)) return {};
    auto list = registry.create<GameBoxGameList>(GameBoxModules::kGameList);
    return list ? list->vaildGame : std::vector<int>{};
}

std::string writable() { return native::Runtime::current() ? native::Runtime::current()->writablePath() : ""; }

// Refers to the hall's live list, which a later answer may change. Whatever must outlast the
// current call, such as a row's listener, has to copy its record.
const json& records() {
    static const json kNone = json::array();
    if (!HallContext::current()) return kNone;
    const json& r = theHallDataMgr().gameBoxRecordList;
    return r.is_array() ? r : kNone;
}

}  // namespace

// ---- the dialog -----------------------------------------------------------

void GameBoxListLayer::onCreate(int page) {
    // Any page other than 1 opens the list of boxes.
    _page = page == 1 ? 1 : 0;
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("bg_img");
    // Listeners hold the dialog weakly. The dialog owns the widgets and the widgets own the
    // listeners, so a strong pointer would form a cycle and keep all of them alive.
    std::weak_ptr<GameBoxListLayer> weak = std::static_pointer_cast<GameBoxListLayer>(shared_from_this());
    // The closing test drops clicks that land while the close animation is still running.
    auto on = [weak](const std::shared_ptr<engine::ui::Widget>& w, std::function<void(GameBoxListLayer&)> fn) {
        w->setTouchEnabled(true);
        w->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto s = weak.lock(); s && !s->_closing) fn(*s);
        });
    };
    // Back plays its click when it closes; the tabs are silent.
    on(require<engine::ui::Button>("back_btn"), [](GameBoxListLayer& s) { s.onBackBtnClick(); });
    on(require<engine::ui::Widget>("created_list_label"), [](GameBoxListLayer& s) { s.onPageBtnClick(0); });
    on(require<engine::ui::Widget>("record_list_label"), [](GameBoxListLayer& s) { s.onPageBtnClick(1); });
    _createdMark = require<engine::Node>("created_list_btn");
    _recordMark = require<engine::Node>("record_list_btn");
    _createdPage = require<engine::Node>("created_list_bg");
    _recordPage = require<engine::Node>("record_list_bg");
    _tipImg = require<engine::Node>("tip_img");
    _listPanel = require<engine::Node>("list_panel");
    _imgTip = require<engine::Node>("img_tip");

    _boxList = require<engine::ui::ListView>("created_box_list");
    _overviewList = require<engine::ui::ListView>("record_overview_list");
    _roundList = require<engine::ui::ListView>("record_item_list");
    // Clones the layout's sample row before clearing the list, because clearing may release the
    // original. A list without a sample gives a null model, and the code that builds rows tests
    // for that.
    auto takeModel = [](const std::shared_ptr<engine::ui::ListView>& list) {
        auto item = list->getItem(0);
        auto model = item ? item->cloneWidget() : nullptr;
        list->removeAllItems();
        return model;
    };
    _boxModel = takeModel(_boxList);
    _overviewModel = takeModel(_overviewList);
    _roundModel = takeModel(_roundList);
    _overviewList->setVisible(true);
    _roundList->setVisible(false);
    _imgTip->setVisible(true);
    _overviewList->addEventListener(engine::ui::ListView::ccListViewCallback{});
    // The cast selects the scroll view's listener, whose event type reports reaching the bottom;
    // that event drives the paging of the overview.
    static_cast<engine::ui::ScrollView*>(_overviewList.get())
        ->addEventListener([weak](engine::ui::Widget*, engine::ui::ScrollView::EventType type) {
            if (type != engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM) return;
            if (auto s = weak.lock()) s->onOverviewScrolledToBottom();
        });

    // Positions count only entries that have data: a null entry is skipped before the increment,
    // so the visible numbers stay 1, 2, 3 without a gap.
    if (native::Runtime::current() && _boxModel) {
        int position = 0;
        for (const auto& [code, info] : native::theMyself().GetGameboxInfoMap()) {
            if (!info) continue;
            auto row = _boxModel->cloneWidget();
            _boxList->pushBackCustomItem(row);
            fillBoxRow(row, ++position, *info, true);
        }
    }
    boxCountChanged();
    // The switch hides the share picture and, with it, every row's share
    // button: a hidden share must not be reachable from the rows.
    if (native::Runtime::current() &&
        native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_GAME_BOX_SHARE_HIDE))
        require<engine::Node>("img_share")->setVisible(false);
    // Has to come last, as it switches the marks and pages looked up above and may fill the
    // overview from its model.
    onPageBtnClick(_page);
}

void GameBoxListLayer::onEnter() {
    DialogBase::onEnter();
    std::weak_ptr<GameBoxListLayer> weak = std::static_pointer_cast<GameBoxListLayer>(shared_from_this());
    if (HallContext::current()) {
        auto& bus = theHallEventMgr();
        auto self = shared_from_this();
        // The pointer form of any_cast gives null for a wrong type instead of throwing, so a
        // malformed event is dropped. A missing second argument counts as false, which
        // onUpdateGameBoxInfo takes as the removal of a listed box.
        bus.registerUiHandler(HallEventType::EVENT_UPDATE_GAMEBOXINFO, self, [weak](const HallEventArgs& a) {
            auto s = weak.lock();
            if (!s || !a.has(0)) return;
            const auto* info = std::any_cast<std::shared_ptr<native::BoxInfo>>(&a.values()[0]);
            if (!info || !*info) return;
            const auto* update = a.has(1) ? std::any_cast<bool>(&a.values()[1]) : nullptr;
            s->onUpdateGameBoxInfo(*info, update && *update);
        });
        bus.registerUiHandler(HallEventType::EVENT_BOX_RECORD_LIST, self, [weak](const HallEventArgs&) {
            if (auto s = weak.lock()) s->onRecordListCallback();
        });
        // An event without a string path is passed on as an empty one, which the callback reports
        // as a failed download.
        bus.registerUiHandler(HallEventType::EVENT_GAME_REPLAY_DOWNLOADED, self, [weak](const HallEventArgs& a) {
            auto s = weak.lock();
            if (!s) return;
            const auto* path = a.has(0) ? std::any_cast<std::string>(&a.values()[0]) : nullptr;
            s->onGameReplayCallBack(path ? *path : std::string());
        });
    }
    // The request waits for the end of the entry animation and is dropped if the dialog began to
    // close meanwhile.
    showEnterAnimation(_rootNode, [weak] {
        if (auto s = weak.lock(); s && !s->_closing) s->requestRecords();
    });
}

// closeNow removes the handlers earlier; this also covers a dialog that leaves the scene by
// another way.
void GameBoxListLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeUiHandler(shared_from_this());
    DialogBase::onExit();
}

// Puts the own game first, then the offered games that the object manager knows. With own game 12
// and offered 12, 30 and 41, where 41 is unknown, the request carries 12 and 30.
void GameBoxListLayer::requestRecords() {
    _recordGameList.clear();
    const int own = native::Runtime::current() ? native::theConfigMgr().GetGameId() : 0;
    _recordGameList.push_back(own);
    for (int game : offeredGames()) {
        if (game == own || !native::Runtime::current() || !native::theObjectMgr().GetGame(game)) continue;
        _recordGameList.push_back(game);
    }
    // The waiting panel appears only when there is nothing to show yet; records already held stay
    // usable while newer ones are fetched. onRecordListCallback takes the panel away.
    if (records().empty()) showWaitingLayer(true);
    // The request table encodes the joined list once ("&" travels as %26).
    if (HallContext::current()) theVeskApiRequestLua().requestBoxRecordList(_recordGameList);
}

// Decides whether Back returns to the overview or closes the dialog.
bool GameBoxListLayer::roundListShown() const { return _roundList && _roundList->isVisible(); }

// Choosing the boxes page asks the session for an update each time. Choosing the records page
// fills the overview only if records are held; otherwise the list callback does it later, and it
// relies on the shown page stored here.
void GameBoxListLayer::onPageBtnClick(int page) {
    if (page == 0) {
        if (native::Runtime::current()) native::thePlazaSession().SendUpdateBoxList();
    } else if (!records().empty()) {
        loadOverviewList();
    }
    _shownPage = page;
    _createdMark->setVisible(page == 0);
    _createdPage->setVisible(page == 0);
    _recordMark->setVisible(page != 0);
    _recordPage->setVisible(page != 0);
}

// ---- my boxes -------------------------------------------------------------

void GameBoxListLayer::fillBoxRow(const std::shared_ptr<engine::ui::Widget>& row, int position,
                                  const native::BoxInfo& info, bool full) {
    // The tag is the row's identity: onUpdateGameBoxInfo finds rows by it. Backgrounds alternate
    // with the position, so row 1 uses item_bg_2, row 2 item_bg_1 and row 3 item_bg_2 again.
    row->setTag(info.GetBoxCode());
    row->setName("box_item_" + std::to_string(info.GetBoxCode()));
    setText(row.get(), "num_text", std::to_string(position) + ".");
    if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(row))
        img->loadTexture("images/GameBoxList3/item_bg_" + std::to_string(position % 2 + 1) + ".png");
    // A row that only moved needs its new number and background; its texts and listeners are still
    // right.
    if (!full) return;
    const int code = info.GetBoxCode();
    setText(row.get(), "box_id_text", std::to_string(code));
    std::weak_ptr<GameBoxListLayer> weak = std::static_pointer_cast<GameBoxListLayer>(shared_from_this());
    row->setTouchEnabled(true);
    // Captures the code rather than the box data, which is only borrowed for this call and may be
    // gone when the row is clicked.
    row->addClickEventListener([weak, code](engine::ui::Widget*) {
        auto s = weak.lock();
        if (!s || s->_closing || !native::Runtime::current()) return;
        native::thePlazaController().tryEnterGameBox(code);
    });
    const std::string name = gameName(info.GetGameId());
    setText(row.get(), "game_name_text", name.empty() ? ClientString::get("STRING_CLIENT_NAME") : name);
    setText(row.get(), "settlement_text", info.GetSettleContent());
    if (auto share = below<engine::ui::Button>(row.get(), "share_btn")) {
        share->addClickEventListener([weak, code](engine::ui::Widget*) {
            if (auto s = weak.lock(); s && !s->_closing) s->onShareBtnClick(code);
        });
        if (native::Runtime::current() &&
            native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_GAME_BOX_SHARE_HIDE))
            share->setVisible(false);
    }
    // The controller's text is parsed as seconds. Text that is not a number makes stoll throw, and
    // the time then falls back to 0, so the row shows the local time of day at the epoch rather
    // than staying blank.
    int64_t created = 0;
    if (native::Runtime::current()) {
        const std::string secs = native::thePlazaController().formatTimeToString(info.GetCreateTime());
        try {
            created = std::stoll(secs);
        } catch (const std::exception&) {
            created = 0;
        }
    }
    setText(row.get(), "create_time_text", localTime(created, "%X"));
    auto wait = below<engine::ui::Text>(row.get(), "state_text_wait");
    auto start = below<engine::ui::Text>(row.get(), "state_text_start");
    const bool waiting = info.GetTableFlag() == native::GameDefine::BOX_TABLE_STATE_WAITING;
    if (wait) {
        // The pattern is read from the model because the row's own text loses its placeholder on
        // the first fill. From "$count$ in" a count of 2 gives "2 in"; a later fill with 3 would
        // find nothing to replace in that text.
        auto model = _boxModel ? below<engine::ui::Text>(_boxModel.get(), "state_text_wait") : nullptr;
        const std::string pattern = model ? model->getString() : std::string("$count$");
        wait->setString(replaced(pattern, "$count$", std::to_string(info.GetUserCount())));
        wait->setVisible(waiting);
    }
    if (start) start->setVisible(!waiting);
}

// Must follow each change in the number of rows. The panel and the empty-list tip are never
// visible together.
void GameBoxListLayer::boxCountChanged() {
    const auto count = static_cast<int>(_boxList->getItemCount());
    setText(_rootNode.get(), "created_count_text", std::to_string(count));
    _listPanel->setVisible(count > 0);
    _tipImg->setVisible(count == 0);
}

// Two facts choose the action: whether a row with this code exists and whether the event is an
// update. An existing row is refilled on an update and removed otherwise; an unknown box is
// inserted at the top on an update and ignored otherwise.
void GameBoxListLayer::onUpdateGameBoxInfo(const std::shared_ptr<native::BoxInfo>& info, bool isUpdate) {
    if (!info || !_boxModel) return;
    const auto before = _boxList->getItemCount();
    int found = -1;
    const auto& rows = _boxList->getItems();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->getTag() == info->GetBoxCode()) found = static_cast<int>(i);
    // Looks each row's box up again by its tag, so the data is current. A box the session no
    // longer knows leaves its row untouched, including its old number.
    auto refill = [this](size_t from, bool full) {
        const auto& all = _boxList->getItems();
        for (size_t i = from; i < all.size(); ++i) {
            auto known = native::Runtime::current() ? native::theMyself().FindGameBoxInfo(all[i]->getTag()) : nullptr;
            if (known) fillBoxRow(all[i], static_cast<int>(i) + 1, *known, full);
        }
    };
    if (found >= 0 && isUpdate) {
        // An update that carries no changed fields leaves the row as it is.
        if (info->HasUpdateMask()) fillBoxRow(rows[static_cast<size_t>(found)], found + 1, *info, true);
    } else if (found >= 0) {
        _boxList->removeItem(found);
        // The rows below have moved up by one, so renumbering starts at the removed index: after
        // index 2 is removed, the row now at 2 gets number 3. Rows above keep their numbers.
        refill(static_cast<size_t>(found), false);
    } else if (isUpdate) {
        auto row = _boxModel->cloneWidget();
        _boxList->insertCustomItem(row, 0);
        fillBoxRow(row, 1, *info, true);
        // The new row takes index 0 and pushes all others down, so each of them needs a new
        // number; here they are refilled in full.
        refill(1, true);
    }
    if (_boxList->getItemCount() != before) boxCountChanged();
    _boxList->refreshView();
}

void GameBoxListLayer::onShareBtnClick(int boxCode) {
    if (!native::Runtime::current()) return;
    // The box is looked up at the time of the click, since it may have gone since the row was
    // built.
    auto box = native::theMyself().FindGameBoxInfo(boxCode);
    if (!box) return;
    const std::string name = gameName(box->GetGameId());
    if (name.empty()) return;
    auto& cfg = native::theConfigMgr();
    std::string host = AppShare::homePageUrl();
    // The page path below is appended directly, so the host must end in a slash; an empty host
    // stays empty.
    if (!host.empty() && host.back() != '/') host += '/';
    const std::string code = std::to_string(boxCode);
    json record{{"site", host},
                {"siteUrl", host},
                {"titleUrl", host},
                {"title", "Vesk<" + name + "> 包厢号：【" + code + "】<点击加入>"},
                {"url", host + "wx/wx_fx.html?gameid=" + std::to_string(cfg.GetGameId()) +
                            "&appid=" + std::to_string(cfg.GetAppId()) + "&boxid=" + code + "&command=entergamebox"},
                {"text", "Hi，我在玩" + name + ", 开了一个" + box->GetSettleContent() + "场包厢，快来一起玩吧！"},
                {"imagePath", engine::FileUtils::getInstance().fullPathForFilename("images/addin/game/logo/icon.png")}};
    // The callback captures nothing from the dialog, so the result toast does not depend on the
    // dialog still being open. Result codes outside the four cases show nothing.
    AppShare::share(&record, [](int result, const std::string&) {
        const char* key = nullptr;
        switch (result) {
            case AppShare::kShareSuccess: key = "STRING_SHARE_SUCCEED"; break;
            case AppShare::kShareFail: key = "STRING_SHARE_FAIL"; break;
            case AppShare::kShareCancel: key = "STRING_SHARE_CANCEL"; break;
            case AppShare::kShareTimeOut: key = "STRING_SHARE_NETWORK_REEOR"; break;
            default: return;
        }
        ToastLayer::show(ClientString::get(key));
    });
}

// ---- round logs -----------------------------------------------------------

void GameBoxListLayer::onRecordListCallback() {
    // The panel goes even when the answer brought no records; the empty-list picture then stays,
    // since only loadOverviewList hides it. If the other page is in front, filling waits until the
    // records tab is chosen.
    showWaitingLayer(false);
    if (!records().empty() && _shownPage == 1) loadOverviewList();
}

void GameBoxListLayer::loadOverviewList() {
    _imgTip->setVisible(false);
    _overviewList->setVisible(true);
    _roundList->setVisible(false);
    const std::optional<int64_t> stamp = HallContext::current() ? theHallDataMgr().lastRoundLog : std::nullopt;
    // With an unchanged stamp the existing rows are kept, so switching tabs does not rebuild them
    // or lose the pages already added. When the hall has no stamp the comparison fails and the
    // list is rebuilt each time.
    if (_lastRoundLog && _lastRoundLog == stamp) return;
    _lastRoundLog = stamp ? stamp : std::optional<int64_t>(0);
    _overviewList->removeAllItems();
    // Goes together with emptying the list: updateOverviewList continues from this count, so a
    // stale value would skip the first records.
    _recordItemCount = 0;
    // A count lowered by a shorter earlier answer does not shrink the first
    // page of a longer one.
    _recordItemShowCount = std::max(_recordItemShowCount, kPerPage);
    updateOverviewList(false);
}

// Appends the rows missing between the built count and the wanted count, and leaves existing ones
// alone. Records are taken from the end of the array: with 25 held and growth from 10 to 20, p
// runs from 11 to 20 and reads indexes 14 down to 5.
void GameBoxListLayer::updateOverviewList(bool afterScroll) {
    const json& all = records();
    const int held = static_cast<int>(all.size());
    _recordItemShowCount = std::min(_recordItemShowCount, held);
    const int before = _recordItemCount;
    std::weak_ptr<GameBoxListLayer> weak = std::static_pointer_cast<GameBoxListLayer>(shared_from_this());
    for (int p = _recordItemCount + 1; p <= _recordItemShowCount && _overviewModel; ++p) {
        const json& record = all[static_cast<size_t>(held - p)];
        if (!record.is_object()) continue;
        auto row = _overviewModel->cloneWidget();
        const int64_t code = number(record, "BoxCode");
        row->setName("record_item_" + std::to_string(code));
        // The fresh clone still holds the placeholder, so its own text can serve as the pattern.
        if (auto t = below<engine::ui::Text>(row.get(), "boxid_text"))
            t->setString(replaced(t->getString(), "$boxId$", std::to_string(code)));
        setText(row.get(), "time_text", localTime(number(record, "BeginTime"), "%Y-%m-%d %X"));
        setText(row.get(), "game_name_text", gameName(number(record, "GameId")));
        setPlayerColumns(row, listAt(record, "Players"), nullptr, false);
        row->setTouchEnabled(true);
        // The listener keeps its own copy of the record, because the hall's list may be replaced
        // while this row still exists.
        row->addClickEventListener([weak, record](engine::ui::Widget*) {
            if (auto s = weak.lock(); s && !s->_closing) s->onRecordItemClick(record);
        });
        _overviewList->pushBackCustomItem(row);
        ++_recordItemCount;
    }
    _overviewList->refreshView();
    // Brings the view back to the last old row, so reading goes on where the new rows begin. A
    // first fill passes false and does not jump.
    if (afterScroll && _recordItemCount > before)
        _overviewList->jumpToItem(GameBoxListRules::jumpRowAfterAdding(before), engine::Vec2(0, 0), engine::Vec2(0, 0));
    _recordListLoadFinish = true;
    native::WaitingLayer::show(false);
}

void GameBoxListLayer::onOverviewScrolledToBottom() {
    // While a page is being added the flag is false, so a bottom event raised by the refresh or
    // the jump cannot start another page. updateOverviewList sets it again and hides the overlay
    // shown below.
    if (!_recordListLoadFinish) return;
    const auto grown = GameBoxListRules::grownShowCount(_recordItemShowCount, kPerPage,
                                                        static_cast<int>(records().size()));
    if (!grown) return;
    _recordListLoadFinish = false;
    native::WaitingLayer::show(true);
    _recordItemShowCount = *grown;
    updateOverviewList(true);
}

void GameBoxListLayer::setPlayerColumns(const std::shared_ptr<engine::ui::Widget>& row, const json& players,
                                        const json* roundPlayers, bool roundRow) {
    // The two labels in the row are templates: they are hidden, and each player gets a clone of
    // both. A row lacking either one gets no columns at all.
    auto nameModel = below<engine::ui::Text>(row.get(), "user_name_text");
    auto scoreModel = below<engine::ui::Text>(row.get(), "user_points_text");
    if (!nameModel || !scoreModel) return;
    nameModel->setVisible(false);
    scoreModel->setVisible(false);
    const int n = static_cast<int>(players.size());
    if (n == 0) return;  // no players: no columns
    const float width = (roundRow ? _roundList : _overviewList)->getContentSize().width;
    for (int k = 0; k < n; ++k) {
        const json& player = players[static_cast<size_t>(k)];
        const float x = GameBoxListRules::playerColumnX(width, n, k, roundRow);
        auto name = std::static_pointer_cast<engine::ui::Text>(nameModel->cloneWidget());
        name->setName("user_name_text_" + std::to_string(k));
        name->setString(GameClientLibUtil::getShortName(player.is_object() ? text(player, "Nickname") : "", 14, 12));
        name->setPosition(engine::Vec2(x, nameModel->getPositionY()));
        name->setVisible(true);
        // Clones join the template's parent, so the height copied from the template means the same
        // place.
        nameModel->getParent()->addChild(name);
        auto score = std::static_pointer_cast<engine::ui::Text>(scoreModel->cloneWidget());
        score->setName("user_points_text_" + std::to_string(k));
        // A round that lists fewer players than the box shows no score for the rest.
        std::string points;
        // Without round players the score is the player's total in the box record. With them,
        // scores are matched to names by index alone, so both lists must keep the same player
        // order.
        if (!roundPlayers) {
            if (player.is_object()) points = std::to_string(number(player, "ScoreDiff"));
        } else if (k < static_cast<int>(roundPlayers->size()) && (*roundPlayers)[static_cast<size_t>(k)].is_object()) {
            points = std::to_string(number((*roundPlayers)[static_cast<size_t>(k)], "ScoreDiff"));
        }
        score->setString(points);
        score->setPosition(engine::Vec2(x, scoreModel->getPositionY()));
        score->setVisible(true);
        scoreModel->getParent()->addChild(score);
    }
}

void GameBoxListLayer::onRecordItemClick(const json& record) {
    // The lists are swapped before the early return below, so opening the same box again still
    // shows its rounds.
    _overviewList->setVisible(false);
    _roundList->setVisible(true);
    const int code = static_cast<int>(number(record, "BoxCode"));
    // The round rows from the last opening belong to this box code and are shown again without
    // rebuilding.
    if (_roundBoxCode && *_roundBoxCode == code) return;
    _roundList->removeAllItems();
    _roundBoxCode = code;
    const int64_t gameId = number(record, "GameId");
    bool canReplay = false;
    if (native::Runtime::current() && gameId > 0) {
        auto app = native::thePlazaController().getGameAppInfo(static_cast<int>(gameId));
        // Replay is offered only for a game whose app information names a replay entry; this holds
        // for all rounds of the box.
        canReplay = app && !app->GetReplayEntry().empty();
    }
    const json& players = listAt(record, "Players");
    std::weak_ptr<GameBoxListLayer> weak = std::static_pointer_cast<GameBoxListLayer>(shared_from_this());
    for (const json& round : listAt(record, "GameRounds")) {
        if (!round.is_object() || !_roundModel) continue;
        auto row = _roundModel->cloneWidget();
        const int64_t current = number(round, "CurrentRound");
        row->setName("round_item_" + std::to_string(current));
        if (auto t = below<engine::ui::Text>(row.get(), "round_text"))
            t->setString(replaced(t->getString(), "$round$", std::to_string(current)));
        setText(row.get(), "time_text", localTime(number(round, "BeginTime"), "%Y-%m-%d %X"));
        const std::string saveId = text(round, "GameSaveId");
        if (auto replay = below<engine::ui::Button>(row.get(), "replay_btn")) {
            // Replay needs a save id that can name a file; any other one leaves it off.
            const bool usable = canReplay && GameBoxListRules::replayPath(writable(), gameId, saveId).has_value();
            replay->setEnabled(usable);
            replay->setBright(usable);
            replay->addClickEventListener([weak, gameId, saveId](engine::ui::Widget*) {
                if (auto s = weak.lock(); s && !s->_closing) s->onGameReplayBtnClick(gameId, saveId);
            });
        }
        const json& roundPlayers = listAt(round, "GameRoundsPlayers");
        setPlayerColumns(row, players, &roundPlayers, true);
        _roundList->pushBackCustomItem(row);
    }
    _roundList->refreshView();
}

void GameBoxListLayer::onGameReplayBtnClick(int64_t gameId, const std::string& saveId) {
    if (HallContext::current()) theAudioMgr().playClick();
    const auto path = GameBoxListRules::replayPath(writable(), gameId, saveId);
    if (!path || !native::Runtime::current()) return;
    // A replay already on disk starts at once, with no waiting panel and no download.
    if (std::filesystem::exists(*path)) {
        native::theGameAppRuntime().StartReplay(native::thePlazaController().getGameAppInfo(static_cast<int>(gameId)),
                                                *path);
        return;
    }
    showWaitingLayer(true);
    // Stored before the download is asked for, so that even an immediate answer finds them. A
    // later press overwrites them, and an answer for the earlier replay then no longer matches.
    _gameId = gameId;
    _key = saveId;
    native::theAppDelegateBase().loadGameReplay(static_cast<int>(gameId), saveId);
}

// An empty path means failure and is reported without comparing it to the remembered press.
void GameBoxListLayer::onGameReplayCallBack(const std::string& path) {
    showWaitingLayer(false);
    if (path.empty()) {
        native::MessageBoxLayer::show(ClientString::get("STRING_GAME_REPLAY_DOWNLOADED_FAILED"));
        return;
    }
    // Only the answer for the press remembered last, by its exact path.
    if (!GameBoxListRules::replayAnswerMatches(path, writable(), _gameId, _key)) return;
    if (native::Runtime::current())
        native::theGameAppRuntime().StartReplay(native::thePlazaController().getGameAppInfo(static_cast<int>(_gameId)),
                                                path);
}

// Holds at most one panel, shared by the record request and the replay download; switching it on
// twice adds nothing. As a child of the record page it hides with that page, unlike the overlay
// used for paging.
void GameBoxListLayer::showWaitingLayer(bool on) {
    if (on) {
        if (_waiting || !_recordPage) return;
        _waiting = native::WaitingLayer::create();
        if (!_waiting) return;
        _waiting->setContentSize(_recordPage->getContentSize());
        _recordPage->addChild(_waiting, 1000);
    } else if (_waiting) {
        _waiting->removeFromParent();
        _waiting.reset();
    }
}

// ---- leaving --------------------------------------------------------------

void GameBoxListLayer::onBackBtnClick() {
    if (_closing) return;
    // Back first leaves the rounds for the overview; the dialog stays open and the next press can
    // close it.
    if (roundListShown()) {
        _roundList->setVisible(false);
        _overviewList->setVisible(true);
        return;
    }
    closeNow();
}

void GameBoxListLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing || !_bg->getParent()) return;
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space, not to the background's own. A touch released outside the background closes the
    // dialog, even from the round list.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) closeNow();
}

void GameBoxListLayer::closeNow() {
    if (_closing) return;
    // Set before anything else, so a second call returns at once and clicks during the animation
    // are ignored.
    _closing = true;
    if (HallContext::current()) {
        theAudioMgr().playClick();
        // Answers that come after this reach nobody.
        theHallEventMgr().removeUiHandler(shared_from_this());
    }
    runCloseAnimationAndRemove(_rootNode);
}

// Lets other code open the dialog by its module name; the first argument is the page, 0 when none
// is given.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.GameBoxListLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return GameBoxListLayer::createWithData(engine::moduleArg<int>(a, 0, 0));
});

}  // namespace hall

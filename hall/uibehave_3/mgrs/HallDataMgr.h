#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "native/Records.h"

namespace hall {

// The part of a match room daemon that the shared data drives.
class MatchRoomDaemonBase {
public:
    virtual ~MatchRoomDaemonBase() = default;
    virtual int64_t roomId() const = 0;
    virtual void setMatchName(const std::string& name) = 0;
    virtual void setSort(int sort) = 0;
    virtual void connect() = 0;
    virtual std::optional<std::string> getMatchTimer() const = 0;
    virtual void addMatchTimer() = 0;
    // Closes the daemon's room session and drops its bus handlers: a daemon
    // the shared data forgets must not keep answering for the last user.
    virtual void reset() = 0;
    bool _isReConnect = false;
    bool _isRestartApp = false;
};

// The hall's shared in-memory state of the logged-in user.
class HallDataMgr {
public:
    using DaemonFactory = std::function<std::shared_ptr<MatchRoomDaemonBase>(std::shared_ptr<native::RoomInfo>)>;

    HallDataMgr() { clean(); }

    void clean();
    void cleanTree();
    // Makes a daemon for a match room that has none; the tree node, when given,
    // names and sorts it.
    void addMatchRoomDaemon(const std::shared_ptr<native::RoomInfo>& roomInfo,
                            const std::shared_ptr<native::GameTreeNode>& node);
    void loadMatchRoomSigned();
    void checkMatchRoomTimerLayer();

    // The hall context installs the match room daemon's factory; a test may
    // put its own in. Without one no daemon is made.
    void setDaemonFactory(DaemonFactory f) { _daemonFactory = std::move(f); }

    // Declared fields, reset by clean().
    nlohmann::json inviteCodeInfo;  // null: nothing
    nlohmann::json signInInfo;
    nlohmann::json hallMainGame;
    nlohmann::json hallSubGame;
    nlohmann::json lastRoom;
    std::optional<std::string> mobilePhone;
    nlohmann::json gameBoxRecordList;
    std::optional<int64_t> lastRoundLog;
    nlohmann::json rankActiveList;
    nlohmann::json rankScoreList;
    nlohmann::json plazaMessageLog;
    std::optional<int64_t> lotteryId;
    std::optional<bool> bindedInviteCode;
    std::optional<int64_t> originalWealth;
    int mailCount = 0;
    nlohmann::json plazaSysMessage;
    std::optional<std::string> toastMsg;
    nlohmann::json accountList;  // null: nothing
    nlohmann::json extra;
    std::vector<std::shared_ptr<MatchRoomDaemonBase>> matchRoomDaemonList;
    std::map<int64_t, std::shared_ptr<MatchRoomDaemonBase>> matchRoomDaemonMap;
    std::vector<int64_t> matchRoomsSigned;
    nlohmann::json reliefWealthInfo;
    int64_t BankWealth = 0;
    // The bank password typed at the bank login, for this bank visit only:
    // it never reaches the saved account. Emptied when the bank closes and at
    // every login.
    std::string bankVisitPasswd;

    // Kept across logins.
    // The liveness score that fills the task centre's bar: the largest chest
    // threshold heard, kept from one task dialog to the next.
    int64_t livenessFullValue = 150;
    std::optional<bool> autoEnterGameBox;
    std::optional<int> BefPageIndex, CurPageIndex, TotalPageIndex;
    nlohmann::json PrizeDetail;
    std::optional<int64_t> PrizeId, PrizeTempId;
    bool replaceOrder = false;
    nlohmann::json updateJson;

private:
    DaemonFactory _daemonFactory;
};

}  // namespace hall

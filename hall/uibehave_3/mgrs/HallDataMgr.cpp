/*
 * Resets the logged-in user's shared state and looks after the match room daemons. The list keeps
 * daemons in the order they were added and the map finds them by room id, so both must change
 * together. Daemons have to be added before signed rooms are loaded, because loading only connects
 * daemons already in the list.
 */
#include "hall/uibehave_3/mgrs/HallDataMgr.h"

#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "native/Defines.h"

namespace hall {

void HallDataMgr::clean() {
    AccountRules::wipe(bankVisitPasswd);
    inviteCodeInfo = nullptr;
    signInInfo = nlohmann::json::object();
    lastRoom = nlohmann::json::array();
    mobilePhone.reset();
    gameBoxRecordList = nlohmann::json::array();
    lastRoundLog.reset();
    rankActiveList = nlohmann::json::array();
    rankScoreList = nlohmann::json::array();
    plazaMessageLog = nlohmann::json::array();
    lotteryId.reset();
    bindedInviteCode.reset();
    originalWealth.reset();
    mailCount = 0;
    plazaSysMessage = nlohmann::json::array();
    toastMsg.reset();
    accountList = nullptr;
    extra = nlohmann::json::object();
    // Forgotten daemons are reset first, so none keeps a session or a bus handler.
    const auto daemons = std::move(matchRoomDaemonList);
    matchRoomDaemonList.clear();
    for (const auto& d : daemons) {
        if (d) d->reset();
    }
    matchRoomDaemonMap.clear();
    matchRoomsSigned.clear();
    reliefWealthInfo = nlohmann::json::object();
    BankWealth = 0;
    cleanTree();
}

void HallDataMgr::cleanTree() {
    hallMainGame = nlohmann::json::array();
    hallSubGame = nlohmann::json::array();
}

// A room that already has a daemon keeps it, with its old name and sort; nothing is updated on a
// second call.
void HallDataMgr::addMatchRoomDaemon(const std::shared_ptr<native::RoomInfo>& roomInfo,
                                     const std::shared_ptr<native::GameTreeNode>& node) {
    if (!roomInfo || roomInfo->GetScoreType() != native::ScoreType::MATCH) return;
    const int64_t id = roomInfo->GetId();
    if (matchRoomDaemonMap.contains(id) || !_daemonFactory) return;
    std::shared_ptr<MatchRoomDaemonBase> daemon = _daemonFactory(roomInfo);
    if (!daemon) return;
    matchRoomDaemonList.push_back(daemon);
    matchRoomDaemonMap[id] = daemon;
    if (node) {
        daemon->setMatchName(node->GetName());
        daemon->setSort(node->GetSort());
    } else {
        // Without a tree node the sort is -1 and no name is set.
        daemon->setSort(-1);
    }
}

// The ids are used up by one call: a second call connects nothing, and an id with no daemon is
// dropped. Both flags are set before connect() so that it can see them.
void HallDataMgr::loadMatchRoomSigned() {
    const std::vector<int64_t> signedRooms = std::move(matchRoomsSigned);
    matchRoomsSigned = {};
    const auto daemons = matchRoomDaemonList;  // connect() may reorder the list
    for (int64_t id : signedRooms) {
        for (const auto& d : daemons) {
            if (d->roomId() != id) continue;
            d->_isReConnect = true;
            d->_isRestartApp = true;
            d->connect();
        }
    }
}

// Works on a copy of the list, so addMatchTimer() may change the original during the loop.
void HallDataMgr::checkMatchRoomTimerLayer() {
    const auto daemons = matchRoomDaemonList;
    for (const auto& d : daemons) {
        if (d->getMatchTimer()) d->addMatchTimer();
    }
}

}  // namespace hall

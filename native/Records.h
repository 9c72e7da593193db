#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "native/Types.h"

namespace native {

class GameTreeNode;

// One node of the plaza's game tree (station, category, game or room).
class GameTreeNode : public std::enable_shared_from_this<GameTreeNode> {
public:
    int GetId() const { return id; }
    int GetType() const { return type; }
    // Game id of a game node, room id of a room node, category id otherwise.
    int GetData() const { return data; }
    const std::string& GetName() const { return name; }
    int GetSort() const { return sort; }
    int64_t GetUiBehaveId() const { return uiBehaveId; }
    const std::string& GetValidWealthRange() const { return validWealthRange; }
    const std::string& GetBlackChannel() const { return blackChannel; }
    bool HasOption(uint32_t opt) const { return option && (*option & opt) == opt; }
    std::optional<uint32_t> GetOption() const { return option; }
    std::shared_ptr<GameTreeNode> GetParent() const { return parent.lock(); }
    size_t GetChildCount() const { return children.size(); }
    std::shared_ptr<GameTreeNode> GetChild(size_t i) const { return i < children.size() ? children[i] : nullptr; }

    void addChild(const std::shared_ptr<GameTreeNode>& child) {
        child->parent = weak_from_this();
        children.push_back(child);
    }

    int id = 0;
    int type = 0;
    int data = 0;
    std::string name;
    int sort = 0;
    int64_t uiBehaveId = 0;
    std::string validWealthRange;
    std::string blackChannel;
    std::optional<uint32_t> option;
    std::weak_ptr<GameTreeNode> parent;
    std::vector<std::shared_ptr<GameTreeNode>> children;
};

class GameInfo {
public:
    int GetId() const { return id; }
    const std::string& GetName() const { return name; }
    std::shared_ptr<GameTreeNode> GetGameTreeNode() const { return node.lock(); }

    int id = 0;
    std::string name;
    std::weak_ptr<GameTreeNode> node;
};

class CategoryInfo {
public:
    int GetType() const { return type; }
    int GetID() const { return id; }

    int id = 0;
    int type = 0;
};

class RoomInfo {
public:
    int GetId() const { return id; }
    int GetGameId() const { return gameId; }
    int GetScoreType() const { return scoreType; }
    int64_t GetMinScore() const { return minScore; }
    int64_t GetMaxScore() const { return maxScore; }
    const std::string& GetDisplayField1() const { return displayField1; }
    const std::string& GetDisplayField2() const { return displayField2; }
    const std::string& GetName() const { return name; }
    const std::string& GetMatchName() const { return matchName; }
    int GetMatchMode() const { return matchMode; }
    int GetMatchStage() const { return matchStage; }
    int GetMatchSignMode() const { return matchSignMode; }
    int GetMatchSignValue() const { return matchSignValue; }
    int GetMatcherCount() const { return matcherCount; }
    int GetMatchFeeType() const { return matchFeeType; }
    int GetMatchFeeValue() const { return matchFeeValue; }
    int GetMatchFeeCount() const { return matchFeeCount; }
    NativeTime GetValidTime() const { return validTime; }
    NativeTime GetInvalidTime() const { return invalidTime; }
    const std::string& GetRewardDetail() const { return rewardDetail; }
    const std::string& GetMatchDetail() const { return matchDetail; }
    uint32_t GetRoomOption() const { return roomOption; }

    int id = 0;
    int gameId = 0;
    int scoreType = 0;
    int64_t minScore = 0, maxScore = 0;
    std::string displayField1, displayField2, name, matchName;
    int matchMode = 0, matchStage = 0, matchSignMode = 0, matchSignValue = 0, matcherCount = 0;
    int matchFeeType = 0, matchFeeValue = 0, matchFeeCount = 0;
    NativeTime validTime, invalidTime;
    std::string rewardDetail, matchDetail;
    uint32_t roomOption = 0;
    std::string host;  // where the room server is reached
    int port = 0;
};

// An item kind of the plaza: fields read by name, as the client does.
struct ItemPrototype {
    int itemId = 0;
    std::string name;
    std::string intro;
    int imageId = 0;
    int equipSlotId = 0;  // 0: cannot be equipped
    bool onBag = false;
    int64_t price = 0;    // wealth; 0: not sold for wealth
    int64_t vbPrice = 0;  // VB; 0: not sold for VB
    int mallid = 0;       // 0: not in the mall
    bool onsale = false;
    int hotFlag = 0;
};

// One item the local user owns.
struct UserItem {
    int itemId = 0;
    int64_t count = 0;
    NativeTime timeExpired;  // 0: never
};

// One private room (box) of the local user.
class BoxInfo {
public:
    int GetBoxCode() const { return boxCode; }
    int GetGameId() const { return gameId; }
    int GetRoomId() const { return roomId; }
    const std::string& GetSettleContent() const { return settleContent; }
    NativeTime GetCreateTime() const { return createTime; }
    int GetTableFlag() const { return tableFlag; }
    int GetUserCount() const { return userCount; }
    bool HasUpdateMask() const { return updateMask; }

    int boxCode = 0, gameId = 0, roomId = 0;
    std::string settleContent;
    NativeTime createTime;
    int tableFlag = 0;
    int userCount = 0;
    bool updateMask = false;
};

struct PlazaSysMsg {
    std::string content;
    int repeatTimes = 0;  // 0: no limit
    TimeRange validTimeRange;
};

// A saved login of the account store. userPasswd holds the kept form (never
// the typed password); bankPasswd lives in the secret store and is only held
// here while the record is in memory.
struct AccountRecord {
    int loginType = 0;
    std::string accessToken;
    int64_t userId = 0;
    NativeTime tokenExpireTime;
    std::string thirdPlatformId;
    std::string bankPasswd;
    std::string userName;
    std::string userPasswd;
    std::string customFaceId;
    int faceId = 0;
};

// A game package as the runtime knows it (install and update state).
class GameAppInfo {
public:
    bool IsBuiltIn() const { return builtIn; }
    bool IsAppUpdateChecked() const { return updateChecked; }
    int GetUpdateStatus() const { return updateStatus; }  // 0 idle, 1 running, 2 failed, 3 done
    int GetUpdatePercent() const { return updatePercent; }
    int GetGameId() const { return gameId; }
    bool IsInstalled() const { return installed; }
    bool HasUpdate() const { return hasUpdate; }
    bool IsFastStartApp() const { return fastStart; }
    bool IsDirectStartApp() const { return directStart; }
    const std::string& GetReplayEntry() const { return replayEntry; }
    const std::string& GetAppVersion() const { return version; }
    const std::string& GetAppName() const { return appName; }
    // Starts the app on that room session; the result comes as EVENT_START_APP.
    void StartAppFormLua(const std::shared_ptr<class RoomSession>& session);

    int gameId = 0;
    bool builtIn = true, updateChecked = true, installed = true, hasUpdate = false;
    bool fastStart = false, directStart = false;
    int updateStatus = 0, updatePercent = 0;
    std::string replayEntry, version = "1.0.0", appName;
    // The module prefix of the game's package; this client carries one card game.
    std::string packageName = "baohuang";
};

}  // namespace native

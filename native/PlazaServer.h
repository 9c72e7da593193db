#pragma once

#include <cstdint>
#include <string>

#include "native/Types.h"

namespace native {

// Who logs in, as the plaza controller was told before connectPlaza().
// passwdKept is the kept password form, never the typed text.
struct LoginIdentity {
    int loginType = 0;
    int64_t userId = 0;
    std::string userName;
    std::string passwdKept;
    std::string accessToken;
    std::string mobilephoneNum;
    std::string guestSerialId;
    std::string thirdPlatformId;
    bool hasBankPwd = false;
    std::string deviceId;
};

// A private room (game box) to create, with the choices of the game's rule
// page; options are comma-separated Key=value pairs the plaza takes as they stand.
struct CreateGameBoxRequest {
    int gameId = 0;
    int boxRound = 0;
    int64_t baseScore = 0;
    std::string options;
    int duration = 0;
    int payRule = 0;
    int reqChairCount = 0;
    bool reqCanStart = false;
};

// The plaza server behind thePlazaSession. The runtime hands each request
// over at once; the server answers later, on the main loop, through the
// runtime's objects (events of thePlazaSession, theMyself, theObjectMgr).
// Without a server every request is only logged, and a test fires the
// answers itself. A server answers every request: each is pure virtual.
class PlazaServer {
public:
    virtual ~PlazaServer() = default;
    virtual void login(const LoginIdentity& who) = 0;
    virtual void logout() = 0;
    virtual void checkBankPassInit(int64_t userId) = 0;
    virtual void loginBank(const std::string& password, int verifyType) = 0;
    virtual void depositWealth(int64_t amount) = 0;
    virtual void withdrawWealth(const std::string& bankPassword, int64_t amount, int verifyType) = 0;
    virtual void modifyBankPass(const std::string& oldPass, const std::string& newPass) = 0;
    virtual void modifyPassword(const std::string& oldPass, const std::string& newPass) = 0;
    virtual void modifyNickname(const std::string& nickname) = 0;
    virtual void modifyProfile(const PropertyData& data) = 0;
    virtual void equipSlotEquip(int slotId, int itemId) = 0;
    virtual void equipSlotUnwield(int slotId) = 0;
    virtual void sysSync() = 0;
    virtual void speakOverAll(const std::string& text) = 0;
    virtual void questShareWechat(int questId) = 0;
    virtual void buyMallItem(int mallId, int count, int payType) = 0;
    virtual void buyItemPacket(int itemId, int count, bool flag) = 0;
    virtual void updateBoxList() = 0;
    // Creates a box and seats its creator, or seats the user in the open box
    // of that code: the box comes back as EVENT_UPDATE_GAMEBOXINFO and the seat
    // as EVENT_USER_JOIN_BOX (PlazaController::joinedBox); a refusal as the
    // room controller's EVENT_ENTER_GAMEBOX_ERROR.
    virtual void createGameBox(const CreateGameBoxRequest& request) = 0;
    virtual void joinGameBox(int boxCode) = 0;
};

}  // namespace native

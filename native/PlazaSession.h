#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "native/Event.h"
#include "native/Myself.h"
#include "native/PlazaServer.h"
#include "native/Types.h"

namespace native {

class Runtime;

// The plaza (hall server) connection. Every Send* returns at once; its answer
// is the event named beside it.
class PlazaSession : public ScriptObject {
public:
    enum EventType : int {
        EVENT_USER_UPDATE = 1,           // ()  read fields with theMyself().IsFieldUpdate
        EVENT_UPDATE_GAMEBOXINFO,        // (shared_ptr<BoxInfo>, bool isUpdate: false = gone)
        EVENT_MODIFY_PASSWORD,           // (int64 code)
        EVENT_RECEIVE_GAME_TREE,         // ()
        EVENT_CHECK_BANK_PASS_INIT,      // (bool bank password set)
        EVENT_DEPOSIT_WEALTH,            // (int64 code)
        EVENT_WITHDRAW_WEALTH,           // (int64 code)
        EVENT_MODIFY_BANK_PASS,          // (int64 code)
        EVENT_QUERY_GAMEBOXINFO,         // (int64 box code)
        EVENT_PLAZA_MESSAGE,             // (int64 type, int64 flags, string text)
        EVENT_BUY_ITEM,                  // (int64 BuyItemResult)
        EVENT_MODIFY_NICKNAME,           // (int64 code)
        EVENT_ITEM_UPDATE,               // (int64 item id)
        EVENT_USER_MOBILE_LOGIN_TOKEN,   // (int64 user id, string token)
        EVENT_SERVER_TIME,               // (NativeTime)
        EVENT_ROOM_INFO_UPDATED,         // ()
        EVENT_EQUIP_SLOT_EQUIP,          // (int64 code)
        EVENT_EQUIP_SLOT_UNWIELD,        // (int64 code)
        EVENT_QUERY_ROOMS_OPENED,        // ()
        EVENT_BUY_MALL,                  // (int64 BuyItemResult)
        EVENT_LOGIN_SUCCESS,             // ()
        EVENT_PLAZA_INIT_FINISHED,       // ()
        EVENT_RECEIVE_GAME_TREE_BEFORE,  // ()
        EVENT_NEW_LETTER,                // (int64 letter id, int64 kind, string sender, string title)
        EVENT_UNREAD_LETTER_COUNT,       // (int64 unread letters, int64 unread notices)
        EVENT_USER_GET_BANK_WEALTH,      // (int64 bank wealth)
        EVENT_LOGIN_BANK,                // (int64 code, int64 bank wealth)
        EVENT_USER_JOIN_BOX,             // (int64 box code, int64 room id, int64 game id)
        EVENT_PLAZA_SYS_MSGS,            // ()  read theObjectMgr().GetPlazaSysMsgs()
        EVENT_USER_MATCH_ROOM_SIGNED,    // (shared_ptr<NativeList<int64_t>> room ids)
        // Not relayed by the hall: a refused plaza login (code LoginResult, text).
        EVENT_LOGIN_ERROR,
        EVENT_CONNECT_CLOSED,  // ()
        EVENT_TYPE_COUNT
    };

    explicit PlazaSession(Runtime& rt) : ScriptObject("thePlazaSession"), _rt(rt) {}

    void SendCheckBankPassInit(int64_t userId);
    void SendLoginBank(const std::string& password, int verifyType);
    void SendDepositWealth(int64_t amount);
    void SendWithdrawWealth(const std::string& bankPassword, int64_t amount, int verifyType);
    void SendModifyBankPass(const std::string& oldPass, const std::string& newPass);
    void SendModifyPassword(const std::string& oldPass, const std::string& newPass);
    void SendModifyNickname(const std::string& nickname);
    void SendModifyProfile(const PropertyData& data);
    void SendEquipSlotEquip(int slotId, int itemId);
    void SendEquipSlotUnwield(int slotId);
    void SendSysSync();
    void SendSpeakOverAll(const std::string& text);
    void SendQuestShareWechat(int questId);
    void SendBuyMallItem(int mallId, int count, int payType);
    void SendBuyItemPacket(int itemId, int count, bool flag);
    void SendUpdateBoxList();
    int GetNetworkLag() const { return _networkLag; }

    // Server side, on the main loop: a plaza server hands its answers over
    // through these, so that every server leaves the client in the same state.
    // The login is accepted: the local user, the session key and the saved
    // account are set, then EVENT_LOGIN_SUCCESS is delivered.
    void acceptLogin(const UserRecord& user, const std::string& sessionKey, const AccountRecord& account);
    // The login is refused: EVENT_LOGIN_ERROR, and a toast of the text.
    void refuseLogin(int code, const std::string& text);
    // Takes the new user record; EVENT_USER_UPDATE when a field changed.
    void deliverUserUpdate(const UserRecord& user);

    bool IsConnected() const { return _connected; }
    void setNetworkLag(int ms) { _networkLag = ms; }
    void setConnected(bool on) { _connected = on; }

private:
    Runtime& _rt;
    int _networkLag = 0;
    bool _connected = false;
};

}  // namespace native

/*
 * Passes the client's requests to the plaza server and applies the server's answers to the local
 * user, the account store and the listeners. Each Send method writes a call log entry, then
 * forwards its arguments unchanged if a server is attached; it returns no result, as answers
 * arrive later as events. In the other direction, a server calls the accept, refuse and deliver
 * methods, which update shared state before they fire the matching event.
 */
#include "native/PlazaSession.h"

#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace native {

namespace {
std::string num(int64_t v) {
    return std::to_string(v);
}
}  // namespace

#define PLAZA_LOG(method, ...) _rt.callLog().record(objectName(), method, {__VA_ARGS__})
// Expands to an open if statement, so an else written after it would attach to this if. Inside the
// argument, the name s means the server pointer and would hide a parameter of that name.
#define PLAZA_SERVER(call) \
    if (auto* s = _rt.plazaServer()) s->call

void PlazaSession::SendCheckBankPassInit(int64_t userId) {
    PLAZA_LOG("SendCheckBankPassInit", num(userId));
    PLAZA_SERVER(checkBankPassInit(userId));
}

void PlazaSession::SendLoginBank(const std::string& password, int verifyType) {
    PLAZA_LOG("SendLoginBank", secretArg(password), num(verifyType));
    PLAZA_SERVER(loginBank(password, verifyType));
}

void PlazaSession::SendDepositWealth(int64_t amount) {
    PLAZA_LOG("SendDepositWealth", num(amount));
    PLAZA_SERVER(depositWealth(amount));
}

void PlazaSession::SendWithdrawWealth(const std::string& bankPassword, int64_t amount, int verifyType) {
    PLAZA_LOG("SendWithdrawWealth", secretArg(bankPassword), num(amount), num(verifyType));
    PLAZA_SERVER(withdrawWealth(bankPassword, amount, verifyType));
}

void PlazaSession::SendModifyBankPass(const std::string& oldPass, const std::string& newPass) {
    PLAZA_LOG("SendModifyBankPass", secretArg(oldPass), secretArg(newPass));
    PLAZA_SERVER(modifyBankPass(oldPass, newPass));
}

void PlazaSession::SendModifyPassword(const std::string& oldPass, const std::string& newPass) {
    PLAZA_LOG("SendModifyPassword", secretArg(oldPass), secretArg(newPass));
    PLAZA_SERVER(modifyPassword(oldPass, newPass));
}

void PlazaSession::SendModifyNickname(const std::string& nickname) {
    PLAZA_LOG("SendModifyNickname", textArg(nickname));
    PLAZA_SERVER(modifyNickname(nickname));
}

void PlazaSession::SendModifyProfile(const PropertyData& data) {
    std::string props;
    // Builds the log text as key=value pairs parted by one space: keys 1 and 2 with values 5 and 7
    // give {1=5 2=7}, and no properties give {}.
    for (const auto& [k, v] : data.values()) props += (props.empty() ? "" : " ") + num(k) + "=" + num(v);
    PLAZA_LOG("SendModifyProfile", "{" + props + "}");
    PLAZA_SERVER(modifyProfile(data));
}

void PlazaSession::SendEquipSlotEquip(int slotId, int itemId) {
    PLAZA_LOG("SendEquipSlotEquip", num(slotId), num(itemId));
    PLAZA_SERVER(equipSlotEquip(slotId, itemId));
}

void PlazaSession::SendEquipSlotUnwield(int slotId) {
    PLAZA_LOG("SendEquipSlotUnwield", num(slotId));
    PLAZA_SERVER(equipSlotUnwield(slotId));
}

void PlazaSession::SendSysSync() {
    PLAZA_LOG("SendSysSync");
    PLAZA_SERVER(sysSync());
}

void PlazaSession::SendSpeakOverAll(const std::string& text) {
    PLAZA_LOG("SendSpeakOverAll", textArg(text));
    PLAZA_SERVER(speakOverAll(text));
}

void PlazaSession::SendQuestShareWechat(int questId) {
    PLAZA_LOG("SendQuestShareWechat", num(questId));
    PLAZA_SERVER(questShareWechat(questId));
}

void PlazaSession::SendBuyMallItem(int mallId, int count, int payType) {
    PLAZA_LOG("SendBuyMallItem", num(mallId), num(count), num(payType));
    PLAZA_SERVER(buyMallItem(mallId, count, payType));
}

void PlazaSession::SendBuyItemPacket(int itemId, int count, bool flag) {
    PLAZA_LOG("SendBuyItemPacket", num(itemId), num(count), flag ? "true" : "false");
    PLAZA_SERVER(buyItemPacket(itemId, count, flag));
}

void PlazaSession::SendUpdateBoxList() {
    PLAZA_LOG("SendUpdateBoxList");
    PLAZA_SERVER(updateBoxList());
}

}  // namespace native

namespace native {

void PlazaSession::acceptLogin(const UserRecord& user, const std::string& sessionKey, const AccountRecord& account) {
    auto& me = _rt.myself();
    // Read before SaveAccount below writes the record for this login, as the remembered bank
    // password is taken from it.
    auto saved = _rt.configMgr().FindAccount(user.id);
    // Clears the previous user's state first; run after the setters, it would wipe the new record
    // and session key.
    me.reset();
    me.setRecord(user);
    me.setSessionKey(sessionKey);
    me.SetPasswd(account.userPasswd);
    AccountRecord rec = account;
    // A remembered bank password stays with the account across logins.
    if (saved && rec.bankPasswd.empty()) rec.bankPasswd = saved->bankPasswd;
    // Uses rec rather than account, so a bank password restored from the saved record reaches the
    // local user as well as the store.
    me.SetBankPasswd(rec.bankPasswd);
    _connected = true;
    _rt.configMgr().SaveAccount(rec);
    // Fired last, so listeners find the user, the session key, the connected flag and the saved
    // account already in place.
    FireEvent(EVENT_LOGIN_SUCCESS);
}

void PlazaSession::refuseLogin(int code, const std::string& text) {
    _connected = false;
    // The hall shows the indicator before it logs in and has no refusal
    // event to hide it on; left up, it would hold the login screen.
    WaitingLayer::show(false);
    // Two separate listeners are served: the error event carries code and text here, and the plaza
    // controller's toast shows the same text for 2 seconds. The local user and saved accounts are
    // not touched.
    FireEvent(EVENT_LOGIN_ERROR, {int64_t(code), text});
    _rt.plazaController().FireEvent(PlazaController::EVENT_SHOW_TOAST_LAYER, {text, int64_t(2)});
}

// Merges the record into the local user and reports only real changes; an identical record ends
// without an event.
void PlazaSession::deliverUserUpdate(const UserRecord& user) {
    auto& me = _rt.myself();
    auto fields = me.applyUpdate(user);
    if (fields.empty()) return;
    me.setUpdatedFields(std::move(fields));
    FireEvent(EVENT_USER_UPDATE);
    // The list of changed fields exists only while the event is being delivered. Listeners must
    // call IsFieldUpdate inside their handler, and the event must stay a direct FireEvent, since a
    // delayed one would find the list empty.
    me.clearUpdatedFields();
}

}  // namespace native

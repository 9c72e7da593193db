/*
 * Holds the local user's state in memory: the plaza's record, session key, passwords, items,
 * equipped slots and boxes. Getters hand out values, pointers or references to the live members,
 * while the runtime fills them through the setters. For an update, applyUpdate swaps the record
 * and returns the changed fields, setUpdatedFields makes them visible to handlers, and
 * clearUpdatedFields ends that. None of the setters fires an event itself.
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "native/Defines.h"
#include "native/Records.h"

namespace native {

// The local user's record as the plaza sends it.
struct UserRecord {
    // A field added to this record also needs a comparison in applyUpdate, or its change is stored
    // without being reported.
    int64_t id = 0;
    std::string account;
    std::string nickname;
    int userType = UserDefine::UT_NORMAL;
    int gender = UserDefine::GENDER_UNKNOWN;
    int guardianType = UserDefine::GUARDIAN_TYPE_NOT_AUTHORIZED;
    int faceId = 0;
    std::string customFace;
    int64_t wealth = 0;
    int64_t gold = 0;  // VB
    int64_t diamond = 0;
    int64_t awardTicket = 0;
    int64_t activeScore = 0;
    int64_t charm = 0;
    bool bindMobile = false;
};

// The local user.
class Myself {
public:
    int64_t GetId() const { return _u.id; }
    const std::string& GetSessionKey() const { return _sessionKey; }
    const std::string& GetNickname() const { return _u.nickname; }
    const std::string& GetAccount() const { return _u.account; }
    // The kept password form; EMPTY_MD5_STRING when there is none.
    const std::string& GetPasswd() const { return _passwd; }
    // Expects the form to be kept and does no hashing; an empty argument becomes the marker for no
    // password.
    void SetPasswd(const std::string& kept) { _passwd = kept.empty() ? EMPTY_MD5_STRING : kept; }
    const std::string& GetBankPasswd() const { return _bankPasswd; }
    // Empty text stays empty here, unlike in SetPasswd.
    void SetBankPasswd(const std::string& text) { _bankPasswd = text; }
    int64_t GetWealth() const { return _u.wealth; }
    int64_t GetGold() const { return _u.gold; }
    int64_t GetDiamond() const { return _u.diamond; }
    int64_t GetAwardTicket() const { return _u.awardTicket; }
    int64_t GetActiveScore() const { return _u.activeScore; }
    int64_t GetCharm() const { return _u.charm; }
    const std::string& GetCustomFace() const { return _u.customFace; }
    int GetFaceId() const { return _u.faceId; }
    int GetGenderType() const { return _u.gender; }
    // Writes into the record that applyUpdate compares with, so a later record with the same
    // gender does not report that field as changed.
    void SetGender(int g) { _u.gender = g; }
    int GetGuardianType() const { return _u.guardianType; }
    int GetUserType() const { return _u.userType; }
    void SetUserType(int t) { _u.userType = t; }
    bool IsBindMobile() const { return _u.bindMobile; }
    // Only meaningful inside an EVENT_USER_UPDATE handler.
    bool IsFieldUpdate(int field) const { return _updated.count(field) != 0; }
    const std::map<int, UserItem>& GetItemMap() const { return _items; }
    const UserItem* GetItemByID(int id) const;
    bool IsItemEquiped(int itemId, int slotId) const;
    const std::map<int, std::shared_ptr<BoxInfo>>& GetGameboxInfoMap() const { return _boxes; }
    std::shared_ptr<BoxInfo> FindGameBoxInfo(int code) const;

    // Runtime side.
    const UserRecord& record() const { return _u; }
    void reset();
    // Replaces the record without working out what changed; applyUpdate does that.
    void setRecord(const UserRecord& u) { _u = u; }
    void setSessionKey(const std::string& k) { _sessionKey = k; }
    // Takes the new record and marks the fields that differ from the old one.
    std::set<int> applyUpdate(const UserRecord& u);
    // Replaces the earlier set and does not merge with it.
    void setUpdatedFields(std::set<int> fields) { _updated = std::move(fields); }
    void clearUpdatedFields() { _updated.clear(); }
    // Takes the whole list: an item absent from the new map is gone, and pointers from GetItemByID
    // are no longer valid.
    void setItems(std::map<int, UserItem> items) { _items = std::move(items); }
    void setEquipped(std::map<int, int> slotToItem) { _equipped = std::move(slotToItem); }
    const std::map<int, int>& equipped() const { return _equipped; }
    // The box must not be null, as its code is the key. A box with the same code is replaced,
    // while holders of the old pointer keep the old object.
    void setBox(const std::shared_ptr<BoxInfo>& box) { _boxes[box->boxCode] = box; }
    void removeBox(int code) { _boxes.erase(code); }

private:
    UserRecord _u;
    std::string _sessionKey;
    std::string _passwd = EMPTY_MD5_STRING;
    std::string _bankPasswd;
    std::set<int> _updated;
    std::map<int, UserItem> _items;
    std::map<int, int> _equipped;  // slot id -> item id
    std::map<int, std::shared_ptr<BoxInfo>> _boxes;
};

}  // namespace native

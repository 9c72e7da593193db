/*
 * Looks up the local user's items, slots and boxes, and takes in new user records. A lookup of an
 * unknown id answers null or false and adds no entry. applyUpdate returns the changed fields but
 * does not store them; IsFieldUpdate sees them only after setUpdatedFields.
 */
#include "native/Myself.h"

namespace native {

const UserItem* Myself::GetItemByID(int id) const {
    auto it = _items.find(id);
    // Points into the map, so it must not be kept across setItems or reset.
    return it == _items.end() ? nullptr : &it->second;
}

bool Myself::IsItemEquiped(int itemId, int slotId) const {
    auto it = _equipped.find(slotId);
    // An empty slot matches no item id, not even 0.
    return it != _equipped.end() && it->second == itemId;
}

std::shared_ptr<BoxInfo> Myself::FindGameBoxInfo(int code) const {
    auto it = _boxes.find(code);
    return it == _boxes.end() ? nullptr : it->second;
}

void Myself::reset() {
    *this = Myself();
}

std::set<int> Myself::applyUpdate(const UserRecord& u) {
    using namespace UpdateDefine;
    std::set<int> f;
    // A reference to the stored record, so every comparison must come before the assignment below.
    // If only gold goes from 100 to 150, the result holds just USER_FIELD_GOLD; an equal record
    // gives an empty set.
    const UserRecord& o = _u;
    if (o.id != u.id) f.insert(USER_FIELD_ID);
    if (o.account != u.account) f.insert(USER_FIELD_NAME);
    if (o.userType != u.userType) f.insert(USER_FIELD_TYPE);
    if (o.nickname != u.nickname) f.insert(USER_FIELD_NICKNAME);
    if (o.gender != u.gender) f.insert(USER_FIELD_GENDER);
    if (o.faceId != u.faceId) f.insert(USER_FIELD_FACE_ID);
    if (o.customFace != u.customFace) f.insert(USER_FIELD_CUSTOMFACE);
    if (o.wealth != u.wealth) f.insert(USER_FIELD_WEALTH);
    if (o.charm != u.charm) f.insert(USER_FIELD_CHARM);
    if (o.awardTicket != u.awardTicket) f.insert(USER_FIELD_AWARD_TICKET);
    if (o.bindMobile != u.bindMobile) f.insert(USER_FIELD_IF_BIND_MOBILE);
    if (o.gold != u.gold) f.insert(USER_FIELD_GOLD);
    if (o.diamond != u.diamond) f.insert(USER_FIELD_DIAMOND);
    if (o.guardianType != u.guardianType) f.insert(USER_FIELD_GUARDIAN_TYPE);
    if (o.activeScore != u.activeScore) f.insert(USER_FIELD_DAILY_ACTIVE_SCORE);
    _u = u;
    return f;
}

}  // namespace native

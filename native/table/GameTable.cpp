/*
 * Seats users on chairs and writes the chair number back into the user, so both sides agree.
 */
#include "native/table/GameTable.h"

namespace native {

std::shared_ptr<TableUser> GameTable::GetChair(int chair) const {
    return IsValidChair(chair) ? _chairs[chair] : nullptr;
}

void GameTable::SetChair(int chair, std::shared_ptr<TableUser> user) {
    if (!IsValidChair(chair)) return;
    ClearChair(chair);
    if (user) {
        // The user may come from another chair: moving from 1 to 3 empties 1, so nobody sits
        // twice.
        for (int c = 0; c < CHAIR_COUNT; ++c) {
            if (_chairs[c] == user) _chairs[c].reset();
        }
        user->SetChairId(chair);
    }
    _chairs[chair] = std::move(user);
}

void GameTable::ClearChair(int chair) {
    if (!IsValidChair(chair) || !_chairs[chair]) return;
    _chairs[chair]->SetChairId(INVALID_CHAIR_ID);
    _chairs[chair].reset();
}

}  // namespace native

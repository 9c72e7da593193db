/*
 * Remembers the last real seat through a stand-up, and turns round counts into rates.
 */
#include "native/table/TableUser.h"

namespace native {

void TableUser::SetChairId(int chair) {
    if (_chairId != INVALID_CHAIR_ID) _lastChairId = _chairId;
    if (chair != INVALID_CHAIR_ID) _lastChairId = chair;
    _chairId = chair;
}

int TableUser::rate(int part) const {
    const int64_t total = static_cast<int64_t>(_winRound) + _lostRound + _drawRound + _fleeRound;
    if (total <= 0) return 0;
    // 1 of 3 rounds gives 3333; the 64-bit product cannot overflow.
    return static_cast<int>(static_cast<int64_t>(part) * 10000 / total);
}

}  // namespace native

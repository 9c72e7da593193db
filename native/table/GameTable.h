#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "native/table/TableUser.h"

namespace native {

// The five seats of the table the local user sits at, and the box figures of
// a private box table.
class GameTable {
public:
    static constexpr int INVALID_CHAIR_ID = 65535;
    static constexpr int CHAIR_COUNT = 5;

    explicit GameTable(int tableId = 0) : _tableId(tableId) {}

    int GetTableId() const { return _tableId; }
    // The user on that chair, or null for an empty chair or one outside 0..4.
    std::shared_ptr<TableUser> GetChair(int chair) const;
    // Rounds a private box was opened for; 0 at an ordinary table.
    int GetMinRound() const { return _minRound; }

    // Runtime side. Seating keeps the user's own chair in step.
    void SetChair(int chair, std::shared_ptr<TableUser> user);
    void ClearChair(int chair);
    void SetMinRound(int rounds) { _minRound = rounds; }

    static bool IsValidChair(int chair) { return chair >= 0 && chair < CHAIR_COUNT; }

private:
    int _tableId;
    int _minRound = 0;
    std::array<std::shared_ptr<TableUser>, CHAIR_COUNT> _chairs;
};

}  // namespace native

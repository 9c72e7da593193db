#pragma once

#include <cstdint>
#include <string>

#include "native/Defines.h"

namespace native {

// A user as the table sees them: seat, looks, money and statistics. The room
// session keeps one per user in the room and updates it in place, so a
// handle taken at an event stays current.
class TableUser {
public:
    enum UserState { US_FREE = 0, US_SIT = 1, US_READY = 2, US_PLAY = 3, US_LOOKON = 4, US_OFFLINE = 5 };

    static constexpr int INVALID_CHAIR_ID = 65535;

    explicit TableUser(int64_t id = 0) : _id(id) {}

    int64_t GetId() const { return _id; }
    // 65535 while unseated; the seat is already cleared when the user's own
    // EVENT_USER_LEFT arrives, GetLastChairId then tells which seat it was.
    int GetChairId() const { return _chairId; }
    int GetLastChairId() const { return _lastChairId; }
    const std::string& GetNickName() const { return _nickName; }
    const std::string& GetCustomFace() const { return _customFace; }
    int GetFaceId() const { return _faceId; }
    UserState GetUserState() const { return _state; }
    bool InReady() const { return _state == US_READY; }
    bool IsOffLine() const { return _state == US_OFFLINE; }
    int64_t GetWealth() const { return _wealth; }
    int64_t GetScore() const { return _score; }
    int GetWinRound() const { return _winRound; }
    int GetLostRound() const { return _lostRound; }
    int GetDrawRound() const { return _drawRound; }
    int GetFleeRound() const { return _fleeRound; }
    // Hundredths of a percent of the rounds played.
    int GetWinRate() const { return rate(_winRound); }
    int GetFleeRate() const { return rate(_fleeRound); }
    int64_t GetTicket() const { return _ticket; }
    int64_t GetCharm() const { return _charm; }

    // Whether the last update changed that field (a UserGameFields bit).
    bool IsFieldUpdate(uint32_t field) const { return (_updatedFields & field) != 0; }

    // Runtime side.
    void SetId(int64_t id) { _id = id; }
    void SetChairId(int chair);
    void SetNickName(std::string name) { _nickName = std::move(name); }
    void SetFace(std::string customFace, int faceId) {
        _customFace = std::move(customFace);
        _faceId = faceId;
    }
    void SetUserState(UserState s) { _state = s; }
    void SetWealth(int64_t v) { _wealth = v; }
    void SetScore(int64_t v) { _score = v; }
    void SetRounds(int win, int lost, int draw, int flee) {
        _winRound = win;
        _lostRound = lost;
        _drawRound = draw;
        _fleeRound = flee;
    }
    void SetTicket(int64_t v) { _ticket = v; }
    void SetCharm(int64_t v) { _charm = v; }
    void SetUpdatedFields(uint32_t fields) { _updatedFields = fields; }

private:
    int rate(int part) const;

    int64_t _id;
    int _chairId = INVALID_CHAIR_ID;
    int _lastChairId = INVALID_CHAIR_ID;
    std::string _nickName;
    std::string _customFace;
    int _faceId = 0;
    UserState _state = US_FREE;
    int64_t _wealth = 0;
    int64_t _score = 0;
    int _winRound = 0;
    int _lostRound = 0;
    int _drawRound = 0;
    int _fleeRound = 0;
    int64_t _ticket = 0;
    int64_t _charm = 0;
    uint32_t _updatedFields = 0;
};

}  // namespace native

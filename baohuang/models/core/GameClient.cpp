/*
 * Turns server packets into plain records, checks them, applies them to the per-seat state and
 * calls the handler registered for the matching game event. The read functions touch no client
 * state, and the checks in the On methods come before their first write, so a refused packet
 * leaves the table as it was. The Send methods go the other way: they test seat, scene and role,
 * write a small packet and leave the state alone, so a player's own move shows only when the
 * server's packet about it arrives. A scene packet rebuilds the round in one go and raises no
 * event.
 */
#include "baohuang/models/core/GameClient.h"

#include <algorithm>
#include <exception>

#include "baohuang/models/core/Card.h"
#include "baohuang/models/core/GameOpcode.h"
#include "baohuang/models/core/GameShare.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

using native::ByteArchive;
using native::ClientPacket;

namespace {

// Bounds the loops over arrays that the header sizes with a literal 5, so it may not exceed 5;
// change both together.
constexpr int kSeats = GameShare::GAME_PLAYER;
constexpr int kNone = GameShare::INVALID_CHAIR_ID;

// Has to pass before a chair is used as an array index: with five seats 4 passes and 5 fails.
bool isChair(int c) {
    return c >= 0 && c < kSeats;
}
// For roles that can be vacant. A value accepted here may still be kNone, so it needs isChair
// before it indexes anything.
bool isChairOrNone(int c) {
    return isChair(c) || c == kNone;
}

// A list is a 16-bit count followed by one byte per card. If the count says 60000 and 10 bytes are
// left, 10 are reserved, the eleventh read fails and the result is empty; the archive stays
// failed, so the caller's done() refuses the whole packet.
CardList readCards(ByteArchive& ar) {
    const uint16_t n = ar.ReadUInt16();
    CardList cards;
    // The count comes from outside: reserve no more than the body can hold.
    cards.reserve(std::min<size_t>(n, ar.remaining()));
    // Testing ok() on each turn ends the loop at the first failed read instead of running on to
    // the claimed count.
    for (uint16_t i = 0; i < n && ar.ok(); ++i) cards.push_back(ar.ReadUInt8());
    return ar.ok() ? cards : CardList{};
}

// The readers read straight through and ask once, here, whether everything was there; this relies
// on ok() staying false after a failed read. Bytes left over after the last field are accepted.
// The record has to be passed as an rvalue, since T would otherwise be deduced as a reference,
// which std::optional cannot hold.
template <typename T>
std::optional<T> done(const ByteArchive& ar, T&& record) {
    if (!ar.ok()) return std::nullopt;
    return std::optional<T>(std::forward<T>(record));
}

// Uses the same encoding as the archives the send methods write with.
ByteArchive reader(const ClientPacket& p) {
    return ByteArchive(p, ByteArchive::ENCODE_GB2312);
}

}  // namespace

namespace packet {

// Each read moves the archive on, so the statements follow the order of the fields in the body;
// swapping two of different width garbles everything after them. The same goes for the other
// readers.
std::optional<GameStart> readGameStart(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    GameStart r;
    r.baseScore = ar.ReadUInt32();
    r.curKingChairId = ar.ReadUInt16();
    r.myHand = readCards(ar);
    // Sixteen bits on the wire but int in the record, so later subtractions cannot wrap round.
    for (int& c : r.counts) c = ar.ReadUInt16();
    return done(ar, std::move(r));
}

std::optional<ShortMsg> readShortMsg(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    ShortMsg r;
    r.chair = ar.ReadUInt16();
    r.number = ar.ReadUInt8();
    return done(ar, std::move(r));
}

std::optional<TuoGuan> readTuoGuan(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    TuoGuan r;
    r.chair = ar.ReadUInt16();
    r.flag = ar.ReadBoolean();
    return done(ar, std::move(r));
}

// Two chairs come first: the seat to act next, then the seat that played.
std::optional<OutCard> readOutCard(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    OutCard r;
    r.curChairId = ar.ReadUInt16();
    r.chair = ar.ReadUInt16();
    r.cards = readCards(ar);
    r.gameEnd = ar.ReadBoolean();
    for (uint8_t& b : r.cardInfo) b = ar.ReadUInt8();
    return done(ar, std::move(r));
}

std::optional<Pass> readPass(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    Pass r;
    r.curChairId = ar.ReadUInt16();
    r.passChairId = ar.ReadUInt16();
    r.turnWinChairId = ar.ReadUInt16();
    return done(ar, std::move(r));
}

std::optional<GameEnd> readGameEnd(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    GameEnd r;
    r.reason = ar.ReadUInt8();
    // Each of the five lists carries its own count, so where the scores begin depends on all of
    // them.
    for (CardList& l : r.remaining) l = readCards(ar);
    for (int32_t& s : r.scores) s = ar.ReadInt32();
    for (int32_t& s : r.totals) s = ar.ReadInt32();
    return done(ar, std::move(r));
}

std::optional<UpdateRank> readUpdateRank(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    UpdateRank r;
    for (int& k : r.ranks) k = ar.ReadUInt8();
    return done(ar, std::move(r));
}

// The leading flag picks one of two layouts; the fields of the other one keep their defaults.
std::optional<DengJi> readDengJi(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    DengJi r;
    r.ascended = ar.ReadBoolean();
    if (r.ascended) {
        r.kingChairId = ar.ReadUInt16();
        r.extraCards = readCards(ar);
    } else {
        r.nextCandidate = ar.ReadUInt16();
        r.abdicatedChair = ar.ReadUInt16();
        // Without this read the first byte of the list's count would be taken for leavingCard.
        readCards(ar);  // carried by the protocol, not used
        r.leavingCard = ar.ReadUInt8();
    }
    return done(ar, std::move(r));
}

std::optional<ProtectRevoltResult> readProtectRevoltResult(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    ProtectRevoltResult r;
    r.guardProtectWay = ar.ReadBoolean();
    r.farmersRevoltResult = ar.ReadBoolean();
    return done(ar, std::move(r));
}

std::optional<KickResult> readKickResult(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    KickResult r;
    r.chair = ar.ReadUInt16();
    r.flag = ar.ReadBoolean();
    return done(ar, std::move(r));
}

std::optional<GuardInfo> readGuardInfo(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    GuardInfo r;
    r.guardChairId = ar.ReadUInt16();
    return done(ar, std::move(r));
}

std::optional<RevoltSingle> readRevoltSingle(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    RevoltSingle r;
    r.chair = ar.ReadUInt16();
    return done(ar, std::move(r));
}

// One counted list per chair, in chair order; an empty list is just a count of 0.
std::optional<AllUseTool> readAllUseTool(const ClientPacket& p) {
    ByteArchive ar = reader(p);
    AllUseTool r;
    for (auto& list : r.tools) {
        const uint16_t n = ar.ReadUInt16();
        // An entry is three 32-bit numbers, 12 bytes. Three entries need 36 bytes, so with 35 left
        // the packet is refused before any memory is reserved for them. The loop below can then
        // read without testing ok().
        if (size_t{n} * 12 > ar.remaining()) return std::nullopt;
        list.reserve(n);
        for (uint16_t i = 0; i < n; ++i) {
            UserSlotToolInfo t;
            t.slotId = ar.ReadUInt32();
            t.toolId = ar.ReadUInt32();
            t.expiredTime = ar.ReadUInt32();
            list.push_back(t);
        }
    }
    return done(ar, std::move(r));
}

// The body does not say which scene it describes, so the caller passes it in. With the wrong scene
// the second part would be left unread, or be expected where there is none.
std::optional<Scene> readScene(const ClientPacket& p, int gameScene) {
    ByteArchive ar = reader(p);
    Scene r;
    r.baseScore = ar.ReadUInt32();
    r.readyTime = ar.ReadUInt16();
    r.taxValue = ar.ReadUInt32();
    r.outCardTime = ar.ReadUInt16();
    r.boxMode = ar.ReadBoolean();
    r.emptyBoxLifeTime = ar.ReadUInt32();
    r.payRule = ar.ReadUInt32();
    r.ascendTime = ar.ReadUInt16();
    r.protectRevoltTime = ar.ReadUInt16();
    r.kickTime = ar.ReadUInt16();
    for (int32_t& t : r.totals) t = ar.ReadInt32();
    // Everything except the free scene counts as playing, so the ascend, revolt and kick phases
    // also carry the second part.
    r.playing = gameScene != GameShare::GAME_SCENE_FREE;
    if (r.playing) {
        for (bool& b : r.tuoGuan) b = ar.ReadBoolean();
        r.curKingChairId = ar.ReadUInt16();
        r.curChairId = ar.ReadUInt16();
        r.kingChairId = ar.ReadUInt16();
        for (uint8_t& b : r.cardInfo) b = ar.ReadUInt8();
        r.turnWinChairId = ar.ReadUInt16();
        r.myHand = readCards(ar);
        for (int& c : r.counts) c = ar.ReadUInt16();
        for (CardList& l : r.outCards) l = readCards(ar);
        for (int& k : r.ranks) k = ar.ReadUInt8();
        for (int& s : r.outStatus) s = ar.ReadUInt8();
        r.guardProtectWay = ar.ReadBoolean();
        r.farmersRevoltResult = ar.ReadBoolean();
        r.guardChairId = ar.ReadUInt16();
        r.leftTime = ar.ReadUInt16();
        for (bool& b : r.revolt) b = ar.ReadBoolean();
        for (bool& b : r.kick) b = ar.ReadBoolean();
    }
    return done(ar, std::move(r));
}

}  // namespace packet

// The times start from the GameShare defaults so that their readers have a usable value until a
// scene packet brings the table's own.
GameClient::GameClient(std::shared_ptr<native::RoomSession> session)
    : native::GameFrame(std::move(session)),
      _readyTime(GameShare::TIME_WAIT_START),
      _outCardTime(GameShare::TIME_WAIT_OUT_CARD),
      _ascendTimeValue(GameShare::TIME_WAIT_ASCEND),
      _protectRevoltTimeValue(GameShare::TIME_WAIT_SHOW_REVOLT),
      _kickTimeValue(GameShare::TIME_WAIT_KICK) {
    // Runs before the handlers are registered, so the first packet meets the GameShare neutral
    // values and not the plain zeros of the member initializers.
    Reset();
    // Both lambdas hold a bare this, so they may run only while the client exists. They
    // dereference the packet pointer, so the event has to carry a packet.
    RegisterScriptHandler(EVENT_GAME_OPCODE, [this](const native::EventArgs& a) {
        HandleGameOpcode(*native::eventArg<std::shared_ptr<ClientPacket>>(a, 0));
    });
    RegisterScriptHandler(EVENT_GAME_SCENE_OPCODE, [this](const native::EventArgs& a) {
        HandleFrameGameSceneOpcode(*native::eventArg<std::shared_ptr<ClientPacket>>(a, 0));
    });
}

GameClient::~GameClient() = default;

// A second handler for the same id replaces the first. An empty one is ignored and leaves the old
// handler in place; use removeGameEventHandler to drop it.
void GameClient::registerGameEventHandler(int id, GameEventHandler handler) {
    if (handler) _sigGameEvent[id] = std::move(handler);
}

void GameClient::removeGameEventHandler(int id) {
    _sigGameEvent.erase(id);
}

// Clears what belongs to one round. Base score, times, box settings, totals, tool slots and the
// registered handlers are kept, because they outlast a round or arrive in other packets.
void GameClient::Reset() {
    for (int c = 0; c < kSeats; ++c) {
        _handCards[c].clear();
        _outCardsValue[c].clear();
    }
    _handCardCount.fill(0);
    _outStatus.fill(GameShare::USER_OUT_CARD_NULL);
    _tuoGuan.fill(false);
    _userRank.fill(GameShare::USER_RANK_NULL);
    _protectRevoltFlag.fill(false);
    _kickFlag.fill(false);
    _curKingChairIdValue = kNone;
    _kingChairId = kNone;
    _guardChairId = kNone;
    _curChairId = kNone;
    _turnWinChairId = kNone;
    // Left empty here, while OnPass stores four zeros and a play stores four bytes, so readers
    // have to cope with both lengths.
    _turnWinCardInfo.clear();
    _guardProtectWayValue = false;
    _farmersRevoltResultValue = false;
    _noAscendCard.clear();
}

// Gives kNone while there is no own user, so callers test the result with isChair before indexing
// with it.
int GameClient::myChair() const {
    const auto me = GetMyself();
    return me ? me->GetChairId() : kNone;
}

// Called after the state has been updated, so a handler can read the new values through the
// getters. An event nobody registered for is dropped.
void GameClient::raise(int id, const GameEventArgs& args) {
    auto it = _sigGameEvent.find(id);
    if (it == _sigGameEvent.end()) return;
    // Calls a copy, because a handler may remove or replace its own registration; through the map
    // entry that would destroy the function while it is running.
    GameEventHandler fn = it->second;
    // The packet's state stands whatever the handler does.
    try {
        fn(args);
    } catch (const std::exception& e) {
        engine::cclogf("GameClient: handler of game event %d failed: %s", id, e.what());
    } catch (...) {
        engine::cclogf("GameClient: handler of game event %d failed: unknown error", id);
    }
}

// Returns void so that a packet method can log and leave in a single return statement, without
// raising its event.
void GameClient::reject(int subOpcode, const char* why) {
    engine::cclogf("GameClient: packet %d rejected: %s", subOpcode, why);
}

// Sub opcodes not listed here are ignored without a log line. The scene packet does not pass
// through this switch.
void GameClient::HandleGameOpcode(const ClientPacket& p) {
    switch (p.GetSubOpcode()) {
        case GameOpcode::SUB_S_GAME_START:
            return OnGameStart(p);
        case GameOpcode::SUB_S_SHORT_MSG:
            return OnShortMsg(p);
        case GameOpcode::SUB_S_TUO_GUAN:
            return OnTuoGuan(p);
        case GameOpcode::SUB_S_OUT_CARD:
            return OnOutCard(p);
        case GameOpcode::SUB_S_PASS:
            return OnPass(p);
        case GameOpcode::SUB_S_GAME_END:
            return OnGameEnd(p);
        case GameOpcode::SUB_S_UPDATE_RANK:
            return OnUpdateRank(p);
        case GameOpcode::SUB_S_DENGJI:
            return OnDengJi(p);
        case GameOpcode::SUB_S_PROTECT_REVOLT_RESULT:
            return OnProtectRevoltResult(p);
        case GameOpcode::SUB_S_KICK_RESULT:
            return OnKickResult(p);
        case GameOpcode::SUB_S_PROTECT_REVLOT_SINGLE:
            return OnProtectRevoltSingle(p);
        case GameOpcode::SUB_S_GAME_PLAY:
            return OnGamePlay(p);
        case GameOpcode::SUB_S_GUARD_INFO:
            return OnGuardInfo(p);
        case GameOpcode::SUB_S_REVOLT_SINGLE:
            return OnRevoltSingle(p);
        case GameOpcode::SUB_S_ALL_USE_TOOL:
            return OnAllUseTool(p);
        default:
            return;
    }
}

void GameClient::OnGameStart(const ClientPacket& p) {
    const auto r = packet::readGameStart(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    if (!isChair(r->curKingChairId)) return reject(p.GetSubOpcode(), "candidate chair out of range");
    // Comes after both checks, so a bad start packet cannot wipe the current round, and before the
    // assignments, which it would otherwise undo.
    Reset();
    SetGameScene(GameShare::GAME_SCENE_ASCEND);
    _baseScore = r->baseScore;
    _curKingChairIdValue = r->curKingChairId;
    const int me = myChair();
    // The packet holds cards for one seat only. The other seats keep an empty list, and just their
    // counts are known.
    if (isChair(me)) _handCards[me] = r->myHand;
    for (int c = 0; c < kSeats; ++c) _handCardCount[c] = r->counts[c];
    raise(GAME_EVENT_GAME_START, {});
}

// Nothing is stored; chair and number go straight to the handler.
void GameClient::OnShortMsg(const ClientPacket& p) {
    const auto r = packet::readShortMsg(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    if (!isChair(r->chair)) return reject(p.GetSubOpcode(), "chair out of range");
    raise(GAME_EVENT_SHORT_MSG, {int64_t{r->chair}, int64_t{r->number}});
}

void GameClient::OnTuoGuan(const ClientPacket& p) {
    const auto r = packet::readTuoGuan(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    if (!isChair(r->chair)) return reject(p.GetSubOpcode(), "chair out of range");
    // SendTuoGuan compares against this flag, so it has to follow what the server says and not
    // what was last requested.
    _tuoGuan[r->chair] = r->flag;
    raise(GAME_EVENT_TUO_GUAN, {int64_t{r->chair}, r->flag});
}

// The played cards become the play to beat: seat, cards and the four info bytes are replaced
// together, since CanOutCards uses the seat and the info as a pair.
void GameClient::OnOutCard(const ClientPacket& p) {
    const auto r = packet::readOutCard(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    // The last play of a round leaves nobody to act.
    if (!isChair(r->chair) || !isChairOrNone(r->curChairId)) return reject(p.GetSubOpcode(), "chair out of range");
    const int n = static_cast<int>(r->cards.size());
    // Keeps the count from going negative: a seat with 5 cards may play 5 and end at 0, while a
    // play of 6 is refused with nothing changed.
    if (_handCardCount[r->chair] < n) return reject(p.GetSubOpcode(), "more cards played than the seat holds");
    const int c = r->chair;
    _outStatus[c] = GameShare::USER_OUT_CARD_OUT;
    _outCardsValue[c] = r->cards;
    _turnWinChairId = c;
    _handCardCount[c] -= n;
    // Matters for a seat whose cards are known. For the others the list is empty, and the count
    // above is what tracks the play.
    GameLogic::RemoveCardsList(_handCards[c], r->cards);
    _curChairId = r->curChairId;
    _turnWinCardInfo.assign(r->cardInfo.begin(), r->cardInfo.end());
    // The end flag is only passed on; the scene becomes free in OnGameEnd.
    raise(GAME_EVENT_OUT_CARD, {int64_t{c}, r->cards, r->gameEnd});
}

// The seat to act must be a real chair here, unlike in OnOutCard; only the winning seat may be
// vacant.
void GameClient::OnPass(const ClientPacket& p) {
    const auto r = packet::readPass(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    if (!isChair(r->curChairId) || !isChair(r->passChairId) || !isChairOrNone(r->turnWinChairId)) {
        return reject(p.GetSubOpcode(), "chair out of range");
    }
    _curChairId = r->curChairId;
    _turnWinChairId = r->turnWinChairId;
    _outCardsValue[r->passChairId].clear();
    _outStatus[r->passChairId] = GameShare::USER_OUT_CARD_PASS;
    // A vacant winning seat means nothing is left to beat. All seats lose their shown cards and
    // marks, including the pass mark set just above, and CanOutCards then treats the next play as
    // a free lead.
    if (_turnWinChairId == kNone) {
        _turnWinCardInfo.assign(4, 0);
        for (int c = 0; c < kSeats; ++c) {
            _outCardsValue[c].clear();
            _outStatus[c] = GameShare::USER_OUT_CARD_NULL;
        }
    }
    raise(GAME_EVENT_PASS, {int64_t{r->curChairId}, int64_t{r->passChairId}});
}

void GameClient::OnGameEnd(const ClientPacket& p) {
    const auto r = packet::readGameEnd(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    for (int c = 0; c < kSeats; ++c) {
        // The lists now hold the remaining cards of every seat, so from here until the next Reset
        // GetHandCards also answers for the other players.
        _handCards[c] = r->remaining[c];
        _totalScore[c] = r->totals[c];
    }
    SetGameScene(GameShare::GAME_SCENE_FREE);
    // The round's scores are not stored, so a handler has to take them from the event; the totals
    // stay available through GetTotalScore.
    raise(GAME_EVENT_GAME_END, {int64_t{r->reason}, std::vector<int64_t>(r->scores.begin(), r->scores.end())});
}

void GameClient::OnUpdateRank(const ClientPacket& p) {
    const auto r = packet::readUpdateRank(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    // SendPass reads this too: a seat that already has a rank can no longer pass.
    _userRank = r->ranks;
    raise(GAME_EVENT_UPDATE_RANK, {});
}

// Handles both answers of a candidate. On ascending, the king takes the extra cards; on
// abdicating, the seat gives up one card and the question moves to the next candidate.
void GameClient::OnDengJi(const ClientPacket& p) {
    const auto r = packet::readDengJi(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    const int me = myChair();
    if (r->ascended) {
        if (!isChair(r->kingChairId)) return reject(p.GetSubOpcode(), "chair out of range");
        SetGameScene(GameShare::GAME_SCENE_PROTECT_REVOLT);
        _noAscendCard = r->extraCards;
        _curChairId = r->kingChairId;
        _kingChairId = r->kingChairId;
        // The count grows for whichever seat is king, so 30 cards plus 4 extra show as 34 even
        // where the cards themselves are hidden.
        _handCardCount[r->kingChairId] += static_cast<int>(r->extraCards.size());
        if (r->kingChairId == me) {
            CardList& hand = _handCards[me];
            hand.insert(hand.end(), r->extraCards.begin(), r->extraCards.end());
            // The extra cards were appended at the end, and outCardPositions counts positions in
            // the order this sort leaves.
            GameLogic::SortCardList(hand);
        }
    } else {
        // Everybody may abdicate in turn: then there is no next candidate.
        if (!isChair(r->abdicatedChair) || !isChairOrNone(r->nextCandidate)) {
            return reject(p.GetSubOpcode(), "chair out of range");
        }
        // Without this an empty seat would drop to a count of -1.
        if (_handCardCount[r->abdicatedChair] < 1) return reject(p.GetSubOpcode(), "seat has no card to give up");
        // Only the own hand is held as a card list during the round, so for another seat just the
        // count below changes.
        if (r->abdicatedChair == me) GameLogic::RemoveCardsList(_handCards[me], {r->leavingCard});
        _handCardCount[r->abdicatedChair] -= 1;
        // The scene stays as it is, so the next candidate can answer through SendDengJi. With
        // kNone here no seat matches and nobody can.
        _curKingChairIdValue = r->nextCandidate;
    }
    // The first argument is an empty std::any; handlers find the flag at index 1.
    raise(GAME_EVENT_DENGJI, {std::any(), r->ascended});
}

void GameClient::OnProtectRevoltResult(const ClientPacket& p) {
    const auto r = packet::readProtectRevoltResult(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    _guardProtectWayValue = r->guardProtectWay;
    _farmersRevoltResultValue = r->farmersRevoltResult;
    // If neither flag is set there is no kick phase, and the scene stays put until OnGamePlay
    // moves it on.
    if (r->guardProtectWay || r->farmersRevoltResult) SetGameScene(GameShare::GAME_SCENE_KICK);
    raise(GAME_EVENT_PROTECT_REVOLT_RESULT, {r->guardProtectWay, r->farmersRevoltResult});
}

void GameClient::OnKickResult(const ClientPacket& p) {
    const auto r = packet::readKickResult(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    if (!isChair(r->chair)) return reject(p.GetSubOpcode(), "chair out of range");
    _kickFlag[r->chair] = r->flag;
    raise(GAME_EVENT_KICK, {int64_t{r->chair}, r->flag});
}

// The body is not read; the event carries no arguments and no state changes.
void GameClient::OnProtectRevoltSingle(const ClientPacket&) {
    raise(GAME_EVENT_PROTECT_REVLOT_SINGLE, {});
}

// The king plays first. His chair is known from an earlier OnDengJi or scene packet, so this
// packet needs no body.
void GameClient::OnGamePlay(const ClientPacket&) {
    _curChairId = _kingChairId;
    SetGameScene(GameShare::GAME_SCENE_OUT_CARD);
    raise(GAME_EVENT_GAME_PLAY, {});
}

void GameClient::OnGuardInfo(const ClientPacket& p) {
    const auto r = packet::readGuardInfo(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    if (!isChair(r->guardChairId)) return reject(p.GetSubOpcode(), "chair out of range");
    // SendKick compares this chair with its own to decide which side the player is on.
    _guardChairId = r->guardChairId;
    raise(GAME_EVENT_GUARD_INFO, {});
}

void GameClient::OnRevoltSingle(const ClientPacket& p) {
    const auto r = packet::readRevoltSingle(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    if (!isChair(r->chair)) return reject(p.GetSubOpcode(), "chair out of range");
    // Only ever set here; Reset or a scene packet clears it.
    _protectRevoltFlag[r->chair] = true;
    raise(GAME_EVENT_REVOLT_SINGLE, {int64_t{r->chair}});
}

// Replaces the slots of all five seats at once and raises no event, so interested code has to ask
// GetUserSlotToolInfo. The record is not const so that its lists can be moved out.
void GameClient::OnAllUseTool(const ClientPacket& p) {
    auto r = packet::readAllUseTool(p);
    if (!r) return reject(p.GetSubOpcode(), "truncated");
    _allUserToolSlotInfo = std::move(r->tools);
}

// Restores the table from a single packet, for instance when joining a round under way. Settings
// and totals are always taken; the round's own state only from a playing scene.
void GameClient::HandleFrameGameSceneOpcode(const ClientPacket& p) {
    // Read from the frame, so the scene has to be set there before this runs.
    const int scene = GetGameScene();
    const auto r = packet::readScene(p, scene);
    // There is no sub opcode to report for a scene packet, so -1 stands in the log.
    if (!r) return reject(-1, "scene packet truncated");
    if (r->playing) {
        // Checked only when playing, because otherwise these fields were never read. All of them
        // may be vacant, depending on the phase.
        for (const int c : {r->curKingChairId, r->curChairId, r->kingChairId, r->turnWinChairId, r->guardChairId}) {
            if (!isChairOrNone(c)) return reject(-1, "scene packet chair out of range");
        }
    }
    // Has to precede the assignments. In a free scene it is also what leaves the seats empty,
    // since the method returns before the playing part.
    Reset();
    const int me = myChair();
    _baseScore = r->baseScore;
    _readyTime = r->readyTime;
    _taxValue = r->taxValue;
    _outCardTime = r->outCardTime;
    _boxMode = r->boxMode;
    _emptyBoxLifeTime = r->emptyBoxLifeTime;
    _payRule = r->payRule;
    _ascendTimeValue = r->ascendTime;
    _protectRevoltTimeValue = r->protectRevoltTime;
    _kickTimeValue = r->kickTime;
    _totalScore = r->totals;
    if (!r->playing) return;
    _tuoGuan = r->tuoGuan;
    _curKingChairIdValue = r->curKingChairId;
    _curChairId = r->curChairId;
    _kingChairId = r->kingChairId;
    _turnWinCardInfo.assign(r->cardInfo.begin(), r->cardInfo.end());
    _turnWinChairId = r->turnWinChairId;
    // As at the start of a game, the packet has one hand, which is stored only if the own chair is
    // known.
    if (isChair(me)) _handCards[me] = r->myHand;
    for (int c = 0; c < kSeats; ++c) {
        _handCardCount[c] = r->counts[c];
        _outCardsValue[c] = r->outCards[c];
    }
    _userRank = r->ranks;
    _outStatus = r->outStatus;
    _guardProtectWayValue = r->guardProtectWay;
    _farmersRevoltResultValue = r->farmersRevoltResult;
    _guardChairId = r->guardChairId;
    _leftTimeValue = r->leftTime;
    _protectRevoltFlag = r->revolt;
    _kickFlag = r->kick;
}

// ---- sends

void GameClient::sendInit() {
    // The single byte in the body is the protocol version. It goes out through SendFrameInit, not
    // through SendGamePacket as the game actions do.
    ClientPacket p(0, 0, GameOpcode::SUB_C_INIT);
    ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
    ar.WriteUInt8(GameShare::en_ProtocolVersion::MOBILE_PROTO_GAME_VER_0);
    SendFrameInit(false, p);
}

void GameClient::sendReady() {
    SendGetReady();
}

void GameClient::SendShortMsg(int n) {
    ClientPacket p(0, 0, GameOpcode::SUB_C_SHORT_MSG);
    ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
    // One byte is written, so n has to lie within 0 to 255; 300 would go out as 44.
    ar.WriteUInt8(static_cast<uint8_t>(n));
    SendGamePacket(p);
}

void GameClient::sendBool(int subOpcode, bool v) {
    ClientPacket p(0, 0, subOpcode);
    ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
    ar.WriteBoolean(v);
    SendGamePacket(p);
}

// Sends only a change. The flag is not altered here, so a second call before the server's packet
// arrives sends the request again.
void GameClient::SendTuoGuan(bool on) {
    const int me = myChair();
    if (!isChair(me) || GetGameScene() != GameShare::GAME_SCENE_OUT_CARD) return;
    if (_tuoGuan[me] == on) return;
    sendBool(GameOpcode::SUB_C_DELEGATE, on);
}

bool GameClient::CanOutCards(const CardList& cards) const {
    const int me = myChair();
    // Without a seat the hand is an empty list; the temporary lives as long as this reference.
    const CardList& hand = isChair(me) ? _handCards[me] : CardList{};
    // With no winning seat the third argument is true, which marks a free lead, so any rule about
    // beating the last play applies only when somebody holds it.
    return GameLogic::CanBeat(cards, hand, _turnWinChairId == kNone, GetTurnWinCardInfo());
}

// Each hand position is used once, so duplicates map to different ones: for the hand 0x11, 0x11,
// 0x23 the selection 0x11, 0x11 gives 0 and 1. A card not found adds nothing, so a result shorter
// than the selection means something was missing.
std::vector<uint8_t> GameClient::outCardPositions(const CardList& cards) const {
    const int me = myChair();
    if (!isChair(me)) return {};
    const CardList& hand = _handCards[me];
    std::vector<bool> taken(hand.size(), false);
    std::vector<uint8_t> positions;
    for (const uint8_t card : cards) {
        for (size_t i = 0; i < hand.size(); ++i) {
            // Positions travel as one byte.
            if (!taken[i] && hand[i] == card && i <= 255) {
                taken[i] = true;
                positions.push_back(static_cast<uint8_t>(i));
                break;
            }
        }
    }
    return positions;
}

// Sends hand positions, not card codes. The hand stays untouched until OnOutCard removes the
// cards, so the player sees no play the server did not report.
void GameClient::SendOutCard(const CardList& cards) {
    const int me = myChair();
    if (!isChair(me) || me != _curChairId || GetGameScene() != GameShare::GAME_SCENE_OUT_CARD) return;
    CardTypeInfo info;
    // The selection must form a known card type and also be playable now; info is only needed for
    // the call.
    if (!GameLogic::GetCardType(cards, info) || !CanOutCards(cards)) return;
    const std::vector<uint8_t> positions = outCardPositions(cards);
    // A card missing from my hand would send a smaller play than the one
    // just validated; the server would take it as that smaller play.
    if (positions.size() != cards.size()) {
        engine::cclogf("GameClient:SendOutCard %zu of %zu cards not in hand, nothing sent",
                       cards.size() - positions.size(), cards.size());
        return;
    }
    ClientPacket p(0, 0, GameOpcode::SUB_C_OUT_CARD);
    ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
    ar.WriteUInt16(static_cast<uint16_t>(positions.size()));
    for (const uint8_t pos : positions) ar.WriteUInt8(pos);
    SendGamePacket(p);
}

void GameClient::SendPass() {
    const int me = myChair();
    if (!isChair(me) || me != _curChairId || GetGameScene() != GameShare::GAME_SCENE_OUT_CARD) return;
    // A finished seat has nothing to pass, and a seat with a free lead has no play to pass on.
    if (_userRank[_curChairId] != GameShare::USER_RANK_NULL || _turnWinChairId == kNone) return;
    SendGamePacket(ClientPacket(0, 0, GameOpcode::SUB_C_PASS));
}

void GameClient::SendDengJi(bool yes) {
    const int me = myChair();
    // Only the current candidate may answer. OnDengJi moves that role on, so an answer sent too
    // late matches nobody.
    if (!isChair(me) || me != _curKingChairIdValue || GetGameScene() != GameShare::GAME_SCENE_ASCEND) return;
    sendBool(GameOpcode::SUB_C_ASCEND, yes);
}

void GameClient::SendBao(bool open) {
    const int me = myChair();
    if (!isChair(me) || GetGameScene() != GameShare::GAME_SCENE_PROTECT_REVOLT) return;
    // For the player who holds the guard card without being king.
    if (me == _kingChairId || !CheckSelfIsGuard(me)) return;
    sendBool(GameOpcode::SUB_C_PROTECT_REVOLT, open);
}

void GameClient::SendFan(bool yes) {
    const int me = myChair();
    if (!isChair(me) || GetGameScene() != GameShare::GAME_SCENE_PROTECT_REVOLT) return;
    // For the players who are neither king nor holder of the guard card.
    if (me == _kingChairId || CheckSelfIsGuard(me)) return;
    sendBool(GameOpcode::SUB_C_PROTECT_REVOLT, yes);
}

void GameClient::SendDu(bool open) {
    const int me = myChair();
    if (!isChair(me) || GetGameScene() != GameShare::GAME_SCENE_PROTECT_REVOLT) return;
    // For a king who holds the guard card himself.
    if (me != _kingChairId || !CheckSelfIsGuard(me)) return;
    sendBool(GameOpcode::SUB_C_PROTECT_REVOLT, open);
}

// Exactly one of the two results has to be set. If only the guard's is, the players outside king
// and guard may answer; if only the farmers' is, king and guard may. With both or neither set
// nothing is sent.
void GameClient::SendKick(bool yes) {
    const int me = myChair();
    if (!isChair(me) || GetGameScene() != GameShare::GAME_SCENE_KICK) return;
    const bool royal = me == _kingChairId || me == _guardChairId;
    bool allowed = false;
    if (_guardProtectWayValue && !_farmersRevoltResultValue)
        allowed = !royal;
    else if (_farmersRevoltResultValue && !_guardProtectWayValue)
        allowed = royal;
    if (!allowed) return;
    sendBool(GameOpcode::SUB_C_KICK, yes);
}

// Looks for the guard card in the list held for that chair, so it is false for a seat whose cards
// are hidden and turns false once the card has been played. After that _guardChairId is the one to
// ask.
bool GameClient::CheckSelfIsGuard(int chair) const {
    if (!isChair(chair)) return false;
    CardList found;
    return GameLogic::FindCardCount(_handCards[chair], Card::CARD_GUARD, found) > 0;
}

// ---- getters

CardList GameClient::GetHandCards(int chair) const {
    return isChair(chair) ? _handCards[chair] : CardList{};
}
int GameClient::GetHandCardCount(int chair) const {
    return isChair(chair) ? _handCardCount[chair] : 0;
}
int GameClient::GetHandCardsCount(int chair) const {
    return GetHandCardCount(chair);
}
CardList GameClient::GetOutCards(int chair) const {
    return isChair(chair) ? _outCardsValue[chair] : CardList{};
}
// The getters below test the chair first, so a vacant role such as kNone can be passed in and
// gives 0, false or an empty list.
int GameClient::GetUserOutStatus(int chair) const {
    return isChair(chair) ? _outStatus[chair] : 0;
}
bool GameClient::GetTuoGuan(int chair) const {
    return isChair(chair) && _tuoGuan[chair];
}
int GameClient::GetUserRank(int chair) const {
    return isChair(chair) ? _userRank[chair] : 0;
}
bool GameClient::GetRotectRevoltFlag(int chair) const {
    return isChair(chair) && _protectRevoltFlag[chair];
}
bool GameClient::GetKickFlag(int chair) const {
    return isChair(chair) && _kickFlag[chair];
}
int32_t GameClient::GetTotalScore(int chair) const {
    return isChair(chair) ? _totalScore[chair] : 0;
}
// Returns a copy, so a caller's list survives the next OnAllUseTool.
std::vector<UserSlotToolInfo> GameClient::GetUserSlotToolInfo(int chair) const {
    return isChair(chair) ? _allUserToolSlotInfo[chair] : std::vector<UserSlotToolInfo>{};
}

// The session has to be the first module argument; each call of this factory builds a new client.
VESK_REGISTER_MODULE("baohuang.models.core.GameClient", GameClient, [](const engine::ModuleArgs& a) {
    return std::make_shared<GameClient>(engine::moduleArg<std::shared_ptr<native::RoomSession>>(a, 0));
});

}  // namespace baohuang

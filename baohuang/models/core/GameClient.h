/*
 * Declares the records a packet is decoded into and the client class that folds them into its
 * table state. HandleGameOpcode picks a private On method, which has a packet reader fill a
 * record, copies it into the members and raises an event; handlers then read the result through
 * the getters or the const references at the end of the class. Chairs index the five-element
 * arrays directly, and a role nobody holds is kept as an invalid chair, so it has to be tested
 * before it is used as an index.
 */
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baohuang/models/core/GameLogic.h"
#include "native/Event.h"
#include "native/table/ByteArchive.h"
#include "native/table/ClientPacket.h"
#include "native/table/GameFrame.h"

namespace baohuang {

using CardList = std::vector<uint8_t>;

// Arguments of a client game event, in the order the event defines, typed as
// the native events are: chairs and numbers int64_t, flags bool, card lists
// CardList, the round's scores std::vector<int64_t>. Read them with
// native::eventArg, which throws on a missing argument or another type.
using GameEventArgs = native::EventArgs;
using GameEventHandler = std::function<void(const GameEventArgs&)>;

// One entry of the tool packet, with the fields in the order they are read.
struct UserSlotToolInfo {
    uint32_t slotId = 0;
    uint32_t toolId = 0;
    uint32_t expiredTime = 0;
    // Compares all three fields, so two entries that differ only in expiredTime are not equal.
    friend bool operator==(const UserSlotToolInfo&, const UserSlotToolInfo&) = default;
};

// Server packets as read off the wire, before anything of the table state is
// touched. Chair fields are plain numbers here; the decoder checks them.
namespace packet {

// myHand is the receiving player's hand alone, while counts covers all seats by chair.
struct GameStart {  // 201
    uint32_t baseScore = 0;
    int curKingChairId = 0;
    CardList myHand;
    std::array<int, 5> counts{};
};
struct ShortMsg {  // 202
    int chair = 0;
    int number = 0;
};
struct TuoGuan {  // 203
    int chair = 0;
    bool flag = false;
};
// chair is the seat that played, curChairId the one to act next, which may be vacant after the
// last play.
struct OutCard {  // 204
    int curChairId = 0;
    int chair = 0;
    CardList cards;
    bool gameEnd = false;
    // Kept as raw bytes and copied unchanged into _turnWinCardInfo.
    std::array<uint8_t, 4> cardInfo{};
};
// turnWinChairId is the seat whose play still has to be beaten; an invalid chair there clears the
// table.
struct Pass {  // 205
    int curChairId = 0;
    int passChairId = 0;
    int turnWinChairId = 0;
};
struct GameEnd {  // 206
    int reason = 0;
    std::array<CardList, 5> remaining;
    // Signed, because a seat can lose. These are the round's results; totals replaces the stored
    // totals and is not added to them.
    std::array<int32_t, 5> scores{};
    std::array<int32_t, 5> totals{};
};
struct UpdateRank {  // 207
    std::array<int, 5> ranks{};
};
// The flag decides which half was filled. The other half keeps 0, which is also a valid chair, so
// test ascended before reading any chair.
struct DengJi {  // 208
    bool ascended = false;
    // ascended
    int kingChairId = 0;
    CardList extraCards;
    // abdicated
    int nextCandidate = 0;
    int abdicatedChair = 0;
    uint8_t leavingCard = 0;
};
// SendKick acts only if exactly one of the two is true.
struct ProtectRevoltResult {  // 209
    bool guardProtectWay = false;
    bool farmersRevoltResult = false;
};
struct KickResult {  // 210
    int chair = 0;
    bool flag = false;
};
struct GuardInfo {  // 213
    int guardChairId = 0;
};
struct RevoltSingle {  // 214
    int chair = 0;
};
// Indexed by chair; the lists may differ in length.
struct AllUseTool {  // 216
    std::array<std::vector<UserSlotToolInfo>, 5> tools;
};
// The settings up to totals are always present. The rest keeps its defaults when playing is false,
// and since 0 is a valid chair those fields say nothing then.
struct Scene {
    uint32_t baseScore = 0;
    int readyTime = 0;
    uint32_t taxValue = 0;
    int outCardTime = 0;
    bool boxMode = false;
    uint32_t emptyBoxLifeTime = 0;
    uint32_t payRule = 0;
    int ascendTime = 0;
    int protectRevoltTime = 0;
    int kickTime = 0;
    std::array<int32_t, 5> totals{};
    // Only in a playing scene.
    bool playing = false;
    std::array<bool, 5> tuoGuan{};
    int curKingChairId = 0;
    int curChairId = 0;
    int kingChairId = 0;
    std::array<uint8_t, 4> cardInfo{};
    int turnWinChairId = 0;
    // The own hand only; the other seats appear just in counts.
    CardList myHand;
    std::array<int, 5> counts{};
    std::array<CardList, 5> outCards;
    std::array<int, 5> ranks{};
    std::array<int, 5> outStatus{};
    bool guardProtectWay = false;
    bool farmersRevoltResult = false;
    int guardChairId = 0;
    int leftTime = 0;
    std::array<bool, 5> revolt{};
    std::array<bool, 5> kick{};
};

// Each answers nothing when the body ends before the last field.
std::optional<GameStart> readGameStart(const native::ClientPacket& p);
std::optional<ShortMsg> readShortMsg(const native::ClientPacket& p);
std::optional<TuoGuan> readTuoGuan(const native::ClientPacket& p);
std::optional<OutCard> readOutCard(const native::ClientPacket& p);
std::optional<Pass> readPass(const native::ClientPacket& p);
std::optional<GameEnd> readGameEnd(const native::ClientPacket& p);
std::optional<UpdateRank> readUpdateRank(const native::ClientPacket& p);
std::optional<DengJi> readDengJi(const native::ClientPacket& p);
std::optional<ProtectRevoltResult> readProtectRevoltResult(const native::ClientPacket& p);
std::optional<KickResult> readKickResult(const native::ClientPacket& p);
std::optional<GuardInfo> readGuardInfo(const native::ClientPacket& p);
std::optional<RevoltSingle> readRevoltSingle(const native::ClientPacket& p);
std::optional<AllUseTool> readAllUseTool(const native::ClientPacket& p);
// The scene decides whether the playing part follows.
std::optional<Scene> readScene(const native::ClientPacket& p, int gameScene);

}  // namespace packet

// The card game's end of the table protocol: keeps the round's table state,
// decodes the server's packets into it and raises one client game event per
// packet; sends the player's actions when the state allows them. The seat
// mapping and some getters are defined in GameClientEx.cpp.
class GameClient : public native::GameFrame {
public:
    // These ids are the client's own and differ from the packet numbers: packet 202 is raised as
    // event 3. The arguments follow the raise calls; this one has none.
    static constexpr int GAME_EVENT_GAME_START = 1;
    // Arguments: chair, flag.
    static constexpr int GAME_EVENT_TUO_GUAN = 2;
    // Arguments: chair, number.
    static constexpr int GAME_EVENT_SHORT_MSG = 3;
    static constexpr int GAME_EVENT_UPDATE_RANK = 4;
    // Arguments: the seat to act next, then the seat that passed.
    static constexpr int GAME_EVENT_PASS = 5;
    // Arguments: chair, card list, end flag.
    static constexpr int GAME_EVENT_OUT_CARD = 6;
    // Arguments: reason, then the five scores in chair order.
    static constexpr int GAME_EVENT_GAME_END = 7;
    // Arguments: an empty value, then the ascended flag at index 1.
    static constexpr int GAME_EVENT_DENGJI = 8;
    // Arguments: the guard's flag, then the farmers' flag.
    static constexpr int GAME_EVENT_PROTECT_REVOLT_RESULT = 9;
    static constexpr int GAME_EVENT_GAME_PLAY = 10;
    static constexpr int GAME_EVENT_PROTECT_REVLOT_SINGLE = 11;
    static constexpr int GAME_EVENT_GUARD_INFO = 12;
    // Arguments: chair, flag.
    static constexpr int GAME_EVENT_KICK = 13;
    // Argument: chair.
    static constexpr int GAME_EVENT_REVOLT_SINGLE = 14;

    // The largest 16-bit number. It can never pass as one of the chairs 0 to 4, so it also serves
    // as the answer for roles this game does not have.
    static constexpr int INVALID_CHAIR = 65535;

    explicit GameClient(std::shared_ptr<native::RoomSession> session);
    ~GameClient() override;

    void registerGameEventHandler(int id, GameEventHandler handler);
    void removeGameEventHandler(int id);
    // Raises no event, so views have to be refreshed by whoever calls it.
    void Reset();

    void HandleGameOpcode(const native::ClientPacket& packet);
    void HandleFrameGameSceneOpcode(const native::ClientPacket& packet);

    // Sends; each does nothing when the table state does not allow it.
    void sendInit();
    void sendReady();
    void SendShortMsg(int n);
    void SendTuoGuan(bool on);
    void SendOutCard(const CardList& cards);
    void SendPass();
    void SendDengJi(bool yes);
    // SendBao, SendFan and SendDu all send the same sub opcode with one flag. King and guard card
    // decide which one can go out, so at most one of the three passes its test, and a king without
    // the guard card sends none.
    void SendBao(bool open);
    void SendFan(bool yes);
    void SendDu(bool open);
    void SendKick(bool yes);

    // Judges the cards against the table only. Whose turn it is and which scene is on are tested
    // in SendOutCard.
    bool CanOutCards(const CardList& cards) const;
    bool CheckSelfIsGuard(int chair) const;
    // The positions in my hand list that a selection is sent as.
    std::vector<uint8_t> outCardPositions(const CardList& cards) const;

    // Getters (per chair: 0..4; outside that the neutral value).
    int GetCurChairId() const { return _curChairId; }
    int GetTurnWinChairId() const { return _turnWinChairId; }
    // Empty for the other seats during a round; use GetHandCardCount for how many cards they hold.
    CardList GetHandCards(int chair) const;
    int GetHandCardCount(int chair) const;
    int GetHandCardsCount(int chair) const;
    CardList GetOutCards(int chair) const;
    int GetUserOutStatus(int chair) const;
    bool GetTuoGuan(int chair) const;
    int GetUserRank(int chair) const;
    bool GetRotectRevoltFlag(int chair) const;
    bool GetKickFlag(int chair) const;
    int32_t GetTotalScore(int chair) const;
    uint32_t GetBaseScore() const { return _baseScore; }
    bool GetBoxMode() const { return _boxMode; }
    uint32_t GetEmptyBoxLifeTime() const { return _emptyBoxLifeTime; }
    int GetReadyTime() const { return _readyTime; }
    int GetOutCardTime() const { return _outCardTime; }
    // The value from the last playing scene packet. Nothing in the client counts it down.
    int GetLeftTime() const { return _leftTimeValue; }
    uint32_t GetTaxValue() const { return _taxValue; }
    uint32_t GetPayRule() const { return _payRule; }
    std::vector<UserSlotToolInfo> GetUserSlotToolInfo(int chair) const;
    // Refers to the member itself, so the contents change with the next Reset or ascension; copy
    // it to keep it.
    const CardList& GetNoAscendCard() const { return _noAscendCard; }

    // Values this game's packets never set.
    std::optional<int> GetFixedPartnerMode() const { return std::nullopt; }
    std::optional<int> GetPlayWith8CaulReward() const { return std::nullopt; }
    std::optional<int> GetPlayWith8RewardChongGuan() const { return std::nullopt; }
    std::optional<int> GetPlayWithYiGuanFengDing() const { return std::nullopt; }
    std::optional<int> GetPlayWithAllCollectReward() const { return std::nullopt; }
    bool GetPlayWithBrightCard() const { return false; }
    int GetFriendChairId() const { return INVALID_CHAIR; }
    int GetBjokeChairId() const { return INVALID_CHAIR; }
    int GetTurnScore() const { return 0; }
    int GetTurnWinCardType() const { return 0; }
    int GetTurnWinKeyValue() const { return 0; }
    int GetBombReward(int) const { return 0; }
    int GetCatchScore(int) const { return 0; }
    int GetChongGuanReward(int) const { return 0; }
    int GetTotalBombReward(int) const { return 0; }
    int GetTotalChongGuanReward(int) const { return 0; }
    int GetTotalWinCount(int) const { return 0; }

    // GameClientEx.cpp: seat mapping, change table, roles, turn description.
    int chairToView(int chair) const;
    int chairToView(int chair, int base) const;
    int viewToChair(int view) const;
    // Hands the chair back unchanged, unlike the chairToView functions, which do a mapping.
    int RChairId2VChairId(int chair) const { return chair; }
    bool isInFrameResume() const;
    void setIsChangeTable(bool flag) { _isChangeTable = flag; }
    bool getIsChangeTable() const { return _isChangeTable; }
    int getKingChairId() const { return _kingChairId; }
    int GetBankerChairId() const { return _kingChairId; }
    int getGuardChairId() const { return _guardChairId; }
    CardTypeInfo GetTurnWinCardInfo() const;

    // What the share page of a box table needs besides the game's own id.
    struct ShareContext {
        std::string site;  // the mobile site's address, ending in "/"
        int appId = 0;
        std::optional<int64_t> boxId;
    };
    void setShareContext(ShareContext ctx) { _share = std::move(ctx); }
    std::optional<std::string> getShareLink() const;

    int myChair() const;

private:
    void raise(int id, const GameEventArgs& args);
    void reject(int subOpcode, const char* why);

    void OnGameStart(const native::ClientPacket& p);
    void OnShortMsg(const native::ClientPacket& p);
    void OnTuoGuan(const native::ClientPacket& p);
    void OnOutCard(const native::ClientPacket& p);
    void OnPass(const native::ClientPacket& p);
    void OnGameEnd(const native::ClientPacket& p);
    void OnUpdateRank(const native::ClientPacket& p);
    void OnDengJi(const native::ClientPacket& p);
    void OnProtectRevoltResult(const native::ClientPacket& p);
    void OnKickResult(const native::ClientPacket& p);
    void OnProtectRevoltSingle(const native::ClientPacket& p);
    void OnGamePlay(const native::ClientPacket& p);
    void OnGuardInfo(const native::ClientPacket& p);
    void OnRevoltSingle(const native::ClientPacket& p);
    void OnAllUseTool(const native::ClientPacket& p);
    void sendBool(int subOpcode, bool v);

    // Holds one handler per event id.
    std::map<int, GameEventHandler> _sigGameEvent;

    // For seats with hidden cards the list here is empty while _handCardCount is right, so never
    // derive a count from the list size.
    std::array<CardList, 5> _handCards;
    std::array<int, 5> _handCardCount{};
    // The cards each seat has on the table; emptied for a seat that passes and for all when a new
    // lead begins.
    std::array<CardList, 5> _outCardsValue;
    std::array<int, 5> _outStatus{};
    std::array<bool, 5> _tuoGuan{};
    std::array<int, 5> _userRank{};
    std::array<bool, 5> _protectRevoltFlag{};
    std::array<bool, 5> _kickFlag{};
    // The seat being asked whether to ascend; _kingChairId is set only once somebody has said yes.
    int _curKingChairIdValue = INVALID_CHAIR;
    int _kingChairId = INVALID_CHAIR;
    int _guardChairId = INVALID_CHAIR;
    // The seat to act. The send methods for playing and passing compare it with the own chair.
    int _curChairId = INVALID_CHAIR;
    int _turnWinChairId = INVALID_CHAIR;
    std::vector<uint8_t> _turnWinCardInfo;
    bool _guardProtectWayValue = false;
    bool _farmersRevoltResultValue = false;
    CardList _noAscendCard;
    // Stays 1 until a start or scene packet brings the real value; Reset does not touch it.
    uint32_t _baseScore = 1;
    // These five times have no initializer here, so every constructor has to set them.
    int _readyTime;
    int _outCardTime;
    int _ascendTimeValue;
    int _protectRevoltTimeValue;
    int _kickTimeValue;
    int _leftTimeValue = 0;
    uint32_t _taxValue = 0;
    bool _boxMode = false;
    uint32_t _emptyBoxLifeTime = 10;
    uint32_t _payRule = 0;
    // Replaced by the end and scene packets and kept by Reset, so it carries over from round to
    // round.
    std::array<int32_t, 5> _totalScore{};
    std::array<std::vector<UserSlotToolInfo>, 5> _allUserToolSlotInfo;
    bool _isChangeTable = false;
    ShareContext _share;

public:
    // Read directly by the seat panels and the play layer.
    const int& _curKingChairId = _curKingChairIdValue;
    // These references follow the private values without a getter call and cannot be used to
    // change them. They are bound when the object is constructed; an implicit copy would leave
    // them bound to the source's members, so share a client by pointer.
    const int& _ascendTime = _ascendTimeValue;
    const int& _protectRevoltTime = _protectRevoltTimeValue;
    const int& _kickTime = _kickTimeValue;
    const int& _leftTime = _leftTimeValue;
    const bool& _guardProtectWay = _guardProtectWayValue;
    const bool& _farmersRevoltResult = _farmersRevoltResultValue;
    const std::array<CardList, 5>& _outCards = _outCardsValue;
};

}  // namespace baohuang

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "native/Event.h"
#include "native/MessageBoxLayer.h"
#include "native/Records.h"

namespace hall {

std::string demangledName(const std::type_info& type);

// The hall's publish and subscribe bus. Owners are compared by identity and
// held strongly until they remove themselves, so no owner can vanish while an
// event is being delivered to it.
class HallEventMgr {
public:
    using Handler = std::function<void(const HallEventArgs&)>;

    template <typename Owner>
    void registerUiHandler(int eventId, const std::shared_ptr<Owner>& owner, Handler handler) {
        registerRaw(eventId, std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<Owner>>(owner)),
                    demangledName(typeid(Owner)), std::move(handler));
    }

    // A web answer's event (success, answer) handed to the owner's member
    // function while the owner lives; the bus holds the owner only weakly
    // through the handler, as every screen's own lambda did.
    template <typename Owner, typename Member>
    void listenForAnswer(int eventId, const std::shared_ptr<Owner>& owner, Member handler) {
        std::weak_ptr<Owner> weak = owner;
        registerUiHandler(eventId, owner, [weak, handler](const HallEventArgs& a) {
            if (auto t = weak.lock()) ((*t).*handler)(okArg(a), jsonArg(a, 1));
        });
    }

    // An event's arguments handed to the owner's member function while the
    // owner lives, held as weakly as `listenForAnswer` holds it.
    template <typename Owner>
    void listen(int eventId, const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const HallEventArgs&)) {
        std::weak_ptr<Owner> weak = owner;
        registerUiHandler(eventId, owner, [weak, handler](const HallEventArgs& a) {
            if (auto t = weak.lock()) ((*t).*handler)(a);
        });
    }

    // The owner's class name is the one given when it first registered.
    void registerRaw(int eventId, std::shared_ptr<void> owner, std::string className, Handler handler);

    bool sendUiHandler(int eventId, const HallEventArgs& args = {});
    template <typename... Ts>
    bool send(int eventId, Ts&&... values) {
        return sendUiHandler(eventId, HallEventArgs::of(std::forward<Ts>(values)...));
    }

    template <typename Owner>
    void removeUiHandler(const std::shared_ptr<Owner>& owner, std::optional<int> eventId = std::nullopt) {
        removeRaw(static_cast<const void*>(owner.get()), eventId);
    }
    void removeRaw(const void* owner, std::optional<int> eventId = std::nullopt);

    void removeUIAllMess();

    bool isRegistered(const void* owner) const;
    size_t ownerCount() const { return _owners.size(); }

    // What the bridge and the pop-up queue call in packages that are built on
    // top of the hall core. An unset hook is skipped with a log line.
    struct Hooks {
        std::function<void()> stopPlazaSysMsgTimer;   // client logic
        std::function<void()> startPlazaSysMsgTimer;  // client logic
        // The update gate before entering a game: true lets the game start.
        // Unset: the game starts.
        std::function<bool(int gameId)> checkUpdateGame;
        std::function<void()> requestGetReliefWealthInfo;           // web API request table
        std::function<void(const std::string&, double)> showToast;  // the toast
    };
    Hooks& hooks() { return _hooks; }

    // The native event bridge: one handler for each of the 48 native events.
    void registPlazaHandler();
    // Drops every handler but the application close, which is what runs this.
    void removePlazaHandler();
    bool plazaHandlersRegistered() const { return _plazaHandlersRegistered; }
    void onAddCloseLayer();

    // The daily pop-up queue.
    void cleanAllPopUpHandler();
    void registerPopUpHandler();
    void PopUpEvent();
    // A pop-up closed. Only the dialog the queue opened moves the queue on:
    // `closing`, when given, must be that very dialog (its name then does not
    // matter); without it the name must be the kind shown (or empty). Any
    // other caller leaves the queue as it is.
    void removePopUpHandler(const std::string& name = {}, const void* closing = nullptr);
    // The kinds waiting, head first.
    std::vector<std::string> popUpKinds() const;
    // The kind the queue has on screen, if any.
    std::optional<std::string> shownPopUp() const;

private:
    struct OwnerEntry {
        std::shared_ptr<void> owner;
        std::string className;
        std::map<int, Handler> handlers;
    };
    // Registration order keeps dispatch order reproducible; callers must not rely on it.
    std::vector<OwnerEntry> _owners;
    bool _plazaHandlersRegistered = false;
    Hooks _hooks;

    OwnerEntry* find(const void* owner);

    // Bridge.
    void onLoginSuccess();
    void onPlazaInitFinished();
    void onLoginBank(int64_t code, int64_t bankWealth);
    void onUserJoinBox(int64_t boxCode, int64_t roomId, int64_t gameId);
    void enterBoxRoom(int64_t roomId, int64_t gameId);
    void onGameAppUpdateStatusChanged(const std::shared_ptr<native::GameAppInfo>& app);
    void onPlazaSysMessage();
    void onMatchRoomSigned(const std::shared_ptr<native::NativeList<int64_t>>& rooms);
    void onSwitchToHallScene();
    void onSwitchToLoginScene();
    void onAddRechargeLayer();
    void onShowTostLayer(const std::string& text, int64_t seconds);
    void onAddRechargeMessageLayer();
    void onExitGameApp();
    void onClose();
    // A join that came before its game's update check ran, finished once it has.
    struct PendingJoin {
        int64_t roomId = 0, gameId = 0;
    };
    std::optional<PendingJoin> _pendingJoin;
    // The native box is only weakly held by the runtime; the bridge keeps the
    // boxes it shows until they close so their answers still arrive.
    void keepBox(std::shared_ptr<native::MessageBoxLayer> box);
    std::vector<std::shared_ptr<native::MessageBoxLayer>> _boxes;

    // Pop-up queue.
    void showPopUpHead();
    void advancePopUp(const std::string& name);
    bool openPopUp(const std::string& module, const std::string& kind);
    nlohmann::json _popUps = nlohmann::json::array();
    struct Shown {
        std::string kind;
        std::weak_ptr<void> dialog;
        const void* address = nullptr;
    };
    std::optional<Shown> _shown;
};

}  // namespace hall

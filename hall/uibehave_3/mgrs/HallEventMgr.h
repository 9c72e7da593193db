#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"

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

    // The native event bridge; its handlers arrive with the bridge itself, so
    // for now this only records that the registration point was reached.
    void registPlazaHandler();
    bool plazaHandlersRegistered() const { return _plazaHandlersRegistered; }

private:
    struct OwnerEntry {
        std::shared_ptr<void> owner;
        std::string className;
        std::map<int, Handler> handlers;
    };
    // Registration order keeps dispatch order reproducible; callers must not rely on it.
    std::vector<OwnerEntry> _owners;
    bool _plazaHandlersRegistered = false;

    OwnerEntry* find(const void* owner);
};

}  // namespace hall

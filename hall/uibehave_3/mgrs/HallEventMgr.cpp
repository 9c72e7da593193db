/*
 * Delivers hall events by number to handlers grouped under their owner. Each owner has one entry,
 * compared by address, with at most one handler per event id. The entry shares ownership, so a
 * registered owner stays alive until it is removed. Sending works on a snapshot of the matching
 * handlers and reports whether there were any.
 */
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/base/Log.h"

namespace hall {

// "hall::AudioMgr" becomes "AudioMgr", and void becomes an empty name. If demangling fails, the
// raw type name is used.
std::string demangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    // The demangler allocates this buffer with malloc, so it is released with free once the name
    // is copied; a null pointer is fine here.
    std::free(raw);
    // The log shows the class as its own code names it, without the namespace.
    if (const auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    if (name == "void") name.clear();
    return name;
}

// The pointer goes into the vector, so it must not be used after an owner is added or removed.
HallEventMgr::OwnerEntry* HallEventMgr::find(const void* owner) {
    for (auto& e : _owners) {
        if (e.owner.get() == owner) return &e;
    }
    return nullptr;
}

bool HallEventMgr::isRegistered(const void* owner) const {
    return std::any_of(_owners.begin(), _owners.end(), [&](const OwnerEntry& e) { return e.owner.get() == owner; });
}

void HallEventMgr::registerRaw(int eventId, std::shared_ptr<void> owner, std::string className, Handler handler) {
    engine::cclog("HallEventMgr.registerUiHandler ui messange eventid is " + std::to_string(eventId));
    if (!owner) return;
    OwnerEntry* entry = find(owner.get());
    if (!entry) {
        _owners.push_back(OwnerEntry{std::move(owner), std::move(className), {}});
        entry = &_owners.back();
    }
    // The first handler for an event id stays: registering the same owner and id again changes
    // nothing until the old one is removed.
    entry->handlers.try_emplace(eventId, std::move(handler));
}

bool HallEventMgr::sendUiHandler(int eventId, const HallEventArgs& args) {
    engine::cclog("HallEventMgr.sendUiHandler ui messange eventid is " + std::to_string(eventId));
    // Collected first: handlers may register or remove owners while we deliver.
    // The owner travels with its handler so it stays alive for this delivery.
    std::vector<std::pair<std::shared_ptr<void>, Handler>> targets;
    // A handler removed during this delivery is still called, and one added during it waits for
    // the next send.
    for (const auto& e : _owners) {
        if (auto it = e.handlers.find(eventId); it != e.handlers.end()) targets.emplace_back(e.owner, it->second);
    }
    if (targets.empty()) {
        engine::cclog("HallEventMgr.sendUiHandler ui messange eventid is not register");
        return false;
    }
    // One handler's failure is its own: it is logged, and the rest still hear
    // the event.
    for (const auto& [owner, handler] : targets) {
        if (!handler) continue;
        try {
            handler(args);
        } catch (const std::exception& e) {
            engine::cclog("HallEventMgr.sendUiHandler handler of eventid " + std::to_string(eventId) +
                          " failed: " + e.what());
        } catch (...) {
            engine::cclog("HallEventMgr.sendUiHandler handler of eventid " + std::to_string(eventId) +
                          " failed: unknown error");
        }
    }
    // True means a handler was registered, even if it was empty or threw.
    return true;
}

void HallEventMgr::removeRaw(const void* owner, std::optional<int> eventId) {
    OwnerEntry* entry = find(owner);
    if (!eventId) {
        // Logged before the erase, which destroys the entry that holds the name.
        engine::cclog("HallEventMgr.removeUiHandler : " + (entry ? entry->className : std::string{}));
        std::erase_if(_owners, [&](const OwnerEntry& e) { return e.owner.get() == owner; });
        return;
    }
    if (!entry) return;
    engine::cclog("HallEventMgr.removeUiHandler : " + entry->className + "\t , eventId: " + std::to_string(*eventId));
    // The owner's entry stays even with no handlers left, so isRegistered() still returns true and
    // the owner is still held.
    entry->handlers.erase(*eventId);
}

void HallEventMgr::removeUIAllMess() {
    _owners.clear();
}

}  // namespace hall

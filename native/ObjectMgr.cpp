/*
 * Finds games, rooms, item prototypes and categories by id, and leads from a game tree node to its
 * record. The tree, games and rooms are set and cleared together, because nodes refer to rooms by
 * id. The node lookups check the type first, since the type decides what the node's data means.
 */
#include "native/ObjectMgr.h"

#include "native/Defines.h"

namespace native {

std::shared_ptr<GameInfo> ObjectMgr::GetGame(int id) const {
    auto it = _games.find(id);
    return it == _games.end() ? nullptr : it->second;
}

std::shared_ptr<RoomInfo> ObjectMgr::GetRoom(int id) const {
    auto it = _rooms.find(id);
    return it == _rooms.end() ? nullptr : it->second;
}

const ItemPrototype* ObjectMgr::FindItemPrototype(int id) const {
    auto it = _items.find(id);
    return it == _items.end() ? nullptr : &it->second;
}

// Item prototypes stay, and records already handed out live on with their holders.
void ObjectMgr::clearTree() {
    _root.reset();
    _games.clear();
    _rooms.clear();
}

void ObjectMgr::setGameTree(std::shared_ptr<GameTreeNode> root, std::map<int, std::shared_ptr<GameInfo>> games,
                            std::map<int, std::shared_ptr<RoomInfo>> rooms) {
    _root = std::move(root);
    _games = std::move(games);
    _rooms = std::move(rooms);
}

std::shared_ptr<RoomInfo> ScriptMgr::GetRoomInfoPtr(const std::shared_ptr<GameTreeNode>& node) const {
    // A station is a way into one room too: its data is that room's id.
    if (!node || (node->GetType() != GameDefine::GTI_ROOM && node->GetType() != GameDefine::GTI_STATION)) return nullptr;
    // A station with data 12 gives room 12, or null if that room is not in the map.
    return _objects.GetRoom(node->GetData());
}

std::shared_ptr<CategoryInfo> ScriptMgr::GetCategoryInfoPtr(const std::shared_ptr<GameTreeNode>& node) const {
    if (!node || node->GetType() != GameDefine::GTI_CATEGORY) return nullptr;
    auto it = _categories.find(node->GetData());
    return it == _categories.end() ? nullptr : it->second;
}

}  // namespace native

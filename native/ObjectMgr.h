#pragma once

#include <map>
#include <memory>
#include <vector>

#include "native/Records.h"

namespace native {

// What the plaza told us: the game tree, games, rooms, item prototypes and
// the plaza system messages.
class ObjectMgr {
public:
    std::shared_ptr<GameTreeNode> GetGameTreeRoot() const { return _root; }
    std::shared_ptr<GameInfo> GetGame(int id) const;
    std::shared_ptr<RoomInfo> GetRoom(int id) const;
    const ItemPrototype* FindItemPrototype(int id) const;
    const std::map<int, ItemPrototype>& GetItemPrototypeMap() const { return _items; }
    const std::vector<PlazaSysMsg>& GetPlazaSysMsgs() const { return _sysMsgs; }

    // Runtime side: the plaza fills these.
    void clearTree();
    void setGameTree(std::shared_ptr<GameTreeNode> root, std::map<int, std::shared_ptr<GameInfo>> games,
                     std::map<int, std::shared_ptr<RoomInfo>> rooms);
    void setItemPrototypes(std::map<int, ItemPrototype> items) { _items = std::move(items); }
    void setPlazaSysMsgs(std::vector<PlazaSysMsg> msgs) { _sysMsgs = std::move(msgs); }
    const std::map<int, std::shared_ptr<RoomInfo>>& rooms() const { return _rooms; }

private:
    std::shared_ptr<GameTreeNode> _root;
    std::map<int, std::shared_ptr<GameInfo>> _games;
    std::map<int, std::shared_ptr<RoomInfo>> _rooms;
    std::map<int, ItemPrototype> _items;
    std::vector<PlazaSysMsg> _sysMsgs;
};

// Room and category information behind tree nodes.
class ScriptMgr {
public:
    explicit ScriptMgr(const ObjectMgr& objects) : _objects(objects) {}
    // The room of a room node, or nullptr for any other node (or none).
    std::shared_ptr<RoomInfo> GetRoomInfoPtr(const std::shared_ptr<GameTreeNode>& node) const;
    // The category of a category node, or nullptr.
    std::shared_ptr<CategoryInfo> GetCategoryInfoPtr(const std::shared_ptr<GameTreeNode>& node) const;

    void setCategories(std::map<int, std::shared_ptr<CategoryInfo>> c) { _categories = std::move(c); }

private:
    const ObjectMgr& _objects;
    std::map<int, std::shared_ptr<CategoryInfo>> _categories;  // by category node data
};

}  // namespace native

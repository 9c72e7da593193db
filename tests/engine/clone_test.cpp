/*
 * Checks that clone() copies values deeply, copies a graph of records with its shape intact, and
 * hands engine nodes back as the same object. A record passes its pointers through one
 * CloneContext in cloneRefs(), and that shared context is what lets two links to one record end up
 * at one copy. Base and Derived supply cloneShell() instead, so that a copy made through a base
 * pointer gets the class of its source.
 */
#include "engine/base/Clone.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/2d/Node.h"

namespace engine {
namespace {

struct Record : CloneableRecord<Record> {
    nlohmann::json data;
    std::vector<std::shared_ptr<Record>> children;
    std::weak_ptr<Record> parent;
    std::shared_ptr<Record> next;  // strong link: may close a cycle
    std::shared_ptr<Node> sprite;  // an engine object, shared by the copy

    // Each link is read and written back, so on entry the members must hold the source's pointers.
    // A new pointer member needs its own line here to be redirected into the copied graph.
    void cloneRefs(CloneContext& ctx) override {
        children = ctx.clone(children);
        parent = ctx.clone(parent);
        next = ctx.clone(next);
        sprite = ctx.clone(sprite);
    }
};

// A derived record keeps its class, and so its behaviour, in the copy.
struct Base : Cloneable {
    std::string name;
    virtual std::string kind() const { return "base"; }

protected:
    std::shared_ptr<Cloneable> cloneShell() const override { return std::make_shared<Base>(*this); }
};
struct Derived : Base {
    int extra = 0;
    std::string kind() const override { return "derived"; }

protected:
    // Without this override Base::cloneShell() would run and slice the object: extra would be lost
    // and kind() would answer "base".
    std::shared_ptr<Cloneable> cloneShell() const override { return std::make_shared<Derived>(*this); }
};

TEST(Clone, ValuesAndDocumentsAreCopiedIndependently) {
    nlohmann::json doc = {{"name", "a"}, {"list", {1, 2, 3}}, {"inner", {{"x", true}}}};
    nlohmann::json copy = clone(doc);
    EXPECT_EQ(copy, doc);
    copy["inner"]["x"] = false;
    EXPECT_TRUE(doc["inner"]["x"].get<bool>());

    const std::map<std::string, std::vector<int>> table{{"a", {1}}, {"b", {2, 3}}};
    EXPECT_EQ(clone(table), table);
    EXPECT_EQ(clone(7), 7);
    EXPECT_EQ(clone(std::string("s")), "s");
    EXPECT_EQ(clone(std::optional<int>{}), std::nullopt);
}

TEST(Clone, SharedPartIsCopiedOnceAndStaysShared) {
    auto shared = std::make_shared<Record>();
    shared->data = {{"v", 1}};
    auto root = std::make_shared<Record>();
    root->children = {shared, shared};

    auto copy = clone(root);
    ASSERT_EQ(copy->children.size(), 2u);
    EXPECT_NE(copy.get(), root.get());
    EXPECT_NE(copy->children[0].get(), shared.get());
    EXPECT_EQ(copy->children[0].get(), copy->children[1].get());
    copy->children[0]->data["v"] = 2;
    EXPECT_EQ(shared->data["v"], 1);

    // A list holding the same record twice also keeps one copy.
    std::vector<std::shared_ptr<Record>> list{shared, shared};
    auto listCopy = clone(list);
    EXPECT_EQ(listCopy[0].get(), listCopy[1].get());
    EXPECT_NE(listCopy[0].get(), shared.get());
}

TEST(Clone, CyclesKeepTheirShape) {
    // Strong cycle a -> b -> a.
    auto a = std::make_shared<Record>();
    auto b = std::make_shared<Record>();
    a->next = b;
    b->next = a;
    auto ca = clone(a);
    ASSERT_TRUE(ca->next);
    EXPECT_NE(ca->next.get(), b.get());
    EXPECT_EQ(ca->next->next.get(), ca.get());
    // Both rings hold themselves alive through strong links, so one link in each is cut by hand;
    // otherwise the reference counts would never reach zero.
    ca->next->next.reset();
    b->next.reset();

    // Tree with back links to the parent.
    auto root = std::make_shared<Record>();
    auto child = std::make_shared<Record>();
    child->parent = root;
    root->children = {child};
    auto copy = clone(root);
    // The child is reached while its parent is still being cloned, so the back link has to find
    // the parent's copy already known to the context.
    EXPECT_EQ(copy->children[0]->parent.lock().get(), copy.get());
    EXPECT_EQ(child->parent.lock().get(), root.get());
}

TEST(Clone, EngineObjectsAndNullAreSharedNotCopied) {
    auto node = Node::create();
    auto rec = std::make_shared<Record>();
    rec->sprite = node;
    auto copy = clone(rec);
    EXPECT_EQ(copy->sprite.get(), node.get());
    EXPECT_EQ(clone(node).get(), node.get());
    EXPECT_EQ(clone(std::shared_ptr<Record>{}), nullptr);
}

TEST(Clone, CopyKeepsTheClassOfItsSource) {
    auto d = std::make_shared<Derived>();
    d->name = "n";
    d->extra = 4;
    // The static type is now Base, so it takes the virtual cloneShell() to lead back to Derived.
    std::shared_ptr<Base> asBase = d;
    auto copy = clone(asBase);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), d.get());
    EXPECT_EQ(copy->kind(), "derived");
    auto derived = std::dynamic_pointer_cast<Derived>(copy);
    ASSERT_TRUE(derived);
    EXPECT_EQ(derived->extra, 4);
    EXPECT_EQ(derived->name, "n");
}

}  // namespace
}  // namespace engine

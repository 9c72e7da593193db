#pragma once

#include <memory>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Log.h"
#include "hall/common/ScreenKit.h"

namespace baohuang {

// The base of the table's layers that are built from a layout file. A layer
// is made with create<T>(), which runs the construction hooks in their fixed
// order: onInit, loadNode, onMemberAsigned, onLinkBtnCallBack, onNodeLoaded,
// addNodeEvent. Entering the stage runs registEvent, leaving it unregistEvent.
//
// Each class names its layout in its own RESOURCE_FILENAME and its direct
// base in LoaderParent; a class that sets no layout of its own loads none,
// even when its base has one.
class CCSLayerLoaderBase : public engine::Layer {
public:
    using LoaderParent = engine::Layer;
    static constexpr const char* RESOURCE_FILENAME = nullptr;

    template <typename T>
    static std::shared_ptr<T> create() {
        auto layer = std::shared_ptr<T>(new T());
        layer->engine::Layer::init();
        layer->_resourceFilename = ownResourceFilename<T>();
        layer->construct();
        return layer;
    }

    const char* getTypeName() const override { return "CCSLayerLoaderBase"; }

    // Drops a root node already loaded and loads the layout afresh.
    void loadNode();
    const std::shared_ptr<engine::Node>& rootNode() const { return m_rootNode; }

    void onEnter() override;
    void onExit() override;

protected:
    CCSLayerLoaderBase() = default;

    virtual void onInit() { engine::cclog("loader base on init"); }
    virtual void onMemberAsigned() {}
    virtual void onLinkBtnCallBack() {}
    virtual void onNodeLoaded() {}
    virtual void registEvent() {}
    virtual void unregistEvent() {}

    // A widget of the layout by name, found through the screen kit: a
    // missing or mistyped one is a counted layout error and a detached
    // stand-in of the asked type comes back, so callers need no null guard.
    template <typename W>
    std::shared_ptr<W> findWidget(const std::string& name) const {
        return _kit.require<W>(name);
    }
    const hall::ScreenKit& kit() const { return _kit; }

    std::shared_ptr<engine::Node> m_rootNode;

private:
    template <typename T>
    static const char* ownResourceFilename() {
        using P = typename T::LoaderParent;
        if constexpr (std::is_same_v<T, CCSLayerLoaderBase>) {
            return nullptr;
        } else {
            // A class without a path of its own names its parent's member.
            return &T::RESOURCE_FILENAME == &P::RESOURCE_FILENAME ? nullptr : T::RESOURCE_FILENAME;
        }
    }
    void construct();
    void addNodeEvent() { _nodeEvents = true; }

    const char* _resourceFilename = nullptr;
    bool _nodeEvents = false;
    // Lookups are reads of the layer; the kit only counts what it reports.
    mutable hall::ScreenKit _kit{this};
};

}  // namespace baohuang

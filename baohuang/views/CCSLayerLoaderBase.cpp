/*
 * Builds a layer from its layout file and ties event registration to entering and leaving the
 * stage. construct runs after the object is complete, so the hooks it calls reach the derived
 * class's overrides.
 */
#include "baohuang/views/CCSLayerLoaderBase.h"

#include "engine/base/Director.h"
#include "engine/ui/Helper.h"

namespace baohuang {

void CCSLayerLoaderBase::construct() {
    engine::cclog("base ctor");
    onInit();
    loadNode();
    onMemberAsigned();
    onLinkBtnCallBack();
    onNodeLoaded();
    addNodeEvent();
}

void CCSLayerLoaderBase::loadNode() {
    if (m_rootNode) {
        m_rootNode->removeFromParent();
        m_rootNode.reset();
    }
    if (!_resourceFilename) {
        engine::cclog("*****error*****: please set you csb file");
        return;
    }
    engine::cclog(std::string("load csb file = ") + _resourceFilename);
    const int errorsBefore = _kit.errorCount();
    auto root = _kit.loadLayout(_resourceFilename);
    // Compares with the count taken just before, so earlier errors do not block this load. After a
    // failure m_rootNode stays null, yet construct still runs the remaining hooks.
    if (_kit.errorCount() != errorsBefore) return;  // the kit logged and counted why
    root->setContentSize(engine::Director::getInstance()->getWinSize());
    engine::ui::Helper::doLayout(root.get());
    addChild(root);
    m_rootNode = root;
}

void CCSLayerLoaderBase::onEnter() {
    engine::Layer::onEnter();
    if (_nodeEvents) registEvent();
}

void CCSLayerLoaderBase::onExit() {
    engine::Layer::onExit();
    if (_nodeEvents) unregistEvent();
}

}  // namespace baohuang

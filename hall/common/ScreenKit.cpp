/*
 * Loads or adopts a screen's layout, finds widgets in it and books each fault twice: as a count in
 * the kit and as an entry in the hall context's list. A root has to be set before widgets are
 * looked up, because setting one also starts a fresh record of the names already reported.
 */
#include "hall/common/ScreenKit.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Helper.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"

namespace hall {

namespace {
// Kept by the context, so a run or a test starts with none.
void keep(LayoutError error) {
    if (auto* context = HallContext::current()) context->layoutErrors().push_back(std::move(error));
}
}  // namespace

const std::vector<LayoutError>& layoutErrors() {
    // Static, so there is still a list to refer to when no context exists.
    static const std::vector<LayoutError> none;
    auto* context = HallContext::current();
    return context ? context->layoutErrors() : none;
}

void clearLayoutErrors() {
    if (auto* context = HallContext::current()) context->layoutErrors().clear();
}

void playClickSound() {
    if (HallContext::current()) theAudioMgr().playClick();
}

std::shared_ptr<engine::Node> ScreenKit::loadLayout(const std::string& file) {
    _layout = file;
    // Names are forgotten per layout, while the error count keeps adding up across loads.
    _reported.clear();
    _root = engine::CSLoader::createNode(file);
    _layoutFailed = !_root;
    if (_layoutFailed) {
        ++_errors;
        keep({file, {}, "cannot be loaded"});
        engine::cclog("layout " + file + " cannot be loaded");
        _root = engine::Node::create();
    }
    return _root;
}

std::shared_ptr<engine::Node> ScreenKit::loadFullWindowLayout(const std::string& file) {
    auto root = loadLayout(file);
    addFullWindow(root);
    return root;
}

void ScreenKit::addFullWindow(const std::shared_ptr<engine::Node>& root) {
    // The size goes first because doLayout places the children against it.
    root->setContentSize(engine::Director::getInstance()->getWinSize());
    engine::ui::Helper::doLayout(root.get());
    _owner->addChild(root);
}

void ScreenKit::useLayout(std::shared_ptr<engine::Node> root, std::string layoutName) {
    _layout = std::move(layoutName);
    _reported.clear();
    // A null root is not counted here, but it silences the widget reports that would follow.
    _layoutFailed = !root;
    _root = root ? std::move(root) : engine::Node::create();
}

std::shared_ptr<engine::Node> ScreenKit::find(const std::string& name) const {
    return _root ? _root->seekByName(name) : nullptr;
}

void ScreenKit::report(const std::string& widget, const std::string& problem) {
    // insert answers false for a name already in the set, so three lookups of one missing widget
    // add one error, not three.
    if (_layoutFailed || !_reported.insert(widget).second) return;
    ++_errors;
    keep({_layout, widget, problem});
    engine::cclog("layout " + _layout + ": widget " + widget + " " + problem);
}

}  // namespace hall

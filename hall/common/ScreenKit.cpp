#include "hall/common/ScreenKit.h"

#include "engine/base/Log.h"
#include "engine/cocostudio/CSLoader.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"

namespace hall {

namespace {
std::vector<LayoutError>& errorLog() {
    static std::vector<LayoutError> log;
    return log;
}
}  // namespace

const std::vector<LayoutError>& layoutErrors() {
    return errorLog();
}

void clearLayoutErrors() {
    errorLog().clear();
}

void playClickSound() {
    if (HallContext::current()) theAudioMgr().playClick();
}

std::shared_ptr<engine::Node> ScreenKit::loadLayout(const std::string& file) {
    _layout = file;
    _reported.clear();
    _root = engine::CSLoader::createNode(file);
    _layoutFailed = !_root;
    if (_layoutFailed) {
        ++_errors;
        errorLog().push_back({file, {}, "cannot be loaded"});
        engine::cclog("layout " + file + " cannot be loaded");
        _root = engine::Node::create();
    }
    return _root;
}

void ScreenKit::useLayout(std::shared_ptr<engine::Node> root, std::string layoutName) {
    _layout = std::move(layoutName);
    _reported.clear();
    _layoutFailed = !root;
    _root = root ? std::move(root) : engine::Node::create();
}

std::shared_ptr<engine::Node> ScreenKit::find(const std::string& name) const {
    return _root ? _root->seekByName(name) : nullptr;
}

void ScreenKit::report(const std::string& widget, const std::string& problem) {
    if (_layoutFailed || !_reported.insert(widget).second) return;
    ++_errors;
    errorLog().push_back({_layout, widget, problem});
    engine::cclog("layout " + _layout + ": widget " + widget + " " + problem);
}

}  // namespace hall

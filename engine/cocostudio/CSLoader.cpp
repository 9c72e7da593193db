/*
 * Turns a JSON layout into a tree of nodes. The root object of the file goes to a builder, which
 * makes the node, applies the general, widget and kind-specific properties in that order, and then
 * builds the children recursively. A node may stand for another layout file, so building and file
 * loading call each other, with a counter that limits the nesting. One error string is shared by
 * the whole load of a file: it must start empty, it keeps the first message, and a message ends
 * the load with a null node.
 */
#include "engine/cocostudio/CSLoader.h"

#include <functional>
#include <map>
#include <optional>

#include "engine/2d/Layer.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using nlohmann::json;
using ui::Widget;

// Nested layouts ("ProjectNode") deeper than this are taken for a cycle.
constexpr int kMaxNesting = 8;
// Nodes inside one file nested deeper than this are refused: editor layouts
// nest a dozen levels, and a broken file must not exhaust the stack.
constexpr int kMaxDepth = 64;

// Reads typed properties of one node object; the first wrong one is kept as
// the error and stops the load.
class Props {
public:
    // Holds references to the JSON object and to the error string, so both must outlive it.
    // Several Props of one load write to the same string, which is how a failure in a nested
    // object reaches the checks of the caller.
    Props(const json& j, std::string where, std::string& error) : _j(j), _where(std::move(where)), _error(error) {}

    bool has(const char* key) const { return _j.contains(key); }
    bool ok() const { return _error.empty(); }
    void fail(const std::string& why) const {
        if (_error.empty()) _error = _where + ": " + why;
    }

    // The readers share one contract: an absent key gives an empty result and no error, while a
    // value of the wrong type gives an empty result and records an error. The caller can tell the
    // two apart only through ok(). The comma in the return runs bad() first and then yields the
    // empty result.
    std::optional<std::string> str(const char* key) const {
        if (!has(key)) return std::nullopt;
        if (!_j[key].is_string()) return bad(key, "a text"), std::nullopt;
        return _j[key].get<std::string>();
    }
    std::optional<float> num(const char* key) const {
        if (!has(key)) return std::nullopt;
        const auto v = jsonFloat(_j[key]);
        if (!v) return bad(key, "a number"), std::nullopt;
        return v;
    }
    std::optional<int> integer(const char* key) const {
        if (!has(key)) return std::nullopt;
        const auto v = jsonInt(_j[key]);
        if (!v) return bad(key, "a whole number"), std::nullopt;
        return v;
    }
    std::optional<bool> flag(const char* key) const {
        if (!has(key)) return std::nullopt;
        if (!_j[key].is_boolean()) return bad(key, "true or false"), std::nullopt;
        return _j[key].get<bool>();
    }
    std::optional<std::pair<float, float>> pair(const char* key) const {
        if (!has(key)) return std::nullopt;
        const auto& v = _j[key];
        // The size is checked before the elements are touched, so [1], [1, 2, 3] and a plain 5 all
        // end in the same error as [1, "a"].
        const auto x = v.is_array() && v.size() == 2 ? jsonFloat(v[0]) : std::nullopt;
        const auto y = v.is_array() && v.size() == 2 ? jsonFloat(v[1]) : std::nullopt;
        if (!x || !y) return bad(key, "a list of two numbers"), std::nullopt;
        return std::make_pair(*x, *y);
    }
    std::optional<Vec2> vec(const char* key) const {
        auto p = pair(key);
        return p ? std::optional<Vec2>(Vec2(p->first, p->second)) : std::nullopt;
    }
    std::optional<Size> size(const char* key) const {
        auto p = pair(key);
        // An absent size is not an error here; only a pair that was read and has a negative part,
        // such as [100, -1], is refused.
        if (p && (p->first < 0 || p->second < 0)) return bad(key, "a size of two numbers not below 0"), std::nullopt;
        return p ? std::optional<Size>(Size(p->first, p->second)) : std::nullopt;
    }
    // [r, g, b] or [r, g, b, a], each 0..255.
    std::optional<Color4B> color(const char* key) const {
        if (!has(key)) return std::nullopt;
        const auto& v = _j[key];
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            return bad(key, "[r, g, b] or [r, g, b, a]"), std::nullopt;
        // The fourth part starts at 255, so [10, 20, 30] comes out as 10, 20, 30 with alpha 255.
        uint8_t c[4] = {255, 255, 255, 255};
        for (size_t i = 0; i < v.size(); ++i) {
            const auto part = jsonInt(v[i]);
            // The range is tested on the int, before the narrowing below, where 256 would turn
            // into 0.
            if (!part || *part < 0 || *part > 255) return bad(key, "colour parts from 0 to 255"), std::nullopt;
            c[i] = static_cast<uint8_t>(*part);
        }
        return Color4B(c[0], c[1], c[2], c[3]);
    }
    std::optional<Rect> rect(const char* key) const {
        if (!has(key)) return std::nullopt;
        const auto& v = _j[key];
        if (!v.is_array() || v.size() != 4) return bad(key, "[x, y, w, h]"), std::nullopt;
        float r[4];
        for (size_t i = 0; i < 4; ++i) {
            const auto n = jsonFloat(v[i]);
            if (!n) return bad(key, "[x, y, w, h]"), std::nullopt;
            r[i] = *n;
        }
        return Rect(r[0], r[1], r[2], r[3]);
    }
    // The key must be present: the const operator[] of the JSON library does not insert a missing
    // key, and reading one is undefined. Callers test has() first.
    const json& raw(const char* key) const { return _j[key]; }
    const std::string& where() const { return _where; }

private:
    // For the key "tag" in a node named "ok" under "menu" of main.json the message reads:
    // main.json/menu/ok: "tag" must be a whole number.
    void bad(const char* key, const char* what) const { fail(std::string("\"") + key + "\" must be " + what); }
    const json& _j;
    std::string _where;
    std::string& _error;
};

// Only the exact text "plist" selects sprite frames. An absent key or another text means a plain
// file and is not reported as an error.
Widget::TextureResType resType(const Props& p) {
    const auto t = p.str("resType");
    return (t && *t == "plist") ? Widget::TextureResType::PLIST : Widget::TextureResType::LOCAL;
}

class Builder {
public:
    explicit Builder(std::string& error) : _error(error) {}

    std::shared_ptr<Node> build(const json& j, const std::string& where, int nesting, int depth = 0);

private:
    std::shared_ptr<Node> make(const std::string& type, const Props& p, int nesting);
    void applyNode(Node& n, const Props& p);
    void applyWidget(Widget& w, const Props& p);
    void applyKind(Node& n, const Props& p);
    void applyLayoutComponent(Widget& w, const Props& p);

    std::string& _error;
};

// Declared ahead of its body because make() calls it for nested layouts while it creates a Builder
// itself.
std::shared_ptr<Node> loadFile(const std::string& filename, int nesting, std::string& error, json* docOut);

std::shared_ptr<Node> Builder::make(const std::string& type, const Props& p, int nesting) {
    // The table is built once, on the first call. It holds the types that can be created without
    // reading any property; the two types below need their "file" first and are handled before the
    // lookup.
    static const std::map<std::string, std::function<std::shared_ptr<Node>()>> kinds = {
        {"Node", [] { return Node::create(); }},
        {"Layer", [] { return Layer::create(); }},
        {"Widget", [] { return Widget::create(); }},
        {"Panel", [] { return ui::Layout::create(); }},
        {"Layout", [] { return ui::Layout::create(); }},
        {"Button", [] { return ui::Button::create(); }},
        {"ImageView", [] { return ui::ImageView::create(); }},
        {"Text", [] { return ui::Text::create(); }},
        {"TextAtlas", [] { return ui::TextAtlas::create(); }},
        {"TextBMFont", [] { return ui::TextBMFont::create(); }},
        {"TextField", [] { return ui::TextField::create(); }},
        {"Sprite", [] { return Sprite::create(); }},
        {"CheckBox", [] { return ui::CheckBox::create(); }},
        {"Slider", [] { return ui::Slider::create(); }},
        {"LoadingBar", [] { return ui::LoadingBar::create(); }},
        {"ScrollView", [] { return ui::ScrollView::create(); }},
        {"ListView", [] { return ui::ListView::create(); }},
        {"PageView", [] { return ui::PageView::create(); }},
    };
    if (type == "Particle") {
        const auto file = p.str("file");
        auto ps = file ? ParticleSystem::create(*file) : nullptr;
        if (!ps) p.fail("a \"Particle\" needs a \"file\" that can be loaded");
        return ps;
    }
    if (type == "ProjectNode") {
        const auto file = p.str("file");
        if (!file) {
            p.fail("a \"ProjectNode\" needs a \"file\"");
            return nullptr;
        }
        // The outermost file is loaded with nesting 0 and each nested one with one more, so a file
        // at level 8 can still be built but cannot hold a further layout. A file that contains
        // itself ends here instead of recursing without limit.
        if (nesting >= kMaxNesting) {
            p.fail("layouts nested too deep (a layout that contains itself?)");
            return nullptr;
        }
        // The nested load gets an error string of its own. Its message is then wrapped with the
        // place in the outer file; written straight into the shared string, it would count as the
        // first error and the outer place would be lost.
        std::string inner;
        json doc;
        auto node = loadFile(*file, nesting + 1, inner, &doc);
        if (!node) {
            p.fail("nested layout " + *file + ": " + inner);
            return nullptr;
        }
        // The document comes back only after the nested tree was built. A timeline that cannot be
        // read fails the outer layout too, although the nodes themselves were fine.
        if (doc.contains("timeline")) {
            std::string terr;
            auto tl = cocostudio::timeline::ActionTimeline::fromJson(doc["timeline"], &terr);
            if (!tl) {
                p.fail("nested layout " + *file + ": " + terr);
                return nullptr;
            }
            // The nested layout's own timeline is attached, not played, and
            // known by the tag of the node that holds it.
            tl->setTag(p.integer("tag").value_or(Node::INVALID_TAG));
            node->runAction(tl);
        }
        return node;
    }
    auto it = kinds.find(type);
    if (it == kinds.end()) {
        p.fail("unknown type \"" + type + "\"");
        return nullptr;
    }
    return it->second();
}

std::shared_ptr<Node> Builder::build(const json& j, const std::string& where, int nesting, int depth) {
    if (!j.is_object()) {
        if (_error.empty()) _error = where + ": a node must be an object";
        return nullptr;
    }
    // The root has depth 0 and each child list adds one, so depths 0 to 64 are built and 65 is
    // refused. The count starts again at 0 in a nested file, where the nesting limit applies as
    // well.
    if (depth > kMaxDepth) {
        if (_error.empty()) _error = where + ": nodes nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return nullptr;
    }
    // This first reader uses the parent's path, since the node's own name is not known yet. The
    // second one below carries the full path and serves all later messages. An unnamed node
    // appears under its type, as in main.json/Button.
    Props p(j, where, _error);
    const std::string type = p.str("type").value_or("Node");
    const std::string name = p.str("name").value_or("");
    const std::string here = where + "/" + (name.empty() ? type : name);
    Props props(j, here, _error);
    auto node = make(type, props, nesting);
    // The error is tested besides the pointer because a wrong "type", such as a number, falls back
    // to "Node" and still yields a node.
    if (!node || !props.ok()) return nullptr;
    // The properties also apply to the root of a nested layout, so a position or name given in the
    // outer file replaces the one from the nested file. The order matters: the later steps may
    // override what the earlier ones set.
    applyNode(*node, props);
    if (auto* w = dynamic_cast<Widget*>(node.get())) applyWidget(*w, props);
    applyKind(*node, props);
    // The apply steps return nothing and carry on after a wrong value; this one test catches an
    // error from any of them before the children are built.
    if (!props.ok()) return nullptr;
    if (j.contains("children")) {
        const auto& cs = j["children"];
        if (!cs.is_array()) {
            props.fail("\"children\" must be a list");
            return nullptr;
        }
        for (const auto& c : cs) {
            auto child = build(c, here, nesting, depth + 1);
            // One bad child drops the whole tree; its error is already in the shared string.
            if (!child) return nullptr;
            // The child has its own "zOrder" by now, since build() applies it, so the value is
            // read back and passed on to the parent.
            node->addChild(child, child->getLocalZOrder());
        }
    }
    return node;
}

void Builder::applyNode(Node& n, const Props& p) {
    if (auto v = p.str("name")) n.setName(*v);
    if (auto v = p.integer("tag")) n.setTag(*v);
    if (auto v = p.integer("userTag")) n.setUserTag(*v);
    if (auto v = p.integer("zOrder")) n.setLocalZOrder(*v);
    if (auto v = p.vec("anchor")) n.setAnchorPoint(*v);
    if (auto v = p.size("size")) n.setContentSize(*v);
    if (auto v = p.vec("position")) n.setPosition(*v);
    // A number scales both axes alike and a pair scales each on its own: 2 and [2, 2] give the
    // same result. Anything else goes to pair(), which reports it.
    if (p.has("scale")) {
        if (p.raw("scale").is_number()) {
            if (auto v = p.num("scale")) n.setScale(*v);
        } else if (auto v = p.pair("scale")) {
            n.setScale(v->first, v->second);
        }
    }
    if (auto v = p.num("rotation")) n.setRotation(*v);
    if (auto v = p.pair("rotationSkew")) {
        n.setRotationSkewX(v->first);
        n.setRotationSkewY(v->second);
    }
    if (auto v = p.flag("visible")) n.setVisible(*v);
    if (auto v = p.integer("opacity")) {
        // Checked before the cast to eight bits, in which 300 would become 44.
        if (*v < 0 || *v > 255)
            p.fail("\"opacity\" must be from 0 to 255");
        else
            n.setOpacity(static_cast<uint8_t>(*v));
    }
    // A fourth colour part is accepted but not used here; a node's transparency comes from
    // "opacity".
    if (auto v = p.color("color")) n.setColor(Color3B(v->r, v->g, v->b));
    if (auto v = p.flag("cascadeColor")) n.setCascadeColorEnabled(*v);
    if (auto v = p.flag("cascadeOpacity")) n.setCascadeOpacityEnabled(*v);
}

void Builder::applyWidget(Widget& w, const Props& p) {
    // A size in the file is the widget's size unless the file says to follow the image.
    if (p.has("size")) w.ignoreContentAdaptWithSize(false);
    // Read after the size rule above, so that "ignoreSize": true wins even when the file gives a
    // size.
    if (auto v = p.flag("ignoreSize")) w.ignoreContentAdaptWithSize(*v);
    if (auto v = p.flag("touchEnabled")) w.setTouchEnabled(*v);
    if (auto v = p.flag("swallowTouches")) w.setSwallowTouches(*v);
    if (auto v = p.flag("enabled")) w.setEnabled(*v);
    if (auto v = p.flag("bright")) w.setBright(*v);
    if (p.has("layout")) applyLayoutComponent(w, p);
}

void Builder::applyLayoutComponent(Widget& w, const Props& outer) {
    const json& j = outer.raw("layout");
    if (!j.is_object()) {
        outer.fail("\"layout\" must be an object");
        return;
    }
    // A second reader over the inner object. It writes to the same error string, so build()
    // notices its failures, and the added word in the path shows that the key belongs to the
    // layout part.
    Props p(j, outer.where() + " layout", _error);
    auto* c = w.getOrCreateLayoutComponent();
    using H = ui::LayoutComponent::HorizontalEdge;
    using V = ui::LayoutComponent::VerticalEdge;
    if (auto v = p.str("horizontalEdge")) {
        static const std::map<std::string, H> m = {
            {"none", H::None}, {"left", H::Left}, {"right", H::Right}, {"center", H::Center}};
        if (auto it = m.find(*v); it != m.end())
            c->setHorizontalEdge(it->second);
        else
            p.fail("\"horizontalEdge\" must be none, left, right or center");
    }
    if (auto v = p.str("verticalEdge")) {
        static const std::map<std::string, V> m = {
            {"none", V::None}, {"bottom", V::Bottom}, {"top", V::Top}, {"center", V::Center}};
        if (auto it = m.find(*v); it != m.end())
            c->setVerticalEdge(it->second);
        else
            p.fail("\"verticalEdge\" must be none, bottom, top or center");
    }
    if (auto v = p.num("left")) c->setLeftMargin(*v);
    if (auto v = p.num("right")) c->setRightMargin(*v);
    if (auto v = p.num("top")) c->setTopMargin(*v);
    if (auto v = p.num("bottom")) c->setBottomMargin(*v);
    // For the four percent keys, the presence of the key switches the mode on; a layout without
    // the key leaves the component's setting as it was.
    if (auto v = p.num("percentX")) {
        c->setPositionPercentXEnabled(true);
        c->setPositionPercentX(*v);
    }
    if (auto v = p.num("percentY")) {
        c->setPositionPercentYEnabled(true);
        c->setPositionPercentY(*v);
    }
    if (auto v = p.num("percentWidth")) {
        c->setPercentWidthEnabled(true);
        c->setPercentWidth(*v);
    }
    if (auto v = p.num("percentHeight")) {
        c->setPercentHeightEnabled(true);
        c->setPercentHeight(*v);
    }
    if (auto v = p.flag("stretchWidth")) c->setStretchWidthEnabled(*v);
    if (auto v = p.flag("stretchHeight")) c->setStretchHeightEnabled(*v);
}

// The properties of each kind of node, the most derived kind first.
void applySprite(Sprite* sp, const Props& p) {
    if (auto v = p.str("image")) {
        // The result only chooses the fallback below. A picture that cannot be loaded is not
        // passed to fail(), so the rest of the layout still loads.
        const bool ok = resType(p) == Widget::TextureResType::PLIST ? sp->setSpriteFrame(*v) : sp->setTexture(*v);
        // A missing picture leaves an empty sprite of the layout's size.
        if (!ok) {
            if (auto sz = p.size("size")) sp->setContentSize(*sz);
        }
    }
    if (auto v = p.flag("flipX")) sp->setFlippedX(*v);
    if (auto v = p.flag("flipY")) sp->setFlippedY(*v);
}

void applyCheckBox(ui::CheckBox* cb, const Props& p) {
    // The size is kept only if the file gives one and does not set "ignoreSize" to true. With
    // "size" alone this is true; with both, or with no size at all, it is false. The call below
    // comes after applyWidget() and so has the last word on the mode.
    const bool keepSize = p.has("size") && !p.flag("ignoreSize").value_or(false);
    cb->ignoreContentAdaptWithSize(!keepSize);
    // Textures named in the file are passed in one call, with empty names for those it leaves out.
    // The selected state is set after them.
    cb->loadTextures(p.str("background").value_or(""), "", p.str("cross").value_or(""), "", "", resType(p));
    if (auto v = p.flag("selected")) cb->setSelected(*v);
}

void applySlider(ui::Slider* sl, const Props& p) {
    const bool keepSize = p.has("size") && !p.flag("ignoreSize").value_or(false);
    // The size mode is set before the textures, so it is already in force when they are loaded.
    sl->ignoreContentAdaptWithSize(!keepSize);
    if (auto v = p.str("bar")) sl->loadBarTexture(*v, resType(p));
    if (auto v = p.str("progressBar")) sl->loadProgressBarTexture(*v, resType(p));
    if (auto v = p.str("ball")) sl->loadSlidBallTextures(*v);
    // The maximum goes in before the value: with "maxPercent" 200 and "percent" 150, the wider
    // range is in place when 150 arrives.
    if (auto v = p.integer("maxPercent")) sl->setMaxPercent(*v);
    if (auto v = p.integer("percent")) sl->setPercent(*v);
}

void applyLoadingBar(ui::LoadingBar* lb, const Props& p) {
    const bool keepSize = p.has("size") && !p.flag("ignoreSize").value_or(false);
    lb->ignoreContentAdaptWithSize(!keepSize);
    if (auto v = p.str("texture")) lb->loadTexture(*v, resType(p));
    if (auto v = p.num("percent")) lb->setPercent(*v);
    if (auto v = p.str("direction")) {
        // The text must match exactly; without the key the bar keeps the direction it was created
        // with, and another text such as "up" is an error.
        if (*v == "right")
            lb->setDirection(ui::LoadingBar::Direction::RIGHT);
        else if (*v == "left")
            lb->setDirection(ui::LoadingBar::Direction::LEFT);
        else
            p.fail("\"direction\" must be left or right");
    }
}

// Serves list views too, which applyKind() sends here through the cast to ScrollView. The part for
// lists at the end needs a cast of its own, and "itemsMargin" or "gravity" on another scroll view
// is ignored without an error.
void applyScrollView(ui::ScrollView* sv, const Props& p) {
    if (auto v = p.str("direction")) {
        using D = ui::ScrollView::Direction;
        static const std::map<std::string, D> m = {
            {"none", D::NONE}, {"vertical", D::VERTICAL}, {"horizontal", D::HORIZONTAL}, {"both", D::BOTH}};
        if (auto it = m.find(*v); it != m.end())
            sv->setDirection(it->second);
        else
            p.fail("\"direction\" must be none, vertical, horizontal or both");
    }
    if (auto v = p.flag("bounce")) sv->setBounceEnabled(*v);
    if (auto v = p.flag("scrollBar")) sv->setScrollBarEnabled(*v);
    if (auto v = p.flag("clipping")) sv->setClippingEnabled(*v);
    if (auto v = p.color("backgroundColor")) {
        // The fill type is switched to solid along with the colour. The alpha becomes the opacity
        // of the background: [0, 0, 0, 128] gives 128, and three parts give 255.
        sv->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        sv->setBackGroundColor(Color3B(v->r, v->g, v->b));
        sv->setBackGroundColorOpacity(v->a);
    }
    if (auto v = p.size("innerSize")) sv->setInnerContainerSize(*v);
    if (auto* lv = dynamic_cast<ui::ListView*>(sv)) {
        if (auto v = p.num("itemsMargin")) lv->setItemsMargin(*v);
        if (auto v = p.str("gravity")) {
            using G = ui::ListView::Gravity;
            static const std::map<std::string, G> m = {
                {"left", G::LEFT}, {"right", G::RIGHT},   {"center_horizontal", G::CENTER_HORIZONTAL},
                {"top", G::TOP},   {"bottom", G::BOTTOM}, {"center_vertical", G::CENTER_VERTICAL}};
            if (auto it = m.find(*v); it != m.end())
                lv->setGravity(it->second);
            else
                p.fail("unknown \"gravity\"");
        }
    }
}

void applyButton(ui::Button* b, const Props& p) {
    const auto type = resType(p);
    const bool keepSize = p.has("size") && !p.flag("ignoreSize").value_or(false);
    // Set ahead of loadTextures() so that the size rule holds when the images come in.
    b->ignoreContentAdaptWithSize(!keepSize);
    b->loadTextures(p.str("normal").value_or(""), p.str("pressed").value_or(""), p.str("disabled").value_or(""), type);
    if (auto v = p.str("title")) b->setTitleText(*v);
    if (auto v = p.num("fontSize")) b->setTitleFontSize(*v);
    if (auto v = p.str("fontName")) b->setTitleFontName(*v);
    if (auto v = p.color("titleColor")) b->setTitleColor(Color3B(v->r, v->g, v->b));
    if (auto v = p.flag("scale9")) b->setScale9Enabled(*v);
    if (auto v = p.rect("capInsets")) b->setCapInsets(*v);
    // applyWidget() has already set this once; it is set again here after the textures and the
    // title are in place.
    if (auto v = p.flag("enabled")) b->setEnabled(*v);
}

void applyImageView(ui::ImageView* iv, const Props& p) {
    const bool keepSize = p.has("size") && !p.flag("ignoreSize").value_or(false);
    iv->ignoreContentAdaptWithSize(!keepSize);
    if (auto v = p.flag("scale9")) iv->setScale9Enabled(*v);
    if (auto v = p.rect("capInsets")) iv->setCapInsets(*v);
    // The image is loaded after the size mode, the scale9 switch and the cap insets, so these are
    // known when it arrives.
    if (auto v = p.str("image")) iv->loadTexture(*v, resType(p));
    if (auto v = p.flag("flipX")) iv->setFlippedX(*v);
    if (auto v = p.flag("flipY")) iv->setFlippedY(*v);
}

void applyText(ui::Text* t, const Props& p) {
    if (auto v = p.num("fontSize")) t->setFontSize(*v);
    if (auto v = p.str("fontName")) t->setFontName(*v);
    if (auto v = p.color("textColor")) t->setTextColor(*v);
    if (auto v = p.size("areaSize")) t->setTextAreaSize(*v);
    if (auto v = p.str("hAlign")) {
        // An alignment other than "center" or "right" falls back to left without an error, unlike
        // the direction and edge keys, which reject unknown texts. The vertical alignment falls
        // back to top in the same way.
        t->setTextHorizontalAlignment(*v == "center"  ? ui::TextHAlignment::CENTER
                                      : *v == "right" ? ui::TextHAlignment::RIGHT
                                                      : ui::TextHAlignment::LEFT);
    }
    if (auto v = p.str("vAlign")) {
        t->setTextVerticalAlignment(*v == "center"   ? ui::TextVAlignment::CENTER
                                    : *v == "bottom" ? ui::TextVAlignment::BOTTOM
                                                     : ui::TextVAlignment::TOP);
    }
    const bool keepSize = p.has("size") && !p.flag("ignoreSize").value_or(false);
    t->ignoreContentAdaptWithSize(!keepSize);
    // The text comes last, when the font, the area and the size mode are already set.
    if (auto v = p.str("text")) t->setString(*v);
}

void applyTextAtlas(ui::TextAtlas* a, const Props& p) {
    // All five values go in by one call, so each missing key needs a default: 0 for the item sizes
    // and "0" for the first character of the map.
    a->setProperty(p.str("text").value_or(""), p.str("charMap").value_or(""), p.integer("itemWidth").value_or(0),
                   p.integer("itemHeight").value_or(0), p.str("startChar").value_or("0"));
}

void applyTextBMFont(ui::TextBMFont* f, const Props& p) {
    if (auto v = p.str("font")) f->setFntFile(*v);
    if (auto v = p.num("fontSize")) f->setFontSize(*v);
    if (auto v = p.str("text")) f->setString(*v);
}

void applyTextField(ui::TextField* tf, const Props& p) {
    if (auto v = p.str("placeholder")) tf->setPlaceHolder(*v);
    if (auto v = p.color("placeholderColor")) tf->setPlaceHolderColor(*v);
    if (auto v = p.color("textColor")) tf->setTextColor(*v);
    if (auto v = p.num("fontSize")) tf->setFontSize(*v);
    if (auto v = p.str("fontName")) tf->setFontName(*v);
    if (auto v = p.integer("maxLength")) {
        // A length of 0 or below switches the limit off, while 20 switches it on and sets it to
        // 20.
        tf->setMaxLengthEnabled(*v > 0);
        tf->setMaxLength(*v);
    }
    // The password mode precedes the text, so the initial text is set with the mode already
    // chosen.
    if (auto v = p.flag("password")) tf->setPasswordEnabled(*v);
    if (auto v = p.str("text")) tf->setString(*v);
}

void applyLayout(ui::Layout* l, const Props& p) {
    if (auto v = p.color("backgroundColor")) {
        l->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        l->setBackGroundColor(Color3B(v->r, v->g, v->b));
        l->setBackGroundColorOpacity(v->a);
    }
    // Read after "backgroundColor" and therefore stronger than its alpha: a colour of [0, 0, 0,
    // 128] with "backgroundOpacity" 200 ends at 200.
    if (auto v = p.integer("backgroundOpacity")) l->setBackGroundColorOpacity(static_cast<uint8_t>(*v & 0xFF));
    if (auto v = p.str("backgroundImage")) l->setBackGroundImage(*v, resType(p));
    if (auto v = p.flag("scale9")) l->setBackGroundImageScale9Enabled(*v);
    if (auto v = p.flag("clipping")) l->setClippingEnabled(*v);
}

// Takes the first cast that succeeds and stops there. A cast also succeeds for derived types, so a
// new kind must be placed before its base class, or it would get only the properties of the base.
// A plain node or layer matches no branch and has no further properties.
void Builder::applyKind(Node& n, const Props& p) {
    if (auto* sp = dynamic_cast<Sprite*>(&n)) return applySprite(sp, p);
    if (auto* cb = dynamic_cast<ui::CheckBox*>(&n)) return applyCheckBox(cb, p);
    if (auto* sl = dynamic_cast<ui::Slider*>(&n)) return applySlider(sl, p);
    if (auto* lb = dynamic_cast<ui::LoadingBar*>(&n)) return applyLoadingBar(lb, p);
    if (auto* sv = dynamic_cast<ui::ScrollView*>(&n)) return applyScrollView(sv, p);
    if (auto* b = dynamic_cast<ui::Button*>(&n)) return applyButton(b, p);
    if (auto* iv = dynamic_cast<ui::ImageView*>(&n)) return applyImageView(iv, p);
    if (auto* t = dynamic_cast<ui::Text*>(&n)) return applyText(t, p);
    if (auto* a = dynamic_cast<ui::TextAtlas*>(&n)) return applyTextAtlas(a, p);
    if (auto* f = dynamic_cast<ui::TextBMFont*>(&n)) return applyTextBMFont(f, p);
    if (auto* tf = dynamic_cast<ui::TextField*>(&n)) return applyTextField(tf, p);
    if (auto* l = dynamic_cast<ui::Layout*>(&n)) return applyLayout(l, p);
}

// The file name as given, not the resolved path, starts the path in error messages. On failure
// docOut is left untouched.
std::shared_ptr<Node> loadFile(const std::string& filename, int nesting, std::string& error, json* docOut) {
    const std::string path = jsonPathFor(filename);
    const auto text = FileUtils::getInstance().readFile(path);
    if (!text) {
        error = "file not found";
        return nullptr;
    }
    auto doc = parseJson(*text);
    if (!doc || !doc->is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    if (!doc->contains("root")) {
        error = "no \"root\" node";
        return nullptr;
    }
    Builder b(error);
    auto node = b.build((*doc)["root"], filename, nesting);
    if (!node) return nullptr;
    // The document is moved out only now because the builder reads it by reference while it works.
    if (docOut) *docOut = std::move(*doc);
    return node;
}

}  // namespace

std::shared_ptr<Node> CSLoader::createNode(const std::string& filename) {
    std::string error;
    auto node = loadFile(filename, 0, error, nullptr);
    if (!node) cclog("CSLoader: load resource " + filename + " faild! " + error);
    return node;
}

// Reads and parses the file on its own, independently of createNode(), so a caller that wants
// nodes and timeline calls both.
std::shared_ptr<cocostudio::timeline::ActionTimeline> CSLoader::createTimeline(const std::string& filename) {
    const auto text = FileUtils::getInstance().readFile(jsonPathFor(filename));
    auto doc = text ? parseJson(*text) : std::nullopt;
    if (!doc || !doc->is_object()) {
        cclog("CSLoader: load timeline " + filename + " faild! file not found or not JSON");
        return nullptr;
    }
    // A layout without a timeline is a normal case: the result is null, but nothing is logged.
    if (!doc->contains("timeline")) return nullptr;
    std::string error;
    auto t = cocostudio::timeline::ActionTimeline::fromJson((*doc)["timeline"], &error);
    if (!t) cclog("CSLoader: load timeline " + filename + " faild! " + error);
    return t;
}

// Builds from a document that is already parsed. The text in "what" takes the place of the file
// name in messages, and errors go to the caller instead of the log.
std::shared_ptr<Node> CSLoader::createNodeFromJson(const nlohmann::json& doc, const std::string& what,
                                                   std::string* error) {
    std::string err;
    std::shared_ptr<Node> node;
    if (!doc.is_object() || !doc.contains("root")) {
        err = "no \"root\" node";
    } else {
        Builder b(err);
        node = b.build(doc["root"], what, 0);
    }
    // Written on success as well, which clears an old message in the caller's string. The pointer
    // may be null if the caller does not want the text.
    if (error) *error = err;
    return node;
}

}  // namespace engine

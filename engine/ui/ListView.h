#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

// A scroll view that stacks its items (top to bottom, or left to right) with
// a margin between them, and grows its container to hold them. Items are laid
// out again at every change.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ccListViewCallback = std::function<void(Widget* sender, EventType type)>;
    using ScrollView::addEventListener;

    static std::shared_ptr<ListView> create();
    bool init() override;

    // A copy of the model is what pushBackDefaultItem adds.
    void setItemModel(std::shared_ptr<Widget> model) { _model = std::move(model); }
    const std::shared_ptr<Widget>& getItemModel() const { return _model; }
    void pushBackDefaultItem();
    void insertDefaultItem(int index);
    void pushBackCustomItem(const std::shared_ptr<Widget>& item);
    void insertCustomItem(const std::shared_ptr<Widget>& item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    std::shared_ptr<Widget> getItem(int index) const;
    const std::vector<std::shared_ptr<Widget>>& getItems() const { return _items; }
    size_t getItemCount() const { return _items.size(); }
    // -1 when the widget is not an item of this list.
    int getIndex(const Widget* item) const;
    int getCurSelectedIndex() const { return _curSelectedIndex; }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setGravity(Gravity g);
    Gravity getGravity() const { return _gravity; }
    void setListDirection(Direction d);

    // Places the item so that its point at itemAnchorPoint lands on the
    // view's point at positionRatioInView (both as fractions of size).
    void jumpToItem(int index, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    void refreshView();
    void forceDoLayout() override { refreshView(); }
    void doLayout() { refreshView(); }

    void addEventListener(ccListViewCallback callback) { _listViewCallback = std::move(callback); }

    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) override;
    using ScrollView::addChild;
    void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    std::string getDescription() const override { return "ListView"; }

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return ListView::create(); }
    void copyProperties(const Node& source) override;
    void onContentSizeChanged() override;
    int itemIndexOf(const Node* descendant) const;

    std::vector<std::shared_ptr<Widget>> _items;
    std::shared_ptr<Widget> _model;
    float _itemsMargin = 0;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    int _curSelectedIndex = -1;
    bool _refreshing = false;
    ccListViewCallback _listViewCallback;
};

// Full-view pages side by side; a swipe or scrollToPage turns the page.
class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Widget* sender, EventType type)>;
    using ScrollView::addEventListener;

    static std::shared_ptr<PageView> create();
    bool init() override;

    void addPage(const std::shared_ptr<Widget>& page);
    void insertPage(const std::shared_ptr<Widget>& page, int index);
    void removePage(const std::shared_ptr<Widget>& page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const std::vector<std::shared_ptr<Widget>>& getPages() const { return _pages; }
    const std::vector<std::shared_ptr<Widget>>& getItems() const { return _pages; }
    std::shared_ptr<Widget> getItem(int index) const;
    // Shows the page at once, without a turning event.
    void setCurrentPageIndex(int index);
    int getCurrentPageIndex() const { return _currentPage; }
    // Turns to the page and reports it.
    void scrollToPage(int index);
    void scrollToItem(int index) { scrollToPage(index); }

    void addEventListener(ccPageViewCallback callback) { _pageViewCallback = std::move(callback); }

    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) override;
    using ScrollView::addChild;
    void removeAllChildrenWithCleanup(bool cleanup) override { removeAllPages(); }
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    std::string getDescription() const override { return "PageView"; }

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return PageView::create(); }
    void copyProperties(const Node& source) override;
    void onContentSizeChanged() override;
    void layoutPages();

    std::vector<std::shared_ptr<Widget>> _pages;
    int _currentPage = -1;
    ccPageViewCallback _pageViewCallback;
};

}  // namespace engine::ui

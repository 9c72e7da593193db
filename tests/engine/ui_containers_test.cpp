/*
 * Checks the scrolling containers (list, page and scroll views) by layout arithmetic, simulated
 * touches and the events they raise. Coordinates grow upwards from the bottom left, so a container
 * showing its top sits at view height minus content height, a negative y, and reaches 0 at the
 * bottom. Tests build a container, add it to the scene if it takes touches, then press, move and
 * release or jump by code. Timed scrolling only advances through director->step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

using namespace engine;
using SV = ui::ScrollView::EventType;

namespace {
// Adds a list builder to the shared UI fixture, so tests can state their geometry as a row count
// and a height.
class ContainerTest : public UiTest {
protected:
    // The view is always 100 by 100 and no margin is set, so the content height is rows times
    // rowHeight: 5 rows of 50 give 250 and a scroll range of 150. Zero rows gives an empty list
    // that a test can fill itself.
    std::shared_ptr<ui::ListView> listOf(int rows, float rowHeight) {
        auto list = ui::ListView::create();
        list->setContentSize(Size(100, 100));
        for (int i = 0; i < rows; ++i) {
            auto row = ui::Layout::create();
            row->setContentSize(Size(100, rowHeight));
            list->pushBackCustomItem(row);
        }
        scene->addChild(list);
        return list;
    }
};
}  // namespace

TEST_F(ContainerTest, ListViewFromALayoutUsesItsFirstItemAsTheModel) {
    auto root = CSLoader::createNode("ui/sample_layer.csb");
    ASSERT_TRUE(root);
    // The cast gives null if the widget is missing or of another type, and the assertion then
    // stops the test before it is used.
    auto list = std::dynamic_pointer_cast<ui::ListView>(ui::Helper::seekWidgetByName(root.get(), "item_list"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_FALSE(list->isScrollBarEnabled());
    // The usual template dance: copy the first item, empty the list, fill it.
    list->setItemModel(list->getItem(0)->cloneWidget());
    // The model is a clone, so emptying the list, the copied original included, leaves it ready
    // for pushBackDefaultItem.
    list->removeAllItems();
    EXPECT_EQ(list->getItems().size(), 0u);
    for (int i = 0; i < 4; ++i) list->pushBackDefaultItem();
    ASSERT_EQ(list->getItems().size(), 4u);
    for (const auto& item : list->getItems()) {
        EXPECT_EQ(item->getName(), "item_example");
        EXPECT_TRUE(ui::Helper::seekWidgetByName(item.get(), "name_text"));
        EXPECT_TRUE(ui::Helper::seekWidgetByName(item.get(), "buy_btn"));
    }
    // 4 rows of 60 with margins of 10: 270 high, first row at the top.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 270));
    // Positions count from the bottom: 270 - 60 = 210 for the first row, then 70 less for each
    // next one, down to 0.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 210));
    EXPECT_EQ(list->getItem(3)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(list->getItemsMargin(), 10);

    auto front = ui::Layout::create();
    front->setContentSize(Size(300, 30));
    list->insertCustomItem(front, 0);
    EXPECT_EQ(list->getIndex(front.get()), 0);
    EXPECT_EQ(list->getIndex(list->getItem(1).get()), 1);
    list->removeItem(0);
    // The test still holds front, so the widget is alive; -1 only says that it is no longer in the
    // list.
    EXPECT_EQ(list->getIndex(front.get()), -1);
    // Four items remain at indexes 0 to 3, so 4 is out of range and gives null.
    EXPECT_FALSE(list->getItem(4));
    auto buy = ui::Helper::seekWidgetByName(list.get(), "buy_btn");
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->getParent()->getName(), "item_example");
}

TEST_F(ContainerTest, ScrolledToBottomFiresOncePerArrival) {
    auto list = listOf(5, 50);  // 250 of content in a view of 100
    int bottoms = 0, tops = 0;
    list->addEventListener([&](ui::Widget*, SV t) {
        if (t == SV::SCROLL_TO_BOTTOM) ++bottoms;
        if (t == SV::SCROLL_TO_TOP) ++tops;
    });
    list->jumpToBottom();
    EXPECT_EQ(bottoms, 1);
    list->jumpToBottom();  // already there
    EXPECT_EQ(bottoms, 1);
    // Moving away from the bottom is what lets the next arrival count again.
    list->jumpToPercentVertical(50);
    list->jumpToBottom();
    EXPECT_EQ(bottoms, 2);

    // A drag up past the end arrives once, however far it goes.
    list->jumpToTop();
    EXPECT_EQ(tops, 1);
    // The finger travels 280 while only 150 can be scrolled, and it leaves the view on the way.
    // The remaining moves must not report the bottom again, and the container has to rest at
    // exactly 0.
    press(Vec2(50, 20));
    for (int y = 30; y <= 300; y += 10) moveTo(Vec2(50, static_cast<float>(y)));
    release(Vec2(50, 300));
    EXPECT_EQ(bottoms, 3);
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);

    // A timed scroll arrives at its end.
    list->jumpToTop();
    list->scrollToBottom(0.1f, true);
    // Halfway through the 0.1 s nothing is reported yet; the event belongs to the arrival, not to
    // the call that started the scroll.
    director->step(0.05);
    EXPECT_EQ(bottoms, 3);
    director->step(0.05);
    EXPECT_EQ(bottoms, 4);
}

TEST_F(ContainerTest, JumpToItemPutsTheItemAtTheBottomEdge) {
    auto list = listOf(10, 30);
    list->jumpToItem(5, Vec2(0, 0), Vec2(0, 0));
    // Item 5 spans 120..150 of a 300-high container from the top: its bottom at 150 from the top.
    const auto item = list->getItem(5);
    // Indexes start at 0, so with rows of 30 the lower edge of item 5 is 180 below the top of the
    // content and 120 above its bottom. The container must therefore stand at y -120 for that edge
    // to meet the view's bottom at world y 0.
    EXPECT_NEAR(item->convertToWorldSpace(Vec2::ZERO).y, 0, 0.01);
}

TEST_F(ContainerTest, DraggingAListIsNoClickOnTheRowUnderTheFinger) {
    auto list = listOf(0, 0);
    auto btn = ui::Button::create();
    btn->ignoreContentAdaptWithSize(false);
    btn->setContentSize(Size(100, 50));
    // Being first, the button fills the top half of the view, y 50 to 100, so touches at y 75 land
    // on it.
    list->pushBackCustomItem(btn);
    for (int i = 0; i < 4; ++i) {
        auto row = ui::Layout::create();
        row->setContentSize(Size(100, 50));
        list->pushBackCustomItem(row);
    }
    int clicks = 0, selected = 0;
    btn->addClickEventListener([&](ui::Widget*) { ++clicks; });
    list->addEventListener([&](ui::Widget*, ui::ListView::EventType t) {
        // Adding 100 tells a selection of index 0, which gives 100, from no event at all, which
        // leaves 0.
        if (t == ui::ListView::EventType::ON_SELECTED_ITEM_END) selected = list->getCurSelectedIndex() + 100;
    });
    tap(Vec2(50, 75));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selected, 100);
    press(Vec2(50, 75));
    moveTo(Vec2(50, 90));
    // The drag has moved the rows up by 20, so the button now spans 70 to 120 and the finger at 95
    // is still over it. The click is dropped because of the drag, not because the finger left the
    // button.
    moveTo(Vec2(50, 95));
    release(Vec2(50, 95));
    EXPECT_EQ(clicks, 1);
    // The container started at -150 and followed the whole 20 from press to release; none of it
    // was lost to a drag threshold.
    EXPECT_NEAR(list->getInnerContainerPosition().y, -150 + 20, 0.01);
}

TEST_F(ContainerTest, PageViewTurnsBySwipeAndByCode) {
    auto pv = ui::PageView::create();
    pv->setContentSize(Size(200, 100));
    for (int i = 0; i < 3; ++i) {
        auto page = ui::Layout::create();
        page->setName("page" + std::to_string(i));
        pv->addPage(page);
    }
    scene->addChild(pv);
    std::vector<int> turns;
    pv->addEventListener([&](ui::Widget*, ui::PageView::EventType) { turns.push_back(pv->getCurrentPageIndex()); });
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
    // The pages were given no size of their own; the view makes each one as large as itself.
    EXPECT_EQ(pv->getItem(1)->getContentSize(), Size(200, 100));
    pv->setCurrentPageIndex(2);
    // Setting the index moves straight to x = -2 * 200 = -400 without an event, whereas
    // scrollToPage and a swipe do raise one.
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(pv->getInnerContainerPosition().x, -400);
    pv->scrollToPage(0);
    // The event comes without any step, and the index is already the new one when the listener
    // reads it.
    EXPECT_EQ(turns, std::vector<int>{0});
    press(Vec2(150, 50));
    moveTo(Vec2(120, 50));
    moveTo(Vec2(60, 50));
    // A swipe of 90 on a page 200 wide turns it; the later one of 10 does not.
    release(Vec2(60, 50));
    EXPECT_EQ(turns, (std::vector<int>{0, 1}));
    // A short swipe snaps back.
    press(Vec2(150, 50));
    moveTo(Vec2(140, 50));
    release(Vec2(140, 50));
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    pv->removeAllPages();
    // With no pages left the index is -1, so callers cannot take it as a valid position unchecked.
    EXPECT_EQ(pv->getCurrentPageIndex(), -1);
}

TEST_F(ContainerTest, ScrollViewChildrenLiveInTheContainerAndCopiesKeepThem) {
    auto sv = ui::ScrollView::create();
    sv->setContentSize(Size(100, 100));
    sv->setInnerContainerSize(Size(50, 300));
    EXPECT_EQ(sv->getInnerContainerSize(), Size(100, 300));     // never narrower than the view
    // View height 100 minus content height 300 gives -200.
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -200));  // top shown first
    auto t = ui::Text::create("cell", "Arial", 20);
    t->setName("cell");
    sv->addChild(t);
    // addChild on the view hands the child to the inner container, so code that walks up through
    // getParent meets the container before the view.
    EXPECT_EQ(t->getParent(), sv->getInnerContainer());
    auto copy = std::dynamic_pointer_cast<ui::ScrollView>(sv->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getChildrenCount(), 1u);
    // The clone must hold the text exactly once, inside its own container, and keep the adjusted
    // size of 100 by 300.
    EXPECT_EQ(copy->getInnerChildren().size(), 1u);
    EXPECT_EQ(copy->getInnerContainerSize(), Size(100, 300));
    EXPECT_TRUE(ui::Helper::seekWidgetByName(copy.get(), "cell"));
    sv->removeAllChildren();
    EXPECT_TRUE(sv->getInnerChildren().empty());
}

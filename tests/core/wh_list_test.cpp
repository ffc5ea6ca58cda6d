/*
 * Checks the ordering rules behind the window list and its view. Tables feed the two comparison
 * functions in both argument directions, and the list tests then insert handles in mixed order and
 * look them up by position. The final test fills a list, sets its items' fields, and only then
 * passes it to the view, whose items are the list's own objects, so the list must stay alive while
 * the view is read.
 */
#include "core/wh_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace {

struct HandleCase {
    const char* name;
    // GoogleTest finds this overload by argument-dependent lookup when it prints a parameter;
    // without it, a failure would show the raw bytes of the struct.
    friend void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }
    WindowHandle a;
    WindowHandle b;
    int result;
};

class CompareHandleTest : public testing::TestWithParam<HandleCase> {};

TEST_P(CompareHandleTest, ComparesAsUnsignedNumbers) {
    const auto& c = GetParam();
    EXPECT_EQ(CompareHandle(c.a, c.b), c.result);
    // Swapping the arguments must negate the result exactly: Smaller gives -1 for (0x10, 0x20) and
    // has to give 1 for (0x20, 0x10).
    EXPECT_EQ(CompareHandle(c.b, c.a), -c.result);
}

constexpr WindowHandle Top = ~WindowHandle{0};
// Shifting all ones right clears the top bit, and inverting leaves only that bit: 0xFFFFFFFF,
// 0x7FFFFFFF, 0x80000000 for a 32-bit handle. This needs an unsigned type, since a signed shift
// would keep the bit.
constexpr WindowHandle HighBit = ~(~WindowHandle{0} >> 1);

INSTANTIATE_TEST_SUITE_P(Table, CompareHandleTest,
                         testing::Values(HandleCase{"Equal", 0x10, 0x10, 0}, HandleCase{"Smaller", 0x10, 0x20, -1},
                                         HandleCase{"Greater", 0x20, 0x10, 1},
                                         // A difference would wrap or lose its sign for these.
                                         HandleCase{"FarApart", 0x10, Top - 0x10, -1},
                                         HandleCase{"TopBitSetIsLarger", HighBit + 0x10, 0x10, 1},
                                         HandleCase{"ZeroAndLargest", 0, Top, -1},
                                         HandleCase{"Bit31SetIsLarger", 0x80000010, 0x7FFFFFF0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TWHItem Item(bool active, std::int32_t id) {
    TWHItem item;
    item.Active = active;
    item.ID = id;
    return item;
}

struct ViewOrderCase {
    const char* name;
    friend void PrintTo(const ViewOrderCase& c, std::ostream* os) { *os << c.name; }
    TWHItem x;
    TWHItem y;
    int result;  // sign only
};

class CompareViewOrderTest : public testing::TestWithParam<ViewOrderCase> {};

TEST_P(CompareViewOrderTest, ActiveFirstThenByID) {
    const auto& c = GetParam();
    // Reduces any magnitude to -1, 0 or 1, for example -4 to 0 - 1 = -1, so the comparison may
    // return whatever size of number it likes.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(CompareViewOrder(c.x, c.y)), c.result);
    EXPECT_EQ(sign(CompareViewOrder(c.y, c.x)), -c.result);
}

// Active items come before inactive ones whatever their IDs. Among active items the smaller ID
// leads, among inactive ones the larger.
INSTANTIATE_TEST_SUITE_P(Table, CompareViewOrderTest,
                         testing::Values(ViewOrderCase{"ActiveSmallerIDFirst", Item(true, 3), Item(true, 7), -1},
                                         ViewOrderCase{"InactiveLargerIDFirst", Item(false, 7), Item(false, 3), -1},
                                         ViewOrderCase{"ActiveBeforeNewerInactive", Item(true, 3), Item(false, 9), -1},
                                         ViewOrderCase{"ActiveBeforeOlderInactive", Item(true, 9), Item(false, 3), -1},
                                         ViewOrderCase{"NegativeIDs", Item(true, -5), Item(true, 2), -1},
                                         ViewOrderCase{"Same", Item(false, 4), Item(false, 4), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<WindowHandle> FarApartHandles() {
    std::vector<WindowHandle> handles = {0xFFFFFFF0, 0x10, 0x80000000, 0x7FFFFFF1, 0x20};
    // Cut to 32 bits, these three values would become 0x10, 0xFFFFFFF0 and 0x10, repeating handles
    // already present, and the count check against the list would fail.
    if constexpr (sizeof(WindowHandle) >= 8) {
        handles.push_back(static_cast<WindowHandle>(0x100000010ull));
        handles.push_back(static_cast<WindowHandle>(0xFFFFFFFFFFFFFFF0ull));
        handles.push_back(static_cast<WindowHandle>(0x8000000000000010ull));
    }
    return handles;
}

TEST(TWHItemList, KeepsItemsInUnsignedHandleOrder) {
    const auto handles = FarApartHandles();
    TWHItemList list;
    for (const WindowHandle handle : handles) {
        TWHItem& item = list.FindOrInsert(handle);
        EXPECT_EQ(item.Handle, handle);
        // Marks the item, so the second loop notices if a lookup hands back a fresh one.
        item.ClassName = u"first";
    }
    // Known handles give their item again, never a second one.
    for (const WindowHandle handle : handles) {
        EXPECT_EQ(list.FindOrInsert(handle).ClassName, u"first");
    }

    auto sorted = handles;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(list.Count(), handles.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(list.GetWHITems(i).Handle, sorted[i]);
        // No valid position here, so a Find that forgets to write the index is caught.
        std::size_t index = 99;
        EXPECT_TRUE(list.Find(sorted[i], index));
        EXPECT_EQ(index, i);
    }
    // Absent handles report where they belong, before the first and after the last too.
    for (const WindowHandle missing :
         {WindowHandle{0}, WindowHandle{0x11}, WindowHandle{0x7FFFFFFF}, WindowHandle{0x80000001}, Top}) {
        std::size_t index = 99;
        EXPECT_FALSE(list.Find(missing, index));
        // The expected position is that of the first larger handle: 0x11 falls between 0x10 and
        // 0x20 and gives 1, while Top gives the item count.
        EXPECT_EQ(index,
                  static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), missing) - sorted.begin()));
    }
}

TEST(TWHItemList, EmptyListFindsNothingAtTheStart) {
    TWHItemList list;
    std::size_t index = 99;
    EXPECT_FALSE(list.Find(0x100, index));
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(list.Find(0, index));
    EXPECT_EQ(index, 0u);
}

TEST(TWHVItemList, SetListTakesEveryItemInViewOrder) {
    TWHItemList items;
    // Handle order differs from view order on purpose.
    const struct {
        WindowHandle handle;
        bool active;
        std::int32_t id;
    } rows[] = {{0x10, false, 2}, {0x20, true, 9}, {0x30, false, 5}, {0x40, true, 7}, {0x50, false, 0}};
    for (const auto& row : rows) {
        TWHItem& item = items.FindOrInsert(row.handle);
        item.Active = row.active;
        item.ID = row.id;
    }
    TWHVItemList view;
    view.SetList(items);
    std::vector<WindowHandle> order;
    for (std::size_t i = 0; i < view.Count(); ++i) {
        order.push_back(view.GetWHITems(i).Handle);
        // The view refers to the list's own items.
        std::size_t index = 0;
        ASSERT_TRUE(items.Find(view.GetWHITems(i).Handle, index));
        EXPECT_EQ(&view.GetWHITems(i), &items.GetWHITems(index));
    }
    // Active IDs ascend, 7 then 9, giving 0x40 and 0x20; inactive IDs descend, 5, 2, 0, giving
    // 0x30, 0x10 and 0x50.
    EXPECT_EQ(order, (std::vector<WindowHandle>{0x40, 0x20, 0x30, 0x10, 0x50}));

    // A second call replaces the content instead of adding to it.
    TWHItemList fewer;
    fewer.FindOrInsert(0x99).Active = true;
    view.SetList(fewer);
    ASSERT_EQ(view.Count(), 1u);
    EXPECT_EQ(view.GetWHITems(0).Handle, 0x99u);
}

}  // namespace
}  // namespace core

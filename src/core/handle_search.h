#pragma once
// Binary search by window handle, for the lists kept in handle order.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>

#include "core/window_reader.h"

namespace core {

// Handles order as the unsigned numbers they are: a wrapped signed difference
// would not order handles that lie far apart.
static_assert(std::is_unsigned_v<WindowHandle>);

// Searches items, in ascending order of handle_of(item), for handle. When
// found, index is the item's position; otherwise it is where an item with
// this handle belongs.
template <std::ranges::random_access_range Items, typename HandleOf>
bool FindByHandle(const Items& items, WindowHandle handle, std::size_t& index, HandleOf handle_of) {
    const auto at = std::ranges::lower_bound(items, handle, std::ranges::less{}, handle_of);
    index = static_cast<std::size_t>(at - std::ranges::begin(items));
    return at != std::ranges::end(items) && std::invoke(handle_of, *at) == handle;
}

}  // namespace core

#include "core/visible_window_item_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/full_screen.h"
#include "core/handle_search.h"

namespace core {

TVisibleWindowItemList::TVisibleWindowItemList(Desktop& desktop, const ShadowSettings& settings,
                                               ProcessNameSource* process_names)
    : fDesktop(desktop), fSettings(settings), fEnumerator(desktop, settings, process_names) {}

TVisibleWindowItemList::~TVisibleWindowItemList() {
    Clear();
}

void TVisibleWindowItemList::Clear() {
    while (!fItems.empty()) {
        fItems.pop_back();
    }
}

bool TVisibleWindowItemList::Find(WindowHandle handle, std::size_t& index) const {
    return FindByHandle(fItems, handle, index, [](const auto& item) { return item->Handle(); });
}

void TVisibleWindowItemList::ReadDisplay() {
    std::span<const Monitor> monitors = fDesktop.Monitors();
    if (monitors.empty()) {
        monitors = {&kEverywhereMonitor, 1};  // a desktop that cannot say: as if it had not been asked
    }
    const std::int32_t radius = fDesktop.SystemCornerRadius();
    if (!std::equal(monitors.begin(), monitors.end(), fMonitors.begin(), fMonitors.end()) ||
        radius != fDisplay.CornerRadius) {
        fMonitors.assign(monitors.begin(), monitors.end());
        fDisplay.Monitors = fMonitors;
        fDisplay.CornerRadius = radius;
        ++fDisplay.Generation;
    }
    fDisplay.Animations = fDesktop.ClientAreaAnimation();
    fDisplay.HighContrast = fDesktop.HighContrast();
}

bool TVisibleWindowItemList::Update() {
    // Taken before the enumeration: the whole pass judges the focus as of its start.
    const WindowHandle foreground = fDesktop.ForegroundWindow();
    bool changed = false;
    if (foreground != fForeground) {
        // The user has just switched windows and looks at both, the new one
        // first: they change colour before the walk, which takes a while on
        // some systems.
        std::size_t at = 0;
        if (Find(foreground, at)) {
            changed |= fItems[at]->SetFocused(true);
        }
        if (Find(fForeground, at)) {
            changed |= fItems[at]->SetFocused(false);
        }
        fForeground = foreground;
    }
    // Once per pass, for every window: the system's answers change rarely.
    ReadDisplay();
    fPausedFor = 0;
    if (fSettings.PauseFullScreen && FullScreenInFront(fDesktop, foreground, fDisplay.Monitors)) {
        // A game or a video in front: no shadow anywhere, on any monitor, and
        // no walk of the windows until it leaves the front.
        fPausedFor = foreground;
        for (const auto& item : fItems) {
            changed |= item->HideStrips();
        }
        return changed;
    }
    const auto windows = fEnumerator.Enumerate();
    for (const auto& item : fItems) {
        item->SetCheck(false);
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const TWSHandle& window = windows[i];
        // Mostly the window at this rank is the one that was there last pass,
        // and its item has not moved: that saves the search.
        std::size_t at = i < fRankHints.size() ? fRankHints[i] : fItems.size();
        if ((at >= fItems.size() || fItems[at]->Handle() != window.Handle) &&
            !Find(window.Handle, at)) {
            auto item = std::make_unique<TVisibleWindowItem>(fDesktop, fSettings, fDisplay, fStripClosings);
            item->SetHandle(window.Handle);
            fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
            changed = true;
        }
        if (i < fRankHints.size()) {
            fRankHints[i] = at;
        } else {
            fRankHints.push_back(at);
        }
        TVisibleWindowItem& item = *fItems[at];
        item.SetSeenBelow(fEnumerator.Below(window.Rank, kStripSides.size()));
        item.SetClassName(window.ClassName);
        item.SetStyles(window.Style, window.ExStyle);
        changed |= item.SetFocused(window.Handle == foreground);
        item.SetZOrder(static_cast<std::int32_t>(i));
        item.SetCheck(true);
        changed |= item.SetShadow();
    }
    fRankHints.resize(windows.size());
    // Windows no longer accepted lose their items, and with them their strips.
    for (std::size_t i = fItems.size(); i-- > 0;) {
        if (!fItems[i]->Check()) {
            fItems.erase(fItems.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    return changed;
}

}  // namespace core

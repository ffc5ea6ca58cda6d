#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/check.h"
#include "core/desktop.h"
#include "core/shadow_settings.h"
#include "core/visible_window_item.h"
#include "core/window_rules.h"

namespace core {

// Every window that carries a shadow, ordered by handle. One Update is one
// pass of the shadow engine. The settings are read afresh in every pass; the
// program applies new settings by building a new list, so that every strip is
// created again with them.
class TVisibleWindowItemList {
public:
    // The programs of the windows, for the rules that name programs, come
    // from process_names; without it no window has a program.
    TVisibleWindowItemList(Desktop& desktop, const ShadowSettings& settings,
                           ProcessNameSource* process_names = nullptr);
    TVisibleWindowItemList(const TVisibleWindowItemList&) = delete;
    TVisibleWindowItemList& operator=(const TVisibleWindowItemList&) = delete;
    ~TVisibleWindowItemList();

    // Frees every item (closing its strips), last first.
    void Clear();
    // Binary search by handle. When found, index is the item's position;
    // otherwise it is where an item with this handle belongs.
    bool Find(WindowHandle handle, std::size_t& index) const;
    // One engine pass: brings the items in line with the accepted windows and
    // lets each of them update its strips. True when anything changed: a
    // window came or went, or strips were made, placed, hidden or closed.
    // With PauseFullScreen on and a full-screen program in front, it only
    // hides every strip, keeping them for when that program leaves the front.
    bool Update();
    // The full-screen program in front that the last pass paused the shadows
    // for; 0 when it did not.
    WindowHandle PausedFor() const { return fPausedFor; }

    std::size_t Count() const { return fItems.size(); }
    TVisibleWindowItem& GetVisibleWindowItem(std::size_t index) const {
        SOMBRIX_ASSERT(index < fItems.size());
        return *fItems[index];
    }

private:
    // Takes the system's answers for this pass.
    void ReadDisplay();

    Desktop& fDesktop;
    const ShadowSettings& fSettings;
    // What the system says of the screen, for every item; its monitors are a
    // copy, which the items read through the pass.
    std::vector<Monitor> fMonitors;
    DisplayState fDisplay;
    WindowEnumerator fEnumerator;
    // Strips closed by the items so far; declared before the items, which add
    // to it until they are gone.
    std::uint64_t fStripClosings = 0;
    std::vector<std::unique_ptr<TVisibleWindowItem>> fItems;
    // Per z-order rank, the index of the item found there in the last pass;
    // only a guess, checked against the handle before use.
    std::vector<std::size_t> fRankHints;
    WindowHandle fForeground = 0;  // as the last pass saw it
    WindowHandle fPausedFor = 0;
};

}  // namespace core

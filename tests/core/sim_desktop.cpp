#include "tests/core/sim_desktop.h"

#include <algorithm>
#include <stdexcept>

#include "core/window_rules.h"

namespace core {

namespace {
// As the platform does: cut to the buffer, terminated.
std::size_t CopyText(const std::u16string& text, std::span<char16_t> buffer) {
    // An empty buffer has no room even for the terminator, and size() - 1 below would wrap around
    // to a huge length.
    if (buffer.empty()) {
        return 0;
    }
    // One place is kept for the terminator: "abcd" into a buffer of 3 gives "ab" and returns 2,
    // the length without the terminator.
    const std::size_t n = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), n, buffer.begin());
    buffer[n] = u'\0';
    return n;
}

// The extended style that strips are created with: click-through, no taskbar
// button, layered.
constexpr std::uint32_t StripExStyle = 0x00000020 | 0x00000080 | 0x00080000;
constexpr std::u16string_view StripClass = StripClassName;
constexpr std::uint32_t ExTopmost = 0x00000008;

bool IsTopmost(const SimWindow& window) {
    return (window.ExStyle & ExTopmost) != 0;
}
void SetTopmostBit(SimWindow& window, bool topmost) {
    window.ExStyle = topmost ? window.ExStyle | ExTopmost : window.ExStyle & ~ExTopmost;
}
}  // namespace

// A strip window of the simulated desktop; closing it takes the window away.
class SimStrip final : public ShadowStrip {
public:
    SimStrip(SimDesktop& desktop, WindowHandle handle) : fDesktop(desktop), fHandle(handle) {}
    // Closes by handle, not by the cached entry, because the test may have destroyed the window
    // already; that close then finds nothing.
    ~SimStrip() override { fDesktop.OnStripClosed(fHandle); }

    WindowHandle Handle() const override { return fHandle; }
    void SetLook(const StripLook& look) override { fDesktop.OnStripLook(Window(), look); }
    void SetAlpha(std::uint8_t alpha) override { fDesktop.OnStripAlpha(Window(), alpha); }
    void SetShadowColor(std::uint32_t color) override { fDesktop.OnStripColor(Window(), color); }
    void SetShape(const StripShape& shape) override { fDesktop.OnStripShape(Window(), shape); }
    void Hide() override { fDesktop.OnStripHide(Window()); }

private:
    // Looked up again only after the desktop has changed, so that the engine's
    // alpha calls in every pass cost the desktop next to nothing.
    SimDesktop::Entry* Window() {
        // A null result is cached too: once the window is destroyed, later calls reach the desktop
        // with null and are ignored.
        if (fLayout != fDesktop.fLayout) {
            fEntry = fDesktop.Lookup(fHandle);
            fLayout = fDesktop.fLayout;
        }
        return fEntry;
    }

    // The destructor calls into the desktop, so the desktop must outlive its strips.
    SimDesktop& fDesktop;
    WindowHandle fHandle;
    SimDesktop::Entry* fEntry = nullptr;
    // Starts at a count the desktop does not have, as that begins at 0, so the first call looks
    // the entry up.
    std::uint64_t fLayout = ~std::uint64_t{0};
};

SimDesktop::~SimDesktop() = default;

SimWindow& SimDesktop::AddWindow(const SimWindow& window) {
    return Insert(window, false).window;
}

SimWindow& SimDesktop::AddWindowOnTop(const SimWindow& window) {
    return Insert(window, true).window;
}

void SimDesktop::DestroyWindow(WindowHandle window) {
    if (Lookup(window) == nullptr) {
        return;
    }
    // Windows takes the owned windows along.
    for (const WindowHandle gone : GroupOf(window)) {
        if (auto entry = Unlink(gone); entry && entry->window.Owner != 0) {
            --fOwnedWindows;
        }
        if (fForeground == gone) {
            fForeground = 0;
        }
        fChildren.erase(gone);
    }
}

void SimDesktop::StackBelow(WindowHandle window, WindowHandle above) {
    if (window == above || Lookup(above) == nullptr) {
        throw std::logic_error("StackBelow: no such window to stack below");
    }
    Restack(window, Where::Below, above);
}

void SimDesktop::StackAbove(WindowHandle window, WindowHandle below) {
    if (window == below || Lookup(below) == nullptr) {
        throw std::logic_error("StackAbove: no such window to stack above");
    }
    Restack(window, Where::Above, below);
}

void SimDesktop::Raise(WindowHandle window) {
    const Entry* entry = Lookup(window);
    if (entry == nullptr) {
        throw std::logic_error("Raise: no such window");
    }
    // Activating an owned window brings its whole family up, the window on top.
    WindowHandle root = window;
    for (const Entry* e = entry; e != nullptr && e->window.Owner != 0; e = Lookup(e->window.Owner)) {
        root = e->window.Owner;
    }
    Restack(root, Where::Top, 0);
    if (root != window) {
        Restack(window, Where::Top, 0);
    }
}

void SimDesktop::SetTopmost(WindowHandle window, bool topmost) {
    if (Lookup(window) == nullptr) {
        throw std::logic_error("SetTopmost: no such window");
    }
    Restack(window, topmost ? Where::TopmostOn : Where::TopmostOff, 0);
}

bool SimDesktop::SetOwner(WindowHandle window, WindowHandle owner) {
    Entry* entry = Lookup(window);
    if (entry == nullptr) {
        throw std::logic_error("SetOwner: no such window");
    }
    if (owner == 0) {
        if (entry->window.Owner != 0) {
            entry->window.Owner = 0;
            --fOwnedWindows;
        }
        return true;
    }
    if (Lookup(owner) == nullptr) {
        throw std::logic_error("SetOwner: no such owner");
    }
    const auto group = GroupOf(window);
    if (std::find(group.begin(), group.end(), owner) != group.end()) {
        return false;
    }
    entry = Lookup(window);
    if (entry->window.Owner == 0) {
        ++fOwnedWindows;
    }
    entry->window.Owner = owner;
    Restack(window, Where::Above, owner);
    return true;
}

std::vector<WindowHandle> SimDesktop::GroupOf(WindowHandle window) const {
    std::vector<WindowHandle> group = {window};
    if (fOwnedWindows == 0) {
        return group;
    }
    for (std::size_t k = 0; k < group.size(); ++k) {
        for (const auto& entry : fZOrder) {
            if (entry->window.Owner == group[k]) {
                group.push_back(entry->window.Handle);
            }
        }
    }
    std::sort(group.begin() + 1, group.end(), [&](WindowHandle a, WindowHandle b) { return Lookup(a)->z < Lookup(b)->z; });
    std::rotate(group.begin(), group.begin() + 1, group.end());
    return group;
}

std::size_t SimDesktop::TopmostCount() const {
    std::size_t band = 0;
    while (band < fZOrder.size() && IsTopmost(fZOrder[band]->window)) {
        ++band;
    }
    return band;
}

void SimDesktop::Restack(WindowHandle window, Where where, WindowHandle relative) {
    const auto group = GroupOf(window);
    if (relative != 0 && std::find(group.begin(), group.end(), relative) != group.end()) {
        return;
    }
    std::vector<std::unique_ptr<Entry>> moved;
    for (const WindowHandle member : group) {
        moved.push_back(Unlink(member));
    }
    bool topmost = IsTopmost(moved.back()->window);
    const std::size_t band = TopmostCount();
    std::size_t at = 0;
    switch (where) {
        case Where::Top:
            at = topmost ? 0 : band;
            break;
        case Where::Below: {
            const Entry* above = Lookup(relative);
            topmost = IsTopmost(above->window);
            at = above->z + 1;
            break;
        }
        case Where::Above: {
            const Entry* below = Lookup(relative);
            topmost = IsTopmost(below->window);
            at = below->z;
            break;
        }
        case Where::TopmostOn:
            topmost = true;
            at = 0;
            break;
        case Where::TopmostOff:
            topmost = false;
            at = band;
            break;
    }
    // An owned window goes no lower than directly above its owner.
    if (const WindowHandle owner = moved.back()->window.Owner; owner != 0) {
        if (const Entry* o = Lookup(owner); o != nullptr && at > o->z) {
            at = o->z;
            topmost = IsTopmost(o->window);
        }
    }
    const std::size_t from = at;
    for (auto& entry : moved) {
        SetTopmostBit(entry->window, topmost);
        Entry* raw = entry.get();
        fZOrder.insert(fZOrder.begin() + static_cast<std::ptrdiff_t>(at++), std::move(entry));
        fByHandle[raw->window.Handle] = raw;
    }
    Renumber(from);
}

std::string SimDesktop::ZOrderRuleBroken() const {
    bool below_the_band = false;
    for (const auto& entry : fZOrder) {
        const SimWindow& w = entry->window;
        if (!IsTopmost(w)) {
            below_the_band = true;
        } else if (below_the_band) {
            return "topmost window " + std::to_string(w.Handle) + " lies below one that is not";
        }
        if (w.Owner != 0) {
            const Entry* owner = Lookup(w.Owner);
            if (owner == nullptr) {
                return "window " + std::to_string(w.Handle) + " outlived its owner";
            }
            if (owner->z < entry->z) {
                return "window " + std::to_string(w.Handle) + " lies below its owner";
            }
        }
    }
    return {};
}

// Throws on an unknown handle, unlike the queries the engine uses, so a mistake in a test shows at
// once.
SimWindow& SimDesktop::Window(WindowHandle window) {
    Entry* entry = Lookup(window);
    if (entry == nullptr) {
        throw std::logic_error("Window: no such window");
    }
    return entry->window;
}

bool SimDesktop::IsShown(WindowHandle window) const {
    const Entry* entry = Lookup(window);
    return entry != nullptr && (entry->window.Style & style::Visible) != 0;
}

std::vector<WindowHandle> SimDesktop::ZOrder() const {
    std::vector<WindowHandle> order;
    for (const auto& entry : fZOrder) {
        order.push_back(entry->window.Handle);
    }
    return order;
}

std::vector<WindowHandle> SimDesktop::Strips() const {
    std::vector<WindowHandle> strips;
    for (const auto& entry : fZOrder) {
        if (entry->strip) {
            strips.push_back(entry->window.Handle);
        }
    }
    return strips;
}

const SimStripState& SimDesktop::Strip(WindowHandle strip) const {
    const Entry* entry = Lookup(strip);
    if (entry == nullptr || !entry->strip) {
        throw std::logic_error("Strip: no such strip");
    }
    return *entry->strip;
}

void SimDesktop::EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) {
    // Like the real enumeration, take the list first: the visitor may meet
    // windows that are gone by the time it gets to them.
    fSnapshot.clear();
    for (const auto& entry : fZOrder) {
        fSnapshot.push_back(entry->window.Handle);
    }
    // While the count is unchanged, index i means the same window in the snapshot and in the
    // z-order. Once a callback adds, removes or restacks a window, the shortcut below stays off
    // for the rest of the pass.
    const std::uint64_t layout = fLayout;
    for (std::size_t i = 0; i < fSnapshot.size(); ++i) {
        if (BeforeVisit) {
            BeforeVisit(fSnapshot[i]);
        }
        // Primes the lookup cache, so the visitor's first question about this window needs no hash
        // lookup. Tested after BeforeVisit, which may have just destroyed the window.
        if (fLayout == layout) {
            fLast = fZOrder[i].get();
        }
        visit(fSnapshot[i]);
    }
    if (AfterEnumeration) {
        AfterEnumeration();
    }
}

std::size_t SimDesktop::ClassName(WindowHandle window, std::span<char16_t> buffer) {
    const Entry* entry = Lookup(window);
    return entry != nullptr ? CopyText(entry->window.ClassName, buffer) : 0;
}

std::size_t SimDesktop::WindowText(WindowHandle window, std::span<char16_t> buffer) {
    const Entry* entry = Lookup(window);
    return entry != nullptr ? CopyText(entry->window.WindowText, buffer) : 0;
}

std::uint32_t SimDesktop::Style(WindowHandle window) {
    const Entry* entry = Lookup(window);
    return entry != nullptr ? entry->window.Style : 0;
}

std::uint32_t SimDesktop::ExStyle(WindowHandle window) {
    const Entry* entry = Lookup(window);
    return entry != nullptr ? entry->window.ExStyle : 0;
}

std::uint32_t SimDesktop::ProcessId(WindowHandle window) {
    ++fCounters.ProcessIdReads;
    if (const Entry* entry = Lookup(window)) {
        return entry->window.ProcessId;
    }
    for (const auto& [parent, children] : fChildren) {
        for (const SimChild& child : children) {
            if (child.Handle == window) {
                return child.ProcessId;
            }
        }
    }
    return 0;
}

WindowHandle SimDesktop::ChildOfClass(WindowHandle parent, std::u16string_view class_name) {
    const auto found = fChildren.find(parent);
    if (found == fChildren.end() || Lookup(parent) == nullptr) {
        return 0;
    }
    for (const SimChild& child : found->second) {
        if (SameClassName(child.ClassName, class_name)) {
            return child.Handle;
        }
    }
    return 0;
}

std::u16string SimDesktop::ExecutableName(std::uint32_t pid) {
    ++fCounters.ProgramNameReads;
    const auto found = fPrograms.find(pid);
    return found != fPrograms.end() ? found->second : std::u16string();
}

bool SimDesktop::WindowRect(WindowHandle window, Rect& rect) {
    const Entry* entry = Lookup(window);
    if (entry == nullptr) {
        return false;
    }
    rect = entry->window.WindowRect;
    return true;
}

bool SimDesktop::ClientRect(WindowHandle window, Rect& rect) {
    const Entry* entry = Lookup(window);
    if (entry == nullptr) {
        return false;
    }
    rect = entry->window.ClientRect;
    return true;
}

bool SimDesktop::LayeredAlpha(WindowHandle window, std::uint8_t& alpha) {
    const Entry* entry = Lookup(window);
    // A window that answers without a constant alpha gives the same false as a failed query, and
    // alpha is left untouched.
    if (entry == nullptr || entry->window.Layered != LayeredQuery::Alpha) {
        return false;
    }
    alpha = entry->window.LayeredAlpha;
    return true;
}

WindowHandle SimDesktop::NextInZOrder(WindowHandle window) {
    const Entry* entry = Lookup(window);
    // The bottom window and an unknown one both give 0, which ends a walk down the z-order.
    if (entry == nullptr || entry->z + 1 >= fZOrder.size()) {
        return 0;
    }
    return fZOrder[entry->z + 1]->window.Handle;
}

bool SimDesktop::IsCloaked(WindowHandle window) {
    const Entry* entry = Lookup(window);
    return entry != nullptr && entry->window.Cloaked;
}

bool SimDesktop::VisibleFrame(WindowHandle window, Rect& rect) {
    const Entry* entry = Lookup(window);
    if (entry == nullptr || !entry->window.VisibleFrame) {
        return false;
    }
    rect = *entry->window.VisibleFrame;
    return true;
}

std::span<const Monitor> SimDesktop::Monitors() {
    ++fCounters.MonitorReads;
    return fMonitors;
}

std::optional<CornerPreference> SimDesktop::WindowCornerPreference(WindowHandle window) {
    ++fCounters.CornerQueries;
    const Entry* entry = Lookup(window);
    if (entry == nullptr || !fCornerPreferencesReadable) {
        return std::nullopt;
    }
    return entry->window.Corners;
}

bool SimDesktop::IsArranged(WindowHandle window) {
    ++fCounters.ArrangementQueries;
    const Entry* entry = Lookup(window);
    return entry != nullptr && entry->window.Arranged;
}

Bitmap SimDesktop::StripImage(WindowHandle strip) const {
    // Strip throws for a handle that is no live strip, so the lookup on the next line cannot give
    // null. A strip not yet placed is drawn at its initial 1 x 1 size.
    const SimStripState& state = Strip(strip);
    const Rect& bounds = Lookup(strip)->window.WindowRect;
    Bitmap image(static_cast<int>(bounds.Width()), static_cast<int>(bounds.Height()));
    GenerateStrip(image.View(), state.Look.Side, state.Look.Mode, state.Color, state.Look.SigmoidR, state.Shape);
    return image;
}

std::unique_ptr<ShadowStrip> SimDesktop::CreateStrip() {
    if (fFailingStripCreations > 0) {
        --fFailingStripCreations;
        ++fCounters.StripCreationsFailed;
        return nullptr;
    }
    if (fStripQuota && Strips().size() >= *fStripQuota) {
        ++fCounters.StripCreationsFailed;
        return nullptr;
    }
    SimWindow window;
    window.Handle = fNextStrip;
    fNextStrip += 4;
    window.ClassName = StripClass;
    window.ExStyle = StripExStyle;
    window.ProcessId = kOwnProcessId;
    window.WindowRect = {0, 0, 1, 1};
    window.ClientRect = {0, 0, 1, 1};
    // New windows come in on top, hidden.
    Insert(window, true).strip.emplace();
    ++fCounters.StripsCreated;
    RaiseStripEvent(winevent::ObjectCreate, window.Handle);
    RaiseStripEvent(winevent::ObjectReorder, kDesktopWindow);
    return std::make_unique<SimStrip>(*this, window.Handle);
}

bool SimDesktop::PlaceStripBelow(ShadowStrip& strip, WindowHandle target, const Rect& bounds) {
    ++fCounters.Placements;
    Entry* entry = Lookup(strip.Handle());
    if (entry == nullptr || !entry->strip) {
        return false;
    }
    ++entry->strip->Placements;
    if (!entry->strip->LookSet) {
        ++fLookMisuses;
    }
    Entry* below = Lookup(target);
    if (below == nullptr) {
        return false;
    }
    if (fRefusedTargets.contains(target)) {
        ++below->window.PlacementsRefused;
        return false;
    }
    if (entry->strip->Shape.Width != bounds.Width() || entry->strip->Shape.Height != bounds.Height()) {
        ++fLookMisuses;
    }
    const bool higher_band = below->window.Band > 0;
    entry->window.WindowRect = bounds;
    entry->window.ClientRect = {0, 0, static_cast<std::int32_t>(bounds.Width()),
                                static_cast<std::int32_t>(bounds.Height())};
    const bool shown = (entry->window.Style & style::Visible) == 0;
    entry->window.Style |= style::Visible;
    // The system says yes either way; it is the z-order that tells.
    if (higher_band) {
        ++below->window.PlacementsRefused;
        StackAbove(strip.Handle(), target);
    } else {
        StackBelow(strip.Handle(), target);
    }
    RaiseStripEvent(winevent::ObjectLocationChange, strip.Handle());
    RaiseStripEvent(winevent::ObjectReorder, kDesktopWindow);
    if (shown) {
        RaiseStripEvent(winevent::ObjectShow, strip.Handle());
    }
    return true;
}

SimDesktop::Entry* SimDesktop::Lookup(WindowHandle window) const {
    // Entries keep their address while they live and Unlink clears this cache, so a matching
    // pointer is current. Misses are not cached.
    if (fLast != nullptr && fLast->window.Handle == window) {
        return fLast;
    }
    const auto it = fByHandle.find(window);
    if (it == fByHandle.end()) {
        return nullptr;
    }
    fLast = it->second;
    return fLast;
}

SimDesktop::Entry& SimDesktop::Insert(const SimWindow& window, bool on_top) {
    if (fByHandle.contains(window.Handle)) {
        throw std::logic_error("a window with this handle exists already");
    }
    auto entry = std::make_unique<Entry>();
    entry->window = window;
    bool topmost = IsTopmost(window);
    const std::size_t band = TopmostCount();
    std::size_t at = on_top ? (topmost ? 0 : band) : (topmost ? band : fZOrder.size());
    if (window.Owner != 0) {
        const Entry* owner = Lookup(window.Owner);
        if (owner == nullptr) {
            throw std::logic_error("a window's owner must exist");
        }
        if (at > owner->z) {
            at = owner->z;
            topmost = IsTopmost(owner->window);
        }
        ++fOwnedWindows;
    }
    SetTopmostBit(entry->window, topmost);
    Entry* raw = entry.get();
    fZOrder.insert(fZOrder.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    fByHandle[window.Handle] = raw;
    Renumber(at);
    return *raw;
}

std::unique_ptr<SimDesktop::Entry> SimDesktop::Unlink(WindowHandle window) {
    Entry* entry = Lookup(window);
    if (entry == nullptr) {
        return nullptr;
    }
    const std::size_t at = entry->z;
    auto owned = std::move(fZOrder[at]);
    fZOrder.erase(fZOrder.begin() + static_cast<std::ptrdiff_t>(at));
    fByHandle.erase(window);
    // Must be cleared before the caller can free the entry, or the next Lookup would read freed
    // memory.
    fLast = nullptr;
    Renumber(at);
    return owned;
}

void SimDesktop::Renumber(std::size_t from) {
    // Raised even when no position changes, as when the bottom window is removed, since cached
    // pointers may still be out of date.
    ++fLayout;
    // Entries above from keep their index. Removing position 1 of four moves the former 2 and 3 to
    // 1 and 2.
    for (std::size_t i = from; i < fZOrder.size(); ++i) {
        fZOrder[i]->z = i;
    }
}

void SimDesktop::OnStripLook(Entry* entry, const core::StripLook& look) {
    if (entry == nullptr || !entry->strip) {
        return;
    }
    // A second look counts as a misuse but still replaces the first.
    if (entry->strip->LookSet) {
        ++fLookMisuses;
    }
    entry->strip->LookSet = true;
    entry->strip->Look = look;
}

void SimDesktop::OnStripAlpha(Entry* entry, std::uint8_t alpha) {
    if (entry == nullptr || !entry->strip) {
        return;
    }
    if (!entry->strip->LookSet) {
        ++fLookMisuses;
    }
    if (entry->strip->Alpha != alpha) {
        // Each rise counts, not each whole fade: 0, 50, 100, 60 gives two rises and three alpha
        // changes. Repeating a value counts as nothing.
        if (alpha > entry->strip->Alpha) {
            ++fCounters.FadesStarted;
        }
        entry->strip->Alpha = alpha;
        ++entry->strip->AlphaChanges;
        ++fCounters.AlphaChanges;
    }
}

void SimDesktop::OnStripColor(Entry* entry, std::uint32_t color) {
    if (entry == nullptr || !entry->strip) {
        return;
    }
    if (!entry->strip->LookSet) {
        ++fLookMisuses;
    }
    // A new strip has colour 0, so setting 0 first is no change.
    if (entry->strip->Color != color) {
        entry->strip->Color = color;
        ++entry->strip->ColorChanges;
        ++fCounters.ColorChanges;
    }
}

void SimDesktop::OnStripShape(Entry* entry, const core::StripShape& shape) {
    if (entry == nullptr || !entry->strip) {
        return;
    }
    if (!entry->strip->LookSet) {
        ++fLookMisuses;
    }
    if (entry->strip->Shape != shape) {
        entry->strip->Shape = shape;
        ++entry->strip->ShapeChanges;
    }
}

void SimDesktop::OnStripHide(Entry* entry) {
    if (entry == nullptr || !entry->strip) {
        return;
    }
    entry->window.Style &= ~style::Visible;
    ++fCounters.StripsHidden;
    RaiseStripEvent(winevent::ObjectHide, entry->window.Handle);
}

void SimDesktop::OnStripClosed(WindowHandle strip) {
    if (Unlink(strip)) {
        ++fCounters.StripsClosed;
        RaiseStripEvent(winevent::ObjectHide, strip);
        RaiseStripEvent(winevent::ObjectDestroy, strip);
        RaiseStripEvent(winevent::ObjectReorder, kDesktopWindow);
    }
}

void SimDesktop::RaiseStripEvent(std::uint32_t event, WindowHandle strip) const {
    if (StripEvent) {
        StripEvent(event, strip);
    }
}

}  // namespace core

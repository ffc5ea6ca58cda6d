#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/desktop.h"
#include "core/process_name_cache.h"
#include "core/shadow_settings.h"

namespace core {

// The window class of Sombrix's shadow strips (any instance's) and of
// WinLister's red overlay, spelled here alone: the engine and WinLister's
// list pass over it, other programs and the users' rules know it, so it
// never changes. A view of the literal, so data() ends in a NUL for the
// system's calls.
inline constexpr std::u16string_view StripClassName = u"TFormDusklet_1";

// Exact comparison of two class names. Done on the bytes: the engine compares
// names of every window in every pass and needs no ordering.
inline bool SameClassName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// Characters of the class-name buffer, terminator included: names are cut to 99.
inline constexpr std::size_t ClassNameCapacity = 100;

// Whether a top-level window with this class name, program (its executable's
// file name; empty when it could not be read) and these style words gets a
// shadow under the given settings. Exclusion beats inclusion; a class or a
// program on an include list needs only to be visible. A window without a
// program is judged by the other rules alone.
bool AcceptWindow(std::u16string_view class_name, std::u16string_view program, std::uint32_t style,
                  std::uint32_t ex_style, const ShadowSettings& settings);

// Whether the window could get a shadow whatever its program turns out to
// be: for those who must not read the program (the event listener hears
// windows at mouse rate). Never false where AcceptWindow could say true.
bool MayAcceptWindow(std::u16string_view class_name, std::uint32_t style, std::uint32_t ex_style,
                     const ShadowSettings& settings);

// Whether the settings name any program: if not, no window's program needs
// to be read.
bool HasProgramRules(const ShadowSettings& settings);

// One accepted window of an enumeration.
struct TWSHandle {
    WindowHandle Handle = 0;
    std::u16string ClassName;
    std::uint32_t Style = 0;  // the style words the walk read
    std::uint32_t ExStyle = 0;
    std::size_t Rank = 0;  // its place in ZOrder()
};

// Collects the accepted top-level windows, topmost first. The result lives in
// storage reused from pass to pass, so a pass over an unchanged desktop does
// not allocate.
class WindowEnumerator {
public:
    // The programs of the windows come from process_names, each asked once
    // while its process shows windows; without it (or without a rule that
    // names a program) no window has a program.
    WindowEnumerator(Desktop& desktop, const ShadowSettings& settings, ProcessNameSource* process_names = nullptr);
    // The visitor handed to the desktop points back at this object.
    WindowEnumerator(const WindowEnumerator&) = delete;
    WindowEnumerator& operator=(const WindowEnumerator&) = delete;

    // Forgets the last result and walks the desktop again.
    std::span<const TWSHandle> Enumerate();
    // The last result: valid until the next Enumerate.
    std::span<const TWSHandle> Windows() const { return {fWindows.data(), fCount}; }
    // The windows the last walk met that show on screen, accepted or not, and
    // every strip, shown or hidden; topmost first.
    std::span<const WindowHandle> ZOrder() const { return fZOrder; }
    // Up to count windows of ZOrder() directly below the one at rank.
    std::span<const WindowHandle> Below(std::size_t rank, std::size_t count) const;

private:
    struct KnownName {
        WindowHandle Handle = 0;
        std::u16string Name;
        // The style words the walk read with the name (strips: none read);
        // other words under the same handle mean another window has it.
        std::uint32_t Style = 0;
        std::uint32_t ExStyle = 0;
        bool Styled = false;
    };

    void Visit(WindowHandle window);
    // The name as last pass read it, when it had one for this window.
    const KnownName* LastName(WindowHandle window) const;
    std::u16string_view ReadClassName(KnownName& known, WindowHandle window);
    // The program the window counts as; empty when unknown or not needed.
    const std::u16string& Program(std::u16string_view name, WindowHandle window);

    Desktop& fDesktop;
    const ShadowSettings& fSettings;
    // Present when the owner gave a source; asked only in passes whose
    // settings name a program.
    std::optional<ProcessNameCache> fPrograms;
    bool fReadPrograms = false;
    // Entries past fCount are kept only for their string capacity.
    std::vector<TWSHandle> fWindows;
    std::size_t fCount = 0;
    std::vector<WindowHandle> fZOrder;  // its capacity is kept from pass to pass
    std::array<char16_t, ClassNameCapacity> fBuffer{};
    // The class names of the windows met by this walk and by the last one,
    // in z-order. A window keeps its class for life: a name read last pass
    // is taken again instead of asking the system, which is a round trip on
    // some systems. A handle can come back between two passes for another
    // window, though; the name is asked for again when the style words read
    // with it differ. Entries past the counts keep their string capacity.
    std::vector<KnownName> fNames;
    std::vector<KnownName> fLastNames;
    std::size_t fNameCount = 0;
    std::size_t fLastNameCount = 0;
    // Built once: a std::function per pass would be needless work.
    std::function<void(WindowHandle)> fVisit;
};

}  // namespace core

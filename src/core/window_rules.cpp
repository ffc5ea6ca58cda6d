#include "core/window_rules.h"

#include <algorithm>

#include "core/window_program.h"

namespace core {

namespace {
bool HasAll(std::uint32_t value, std::uint32_t mask) {
    return (value & mask) == mask;
}

// An empty line of a list is an entry that matches no window, and no name is
// not a name.
bool ListsName(const ClassNameList& list, std::u16string_view name) {
    return !name.empty() && list.Contains(name);
}

bool ListsAnyName(const ClassNameList& list) {
    return std::any_of(list.Items().begin(), list.Items().end(), [](const auto& item) { return !item.empty(); });
}

// What the program rows of the decision table say of a window.
struct ProgramMatch {
    bool Included = false;
    bool Excluded = false;
};

// The decision table, rows tested top to bottom.
bool Decide(std::u16string_view class_name, ProgramMatch program, std::uint32_t style, std::uint32_t ex_style,
            const ShadowSettings& settings) {
    // Strips never get shadows of their own, whoever lists them.
    if (SameClassName(class_name, StripClassName)) {
        return false;
    }
    if (program.Included || settings.IncludeClassNames.Contains(class_name)) {
        // Listed classes often lack the usual frame bits; visibility is enough.
        if (!HasAll(style, style::Visible)) {
            return false;
        }
    } else if (!HasAll(style, settings.IncludeWStyle) ||
               !HasAll(ex_style, settings.IncludeWStyleEx)) {
        return false;
    }
    if (settings.ExcludeClassNames.Contains(class_name) || program.Excluded) {
        return false;
    }
    // A zero mask would match every window: it means the rule is off.
    if (settings.ExcludeWStyle != 0 && HasAll(style, settings.ExcludeWStyle)) {
        return false;
    }
    if (settings.ExcludeWStyleEx != 0 && HasAll(ex_style, settings.ExcludeWStyleEx)) {
        return false;
    }
    return true;
}
}  // namespace

bool AcceptWindow(std::u16string_view class_name, std::u16string_view program, std::uint32_t style,
                  std::uint32_t ex_style, const ShadowSettings& settings) {
    const ProgramMatch match{ListsName(settings.IncludePrograms, program),
                             ListsName(settings.ExcludePrograms, program)};
    return Decide(class_name, match, style, ex_style, settings);
}

bool MayAcceptWindow(std::u16string_view class_name, std::uint32_t style, std::uint32_t ex_style,
                     const ShadowSettings& settings) {
    // The most a program can do for a window: be on the added list and not
    // on the excluded one.
    const ProgramMatch best{ListsAnyName(settings.IncludePrograms), false};
    return Decide(class_name, best, style, ex_style, settings);
}

bool HasProgramRules(const ShadowSettings& settings) {
    return ListsAnyName(settings.IncludePrograms) || ListsAnyName(settings.ExcludePrograms);
}

WindowEnumerator::WindowEnumerator(Desktop& desktop, const ShadowSettings& settings, ProcessNameSource* process_names)
    : fDesktop(desktop), fSettings(settings), fVisit([this](WindowHandle w) { Visit(w); }) {
    if (process_names != nullptr) {
        fPrograms.emplace(*process_names);
    }
}

std::span<const TWSHandle> WindowEnumerator::Enumerate() {
    fCount = 0;
    fZOrder.clear();
    fNameCount = 0;
    // Without a rule that names a program, no process is asked anything.
    fReadPrograms = fPrograms && HasProgramRules(fSettings);
    fDesktop.EnumerateTopLevelWindows(fVisit);
    if (fReadPrograms) {
        fPrograms->EndPass();
    }
    std::swap(fNames, fLastNames);
    fLastNameCount = fNameCount;
    return Windows();
}

std::span<const WindowHandle> WindowEnumerator::Below(std::size_t rank, std::size_t count) const {
    if (rank >= fZOrder.size()) {
        return {};
    }
    return std::span<const WindowHandle>(fZOrder).subspan(rank + 1, std::min(count, fZOrder.size() - rank - 1));
}

const WindowEnumerator::KnownName* WindowEnumerator::LastName(WindowHandle window) const {
    // Mostly the window stands where it stood last pass.
    const std::size_t hint = fNameCount - 1;
    if (hint < fLastNameCount && fLastNames[hint].Handle == window) {
        return &fLastNames[hint];
    }
    for (std::size_t i = 0; i < fLastNameCount; ++i) {
        if (fLastNames[i].Handle == window) {
            return &fLastNames[i];
        }
    }
    return nullptr;
}

std::u16string_view WindowEnumerator::ReadClassName(KnownName& known, WindowHandle window) {
    // The desktop promises room for the terminator; a failed read is an empty name.
    const std::size_t length = std::min(fDesktop.ClassName(window, fBuffer), fBuffer.size() - 1);
    known.Name.assign(fBuffer.data(), length);
    return known.Name;
}

const std::u16string& WindowEnumerator::Program(std::u16string_view name, WindowHandle window) {
    static const std::u16string kNoProgram;
    if (!fReadPrograms) {
        return kNoProgram;
    }
    // A frame can host another app from one pass to the next: asked each time.
    if (TakesProgramFromHostedApp(name)) {
        return fPrograms->Name(ProgramProcessId(fDesktop, window, name));
    }
    // Read every pass, as the style words are and at their cost: a handle
    // can come back for a window of another program with the very same
    // class and style, and only its process tells them apart. The costly
    // part, the program's name, is kept per process by fPrograms.
    return fPrograms->Name(fDesktop.ProcessId(window));
}

void WindowEnumerator::Visit(WindowHandle window) {
    if (fNameCount == fNames.size()) {
        fNames.emplace_back();
    }
    KnownName& known = fNames[fNameCount++];
    known.Handle = window;
    known.Styled = false;
    const KnownName* last = LastName(window);
    std::u16string_view name;
    if (last) {
        if (!SameClassName(known.Name, last->Name)) {
            known.Name.assign(last->Name);
        }
        name = known.Name;
    } else {
        name = ReadClassName(known, window);
    }
    // Strips are the bulk of the windows: skip them before the style reads.
    if (SameClassName(name, StripClassName)) {
        fZOrder.push_back(window);
        return;
    }
    const std::uint32_t style = fDesktop.Style(window);
    const std::uint32_t ex_style = fDesktop.ExStyle(window);
    if (last && (!last->Styled || last->Style != style || last->ExStyle != ex_style)) {
        // Restyled, or another window under a handle that came back: a
        // restyle is rare enough to pay for the name.
        name = ReadClassName(known, window);
        if (SameClassName(name, StripClassName)) {
            fZOrder.push_back(window);
            return;
        }
    }
    known.Style = style;
    known.ExStyle = ex_style;
    known.Styled = true;
    // Whatever the rules' masks say, a shadow around a hidden window would be
    // a ghost. Nor does it stand between a window and its strips: it shows
    // nothing there (Wine keeps a hidden IME window beneath a thread's first
    // window), so it is left out of the order they are judged by.
    if (!HasAll(style, style::Visible)) {
        return;
    }
    fZOrder.push_back(window);
    if (!AcceptWindow(name, Program(name, window), style, ex_style, fSettings)) {
        return;
    }
    if (fCount == fWindows.size()) {
        fWindows.emplace_back();
    }
    TWSHandle& entry = fWindows[fCount++];
    entry.Handle = window;
    entry.Style = style;
    entry.ExStyle = ex_style;
    entry.Rank = fZOrder.size() - 1;
    // On a still desktop every slot already holds its window's name.
    if (!SameClassName(entry.ClassName, name)) {
        entry.ClassName.assign(name);
    }
}

}  // namespace core

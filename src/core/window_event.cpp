#include "core/window_event.h"

#include <algorithm>

namespace core {

namespace {

// Events after which a window may newly need a shadow, or a new place for it.
bool MayBringAShadow(WindowEventKind kind) {
    switch (kind) {
        case WindowEventKind::MinimizeEnd:
        case WindowEventKind::MoveSizeStart:
        case WindowEventKind::MoveSizeEnd:
        case WindowEventKind::Create:
        case WindowEventKind::Show:
        case WindowEventKind::Location:
        case WindowEventKind::Uncloaked:
            return true;
        default:
            return false;
    }
}

// Events after which a window may have to lose its shadow; they may come
// after the window has gone.
bool MayTakeAShadow(WindowEventKind kind) {
    switch (kind) {
        case WindowEventKind::MinimizeStart:
        case WindowEventKind::Destroy:
        case WindowEventKind::Hide:
        case WindowEventKind::Cloaked:
            return true;
        default:
            return false;
    }
}

// Kinds that Wine keeps from other processes: hearing one shows that the
// system announces changes.
bool ProvesDelivery(WindowEventKind kind) {
    return kind == WindowEventKind::Foreground || kind == WindowEventKind::Show || kind == WindowEventKind::Hide ||
           kind == WindowEventKind::Location;
}

std::uint32_t NewsOf(WindowEventKind kind) {
    switch (kind) {
        case WindowEventKind::Foreground:
            return news::Foreground;
        case WindowEventKind::MoveSizeStart:
        case WindowEventKind::MoveSizeEnd:
        case WindowEventKind::Location:
            return news::Location;
        default:
            return news::Change;
    }
}

}  // namespace

EventVerdict FilterWindowEvent(const WindowEventFacts& facts) {
    EventVerdict verdict;
    if (!facts.WholeWindow || facts.OurStrip) {
        return verdict;
    }
    if (facts.Exists && !facts.TopLevel) {
        // A control inside a window: its destroy event comes when it is gone
        // and could no longer be told from a top-level window's.
        if (facts.Kind == WindowEventKind::Create || facts.Kind == WindowEventKind::Show) {
            verdict.Remember = EventVerdict::Memory::Irrelevant;
        }
        return verdict;
    }
    if (ProvesDelivery(facts.Kind) && !facts.OwnProcess) {
        verdict.News = news::Delivered;
    }
    if (facts.Kind == WindowEventKind::Foreground) {
        // Whatever it is, the window that had the focus changes colour.
        verdict.News |= news::Foreground;
        return verdict;
    }
    if (MayBringAShadow(facts.Kind)) {
        if (!facts.Exists) {
            return verdict;  // gone again: nothing to shadow
        }
        if (facts.CouldCarryShadow) {
            verdict.News |= NewsOf(facts.Kind);
            verdict.Remember = EventVerdict::Memory::Forget;
        } else if (facts.Kind == WindowEventKind::Create || facts.Kind == WindowEventKind::Show) {
            verdict.Remember = EventVerdict::Memory::Irrelevant;
        }
        return verdict;
    }
    if (MayTakeAShadow(facts.Kind)) {
        if (!facts.KnownIrrelevant) {
            verdict.News |= news::Change;
        }
        if (facts.Kind == WindowEventKind::Destroy) {
            verdict.Remember = EventVerdict::Memory::Forget;
        }
    }
    return verdict;
}

bool IrrelevantWindows::Contains(WindowHandle window) const {
    return window != 0 && std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end();
}

void IrrelevantWindows::Remember(WindowHandle window) {
    if (window == 0 || Contains(window)) {
        return;
    }
    fWindows[fNext] = window;
    fNext = (fNext + 1) % kCapacity;
}

void IrrelevantWindows::Forget(WindowHandle window) {
    if (window == 0) {
        return;
    }
    std::replace(fWindows.begin(), fWindows.end(), window, WindowHandle{0});
}

void IrrelevantWindows::Apply(EventVerdict::Memory memory, WindowHandle window) {
    switch (memory) {
        case EventVerdict::Memory::Irrelevant:
            Remember(window);
            break;
        case EventVerdict::Memory::Forget:
            Forget(window);
            break;
        case EventVerdict::Memory::Keep:
            break;
    }
}

}  // namespace core

#include "sombrix/shadow_manager.h"

#include <chrono>
#include <optional>

#include "core/visible_window_item_list.h"
#include "win32/application.h"
#include "win32/trace.h"
#include "win32/window_event_watch.h"

namespace sombrix {

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TShadowManager::TShadowManager(core::Desktop& desktop, const core::ShadowSettings& settings)
    : fDesktop(desktop), fSettings(settings) {}

TShadowManager::~TShadowManager() = default;

bool TShadowManager::PassDue(core::PassPacer& pacer, std::int64_t now) {
    // One or two cheap reads, made on this thread: a still desktop costs the
    // UI thread nothing.
    const core::WindowHandle foreground = fDesktop.ForegroundWindow();
    std::optional<core::Rect> rect;
    if (pacer.RectDue(now, foreground)) {
        rect.emplace();
        if (!foreground || !fDesktop.WindowRect(foreground, *rect)) {
            *rect = {};
        }
    }
    return pacer.PassDue(now, foreground, rect);
}

void TShadowManager::Execute() {
    auto& app = ui::Application::Instance();
    try {
        VWIL = std::make_unique<core::TVisibleWindowItemList>(fDesktop, fSettings);
        ui::WindowEventWatch events;
        core::PassPacer pacer;
        bool changed = false;
        for (;;) {
            const std::int64_t look_started = NowMs();
            if (PassDue(pacer, look_started)) {
                if (!app.Synchronize([this, &changed] { changed = VWIL->Update(); })) {
                    break;
                }
                pacer.PassDone(NowMs(), changed);
            }
            if (events.Wait(static_cast<std::uint32_t>(pacer.WaitAfterLook(look_started, NowMs())))) {
                pacer.Wake();
            }
            if (Terminated()) {
                break;
            }
        }
    } catch (...) {
        ui::TraceException(u"TShadowManager pass");
        // A failed pass ends the run; its strips still go below.
    }
    // Strips are windows of the UI thread: the list dies there, closing them all.
    bool closed = false;
    try {
        closed = app.Synchronize([this] { VWIL.reset(); });
    } catch (...) {
        ui::TraceException(u"TShadowManager closing the strips");
    }
    if (!closed && VWIL) {
        // No UI thread takes calls any more: the process is ending and its
        // windows go with it. Destroyed here, on the wrong thread, they would
        // stay behind pointing at freed objects.
        static_cast<void>(VWIL.release());
    }
}

}  // namespace sombrix

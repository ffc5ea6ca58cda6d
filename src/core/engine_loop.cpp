#include "core/engine_loop.h"

namespace core {

void RunEngineLoop(EngineHost& host, WindowReader& reader, PassPacer& pacer) {
    for (;;) {
        std::int64_t now = host.NowMs();
        if (pacer.LookDue(now)) {
            const WindowHandle foreground = reader.ForegroundWindow();
            std::optional<Rect> rect;
            if (pacer.RectDue(now, foreground)) {
                rect.emplace();
                if (foreground == 0 || !reader.WindowRect(foreground, *rect)) {
                    *rect = {};
                }
            }
            pacer.Looked(now, foreground, rect);
        }
        if (pacer.PassDue(now)) {
            PassReport report;
            if (!host.RunPass(report)) {
                return;
            }
            now = host.NowMs();
            pacer.PassDone(now, report.Changed, report.PausedFor);
        }
        if (host.StopRequested()) {
            return;
        }
        const std::uint32_t heard = host.Wait(pacer.NextWait(now));
        pacer.Heard(heard);
        if (host.StopRequested()) {
            return;
        }
    }
}

}  // namespace core

#pragma once

#include <cstdint>

#include "core/pass_pacer.h"
#include "core/window_reader.h"

namespace core {

// What one pass tells the engine's loop.
struct PassReport {
    bool Changed = false;
    // The full-screen program in front that the pass held every shadow back
    // for (TVisibleWindowItemList::PausedFor); 0 when none.
    WindowHandle PausedFor = 0;
};

// What the engine's loop needs of the system, so that one body of code runs
// on the real one and in a simulation of it.
class EngineHost {
public:
    virtual ~EngineHost() = default;
    // Milliseconds of a steady clock.
    virtual std::int64_t NowMs() = 0;
    // Waits as the pacer asked; returns the news (news:: bits) the listener
    // gathered since the last wait.
    virtual std::uint32_t Wait(const EngineWait& wait) = 0;
    // Hands one pass to the UI thread and waits for it; false when no UI
    // thread takes it any more. What the pass reports goes into `report`.
    virtual bool RunPass(PassReport& report) = 0;
    virtual bool StopRequested() = 0;
};

// The engine's loop: looks, passes and waits as the pacer says, until a stop
// is asked for or the pass can no longer be handed over. Between passes it
// reads only the foreground window and its rectangle, on its own thread.
void RunEngineLoop(EngineHost& host, WindowReader& reader, PassPacer& pacer);

}  // namespace core

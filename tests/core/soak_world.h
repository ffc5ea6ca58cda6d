#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/core/soak_events.h"

namespace core {

// What a replay came to.
struct SoakOutcome {
    bool Failed = false;
    std::size_t At = 0;    // the index of the Settle whose check failed
    std::string Message;   // what the check found, its first word the kind
    std::size_t Events = 0;  // replayed, Settles left out
    std::size_t Checks = 0;
    std::size_t Passes = 0;
    std::size_t PausedChecks = 0;  // checks made with a full-screen program holding the shadows back
};

// Plays the events on a fresh simulated desktop against the engine's own
// item list, with the default settings (PauseFullScreen as given), and
// checks the engine's invariant at every Settle and at the end; stops at the
// first failure.
SoakOutcome ReplaySoak(const std::vector<SoakEvent>& events, bool pause_full_screen = false);

}  // namespace core

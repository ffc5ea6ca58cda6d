#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/soak_events.h"

namespace core {

// What a replay came to.
struct SoakOutcome {
    bool Failed = false;
    std::size_t At = 0;      // the index of the Settle whose check failed
    std::string Message;     // what the check found, its first word the kind
    std::size_t Events = 0;  // replayed, Settles left out
    std::size_t Checks = 0;
    std::size_t Passes = 0;
    std::size_t PausedChecks = 0;        // checks made with a full-screen program holding the shadows back
    std::size_t ProgramRuledChecks = 0;  // checks that met a window whose program is on a list
};

// What a run's settings hold beside the defaults. With ProgramRules on, the
// soak's programs "two.exe" (and "Four.exe", spelled otherwise) are on the
// excluded list and "three.exe" on the added one; "one.exe" is on neither,
// and windows of a fifth process have no program that can be read.
struct SoakSetup {
    bool PauseFullScreen = false;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    bool ProgramRules = false;
    friend void PrintTo(const SoakSetup& s, std::ostream* os) {
        *os << (s.PauseFullScreen ? "p" : "") << "(" << s.OffsetX << "," << s.OffsetY << ")"
            << (s.ProgramRules ? "r" : "");
    }
};

// Offsets across their whole range and the program rules, drawn from a seed.
SoakSetup VariedSetup(std::uint64_t seed);

// Plays the events on a fresh simulated desktop against the engine's own
// item list, with the default settings changed as setup says, and checks the
// engine's invariant at every Settle and at the end; stops at the first
// failure.
SoakOutcome ReplaySoak(const std::vector<SoakEvent>& events, const SoakSetup& setup = {});

}  // namespace core

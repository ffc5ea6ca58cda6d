#pragma once

#include <array>
#include <string>

#include "core/shadow_geometry.h"
#include "core/shadow_settings.h"
#include "tests/core/sim_desktop.h"

namespace core {

// Where the placement rules put a window's four strips on this desktop, in
// slot order; a strip with no width or height is one the monitors cut away.
// Worked out from the desktop's own data, not from the engine's.
std::array<StripPlacement, kStripSides.size()> ExpectedStrips(SimDesktop& desktop, const SimWindow& window,
                                                              const ShadowSettings& settings);

// The engine's invariant on a desktop that has been still for a pass, judged
// from the desktop's truth: every window that should have a shadow has its
// strips directly beneath it (hidden windows that are not strips passed
// over) at the rules' rectangles, offset as the settings say, and no other
// strip shows anywhere; nor does the engine keep more strips than its windows
// could use. Which windows should have one comes from the rules and each
// window's program as the desktop knows it; the program lists are checked
// against a plain reading of them besides. With a full-screen
// program in front and PauseFullScreen on, no strip shows at all. Empty when it
// holds; otherwise what is wrong, starting with a word that names the kind.
std::string CheckShadowInvariant(SimDesktop& desktop, const ShadowSettings& settings);

// The shown windows whose program is on the excluded or the added list: how
// much of a run the program rules decided.
std::size_t ProgramRuledWindows(SimDesktop& desktop, const ShadowSettings& settings);

// Whether the invariant above wants no strip at all: PauseFullScreen is on
// and a full-screen program is in front.
bool FullScreenProgramInFront(SimDesktop& desktop, const ShadowSettings& settings);

}  // namespace core

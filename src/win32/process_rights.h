#pragma once

#include <optional>
#include <string>

#include "core/process_rights.h"

namespace ui {

// This process's rights as its token says, read once at construction.
class SystemProcessRights : public core::ProcessRights {
public:
    SystemProcessRights();
    bool Elevated() const override { return fElevated; }

private:
    bool fElevated = false;
};

// Whether the user's normal rights (the filtered token that the system links
// to an elevated one) may add a file to the folder, judged against the
// folder's security; nothing when that token or that security cannot be had.
std::optional<bool> UserMayAddFileIn(const std::u16string& folder);

}  // namespace ui

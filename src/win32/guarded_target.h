#pragma once

#include <string>
#include <vector>

#include "core/contained_path.h"
#include "win32/unique_handle.h"

namespace ui {

// Where an existing file or folder really is, every link followed, as the
// system spells it ("\\?\C:\..."); empty when it cannot be opened.
std::u16string FinalPathOf(const std::u16string& path);

// What the file system says of one path, for core::CheckTarget.
core::PathStep PathStepOf(const std::u16string& path);

// A target of the update below root, checked with core::CheckTarget: no step
// of it is a link, and none resolves outside root. While this object lives,
// each folder on the way (root too) is held open without delete sharing, so
// that none of them can be renamed away and replaced by a link between the
// check and the move that follows it.
class GuardedTarget {
public:
    GuardedTarget(const std::u16string& root, const std::u16string& relative);

    bool Safe() const { return fCheck.Reach == core::TargetReach::Inside && fRootKnown; }
    // Says in the trace why the target is refused (where: the caller's step).
    void TraceRefusal(std::u16string_view where) const;

private:
    core::TargetCheck fCheck;
    bool fRootKnown = false;
    std::vector<FileHandle> fHeld;
};

}  // namespace ui

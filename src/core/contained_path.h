#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Whether path (a final path as the system reports it, with or without the
// long-path prefix "\\?\" or "\\?\UNC\") is folder itself or lies below it.
// Names compare as the file system does, ignoring case; a trailing separator
// on either side does not matter, and a path that only begins with the
// folder's letters ("C:\app2" for "C:\app") is not inside.
bool PathLiesInside(std::u16string_view path, std::u16string_view folder);

// What the file system says of one step of a path below the program's folder.
struct PathStep {
    bool Exists = false;
    bool ReparsePoint = false;  // a junction, a symbolic link or a mount point
    std::u16string FinalPath;   // where it really is once every link is followed
};
using PathStepLookup = std::function<PathStep(const std::u16string& path)>;

// How a target below the folder may be reached.
enum class TargetReach {
    Inside,       // every existing step is a plain file or folder inside root
    ThroughLink,  // a step is a reparse point: it could lead anywhere
    Outside,      // a step resolves outside the folder
};

struct TargetCheck {
    TargetReach Reach = TargetReach::Inside;
    std::u16string Step;  // the step that failed the check (root joined with part of relative)
    bool operator==(const TargetCheck&) const = default;
};

// Looks at root (as given) joined with each step of relative ("\" separators,
// as core::SafeRelativePath gives it), down to the target itself, and stops
// at the first step that does not exist (nothing below it does either).
// root_final is where root itself really is.
TargetCheck CheckTarget(std::u16string_view root, std::u16string_view root_final, std::u16string_view relative,
                        const PathStepLookup& step_of);

}  // namespace core

#pragma once

#include <string>
#include <string_view>

namespace core {

// The batch file that swaps in a new executable once the old one is free.
inline constexpr std::u16string_view kUpdateBatchName = u"clearn.bat";

// What the swap calls the files beside the executable N: the new one waits as
// N + "_" until the swap, the old one is moved aside to N + ".old" so the
// swap can be undone.
inline constexpr std::u16string_view kNewExecutableSuffix = u"_";
inline constexpr std::u16string_view kMovedAsideSuffix = u".old";

// How long each step of the batch keeps trying, in rounds of about a second:
// moving the old executable aside (something may hold it a while), putting
// the new one in its place (a scanner may hold it), putting the old one back,
// and removing the moved-aside copy (the updater still runs from it for a
// moment).
inline constexpr int kBatchAsideRounds = 60;
inline constexpr int kBatchPlaceRounds = 10;
inline constexpr int kBatchRestoreRounds = 30;
inline constexpr int kBatchTidyRounds = 60;

// The batch for the executable's file name (no folder: it runs in the
// program's folder), pausing with the system folder's ping. Every line ends
// with CR LF. It moves the old executable aside, renames the new one into its
// place, and starts the program with "/a"; when the new one cannot be placed
// it puts the old one back and starts that instead, so that when it ends
// there is always a running program under the old name. Names are quoted and
// their "%" doubled; the interpreter must run without delayed expansion, so
// that "!" stays a letter.
std::u16string UpdateBatchText(std::u16string_view exe_name, std::u16string_view system_folder);

// How the command interpreter is started for the batch: by its full path in
// the system folder, without AutoRun commands, with delayed expansion off and
// extensions on, in the program's folder, naming the batch relative to it: no
// folder name ever stands on the command line, so none can split it (the
// interpreter drops the quotes after /C when a path holds "(" or "&").
struct BatchCommand {
    std::u16string Application;
    std::u16string CommandLine;
    std::u16string WorkingDirectory;
    bool operator==(const BatchCommand&) const = default;
};
BatchCommand UpdateBatchCommand(std::u16string_view system_folder, std::u16string_view program_folder);

}  // namespace core

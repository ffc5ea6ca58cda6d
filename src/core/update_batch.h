#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The batch file that swaps in a new executable once the old one is free.
inline constexpr std::u16string_view kUpdateBatchName = u"clearn.bat";

// What the swap calls the files beside the executable N: the new one waits as
// N + "_" until the swap; a copy of the old one is kept as N + ".old" until
// the new one has started (the new program removes it).
inline constexpr std::u16string_view kNewExecutableSuffix = u"_";
inline constexpr std::u16string_view kOldCopySuffix = u".old";

// The batch's argument for a dry run: it only proves that it runs in the
// program's folder and reads the program's name right, and ends with
// kBatchCheckPassed. Nothing is written.
inline constexpr std::u16string_view kBatchCheckArgument = u"check";
inline constexpr unsigned kBatchCheckPassed = 73;

// How long each step of the batch keeps trying, in rounds of about a second:
// keeping a copy of the old executable, putting the new one in its place
// (until the updater has ended, or a scanner lets go of either file), and
// putting the old one back when the new one cannot start.
inline constexpr int kBatchBackupRounds = 20;
inline constexpr int kBatchPlaceRounds = 20;
inline constexpr int kBatchRestoreRounds = 30;

// The batch for the executable's file name (no folder: it runs in the
// program's folder; it starts the program with RestartParameters), pausing
// with the system folder's ping. Every line ends with CR LF. It never leaves
// the folder without the executable: the old one is copied aside, the new one
// replaces it in one rename, and the old copy goes back when the new program
// cannot start. It deletes only the new file, and only while the executable
// is in place. Names are quoted and their "%" doubled; the interpreter must
// run without delayed expansion, so that "!" stays a letter. Nothing when
// the name or the system folder holds a quote or a control character (a
// line break among them), which no quotes could keep in.
std::optional<std::u16string> UpdateBatchText(std::u16string_view exe_name, std::u16string_view system_folder);

// How the command interpreter is started for the batch: by its full path in
// the system folder, without AutoRun commands, with delayed expansion off and
// extensions on. In a folder on a drive, it runs there and names the batch
// relative to it, so no folder name stands on the command line, where the
// interpreter could split or expand it. A share cannot be its current
// directory: there it starts in the system folder and finds the batch through
// the environment variable kBatchPathVariable, which holds the batch's full
// path and is expanded once, inside quotes; the batch then moves to its own
// folder.
inline constexpr std::u16string_view kBatchPathVariable = u"SOMBRIX_UPDATE_BATCH";

struct BatchCommand {
    std::u16string Application;
    std::u16string CommandLine;
    std::u16string WorkingDirectory;
    std::u16string BatchPath;  // the value of kBatchPathVariable; empty when it is not needed
    bool operator==(const BatchCommand&) const = default;
};
// program_folder may end with a separator ("E:\" for a drive's root); argument
// is kBatchCheckArgument for the dry run, empty for the swap. Nothing when
// the system folder, or a share's folder, holds a quote or a control
// character.
std::optional<BatchCommand> UpdateBatchCommand(std::u16string_view system_folder, std::u16string_view program_folder,
                                               std::u16string_view argument);

}  // namespace core

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// File and variable names compare as Windows compares them here: ASCII
// letters without case, everything else as it is.
struct BatchNameLess {
    bool operator()(std::u16string_view a, std::u16string_view b) const;
    using is_transparent = void;
};

// A folder of the simulated disk: file name (as first spelt) to content.
using BatchFolder = std::map<std::u16string, std::string, BatchNameLess>;

// What a fault can hit.
enum class BatchOp { Copy, Move, Delete, Pushd };

inline constexpr int kFailsForGood = -1;

// An operation on a name that fails: for good, or for its first FailedAttempts
// attempts (a scanner holding the file a while). A copy or move is hit by a
// fault on either of its names; a pushd by a fault on its folder.
struct BatchFault {
    BatchOp Op = BatchOp::Copy;
    std::u16string Name{};
    int FailedAttempts = kFailsForGood;
};

// Someone else takes a file away (a scanner quarantines it, the user deletes
// it) just as the batch first tries Op on a file of that name; the operation
// then meets the folder without it.
struct BatchLoss {
    BatchOp Op = BatchOp::Copy;
    std::u16string Name{};
};

// Everything the batch meets when it runs.
struct BatchWorld {
    std::u16string SystemFolder = u"C:\\Windows\\system32";
    std::u16string ProgramFolder = u"C:\\Sombrix";  // where the batch stands; no separator at the end
    BatchFolder Files{};                            // the program folder's files, the batch's own included
    // The interpreter starts in the system folder (as it does for a share)
    // rather than in the program folder.
    bool StartsInSystemFolder = false;
    std::vector<std::u16string> Arguments{};
    std::vector<BatchFault> Faults{};
    std::vector<BatchLoss> Losses{};
    std::set<std::string> ContentsThatCannotStart{};  // start of a file with this content fails
    int StepLimit = 10000;
};

struct BatchStep {
    std::size_t Line = 0;                 // from 0
    std::u16string Text{};                // after "%" expansion
    std::vector<std::u16string> Files{};  // every file the command looked for or touched, as named
    BatchFolder Before{};                 // the program folder as the command found it
    BatchFolder Folder{};                 // the program folder after the command
};

struct BatchStart {
    std::u16string Name{};
    std::string Content{};  // what ran, or would have run
    std::vector<std::u16string> Arguments{};
    bool Started = false;
    std::size_t Step = 0;
};

struct BatchOperation {
    BatchOp Op = BatchOp::Copy;
    std::vector<std::u16string> Names{};  // as named, after expansion
    std::string Content{};                // of the first named file beforehand; empty when there was none
    bool Succeeded = false;
    std::size_t Step = 0;
};

struct BatchRun {
    // Why the run was stopped: a line outside the known forms, or the step
    // limit. Empty when the batch ended by itself.
    std::string Failure;
    std::optional<int> ExitCode;
    int Seconds = 0;  // of pauses
    std::vector<BatchStep> Steps;
    std::vector<BatchStart> Starts;
    std::vector<BatchOperation> Operations;
    BatchFolder Folder;  // the program folder at the end
};

// Interprets the batch text as the command interpreter would with delayed
// expansion off, for exactly the line forms the update batch uses. Any other
// line stops the run with a Failure, so a new form cannot go untested.
BatchRun RunBatch(std::u16string_view text, const BatchWorld& world);

}  // namespace core

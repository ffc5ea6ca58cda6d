#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// What the update window shows when the update ends without being done.
enum class UpdateReport {
    Nothing,            // done, or given up by its user: no box
    Failed,             // "the update failed"
    FolderNotWritable,  // the same, and why: nothing can be written in the folder
};

// The box's text for a report; empty for Nothing.
std::u16string UpdateReportText(UpdateReport report);

// How the run ends: every way out goes through one path, the differences are these.
struct UpdateEnd {
    UpdateReport Report = UpdateReport::Nothing;
    bool StopCheck = false;         // the batch's dry run overran: it is ended
    bool AbandonWorker = false;     // the worker does not stop: the process ends without it
    bool UndoInstall = false;       // files were moved in, but the swap could not start
    bool HandOnStaging = false;     // the staging folder is left to the start the batch makes
    bool StartProgramAgain = true;  // false only when the batch starts it
    bool operator==(const UpdateEnd&) const = default;
};

// What the update window does next. The ones marked "reports" are answered
// with UpdateRun::Reported, whether they worked.
enum class UpdateAction {
    AskInstancesToClose,  // each running instance not asked before gets a close request
    StartWorker,          // reports: the worker that downloads, checks and stages started
    StopWorker,           // the user closes: the worker is asked to stop, and given kWorkerStopWaitMs
    Look,                 // look at the instance and the dry run now, as a tick does
    Install,              // reports: only other files change: journal without a version, files moved in
    ProveBatch,           // reports: the batch is written and its dry run started
    InstallForSwap,       // reports: journal with the new executable's version, files moved in
    StartSwap,            // reports: the batch started for real
    End,                  // the run is over: see UpdateEnd
};

struct UpdateStep {
    UpdateAction Action = UpdateAction::End;
    UpdateEnd End{};  // for End only
    bool operator==(const UpdateStep&) const = default;
};
using UpdateSteps = std::vector<UpdateStep>;

// What the worker found.
enum class UpdateWorkerResult {
    Failed,
    FolderNotWritable,
    Prepared,  // every entry staged
};

// The order of an update run, from the window's start to its end: the worker
// prepares the update while the running instance closes; once that instance
// has ended, the batch is proven (when a new executable comes) and the files
// move in; any failure before the swap leaves the folder as it was and starts
// the old program again. The clock (ms of any steady clock) and what the
// window saw are passed in; what it must do comes out.
class UpdateRun {
public:
    // How often the window looks at the instance and the dry run.
    static constexpr std::uint64_t kPollIntervalMs = 100;
    // How long the instance that was asked to close may take to end once the
    // update is ready (its user may be answering a box of its own).
    static constexpr std::uint64_t kInstanceExitWaitMs = 60000;
    // How long the batch's dry run may take: one start of the interpreter.
    static constexpr std::uint64_t kCheckWaitMs = 20000;
    // Closing while the worker runs: it is asked to stop, and given this long.
    static constexpr std::uint64_t kWorkerStopWaitMs = 1000;

    enum class Stage {
        Preparing,           // the worker runs (or has not started yet)
        WaitingForInstance,  // prepared; the running instance has not ended yet
        Installing,          // files move in (no new executable)
        Checking,            // the batch's dry run runs
        Swapping,            // files move in and the swap starts
        Done,
    };

    Stage CurrentStage() const { return fStage; }

    // The window was made: the running instances are asked to close.
    UpdateSteps Begin() const;
    // The window was activated; has_request: the program's folder and the
    // archive's address are known. Only the first activation counts.
    UpdateSteps Activated(bool has_request);
    // The worker ended; new_executable: the staged files hold one.
    UpdateSteps WorkerEnded(std::uint64_t now, UpdateWorkerResult result, bool new_executable);
    // A tick of the window's timer. instance_ended: the running instance's
    // mutex is ours; check_exit_code: the dry run's, once it has ended.
    UpdateSteps Tick(std::uint64_t now, bool instance_ended, std::optional<unsigned long> check_exit_code);
    // The answer to an action that reports.
    UpdateSteps Reported(std::uint64_t now, UpdateAction action, bool succeeded);

    // The user (or the system) closes the window.
    struct CloseAnswer {
        bool MayClose = false;
        UpdateSteps Steps;
    };
    CloseAnswer CloseRequested(bool worker_running);
    // kWorkerStopWaitMs after StopWorker (and every as long again).
    UpdateSteps CloseWaitOver(bool worker_running);

private:
    UpdateSteps EndWith(UpdateEnd end);
    UpdateSteps Fail(UpdateReport report = UpdateReport::Failed);

    Stage fStage = Stage::Preparing;
    bool fActivated = false;
    bool fClosing = false;
    bool fNewExecutable = false;
    std::optional<std::uint64_t> fPreparedAt;
    std::uint64_t fCheckStartedAt = 0;
};

}  // namespace core

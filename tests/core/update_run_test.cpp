#include "core/update_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/update_batch.h"

namespace core {
namespace {

using Action = UpdateAction;
using WorkerResult = UpdateWorkerResult;

constexpr std::uint64_t kStart = 5000;  // any steady clock: not from zero

// The update window as the run sees it: it does what the run answers, the
// actions that report work unless the case says otherwise, and what it does
// is written down.
class Window {
public:
    std::set<Action> failing;
    std::uint64_t now = kStart;
    bool instance_ended = false;
    std::optional<unsigned long> check_exit_code;
    bool worker_running = false;

    std::vector<Action> done;
    std::vector<UpdateEnd> ends;
    std::optional<bool> may_close;

    UpdateRun run;

    void Create() { Perform(run.Begin()); }
    void Activate(bool has_request = true) { Perform(run.Activated(has_request)); }
    void WorkerEnds(WorkerResult result, bool new_executable = true) {
        worker_running = false;
        Perform(run.WorkerEnded(now, result, new_executable));
    }
    void TickAt(std::uint64_t at) {
        now = at;
        Perform(run.Tick(now, instance_ended, check_exit_code));
    }
    void Close() {
        UpdateRun::CloseAnswer answer = run.CloseRequested(worker_running);
        may_close = answer.MayClose;
        Perform(answer.Steps);
    }
    void CloseWaitOver() { Perform(run.CloseWaitOver(worker_running)); }

    // Up to the dry run, with a new executable: the run stands in Checking.
    void UpToTheDryRun() {
        Create();
        Activate();
        WorkerEnds(WorkerResult::Prepared);
        instance_ended = true;
        TickAt(kStart + 100);
    }

private:
    void Perform(const UpdateSteps& steps) {
        for (const UpdateStep& step : steps) {
            done.push_back(step.Action);
            switch (step.Action) {
                case Action::StartWorker:
                    worker_running = !failing.contains(Action::StartWorker);
                    [[fallthrough]];
                case Action::Install:
                case Action::ProveBatch:
                case Action::InstallForSwap:
                case Action::StartSwap:
                    Perform(run.Reported(now, step.Action, !failing.contains(step.Action)));
                    break;
                case Action::Look:
                    Perform(run.Tick(now, instance_ended, check_exit_code));
                    break;
                case Action::End:
                    ends.push_back(step.End);
                    break;
                default:
                    break;
            }
        }
    }
};

const UpdateEnd kFailed{.Report = UpdateReport::Failed};
const UpdateEnd kGivenUp{};

struct RunCase {
    const char* name;
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(Window&)> script;
    std::vector<Action> done;  // every action, the ones that report included
    std::optional<UpdateEnd> end;
};

class UpdateRunTest : public testing::TestWithParam<RunCase> {};

// Once the run has ended, nothing the window sees starts anything more, and
// the window may close.
void ExpectNothingMoreAfterTheEnd(Window& window) {
    const std::size_t before = window.done.size();
    window.instance_ended = true;
    window.check_exit_code = kBatchCheckPassed;
    window.TickAt(window.now + UpdateRun::kInstanceExitWaitMs + UpdateRun::kCheckWaitMs);
    window.WorkerEnds(WorkerResult::Prepared);
    window.worker_running = true;
    window.Close();
    EXPECT_EQ(window.done.size(), before);
    EXPECT_EQ(window.ends.size(), 1u);
    EXPECT_EQ(window.may_close, true);
}

TEST_P(UpdateRunTest, DoesWhatItsStageCallsFor) {
    const RunCase& c = GetParam();
    Window window;
    c.script(window);
    EXPECT_EQ(window.done, c.done);
    if (c.end) {
        ASSERT_EQ(window.ends.size(), 1u) << "one end, whatever ends the run";
        EXPECT_EQ(window.ends[0], *c.end);
        EXPECT_EQ(window.run.CurrentStage(), UpdateRun::Stage::Done);
        ExpectNothingMoreAfterTheEnd(window);
    } else {
        EXPECT_TRUE(window.ends.empty());
        EXPECT_NE(window.run.CurrentStage(), UpdateRun::Stage::Done);
    }
}

constexpr std::uint64_t kPrepared = kStart;

INSTANTIATE_TEST_SUITE_P(
    Stages, UpdateRunTest,
    testing::Values(
        // Starting.
        RunCase{"WithoutAnArchiveAddressItFailsAtOnce",
                [](Window& w) {
                    w.Create();
                    w.Activate(false);
                },
                {Action::AskInstancesToClose, Action::End},
                kFailed},
        RunCase{"AWorkerThatCannotStartFails",
                [](Window& w) {
                    w.failing = {Action::StartWorker};
                    w.Create();
                    w.Activate();
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::End},
                kFailed},
        RunCase{"ASecondActivationStartsNoSecondWorker",
                [](Window& w) {
                    w.Create();
                    w.Activate();
                    w.Activate();
                },
                {Action::AskInstancesToClose, Action::StartWorker},
                std::nullopt},
        // Preparing.
        RunCase{"AFailedDownloadFails",
                [](Window& w) {
                    w.Activate();
                    w.WorkerEnds(WorkerResult::Failed);
                },
                {Action::StartWorker, Action::End},
                kFailed},
        RunCase{"AFolderThatTakesNoFileSaysSo",
                [](Window& w) {
                    w.Activate();
                    w.WorkerEnds(WorkerResult::FolderNotWritable);
                },
                {Action::StartWorker, Action::End},
                UpdateEnd{.Report = UpdateReport::FolderNotWritable}},
        // Waiting for the running instance.
        RunCase{"PreparedWhileTheInstanceRunsAsksItAgainAndWaits",
                [](Window& w) {
                    w.Activate();
                    w.WorkerEnds(WorkerResult::Prepared);
                    w.TickAt(kPrepared + UpdateRun::kInstanceExitWaitMs);
                },
                {Action::StartWorker, Action::Look, Action::AskInstancesToClose, Action::AskInstancesToClose},
                std::nullopt},
        RunCase{
            "AnInstanceThatNeverEndsFailsTheUpdate",
            [](Window& w) {
                w.Activate();
                w.WorkerEnds(WorkerResult::Prepared);
                w.TickAt(kPrepared + UpdateRun::kInstanceExitWaitMs + 1);
            },
            {Action::StartWorker, Action::Look, Action::AskInstancesToClose, Action::AskInstancesToClose, Action::End},
            kFailed},
        RunCase{"WhileTheWorkerRunsTheInstanceHasNoDeadline",
                [](Window& w) {
                    w.Activate();
                    w.TickAt(kStart + 10 * UpdateRun::kInstanceExitWaitMs);
                },
                {Action::StartWorker, Action::AskInstancesToClose},
                std::nullopt},
        // Installing other files only.
        RunCase{"OtherFilesOnlyMoveInAndTheProgramStartsAgain",
                [](Window& w) {
                    w.instance_ended = true;
                    w.Activate();
                    w.WorkerEnds(WorkerResult::Prepared, false);
                },
                {Action::StartWorker, Action::Look, Action::Install, Action::End},
                kGivenUp},
        RunCase{"OtherFilesThatCannotMoveInFail",
                [](Window& w) {
                    w.failing = {Action::Install};
                    w.instance_ended = true;
                    w.Activate();
                    w.WorkerEnds(WorkerResult::Prepared, false);
                },
                {Action::StartWorker, Action::Look, Action::Install, Action::End},
                kFailed},
        // Checking the batch.
        RunCase{"ABatchThatCannotBeWrittenOrStartedFails",
                [](Window& w) {
                    w.failing = {Action::ProveBatch};
                    w.UpToTheDryRun();
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::Look, Action::AskInstancesToClose,
                 Action::ProveBatch, Action::End},
                kFailed},
        RunCase{"ADryRunStillRunningAtItsBoundIsWaitedFor",
                [](Window& w) {
                    w.UpToTheDryRun();
                    w.TickAt(kStart + 100 + UpdateRun::kCheckWaitMs);
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::Look, Action::AskInstancesToClose,
                 Action::ProveBatch},
                std::nullopt},
        RunCase{"ADryRunThatOverrunsIsEndedAndFails",
                [](Window& w) {
                    w.UpToTheDryRun();
                    w.TickAt(kStart + 100 + UpdateRun::kCheckWaitMs + 1);
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::Look, Action::AskInstancesToClose,
                 Action::ProveBatch, Action::End},
                UpdateEnd{.Report = UpdateReport::Failed, .StopCheck = true}},
        RunCase{"ADryRunThatDisprovesTheBatchFails",
                [](Window& w) {
                    w.UpToTheDryRun();
                    w.check_exit_code = 1;
                    w.TickAt(kStart + 200);
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::Look, Action::AskInstancesToClose,
                 Action::ProveBatch, Action::End},
                kFailed},
        // Swapping.
        RunCase{"AProvenBatchSwapsAndStartsTheNewProgramItself",
                [](Window& w) {
                    w.UpToTheDryRun();
                    w.check_exit_code = kBatchCheckPassed;
                    w.TickAt(kStart + 200);
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::Look, Action::AskInstancesToClose,
                 Action::ProveBatch, Action::InstallForSwap, Action::StartSwap, Action::End},
                UpdateEnd{.HandOnStaging = true, .StartProgramAgain = false}},
        RunCase{"FilesThatCannotMoveInBeforeTheSwapFail",
                [](Window& w) {
                    w.failing = {Action::InstallForSwap};
                    w.UpToTheDryRun();
                    w.check_exit_code = kBatchCheckPassed;
                    w.TickAt(kStart + 200);
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::Look, Action::AskInstancesToClose,
                 Action::ProveBatch, Action::InstallForSwap, Action::End},
                kFailed},
        RunCase{"ASwapThatCannotStartPutsTheFilesBackAndFails",
                [](Window& w) {
                    w.failing = {Action::StartSwap};
                    w.UpToTheDryRun();
                    w.check_exit_code = kBatchCheckPassed;
                    w.TickAt(kStart + 200);
                },
                {Action::AskInstancesToClose, Action::StartWorker, Action::Look, Action::AskInstancesToClose,
                 Action::ProveBatch, Action::InstallForSwap, Action::StartSwap, Action::End},
                UpdateEnd{.Report = UpdateReport::Failed, .UndoInstall = true}},
        // Closed by its user.
        RunCase{"ClosedBeforeTheWorkerStartsGivesUpAtOnce",
                [](Window& w) {
                    w.Create();
                    w.Close();
                    EXPECT_EQ(w.may_close, true);
                },
                {Action::AskInstancesToClose, Action::End},
                kGivenUp},
        RunCase{"ClosedOncePreparedGivesUpWithoutABox",
                [](Window& w) {
                    w.Activate();
                    w.WorkerEnds(WorkerResult::Prepared);
                    w.Close();
                    EXPECT_EQ(w.may_close, true);
                },
                {Action::StartWorker, Action::Look, Action::AskInstancesToClose, Action::End},
                kGivenUp},
        RunCase{"ClosedWhileDownloadingStopsTheWorkerOnceAndWaits",
                [](Window& w) {
                    w.Activate();
                    w.Close();
                    EXPECT_EQ(w.may_close, false);
                    w.Close();
                    EXPECT_EQ(w.may_close, false);
                },
                {Action::StartWorker, Action::StopWorker},
                std::nullopt},
        RunCase{"AWorkerThatStopsWhenClosedEndsWithoutABoxWhateverItFound",
                [](Window& w) {
                    w.Activate();
                    w.Close();
                    w.WorkerEnds(WorkerResult::Failed);
                },
                {Action::StartWorker, Action::StopWorker, Action::End},
                kGivenUp},
        RunCase{"AWorkerThatWillNotStopIsLeftBehind",
                [](Window& w) {
                    w.Activate();
                    w.Close();
                    w.CloseWaitOver();
                },
                {Action::StartWorker, Action::StopWorker, Action::End},
                UpdateEnd{.AbandonWorker = true}},
        RunCase{"AWaitOverAfterTheWorkerEndedDoesNothing",
                [](Window& w) {
                    w.Activate();
                    w.Close();
                    w.worker_running = false;
                    w.CloseWaitOver();
                },
                {Action::StartWorker, Action::StopWorker},
                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateReportText, SaysTheUpdateFailedAndWhyWhereThereIsAReason) {
    const std::u16string failed(Text(TextId::UpdateFailed));
    EXPECT_EQ(UpdateReportText(UpdateReport::Nothing), u"");
    EXPECT_EQ(UpdateReportText(UpdateReport::Failed), failed);
    EXPECT_EQ(UpdateReportText(UpdateReport::FolderNotWritable),
              failed + u"\r\n" + std::u16string(Text(TextId::UpdateFolderNotWritable)));
}

}  // namespace
}  // namespace core

#include "core/update_run.h"

#include "core/text.h"
#include "core/update_batch.h"

namespace core {

std::u16string UpdateReportText(UpdateReport report) {
    switch (report) {
        case UpdateReport::Nothing:
            return {};
        case UpdateReport::Failed:
            return std::u16string(Text(TextId::UpdateFailed));
        case UpdateReport::FolderNotWritable:
            return std::u16string(Text(TextId::UpdateFailed)) + u"\r\n" +
                   std::u16string(Text(TextId::UpdateFolderNotWritable));
    }
    return {};
}

UpdateSteps UpdateRun::EndWith(UpdateEnd end) {
    fStage = Stage::Done;
    return {UpdateStep{UpdateAction::End, end}};
}

UpdateSteps UpdateRun::Fail(UpdateReport report) {
    return EndWith(UpdateEnd{.Report = report});
}

UpdateSteps UpdateRun::Begin() const {
    // Asked without waiting for an answer: the window shows at once and the
    // instance's end is watched by the timer.
    return {UpdateStep{UpdateAction::AskInstancesToClose}};
}

UpdateSteps UpdateRun::Activated(bool has_request) {
    if (fActivated) {
        return {};
    }
    fActivated = true;
    if (!has_request) {
        return Fail();
    }
    return {UpdateStep{UpdateAction::StartWorker}};
}

UpdateSteps UpdateRun::WorkerEnded(std::uint64_t now, UpdateWorkerResult result, bool new_executable) {
    if (fStage == Stage::Done) {
        return {};
    }
    if (fClosing) {
        return EndWith({});  // stopped because the user closed the window: no box
    }
    switch (result) {
        case UpdateWorkerResult::Failed:
            return Fail();
        case UpdateWorkerResult::FolderNotWritable:
            return Fail(UpdateReport::FolderNotWritable);
        case UpdateWorkerResult::Prepared:
            break;
    }
    fStage = Stage::WaitingForInstance;
    fNewExecutable = new_executable;
    fPreparedAt = now;
    return {UpdateStep{UpdateAction::Look}};
}

UpdateSteps UpdateRun::Tick(std::uint64_t now, bool instance_ended, std::optional<unsigned long> check_exit_code) {
    if (fStage == Stage::Done) {
        return {};
    }
    if (!instance_ended) {
        // Started again meanwhile (by its user): that one is asked too.
        UpdateSteps steps{UpdateStep{UpdateAction::AskInstancesToClose}};
        if (fPreparedAt && now - *fPreparedAt > kInstanceExitWaitMs) {
            const UpdateSteps end = Fail();
            steps.insert(steps.end(), end.begin(), end.end());
        }
        return steps;
    }
    if (fStage == Stage::Checking) {
        if (check_exit_code) {
            if (*check_exit_code != kBatchCheckPassed) {
                return Fail();
            }
            fStage = Stage::Swapping;
            return {UpdateStep{UpdateAction::InstallForSwap}};
        }
        if (now - fCheckStartedAt > kCheckWaitMs) {
            return EndWith(UpdateEnd{.Report = UpdateReport::Failed, .StopCheck = true});
        }
        return {};
    }
    if (fStage != Stage::WaitingForInstance) {
        return {};
    }
    if (!fNewExecutable) {
        // Only other files change: the program goes on as it was. Should this
        // process end half-way, the next start puts everything back.
        fStage = Stage::Installing;
        return {UpdateStep{UpdateAction::Install}};
    }
    // The batch is proven before the first file of the folder changes.
    fStage = Stage::Checking;
    return {UpdateStep{UpdateAction::ProveBatch}};
}

UpdateSteps UpdateRun::Reported(std::uint64_t now, UpdateAction action, bool succeeded) {
    if (fStage == Stage::Done) {
        return {};
    }
    if (!succeeded) {
        // The swap could not start after the files moved in: they go back.
        return EndWith(UpdateEnd{.Report = UpdateReport::Failed, .UndoInstall = action == UpdateAction::StartSwap});
    }
    switch (action) {
        case UpdateAction::ProveBatch:
            fCheckStartedAt = now;  // the dry run's time runs from its start
            return {};
        case UpdateAction::Install:
            return EndWith({});
        case UpdateAction::InstallForSwap:
            return {UpdateStep{UpdateAction::StartSwap}};
        case UpdateAction::StartSwap:
            // The program that the batch starts settles the update: as the
            // new version it keeps the files, as the old one (the swap gave
            // up) it puts them back.
            return EndWith(UpdateEnd{.HandOnStaging = true, .StartProgramAgain = false});
        default:
            return {};
    }
}

UpdateRun::CloseAnswer UpdateRun::CloseRequested(bool worker_running) {
    if (fStage == Stage::Done) {
        return {true, {}};
    }
    if (!worker_running) {
        // Prepared but nothing moved yet: the update is given up.
        return {true, EndWith({})};
    }
    if (fClosing) {
        return {false, {}};
    }
    fClosing = true;
    return {false, {UpdateStep{UpdateAction::StopWorker}}};  // the worker's end (or the wait) closes the window
}

UpdateSteps UpdateRun::CloseWaitOver(bool worker_running) {
    if (!worker_running) {
        return {};
    }
    // The worker is stuck in a read that only its deadline ends: the process
    // ends without it. Its scratch file goes with its handle; its staging
    // folder, if any, goes at the next start.
    return EndWith(UpdateEnd{.AbandonWorker = true});
}

}  // namespace core

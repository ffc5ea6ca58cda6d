#include "sombrix/auto_update_thread.h"

#include <windows.h>

#include <vector>

#include "core/path_text.h"
#include "core/pe_header.h"
#include "core/release_facts.h"
#include "core/sha256_text.h"
#include "core/text_format.h"
#include "core/update_batch.h"
#include "core/update_offer.h"
#include "core/update_plan.h"
#include "core/version_file.h"
#include "core/zip_archive.h"
#include "sombrix/release_fetch.h"
#include "win32/application.h"
#include "win32/file_identity.h"
#include "win32/file_writer.h"
#include "win32/http_client.h"
#include "win32/scratch_file.h"
#include "win32/sha256.h"
#include "win32/staged_install.h"
#include "win32/trace.h"

namespace sombrix {

namespace {
// Where the update's failures show in the trace.
constexpr char16_t kTraceName[] = u"Update";

// The machine this build runs on: the new executable must be built for it too.
constexpr std::uint16_t kThisMachine = sizeof(void*) == 8 ? core::kMachineAmd64 : core::kMachineI386;

// The errors that say the folder takes no new file at all (no right to
// write there, a read-only medium).
bool MeansNotWritable(unsigned long error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_PRIVILEGE_NOT_HELD;
}
}  // namespace

TAutoUpdateThread::~TAutoUpdateThread() = default;

std::unique_ptr<ui::StagedInstall> TAutoUpdateThread::TakeStaging() {
    return std::move(fStaging);
}

void TAutoUpdateThread::Execute() {
    fOutcome = DownloadAndExtract();
}

bool TAutoUpdateThread::TakeOffer() {
    const FetchedRelease release = FetchRelease(VersionURL, Keys, StallTimeout);
    if (release.Source.empty()) {
        ui::Trace(kTraceName, u"no version file at " + VersionURL);
        SetMessageStr(core::Text(core::TextId::UpdateNotFound));
        return false;
    }
    // The same decision as the page's, against this program and this moment:
    // whatever the page saw, or whoever started this updater, only a newer
    // release of this channel that the maker signed is installed.
    const core::UpdateOffer offer = core::UpdateOfferOfSource(release.Source, release.Trust, ThisBuild(OwnVersion));
    if (offer != core::UpdateOffer::Offered) {
        ui::Trace(kTraceName, u"the version file offers nothing to install: " + release.URL);
        return false;
    }
    const core::VersionPageContent content = core::ApplyVersionSource(core::SplitVersionLines(release.Source));
    ZipURL = content.ZipURL;
    Sha256 = content.Sha256;
    fArchiveSize = core::ReleaseFactsOf(release.Source)->Size;  // an offer has facts
    return true;
}

TAutoUpdateThread::Outcome TAutoUpdateThread::DownloadAndExtract() {
    if (!TakeOffer()) {
        return Outcome::Failed;
    }
    // The archive is stored under our own name whatever the server calls it;
    // a name that is not an archive's, or a digest that cannot be checked,
    // ends the update here.
    if (!core::IsUsableArchiveName(core::FileNameOfURL(ZipURL)) || !core::IsSha256Text(Sha256) || RootDir.empty()) {
        ui::Trace(kTraceName, u"no archive name, digest or folder to work with: " + ZipURL);
        return Outcome::Failed;
    }
    // Made first: a folder that takes no file fails at once, not after the download.
    ui::ScratchFile archive(core::JoinPath(RootDir, core::kUpdateDownloadName));
    if (!archive.Opened()) {
        ui::TraceError(u"Update: scratch file in " + RootDir, archive.OpenError());
        return MeansNotWritable(archive.OpenError()) ? Outcome::FolderNotWritable : Outcome::Failed;
    }
    SetMessageStr(core::Text(core::TextId::UpdateDownloadStarting));
    if (!Download(archive) || !ArchiveMatchesDigest(archive)) {
        return Outcome::Failed;
    }
    SetMessageStr(core::Text(core::TextId::UpdateExtracting));
    return ExtractArchive(archive) ? Outcome::Prepared : Outcome::Failed;
}

bool TAutoUpdateThread::Download(ui::ScratchFile& archive) {
    ui::HttpClient client;
    client.SetStallTimeout(StallTimeout);
    client.SetLimits(DownloadLimits());
    client.BeginTransfer();
    if (!client.Head(ZipURL)) {
        client.TraceFailure(u"Update: HEAD", ZipURL);
        SetMessageStr(core::Text(core::TextId::UpdateNotFound));
        return false;
    }
    ZipURL = client.FinalURL();
    // Exactly the size the maker signed: an archive longer or shorter is not theirs.
    const bool received = client.GetExactly(
        ZipURL,
        [&](const std::uint8_t* data, std::size_t size) {
            return archive.Append({data, size});
        },
        [this](std::uint64_t done, std::optional<std::uint64_t> total) {
            HTTPWork(done, total);
            return !Terminated();
        },
        fArchiveSize);
    if (!received && !Terminated()) {
        client.TraceFailure(u"Update: GET", ZipURL);
    }
    return received && !Terminated();
}

bool TAutoUpdateThread::ArchiveMatchesDigest(ui::ScratchFile& archive) {
    ui::Sha256 hash;
    std::vector<std::uint8_t> piece(64 * 1024);
    for (std::uint64_t offset = 0; offset < archive.Size(); offset += piece.size()) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), archive.Size() - offset));
        if (Terminated() || !archive.ReadAt(offset, {piece.data(), size})) {
            return false;
        }
        hash.Update({piece.data(), size});
    }
    const auto digest = hash.Final();
    if (digest && !core::Sha256TextMatches(Sha256, *digest)) {
        ui::Trace(kTraceName, u"the archive's SHA-256 is not the version file's: " + ZipURL);
    }
    return digest && core::Sha256TextMatches(Sha256, *digest);
}

bool TAutoUpdateThread::ExtractArchive(ui::ScratchFile& archive_file) {
    const auto archive = core::ZipArchive::Open(archive_file);
    if (!archive) {
        ui::Trace(kTraceName, u"not a ZIP archive: " + ZipURL);
        return false;
    }
    // Whatever happens below, the staging folder goes with this object.
    auto staging = std::make_unique<ui::StagedInstall>(RootDir, core::kUpdateStagingName);
    if (!staging->Ready()) {
        return false;
    }
    const std::u16string exe_name(core::FileNameOf(ExePath));
    const core::ProtectedFiles protected_files = core::ProtectedFilesOf(RootDir, ExePath, ui::IdentityOf);
    bool new_executable = false;
    for (std::size_t i = 0; i < archive->EntryCount(); ++i) {
        if (Terminated()) {
            return false;
        }
        const core::ZipEntry& entry = archive->Entry(i);
        SetMessageStr(core::FormatText(core::TextId::UpdateExtractingEntry, entry.Name));
        auto target = core::UpdateTargetOf(entry.Name, exe_name);
        if (target) {
            target = core::ResolvedTarget(std::move(*target), RootDir, protected_files, ui::IdentityOf);
        }
        if (!target) {
            ui::Trace(kTraceName, u"an entry that must not be written: " + entry.Name);
            return false;
        }
        if (target->Use == core::EntryUse::PassOver) {
            continue;  // the user's settings stay theirs
        }
        if (target->IsFolder()) {
            staging->AddFolder(target->RelativePath);
            continue;
        }
        const std::u16string staged = staging->StageFile(target->RelativePath);
        if (staged.empty()) {
            return false;
        }
        ui::ReplacingFileWriter file(staged);
        std::vector<std::uint8_t> head;
        const auto sink = [&](std::span<const std::uint8_t> data) {
            const std::size_t wanted =
                std::min(data.size(), core::kPeHeadBytes - std::min(head.size(), core::kPeHeadBytes));
            head.insert(head.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(wanted));
            return file.Write(data);
        };
        if (!file.Opened() || archive->Extract(i, sink) != core::ZipExtractResult::Ok || !file.Commit()) {
            ui::Trace(kTraceName, u"entry not unpacked: " + entry.Name);
            return false;
        }
        if (target->Use == core::EntryUse::NewExecutable) {
            // A program this system cannot run at all (another word size, not
            // a program) would only be swapped in to be swapped out again.
            if (core::ProgramMachineOf(head) != kThisMachine) {
                ui::Trace(kTraceName, u"the new executable is not for this machine: " + entry.Name);
                return false;
            }
            new_executable = true;
        }
    }
    fNewExecutable = new_executable;
    fStaging = std::move(staging);
    return !Terminated();
}

void TAutoUpdateThread::HTTPWork(std::uint64_t received, std::optional<std::uint64_t> total) {
    SetMessageStr(core::DownloadProgressText(received, total));
}

void TAutoUpdateThread::SetMessageStr(std::u16string_view text) {
    if (text == fMessageStr) {
        return;  // each text once
    }
    fMessageStr = text;
    if (ui::Application* app = ui::Application::TryInstance()) {
        // Looked at on the UI thread, where the window may have let go of it.
        app->Synchronize([this] {
            if (OnMessage) {
                OnMessage(fMessageStr);
            }
        });
    }
}

}  // namespace sombrix

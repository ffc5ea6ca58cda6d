#include "sombrix/auto_update_thread.h"

#include <windows.h>

#include <cmath>

#include "core/number_text.h"
#include "core/path_text.h"
#include "core/sha256_text.h"
#include "core/update_plan.h"
#include "core/version_file.h"
#include "core/zip_archive.h"
#include "win32/application.h"
#include "win32/file_source.h"
#include "win32/file_writer.h"
#include "win32/http_client.h"
#include "win32/sha256.h"
#include "win32/staged_install.h"
#include "win32/wide.h"

namespace sombrix {

namespace {
bool SamePathIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return ::CompareStringOrdinal(ui::W(a), static_cast<int>(a.size()), ui::W(b), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}
}  // namespace

std::u16string DownloadProgressText(std::uint64_t received, std::optional<std::uint64_t> total) {
    if (!total || *total == 0) {
        return u"ダウンロード中... " + core::DecimalText(static_cast<std::int64_t>(received / 1024)) + u"KB";
    }
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double percent = std::nearbyint(static_cast<double>(received) / static_cast<double>(*total) * 100.0);
    return u"ダウンロード中... " + core::DecimalText(static_cast<std::int64_t>(std::max(percent, 0.0))) + u"%";
}

void TAutoUpdateThread::Execute() { fSucceeded = DownloadAndExtract(); }

bool TAutoUpdateThread::DownloadAndExtract() {
    // The archive is stored under our own name whatever the server calls it;
    // a name that is not an archive's, or a digest that cannot be checked,
    // ends the update here.
    if (!core::IsUsableArchiveName(core::FileNameOfURL(ZipURL)) || !core::IsSha256Text(Sha256) || RootDir.empty()) {
        return false;
    }
    const std::u16string archive_path = RootDir + u"\\" + std::u16string(core::kUpdateDownloadName);
    SetMessageStr(u"zipファイルのダウンロードを開始します");
    if (!Download(archive_path) || !ui::FileExists(archive_path)) {
        return false;
    }
    // Unpacked or not, the archive has served once it has been looked at: a
    // failed update leaves the folder as it was, a done one leaves no clutter.
    const bool matches = ArchiveMatchesDigest(archive_path);
    bool extracted = false;
    if (matches) {
        SetMessageStr(u"zipファイルの展開中...");
        extracted = ExtractArchive(archive_path);
    }
    ::DeleteFileW(ui::W(archive_path));
    return extracted;
}

bool TAutoUpdateThread::Download(const std::u16string& archive_path) {
    ui::HttpClient client;
    client.SetStallTimeout(StallTimeout);
    if (!client.Head(ZipURL)) {
        // An archive left from an earlier try is still used when it checks out.
        SetMessageStr(u"指定したページまたはファイルが見つかりませんでした．");
        return !Terminated();
    }
    ZipURL = client.FinalURL();
    // Written beside its place and moved there only when whole: a failed,
    // stopped or killed download leaves no partial file.
    ui::ReplacingFileWriter file(archive_path);
    if (!file.Opened()) {
        return false;
    }
    const bool received = client.Get(
        ZipURL, [&](const std::uint8_t* data, std::size_t size) { return file.Write({data, size}); },
        [this](std::uint64_t done, std::optional<std::uint64_t> total) {
            HTTPWork(done, total);
            return !Terminated();
        },
        core::kMaxUpdateArchiveBytes);
    return received && !Terminated() && file.Commit();
}

bool TAutoUpdateThread::ArchiveMatchesDigest(const std::u16string& archive_path) {
    ui::Sha256 hash;
    if (!ui::ReadFileInPieces(archive_path, [&](std::span<const std::uint8_t> piece) { hash.Update(piece); })) {
        return false;
    }
    const auto digest = hash.Final();
    return digest && core::Sha256TextMatches(Sha256, *digest);
}

bool TAutoUpdateThread::ExtractArchive(const std::u16string& archive_path) {
    ui::FileSource source(archive_path);
    if (!source.Opened()) {
        return false;
    }
    const auto archive = core::ZipArchive::Open(source);
    if (!archive) {
        return false;
    }
    // Whatever happens below, the staging folder goes with this object.
    ui::StagedInstall staging(RootDir, core::kUpdateStagingName);
    if (!staging.Ready()) {
        return false;
    }
    const std::u16string exe_name(core::FileNameOf(ExePath));
    bool new_executable = false;
    for (std::size_t i = 0; i < archive->EntryCount(); ++i) {
        if (Terminated()) {
            return false;
        }
        const core::ZipEntry& entry = archive->Entry(i);
        SetMessageStr(entry.Name + u" 展開中...");
        const auto target = core::UpdateTargetOf(entry.Name, exe_name);
        // The running executable is only ever replaced through the batch,
        // whatever letter case an entry spells it in.
        if (!target || SamePathIgnoringCase(RootDir + u"\\" + target->RelativePath, ExePath)) {
            return false;
        }
        if (target->IsFolder()) {
            staging.AddFolder(target->RelativePath);
            continue;
        }
        const std::u16string staged = staging.StageFile(target->RelativePath);
        if (staged.empty()) {
            return false;
        }
        ui::ReplacingFileWriter file(staged);
        if (!file.Opened() ||
            archive->Extract(i, [&](std::span<const std::uint8_t> data) { return file.Write(data); }) !=
                core::ZipExtractResult::Ok ||
            !file.Commit()) {
            return false;
        }
        new_executable = new_executable || target->NewExecutable;
    }
    // Marked before the stop flag is read: whoever stops the worker either
    // sees it committing and waits, or is seen here and nothing moves.
    fCommitting = true;
    if (Terminated()) {
        fCommitting = false;
        return false;
    }
    const bool placed = staging.Commit();
    fCommitting = false;
    fNewExecutable = placed && new_executable;
    return placed;
}

void TAutoUpdateThread::HTTPWork(std::uint64_t received, std::optional<std::uint64_t> total) {
    SetMessageStr(DownloadProgressText(received, total));
}

void TAutoUpdateThread::SetMessageStr(const std::u16string& text) {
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

#include "sombrix/auto_update_thread.h"

#include <cmath>
#include <memory>

#include "core/sha256.h"
#include "core/version_file.h"
#include "core/zip_archive.h"
#include "win32/application.h"
#include "win32/file_source.h"
#include "win32/file_writer.h"
#include "win32/http_client.h"

namespace sombrix {

namespace {
std::u16string Decimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string FileNameOf(const std::u16string& path) { return path.substr(path.find_last_of(u"\\/") + 1); }

std::u16string FolderOf(const std::u16string& path) {
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? std::u16string() : path.substr(0, separator);
}

bool SamePathIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return ::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.c_str()), static_cast<int>(a.size()),
                                  reinterpret_cast<const wchar_t*>(b.c_str()), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}
}  // namespace

std::u16string DownloadProgressText(std::uint64_t received, std::optional<std::uint64_t> total) {
    if (!total || *total == 0) {
        return u"ダウンロード中... " + Decimal(received / 1024) + u"KB";
    }
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double percent = std::nearbyint(static_cast<double>(received) / static_cast<double>(*total) * 100.0);
    return u"ダウンロード中... " + Decimal(static_cast<std::uint64_t>(std::max(percent, 0.0))) + u"%";
}

void TAutoUpdateThread::Execute() { fSucceeded = DownloadAndExtract(); }

bool TAutoUpdateThread::DownloadAndExtract() {
    // The archive's name comes from the server: one that could name another
    // place, and a digest that cannot be checked, end the update here.
    const std::u16string archive_name = core::FileNameOfURL(ZipURL);
    if (!core::IsPlainFileName(archive_name) || !core::IsSha256Text(Sha256) || RootDir.empty()) {
        return false;
    }
    const std::u16string archive_path = RootDir + u"\\" + archive_name;
    SetMessageStr(u"zipファイルのダウンロードを開始します");
    if (!Download(archive_path)) {
        return false;
    }
    if (!ui::FileExists(archive_path) || !ArchiveMatchesDigest(archive_path)) {
        return false;
    }
    SetMessageStr(u"zipファイルの展開中...");
    return ExtractArchive(archive_path);
}

bool TAutoUpdateThread::Download(const std::u16string& archive_path) {
    ui::HttpClient client;
    if (!client.Head(ZipURL)) {
        // An archive left from an earlier try is still used when it checks out.
        SetMessageStr(u"指定したページまたはファイルが見つかりませんでした．");
        return true;
    }
    ZipURL = client.FinalURL();
    ui::ReplacingFileWriter file(archive_path);
    if (!file.Opened()) {
        return false;
    }
    const bool received = client.Get(
        ZipURL, [&](const std::uint8_t* data, std::size_t size) { return file.Write({data, size}); },
        [this](std::uint64_t done, std::optional<std::uint64_t> total) {
            HTTPWork(done, total);
            return true;
        });
    return received && file.Commit();
}

bool TAutoUpdateThread::ArchiveMatchesDigest(const std::u16string& archive_path) {
    core::Sha256 hash;
    if (!ui::ReadFileInPieces(archive_path, [&](std::span<const std::uint8_t> piece) { hash.Update(piece); })) {
        return false;
    }
    return core::Sha256TextMatches(Sha256, hash.Final());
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
    const std::u16string exe_name = FileNameOf(ExePath);
    for (std::size_t i = 0; i < archive->EntryCount(); ++i) {
        const core::ZipEntry& entry = archive->Entry(i);
        SetMessageStr(entry.Name + u" 展開中...");
        std::u16string target;
        if (entry.Name == exe_name) {
            target = ExePath + u"_";  // swapped in by the batch once the old one has ended
        } else if (const auto relative = core::SafeRelativePath(entry.Name)) {
            target = RootDir + u"\\" + *relative;
        } else {
            continue;  // a name that leads outside the program's folder
        }
        if (entry.IsFolder()) {
            ui::CreateFolders(target.substr(0, target.size() - 1));
            continue;
        }
        // The running executable is only ever replaced through the batch.
        if (SamePathIgnoringCase(target, ExePath) || !ui::CreateFolders(FolderOf(target))) {
            continue;
        }
        ui::ReplacingFileWriter file(target);
        if (file.Opened() && archive->Extract(i, [&](std::span<const std::uint8_t> data) { return file.Write(data); }) ==
                                  core::ZipExtractResult::Ok) {
            file.Commit();
        }
    }
    return true;
}

void TAutoUpdateThread::HTTPWork(std::uint64_t received, std::optional<std::uint64_t> total) {
    SetMessageStr(DownloadProgressText(received, total));
}

void TAutoUpdateThread::SetMessageStr(const std::u16string& text) {
    if (text == fMessageStr) {
        return;  // each text once
    }
    fMessageStr = text;
    if (OnMessage) {
        if (ui::Application* app = ui::Application::TryInstance()) {
            app->Synchronize([this] { OnMessage(fMessageStr); });
        }
    }
}

}  // namespace sombrix

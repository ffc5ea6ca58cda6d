#include "core/update_plan.h"

#include <algorithm>
#include <cmath>

#include "core/number_text.h"
#include "core/path_text.h"
#include "core/text_fold.h"
#include "core/text_format.h"
#include "core/update_batch.h"
#include "core/version_file.h"
#include "core/zip_archive.h"

namespace core {

namespace {
// The file system ignores case beyond ASCII too: "Ärger.exe_" and "ärger.exe_"
// are one file.
bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldCharBasic(x) == FoldCharBasic(y);
           });
}

bool EndsWithAsciiIgnoreCase(std::u16string_view text, std::u16string_view suffix) {
    // The length test must come first: the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && SameName(text.substr(text.size() - suffix.size()), suffix);
}
}  // namespace

std::u16string DownloadProgressText(std::uint64_t received, std::optional<std::uint64_t> total) {
    // A total of zero is treated as unknown, which also avoids dividing by it. Kilobytes round
    // down: 1536 bytes show as 1.
    if (!total || *total == 0) {
        return FormatText(TextId::UpdateDownloadKilobytes, DecimalText(static_cast<std::int64_t>(received / 1024)));
    }
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const double percent = std::nearbyint(static_cast<double>(received) / static_cast<double>(*total) * 100.0);
    return FormatText(TextId::UpdateDownloadPercent, DecimalText(static_cast<std::int64_t>(std::max(percent, 0.0))));
}

std::vector<std::u16string> UpdateOwnNames(std::u16string_view exe_name) {
    const std::u16string exe(exe_name);
    return {exe + std::u16string(kNewExecutableSuffix), exe + std::u16string(kOldCopySuffix),
            std::u16string(kUpdateBatchName), std::u16string(kUpdateDownloadName), std::u16string(kUpdateStagingName)};
}

std::vector<std::u16string> UpdateLeftoverNames(std::u16string_view exe_name) {
    std::vector<std::u16string> names;
    for (std::u16string& own : UpdateOwnNames(exe_name)) {
        if (own != kUpdateStagingName) {
            names.push_back(std::move(own));
        }
    }
    names.push_back(std::u16string(kUpdateDownloadName) + u".part");
    return names;
}

bool IsUsableArchiveName(std::u16string_view name) {
    // More than four characters, so ".zip" alone is refused.
    return IsPlainFileName(name) && name.size() > 4 && EndsWithAsciiIgnoreCase(name, u".zip") &&
           !SameName(name, kUpdateDownloadName) && !SameName(name, kUpdateStagingName);
}

std::optional<UpdateTarget> UpdateTargetOf(std::u16string_view stored_name, std::u16string_view exe_name) {
    const std::u16string exe(exe_name);
    auto relative = SafeRelativePath(stored_name);
    if (!relative) {
        return std::nullopt;
    }
    if (SameName(*relative, exe)) {
        return UpdateTarget{exe + std::u16string(kNewExecutableSuffix), EntryUse::NewExecutable};
    }
    const std::u16string_view first = std::u16string_view(*relative).substr(0, relative->find(u'\\'));
    // Under the settings name as a folder too: a folder there would keep the
    // settings from ever being saved.
    if (SameName(first, kSettingsFileName)) {
        return UpdateTarget{std::move(*relative), EntryUse::PassOver};
    }
    if (SameName(first, exe)) {
        return std::nullopt;
    }
    for (const std::u16string& own : UpdateOwnNames(exe)) {
        if (SameName(first, own)) {
            return std::nullopt;
        }
    }
    return UpdateTarget{std::move(*relative), EntryUse::Install};
}

ProtectedFiles ProtectedFilesOf(std::u16string_view root, std::u16string_view exe_path,
                                const IdentityLookup& identity_of) {
    ProtectedFiles files;
    files.Executable = identity_of(std::u16string(exe_path));
    for (const std::u16string& own : UpdateOwnNames(FileNameOf(exe_path))) {
        if (const auto id = identity_of(JoinPath(root, own))) {
            files.Refused.push_back(*id);
        }
    }
    files.Settings = identity_of(JoinPath(root, kSettingsFileName));
    return files;
}

std::optional<UpdateTarget> ResolvedTarget(UpdateTarget target, std::u16string_view root, const ProtectedFiles& files,
                                           const IdentityLookup& identity_of) {
    std::u16string path(root);
    for (std::size_t start = 0; start < target.RelativePath.size();) {
        const std::size_t end = std::min(target.RelativePath.find(u'\\', start), target.RelativePath.size());
        path = JoinPath(path, std::u16string_view(target.RelativePath).substr(start, end - start));
        start = end + 1;
        const auto id = identity_of(path);
        if (!id) {
            break;  // a new name: nothing further down exists either
        }
        for (const FileIdentity& refused : files.Refused) {
            if (*id == refused) {
                return std::nullopt;
            }
        }
        if (id == files.Executable && target.Use != EntryUse::NewExecutable) {
            return std::nullopt;  // the running file under another spelling
        }
        if (id == files.Settings) {
            target.Use = EntryUse::PassOver;
        }
    }
    return target;
}

}  // namespace core

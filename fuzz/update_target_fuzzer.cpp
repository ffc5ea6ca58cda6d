// Any text as the name of an update archive's entry, for executables of a
// few names, in a folder whose protected files also answer to short names,
// other letter cases and a junction back to the folder: no target lies
// outside the folder, none reaches the update's own files or the executable
// (but as the new executable, and only from the executable's entry), and
// whatever reaches the settings file is passed over.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/text_fold.h"
#include "core/update_plan.h"
#include "fuzz/inside_folder.h"

namespace {

// The file system's letter case: wider than ASCII, as NTFS's upcase table is.
std::u16string Folded(std::u16string_view text) {
    std::u16string folded;
    core::FoldCaseBasic(text, folded);
    return folded;
}

bool SameOnDisk(std::u16string_view a, std::u16string_view b) {
    return Folded(a) == Folded(b);
}

constexpr std::u16string_view kRoot = u"C:\\App";
constexpr core::FileIdentity kRootId{1, 1};
constexpr core::FileIdentity kExeId{1, 2};
constexpr core::FileIdentity kSettingsId{1, 3};
constexpr core::FileIdentity kDocsId{1, 4};
constexpr core::FileIdentity kReadmeId{1, 5};

struct Entry {
    std::u16string Name;
    std::u16string ShortName;
    core::FileIdentity Id;
    bool LinksToRoot = false;  // a junction: its names are the folder's own
};

// The program's folder as the file system would answer for it.
class Folder {
public:
    Folder(const std::u16string& exe, unsigned existing) {
        fRoot.push_back({exe, u"PROGRA~1.EXE", kExeId});
        const auto own = core::UpdateOwnNames(exe);
        for (std::size_t i = 0; i < own.size(); ++i) {
            if (existing & (1u << i)) {
                fRoot.push_back({own[i], u"OWN~" + std::u16string(1, static_cast<char16_t>(u'1' + i)),
                                 core::FileIdentity{1, 10 + i}});
                fRefused.push_back(fRoot.back().Id);
            }
        }
        if (existing & (1u << own.size())) {
            fRoot.push_back({std::u16string(core::kSettingsFileName), u"PROPER~1.INI", kSettingsId});
        }
        fRoot.push_back({u"docs", u"", kDocsId});
        fRoot.push_back({u"loop", u"", kRootId, true});
        fDocs.push_back({u"readme.txt", u"README~1.TXT", kReadmeId});
    }

    std::optional<core::FileIdentity> Lookup(const std::u16string& path) const {
        if (!path.starts_with(kRoot)) {
            return std::nullopt;
        }
        const std::vector<Entry>* folder = &fRoot;
        std::optional<core::FileIdentity> id = kRootId;
        std::u16string_view rest = std::u16string_view(path).substr(kRoot.size());
        while (!rest.empty()) {
            if (rest.front() != u'\\' || !folder) {
                return std::nullopt;
            }
            rest.remove_prefix(1);
            const std::u16string_view name = rest.substr(0, rest.find(u'\\'));
            rest.remove_prefix(name.size());
            const Entry* found = nullptr;
            for (const Entry& entry : *folder) {
                if (SameOnDisk(name, entry.Name) || (!entry.ShortName.empty() && SameOnDisk(name, entry.ShortName))) {
                    found = &entry;
                }
            }
            if (!found) {
                return std::nullopt;
            }
            id = found->Id;
            folder = found->LinksToRoot ? &fRoot : found->Id == kDocsId ? &fDocs : nullptr;
        }
        return id;
    }

    bool IsRefused(core::FileIdentity id) const {
        for (const auto& refused : fRefused) {
            if (refused == id) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Entry> fRoot;
    std::vector<Entry> fDocs;
    std::vector<core::FileIdentity> fRefused;
};

const std::u16string kExeNames[] = {u"Sombrix.exe", u"Ärger Ωmega.exe", u"影 (x86).exe", u"ŽÝLA.EXE"};

void CheckTarget(const core::UpdateTarget& target, std::u16string_view stored, const std::u16string& exe) {
    fuzz::CheckInsideFolder(target.RelativePath);
    const std::u16string_view path = target.RelativePath;
    const std::u16string_view first = path.substr(0, path.find(u'\\'));
    if (target.Use == core::EntryUse::NewExecutable) {
        if (target.RelativePath != exe + u"_" || !SameOnDisk(stored, exe)) {
            std::abort();
        }
        return;
    }
    if (SameOnDisk(first, exe)) {
        std::abort();
    }
    for (const std::u16string& own : core::UpdateOwnNames(exe)) {
        if (SameOnDisk(first, own)) {
            std::abort();
        }
    }
    // The settings name at the root is passed over, as a folder too: one
    // there would keep the settings from ever being saved.
    if ((target.Use == core::EntryUse::PassOver) != SameOnDisk(first, core::kSettingsFileName)) {
        std::abort();
    }
}

// What the resolved target reaches at each step of its path, found as the file system finds it.
void CheckResolved(const core::UpdateTarget& before, const core::UpdateTarget& after, const Folder& folder) {
    if (after.RelativePath != before.RelativePath ||
        (after.Use != before.Use && after.Use != core::EntryUse::PassOver)) {
        std::abort();
    }
    std::u16string path(kRoot);
    const std::u16string_view relative = after.RelativePath;
    for (std::size_t start = 0; start < relative.size();) {
        const std::size_t end = std::min(relative.find(u'\\', start), relative.size());
        path += u'\\';
        path += relative.substr(start, end - start);
        start = end + 1;
        const auto id = folder.Lookup(path);
        if (!id) {
            return;
        }
        if (folder.IsRefused(*id) || (*id == kExeId && after.Use != core::EntryUse::NewExecutable) ||
            (*id == kSettingsId && after.Use != core::EntryUse::PassOver)) {
            std::abort();
        }
    }
}

}  // namespace

// The first byte picks the executable, the second which of the update's own
// files and the settings file exist; the rest is the entry's name, UTF-16LE.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::u16string& exe = kExeNames[data[0] % std::size(kExeNames)];
    const Folder folder(exe, data[1]);
    std::u16string stored;
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        stored += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    }
    const auto target = core::UpdateTargetOf(stored, exe);
    if (!target) {
        return 0;
    }
    CheckTarget(*target, stored, exe);
    const core::IdentityLookup lookup = [&](const std::u16string& path) { return folder.Lookup(path); };
    const auto files = core::ProtectedFilesOf(kRoot, std::u16string(kRoot) + u"\\" + exe, lookup);
    if (const auto resolved = core::ResolvedTarget(*target, kRoot, files, lookup)) {
        CheckResolved(*target, *resolved, folder);
    }
    return 0;
}

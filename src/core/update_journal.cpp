/*
 * Turns an update journal into bytes and back. Encoding writes the version, the files, the folders
 * and an end line, keeping the order within each list. Decoding accepts files and folders in any
 * mix but is all or nothing: one line that fails its test discards everything read so far.
 */
#include "core/update_journal.h"

#include "core/version_file.h"
#include "core/zip_archive.h"

namespace core {

namespace {
constexpr std::u16string_view kVersionKey = u"version=";
constexpr std::u16string_view kFileKey = u"file=";
constexpr std::u16string_view kFolderKey = u"folder=";
constexpr std::u16string_view kEndLine = u"end";  // a journal cut short has none
}  // namespace

std::vector<std::uint8_t> EncodeUpdateJournal(const UpdateJournal& journal) {
    std::vector<std::u16string> lines = {std::u16string(kVersionKey) + journal.NewVersion};
    for (const auto& file : journal.Files) {
        lines.push_back(std::u16string(kFileKey) + file);
    }
    for (const auto& folder : journal.NewFolders) {
        lines.push_back(std::u16string(kFolderKey) + folder);
    }
    lines.emplace_back(kEndLine);
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : JoinLinesCrLf(lines)) {
        // Low byte first, whatever the machine's own byte order: U+3042 becomes 42 30.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::optional<UpdateJournal> DecodeUpdateJournal(std::span<const std::uint8_t> bytes) {
    // An odd count means half a code unit; it also keeps bytes[i + 1] below within range.
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    }
    UpdateJournal journal;
    bool version = false;
    bool ended = false;
    for (const std::u16string& line : SplitVersionLines(text)) {
        const auto value = [&](std::u16string_view key) { return line.substr(key.size()); };
        // Every path must stay inside the folder, as the archive's entries did.
        const auto inside = [](const std::u16string& path) {
            const auto safe = SafeRelativePath(path);
            // A path that SafeRelativePath would accept only in a changed form is refused too, so
            // the stored path is exactly the one checked.
            return safe && *safe == path;
        };
        // Tested first, so that even a well-formed line after the end line makes the journal
        // invalid.
        if (ended) {
            return std::nullopt;
        } else if (line == kEndLine) {
            // A second version line fails this chain's version test, matches no other key and ends
            // in the refusal below.
            ended = true;
        } else if (line.starts_with(kVersionKey) && !version) {
            journal.NewVersion = value(kVersionKey);
            version = true;
        } else if (line.starts_with(kFileKey) && inside(value(kFileKey))) {
            journal.Files.push_back(value(kFileKey));
        } else if (line.starts_with(kFolderKey) && inside(value(kFolderKey))) {
            journal.NewFolders.push_back(value(kFolderKey));
        } else {
            return std::nullopt;
        }
    }
    // Empty input stops here, as does a journal whose last lines are lost.
    if (!version || !ended) {
        return std::nullopt;
    }
    return journal;
}

}  // namespace core

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core {

// What an update moved into the program's folder ahead of the swap of its
// executable, kept in the staging folder until a start of the program
// settles it: the program that starts is the new version (the update is
// done: the replaced files can go) or not (the swap gave up, or never ran:
// everything goes back).
struct UpdateJournal {
    std::u16string NewVersion;               // the new executable's version
    std::vector<std::u16string> Files;       // relative to the folder, in the order placed
    std::vector<std::u16string> NewFolders;  // folders the update makes, parents first
    bool operator==(const UpdateJournal&) const = default;
};

inline constexpr char16_t kUpdateJournalName[] = u"journal";

// UTF-16LE, one "key=value" line each, ended by CR LF.
std::vector<std::uint8_t> EncodeUpdateJournal(const UpdateJournal& journal);
// Nothing when the bytes are no journal (damaged, cut short, or a line of
// another kind): an unknown journal is never acted on.
std::optional<UpdateJournal> DecodeUpdateJournal(std::span<const std::uint8_t> bytes);

}  // namespace core

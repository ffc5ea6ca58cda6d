// Any bytes as the update journal left in the staging folder: reading never
// crashes, every path it accepts stays inside the program's folder, and what
// it accepts is written back to bytes that read as the same journal.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/update_journal.h"
#include "fuzz/inside_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy, so any read past the end is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto journal = core::DecodeUpdateJournal(bytes);
    if (!journal) {
        return 0;
    }
    for (const auto& file : journal->Files) {
        fuzz::CheckInsideFolder(file);
    }
    for (const auto& folder : journal->NewFolders) {
        fuzz::CheckInsideFolder(folder);
    }
    // A line break in the version would turn one line into two on the way back.
    if (journal->NewVersion.find_first_of(u"\r\n") != std::u16string::npos) {
        std::abort();
    }
    const auto written = core::EncodeUpdateJournal(*journal);
    const auto again = core::DecodeUpdateJournal(written);
    if (!again || !(*again == *journal) || core::EncodeUpdateJournal(*again) != written) {
        std::abort();
    }
    return 0;
}

// Any executable name and program folder for the swap's batch and the start
// of its interpreter: every line of the batch ends with CR LF; the name
// stands only inside quotes, its "%" doubled, so nothing in it (a quote, a
// line break, & | < > ( ) ^ !) reaches the interpreter as anything but the
// name; the simulated interpreter then names exactly the program's files;
// and the folder never stands on the command line, where the interpreter
// could split or expand it.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "core/update_batch.h"
#include "fuzz/inside_folder.h"
#include "tests/core/batch_simulator.h"

namespace {

const std::u16string kSystemFolders[] = {u"C:\\Windows\\system32", u"D:\\100%OS% & (x86)\\システム"};

// A name that stands for any other: it is in no system folder, no fixed text of the batch.
constexpr char16_t kStandIn = u'\uE000';

std::u16string PercentDoubled(std::u16string_view name) {
    std::u16string doubled;
    for (const char16_t c : name) {
        doubled += c;
        if (c == u'%') {
            doubled += u'%';
        }
    }
    return doubled;
}

bool EveryLineEndsWithCrLf(std::u16string_view text) {
    if (!text.ends_with(u"\r\n")) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] == u'\r') != (i + 1 < text.size() && text[i + 1] == u'\n') ||
            (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))) {
            return false;
        }
    }
    return true;
}

// The batch for the stand-in names it only as one quoted argument each: the
// program, the new one, the old copy.
void CheckStandInQuoted(std::u16string_view text) {
    for (std::size_t at = text.find(kStandIn); at != std::u16string_view::npos; at = text.find(kStandIn, at + 1)) {
        const std::u16string_view after = text.substr(at + 1);
        if (at == 0 || text[at - 1] != u'"' ||
            !(after.starts_with(u"\"") || after.starts_with(u"_\"") || after.starts_with(u".old\""))) {
            std::abort();
        }
    }
}

bool HoldsQuoteOrControl(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c == u'"' || c < 0x20) {
            return true;
        }
    }
    return false;
}

void CheckBatchText(const std::u16string& name, const std::u16string& system) {
    const auto batch = core::UpdateBatchText(name, system);
    // Only a name no quotes could keep in gets no batch.
    if (batch.has_value() == HoldsQuoteOrControl(name)) {
        std::abort();
    }
    if (!batch) {
        return;
    }
    const std::u16string& text = *batch;
    const std::u16string stand_in_text = core::UpdateBatchText(std::u16string(1, kStandIn), system).value();
    if (!EveryLineEndsWithCrLf(text) || !EveryLineEndsWithCrLf(stand_in_text)) {
        std::abort();
    }
    CheckStandInQuoted(stand_in_text);
    // The batch differs from the stand-in's only where the name stands.
    std::u16string expected;
    for (const char16_t c : stand_in_text) {
        expected += c == kStandIn ? PercentDoubled(name) : std::u16string(1, c);
    }
    if (text != expected) {
        std::abort();
    }
}

// A name a Windows folder can hold runs through the simulated interpreter.
void CheckBatchRun(const std::u16string& name, const std::u16string& system) {
    const std::u16string batch(core::kUpdateBatchName);
    if (!fuzz::IsPlainComponent(name) || fuzz::SameAscii(name, batch) || fuzz::SameAscii(name + u"_", batch) ||
        fuzz::SameAscii(name + u".old", batch)) {
        return;
    }
    const core::BatchWorld world{.SystemFolder = system,
                                 .Files = {{batch, "batch"}, {name, "old"}, {name + u"_", "new"}}};
    const core::BatchRun run = core::RunBatch(core::UpdateBatchText(name, system).value(), world);
    std::set<std::u16string> named;
    for (const auto& step : run.Steps) {
        named.insert(step.Files.begin(), step.Files.end());
    }
    if (!run.Failure.empty() || run.ExitCode != 0 ||
        named != std::set<std::u16string>{batch, name, name + u"_", name + u".old"} || run.Starts.size() != 1 ||
        run.Starts[0].Content != "new" || !run.Starts[0].Started ||
        run.Folder != core::BatchFolder{{name, "new"}, {name + u".old", "old"}}) {
        std::abort();
    }
}

void CheckCommand(const std::u16string& folder, const std::u16string& system, std::u16string_view argument) {
    const bool share = folder.starts_with(u"\\\\");
    const auto found = core::UpdateBatchCommand(system, folder, argument);
    // On a share the path is expanded inside quotes: only one that could end them gets no command.
    if (found.has_value() == (share && HoldsQuoteOrControl(folder))) {
        std::abort();
    }
    if (!found) {
        return;
    }
    const core::BatchCommand& command = *found;
    // The command line is the same for every folder of its kind.
    const auto plain = core::UpdateBatchCommand(system, share ? u"\\\\host\\s" : u"C:\\x", argument).value();
    if (command.Application != system + u"\\cmd.exe" || command.CommandLine != plain.CommandLine) {
        std::abort();
    }
    const std::u16string with_separator = folder.ends_with(u'\\') ? folder : folder + u"\\";
    if (!share) {
        if (command.WorkingDirectory != with_separator || !command.BatchPath.empty()) {
            std::abort();
        }
        return;
    }
    if (command.WorkingDirectory != system ||
        command.BatchPath != with_separator + std::u16string(core::kUpdateBatchName)) {
        std::abort();
    }
}

}  // namespace

// The first byte picks the system folder and the batch's argument; the rest,
// UTF-16LE, is the executable's name, U+FFFF, the program's folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::u16string& system = kSystemFolders[data[0] & 1];
    const std::u16string_view argument = data[0] & 2 ? core::kBatchCheckArgument : std::u16string_view();
    std::u16string text;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    }
    const std::size_t split = std::min(text.find(u'\uFFFF'), text.size());
    const std::u16string name = text.substr(0, split);
    const std::u16string folder = split < text.size() ? text.substr(split + 1) : std::u16string();
    CheckBatchText(name, system);
    CheckBatchRun(name, system);
    CheckCommand(folder, system, argument);
    return 0;
}

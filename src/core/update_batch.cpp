#include "core/update_batch.h"

#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/version_file.h"

namespace core {

namespace {
// A name as one batch argument: quoted (which keeps blanks, & ( ) ^ @ and,
// without delayed expansion, ! as they are) with "%" doubled, the one
// character a batch file expands even inside quotes.
std::u16string Quoted(std::u16string_view name) {
    std::u16string quoted = u"\"";
    for (char16_t c : name) {
        quoted += c;
        if (c == u'%') {
            quoted += u'%';
        }
    }
    return quoted + u"\"";
}

// One round of a bounded retry: count, give up at the bound, pause, go again.
// The counter is set before the loop, so nothing left in the environment
// changes the bound.
void AppendRetry(std::vector<std::u16string>& lines, int rounds, std::u16string_view again, std::u16string_view give_up,
                 const std::u16string& pause) {
    lines.push_back(u"set /a tries+=1");
    lines.push_back(u"if %tries% geq " + DecimalText(rounds) + u" goto " + std::u16string(give_up));
    lines.push_back(pause);
    lines.push_back(u"goto " + std::u16string(again));
}
}  // namespace

std::u16string UpdateBatchText(std::u16string_view exe_name, std::u16string_view system_folder) {
    const std::u16string name(exe_name);
    const std::u16string n = Quoted(name);
    const std::u16string new_n = Quoted(name + std::u16string(kNewExecutableSuffix));
    const std::u16string old_n = Quoted(name + std::u16string(kMovedAsideSuffix));
    // ping waits about a second between its two echoes; by full path, so no
    // program of that name in the folder or on the search path runs instead.
    const std::u16string pause = Quoted(std::u16string(system_folder) + u"\\ping.exe") + u" -n 2 127.0.0.1 >nul";

    std::vector<std::u16string> lines = {u"@ECHO OFF"};
    // A running executable can be renamed but not replaced: move it aside.
    lines.insert(lines.end(), {u"set /a tries=0", u":aside", u"if exist " + old_n + u" del /f " + old_n + u" >nul 2>&1",
                               u"ren " + n + u" " + old_n + u" >nul 2>&1", u"if not exist " + n + u" goto place"});
    AppendRetry(lines, kBatchAsideRounds, u"aside", u"keep", pause);
    lines.insert(lines.end(), {u":place", u"set /a tries=0", u":place_retry",
                               u"ren " + new_n + u" " + n + u" >nul 2>&1", u"if exist " + n + u" goto run"});
    AppendRetry(lines, kBatchPlaceRounds, u"place_retry", u"restore", pause);
    // The new one could not be placed: the old one goes back.
    lines.insert(lines.end(), {u":restore", u"set /a tries=0", u":restore_retry",
                               u"ren " + old_n + u" " + n + u" >nul 2>&1", u"if exist " + n + u" goto keep"});
    AppendRetry(lines, kBatchRestoreRounds, u"restore_retry", u"keep", pause);
    lines.insert(lines.end(), {u":keep", u"del /f " + new_n + u" >nul 2>&1", u":run", u"start \"\" " + n + u" /a",
                               u"set /a tries=0", u":tidy", u"if not exist " + old_n + u" goto done",
                               u"del /f " + old_n + u" >nul 2>&1", u"if not exist " + old_n + u" goto done"});
    AppendRetry(lines, kBatchTidyRounds, u"tidy", u"done", pause);
    lines.insert(lines.end(), {u":done", u"del " + std::u16string(kUpdateBatchName)});
    return JoinLinesCrLf(lines);
}

BatchCommand UpdateBatchCommand(std::u16string_view system_folder, std::u16string_view program_folder) {
    BatchCommand command;
    command.WorkingDirectory = std::u16string(program_folder);
    command.Application = std::u16string(system_folder) + u"\\cmd.exe";
    command.CommandLine = u"\"" + command.Application + u"\" /D /V:OFF /E:ON /C .\\" + std::u16string(kUpdateBatchName);
    return command;
}

}  // namespace core

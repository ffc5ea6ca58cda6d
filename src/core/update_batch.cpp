#include "core/update_batch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/path_text.h"
#include "core/update_names.h"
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

// A quote or a line break would end the quotes (or the line) around a name,
// and what followed would be read as commands. Windows names hold neither;
// a name that does is not the program's.
bool IsQuotable(std::u16string_view name) {
    return std::none_of(name.begin(), name.end(), [](char16_t c) { return c == u'"' || c < 0x20; });
}

bool IsShare(std::u16string_view folder) {
    return folder.starts_with(u"\\\\");
}
}  // namespace

std::optional<std::u16string> UpdateBatchText(std::u16string_view exe_name, std::u16string_view system_folder) {
    if (!IsQuotable(exe_name) || !IsQuotable(system_folder)) {
        return std::nullopt;
    }
    const std::u16string name(exe_name);
    const std::u16string n = Quoted(name);
    const std::u16string new_n = Quoted(name + std::u16string(kNewExecutableSuffix));
    const std::u16string old_n = Quoted(name + std::u16string(kOldCopySuffix));
    const std::u16string batch = Quoted(kUpdateBatchName);
    const std::u16string start = u"start \"\" " + n + u" " + RestartParameters();
    // ping waits about a second between its two echoes; by full path, so no
    // program of that name in the folder or on the search path runs instead.
    const std::u16string pause = Quoted(JoinPath(system_folder, u"ping.exe")) + u" -n 2 127.0.0.1 >nul";

    std::vector<std::u16string> lines = {
        u"@ECHO OFF",
        // Started from a share, the interpreter stands in the system folder:
        // it moves to the batch's own folder (a drive letter for the batch's time).
        u"if not exist " + batch + u" pushd \"%~dp0\"",
        // Nothing is touched unless this is the program's folder and the
        // program's name reads right.
        u"if not exist " + batch + u" exit /b 1",
        u"if not exist " + n + u" exit /b 1",
        u"if \"%~1\"==\"" + std::u16string(kBatchCheckArgument) + u"\" exit /b " + DecimalText(kBatchCheckPassed),
        u"if not exist " + new_n + u" exit /b 1",
        // A copy of the old program stays until the new one has started.
        u"set /a tries=0",
        u":backup",
        u"copy /b /y " + n + u" " + old_n + u" >nul 2>&1",
        u"if not errorlevel 1 goto place",
    };
    AppendRetry(lines, kBatchBackupRounds, u"backup", u"keep", pause);
    // One rename replaces the program: there is never a moment without it.
    // It fails while the program still runs (the updater, for a moment).
    lines.insert(lines.end(),
                 {u":place", u"set /a tries=0", u":place_retry", u"move /y " + new_n + u" " + n + u" >nul 2>&1",
                  u"if not exist " + new_n + u" goto run"});
    AppendRetry(lines, kBatchPlaceRounds, u"place_retry", u"keep", pause);
    // The new one could not be placed: the program stays as it was.
    lines.insert(lines.end(), {u":keep", u"if exist " + n + u" del /f " + new_n + u" >nul 2>&1", start, u"goto done",
                               u":run", start, u"if not errorlevel 1 goto done",
                               // The new program cannot start: the old one goes back.
                               u"set /a tries=0", u":restore", u"move /y " + old_n + u" " + n + u" >nul 2>&1",
                               u"if not exist " + old_n + u" goto run_old"});
    AppendRetry(lines, kBatchRestoreRounds, u"restore", u"done", pause);
    lines.insert(lines.end(), {u":run_old", start, u":done", u"del " + batch});
    return JoinLinesCrLf(lines);
}

std::optional<BatchCommand> UpdateBatchCommand(std::u16string_view system_folder, std::u16string_view program_folder,
                                               std::u16string_view argument) {
    if (!IsQuotable(system_folder)) {
        return std::nullopt;
    }
    BatchCommand command;
    command.Application = JoinPath(system_folder, u"cmd.exe");
    std::u16string folder(program_folder);
    if (!folder.ends_with(u'\\')) {
        folder += u'\\';  // "E:" alone would mean the current folder on E:
    }
    const std::u16string tail = argument.empty() ? std::u16string() : u" " + std::u16string(argument);
    const std::u16string start = u"\"" + command.Application + u"\" /D /V:OFF /E:ON ";
    if (IsShare(folder)) {
        if (!IsQuotable(folder)) {
            return std::nullopt;  // its path is expanded inside quotes
        }
        command.WorkingDirectory = std::u16string(system_folder);
        command.BatchPath = folder + std::u16string(kUpdateBatchName);
        // /S: the outer quotes go, the inner ones stay around the expanded path.
        command.CommandLine = start + u"/S /C \"\"%" + std::u16string(kBatchPathVariable) + u"%\"" + tail + u"\"";
    } else {
        command.WorkingDirectory = folder;
        command.CommandLine = start + u"/C .\\" + std::u16string(kUpdateBatchName) + tail;
    }
    return command;
}

}  // namespace core

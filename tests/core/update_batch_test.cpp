#include "core/update_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/batch_simulator.h"

namespace core {
namespace {

constexpr char16_t kSystem[] = u"C:\\Windows\\system32";

struct FolderCase {
    const char* label;
    std::u16string folder;
};

class UpdateBatchCommandFolders : public testing::TestWithParam<FolderCase> {};

// On a drive, the folder is the working directory and never stands on the
// command line, where the interpreter would split or expand it.
TEST_P(UpdateBatchCommandFolders, OnADriveTheBatchRunsInItsFolderByARelativeName) {
    const auto command = UpdateBatchCommand(kSystem, GetParam().folder, u"").value();
    EXPECT_EQ(command.Application, u"C:\\Windows\\system32\\cmd.exe");
    EXPECT_EQ(command.CommandLine, u"\"C:\\Windows\\system32\\cmd.exe\" /D /V:OFF /E:ON /C .\\clearn.bat");
    EXPECT_EQ(command.WorkingDirectory, GetParam().folder + u"\\");
    EXPECT_TRUE(command.BatchPath.empty());
    EXPECT_EQ(UpdateBatchCommand(kSystem, GetParam().folder, u"check").value().CommandLine,
              u"\"C:\\Windows\\system32\\cmd.exe\" /D /V:OFF /E:ON /C .\\clearn.bat check");
}

INSTANTIATE_TEST_SUITE_P(Folders, UpdateBatchCommandFolders,
                         testing::Values(FolderCase{"plain", u"C:\\Sombrix"},
                                         FolderCase{"program_files_x86", u"C:\\Program Files (x86)\\Kestrane\\Sombrix"},
                                         FolderCase{"ampersand_caret_at", u"C:\\Tools & More\\^caret @at"},
                                         FolderCase{"percent_bang", u"D:\\100%OS% !x!\\Sombrix"},
                                         FolderCase{"japanese", u"C:\\ツール (影)\\Sombrix"},
                                         // Only the working directory: nothing of it reaches the interpreter.
                                         FolderCase{"quote_and_line_break", u"C:\\a\" & calc\r\n\"b"}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return info.param.label; });

TEST(UpdateBatchCommand, AtADrivesRootTheWorkingDirectoryIsTheRootNotTheDrivesCurrentFolder) {
    for (const std::u16string root : {u"E:", u"E:\\"}) {
        EXPECT_EQ(UpdateBatchCommand(kSystem, root, u"").value().WorkingDirectory, u"E:\\");
    }
}

TEST(UpdateBatchCommand, OnAShareTheBatchIsFoundThroughTheEnvironmentFromTheSystemFolder) {
    const auto command = UpdateBatchCommand(kSystem, u"\\\\server\\share & co\\100%OS%", u"check").value();
    EXPECT_EQ(command.WorkingDirectory, kSystem) << "a share cannot be the interpreter's current directory";
    EXPECT_EQ(command.BatchPath, u"\\\\server\\share & co\\100%OS%\\clearn.bat");
    EXPECT_EQ(command.CommandLine,
              u"\"C:\\Windows\\system32\\cmd.exe\" /D /V:OFF /E:ON /S /C \"\"%SOMBRIX_UPDATE_BATCH%\" check\"");
    EXPECT_EQ(command.CommandLine.find(u"share"), std::u16string::npos);
}

struct UnquotableCase {
    const char* label;
    std::u16string text;
};

void PrintTo(const UnquotableCase& c, std::ostream* os) {
    *os << c.label;
}

// A quote or a line break would end the quotes around a name, and what
// follows would run as commands: such a name gets no batch and no command.
const auto kUnquotable =
    testing::Values(UnquotableCase{"quote", u"a\" & calc & \"b"}, UnquotableCase{"line_break", u"a\r\ncalc & b"},
                    UnquotableCase{"line_feed", u"a\ncalc"}, UnquotableCase{"control_character", u"a\x1a b"});

class UnquotableBatchNames : public testing::TestWithParam<UnquotableCase> {};

TEST_P(UnquotableBatchNames, GetNoBatchRatherThanOneThatRunsWhatFollowsTheQuote) {
    EXPECT_FALSE(UpdateBatchText(GetParam().text + u".exe", kSystem).has_value());
    EXPECT_FALSE(UpdateBatchText(u"Sombrix.exe", u"C:\\" + GetParam().text).has_value()) << "as the system folder";
}

INSTANTIATE_TEST_SUITE_P(Names, UnquotableBatchNames, kUnquotable,
                         [](const testing::TestParamInfo<UnquotableCase>& info) { return info.param.label; });

class UnquotableShares : public testing::TestWithParam<UnquotableCase> {};

TEST_P(UnquotableShares, GetNoCommandRatherThanOneThatRunsWhatFollowsTheQuote) {
    EXPECT_FALSE(UpdateBatchCommand(kSystem, u"\\\\server\\" + GetParam().text, u"").has_value());
    EXPECT_FALSE(UpdateBatchCommand(u"C:\\" + GetParam().text, u"C:\\Sombrix", u"").has_value())
        << "as the system folder";
}

INSTANTIATE_TEST_SUITE_P(Folders, UnquotableShares, kUnquotable,
                         [](const testing::TestParamInfo<UnquotableCase>& info) { return info.param.label; });

// The swap itself, run line by line through the simulated interpreter.

constexpr char16_t kN[] = u"Sombrix.exe";
constexpr char16_t kNew[] = u"Sombrix.exe_";
constexpr char16_t kOld[] = u"Sombrix.exe.old";
constexpr char16_t kBatch[] = u"clearn.bat";
constexpr char16_t kShare[] = u"\\\\server\\share & co\\100%OS%";

// The folder as the updater leaves it: the batch, the running program, the new one.
BatchFolder Ready() {
    // The contents are mere labels. They travel with a file when it is copied or moved, so a test
    // can tell which program stands under a name after the swap.
    return {{kBatch, "batch"}, {kN, "old"}, {kNew, "new"}};
}

std::vector<std::u16string> DeletedNames(const BatchRun& run) {
    std::vector<std::u16string> names;
    for (const auto& operation : run.Operations) {
        if (operation.Op == BatchOp::Delete && operation.Succeeded) {
            names.push_back(operation.Names.front());
        }
    }
    return names;
}

// What must hold on every path, whatever fails: no command takes the program
// away, no command (a deletion or a replacement) takes away the last copy that
// can run (the program, the new one or the kept copy of the old), every start
// is the program with the restart switch, and the batch removes itself only as
// its last act. Each step is judged by the folder it found: what someone else
// took away in the meantime is not the batch's doing.
void ExpectSafeThroughout(const BatchWorld& world, const BatchRun& run, const std::u16string& exe) {
    ASSERT_EQ(run.Failure, "");
    ASSERT_TRUE(run.ExitCode.has_value());
    std::set<std::string> runnable;
    for (const auto& name : {exe, exe + u"_"}) {
        const auto found = world.Files.find(name);
        if (found != world.Files.end() && !world.ContentsThatCannotStart.contains(found->second)) {
            runnable.insert(found->second);
        }
    }
    const std::u16string copies[] = {exe, exe + u"_", exe + u".old"};
    const auto holds_runnable = [&](const BatchFolder& folder) {
        return std::any_of(std::begin(copies), std::end(copies), [&](const std::u16string& name) {
            const auto found = folder.find(name);
            return found != folder.end() && runnable.contains(found->second);
        });
    };
    // The first command that breaks a rule is the one to show.
    const auto lost = std::find_if(run.Steps.begin(), run.Steps.end(), [&](const BatchStep& step) {
        return step.Before.contains(exe) && !step.Folder.contains(exe);
    });
    EXPECT_TRUE(lost == run.Steps.end()) << "no program after " << testing::PrintToString(lost->Text);
    const auto last_copy = std::find_if(run.Steps.begin(), run.Steps.end(), [&](const BatchStep& step) {
        return holds_runnable(step.Before) && !holds_runnable(step.Folder);
    });
    EXPECT_TRUE(last_copy == run.Steps.end())
        << "the last copy that runs is gone after " << testing::PrintToString(last_copy->Text);
    for (const auto& operation : run.Operations) {
        if (operation.Op == BatchOp::Delete && operation.Succeeded && operation.Names.front() == kBatch) {
            EXPECT_EQ(operation.Step + 1, run.Steps.size()) << "the batch removes itself last";
        }
    }
    for (const auto& start : run.Starts) {
        EXPECT_EQ(start.Name, exe);
        EXPECT_EQ(start.Arguments, (std::vector<std::u16string>{u"/a", u"/restart"}));
    }
}

struct SwapCase {
    const char* label;
    BatchFolder before = Ready();
    std::vector<BatchFault> faults = {};
    std::vector<BatchLoss> losses = {};
    bool new_cannot_start = false;  // the wrong word size, or quarantined
    std::vector<std::u16string> arguments = {};
    bool from_share = false;
    // What the user finds afterwards.
    int exit_code = 0;
    std::vector<std::pair<std::string, bool>> starts = {};  // the content started, and whether it ran
    BatchFolder after = {};
    std::vector<std::u16string> deleted = {};
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.label;
}

BatchWorld WorldOf(const SwapCase& c) {
    BatchWorld world;
    world.SystemFolder = kSystem;
    if (c.from_share) {
        world.ProgramFolder = kShare;
        world.StartsInSystemFolder = true;
    }
    world.Files = c.before;
    world.Faults = c.faults;
    world.Losses = c.losses;
    world.Arguments = c.arguments;
    if (c.new_cannot_start) {
        world.ContentsThatCannotStart = {"new"};
    }
    return world;
}

class UpdateBatchPaths : public testing::TestWithParam<SwapCase> {};

TEST_P(UpdateBatchPaths, EndsWithTheRightProgramAndNeverLeavesTheFolderWithoutOne) {
    const SwapCase& c = GetParam();
    const BatchWorld world = WorldOf(c);
    const BatchRun run = RunBatch(UpdateBatchText(kN, kSystem).value(), world);
    ASSERT_NO_FATAL_FAILURE(ExpectSafeThroughout(world, run, kN));

    EXPECT_EQ(run.ExitCode, c.exit_code);
    std::vector<std::pair<std::string, bool>> starts;
    for (const auto& start : run.Starts) {
        starts.emplace_back(start.Content, start.Started);
    }
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(run.Folder, c.after);
    EXPECT_EQ(DeletedNames(run), c.deleted);
    if (c.after == c.before) {
        // Not even for a moment.
        for (const auto& step : run.Steps) {
            EXPECT_EQ(step.Folder, c.before) << "after " << testing::PrintToString(step.Text);
        }
    }
}

const std::vector<std::pair<std::string, bool>> kNewRuns = {{"new", true}};
const std::vector<std::pair<std::string, bool>> kOldRuns = {{"old", true}};
const std::vector<std::pair<std::string, bool>> kOldRunsInstead = {{"new", false}, {"old", true}};

INSTANTIATE_TEST_SUITE_P(
    Paths, UpdateBatchPaths,
    testing::Values(
        SwapCase{.label = "happy_swap", .starts = kNewRuns, .after = {{kN, "new"}, {kOld, "old"}}, .deleted = {kBatch}},
        SwapCase{.label = "backup_held_for_a_while",
                 .faults = {{BatchOp::Copy, kOld, 5}},
                 .starts = kNewRuns,
                 .after = {{kN, "new"}, {kOld, "old"}},
                 .deleted = {kBatch}},
        SwapCase{.label = "stale_old_copy_is_replaced",
                 .before = {{kBatch, "batch"}, {kN, "old"}, {kNew, "new"}, {kOld, "older"}},
                 .starts = kNewRuns,
                 .after = {{kN, "new"}, {kOld, "old"}},
                 .deleted = {kBatch}},
        // Without a copy of the old program nothing is replaced.
        SwapCase{.label = "backup_fails_for_good",
                 .faults = {{BatchOp::Copy, kOld}},
                 .starts = kOldRuns,
                 .after = {{kN, "old"}},
                 .deleted = {kNew, kBatch}},
        SwapCase{.label = "place_waits_for_the_updater_to_end",
                 .faults = {{BatchOp::Move, kN, 5}},
                 .starts = kNewRuns,
                 .after = {{kN, "new"}, {kOld, "old"}},
                 .deleted = {kBatch}},
        SwapCase{.label = "place_fails_for_good",
                 .faults = {{BatchOp::Move, kNew}},
                 .starts = kOldRuns,
                 .after = {{kN, "old"}, {kOld, "old"}},
                 .deleted = {kNew, kBatch}},
        SwapCase{.label = "new_cannot_start",
                 .new_cannot_start = true,
                 .starts = kOldRunsInstead,
                 .after = {{kN, "old"}},
                 .deleted = {kBatch}},
        SwapCase{.label = "new_cannot_start_restore_held_for_a_while",
                 .faults = {{BatchOp::Move, kOld, 5}},
                 .new_cannot_start = true,
                 .starts = kOldRunsInstead,
                 .after = {{kN, "old"}},
                 .deleted = {kBatch}},
        // The old copy stays for the user to put back.
        SwapCase{.label = "new_cannot_start_restore_fails_for_good",
                 .faults = {{BatchOp::Move, kOld}},
                 .new_cannot_start = true,
                 .starts = {{"new", false}},
                 .after = {{kN, "new"}, {kOld, "old"}},
                 .deleted = {kBatch}},
        // A scanner takes the program away under the batch: the new one,
        // which may then be the only copy left, stays.
        SwapCase{.label = "program_taken_before_the_backup",
                 .losses = {{BatchOp::Copy, kN}},
                 .starts = {{"", false}},
                 .after = {{kNew, "new"}},
                 .deleted = {kBatch}},
        SwapCase{.label = "program_taken_while_the_new_is_held",
                 .faults = {{BatchOp::Move, kNew}},
                 .losses = {{BatchOp::Move, kN}},
                 .starts = {{"", false}},
                 .after = {{kNew, "new"}, {kOld, "old"}},
                 .deleted = {kBatch}},
        SwapCase{.label = "new_missing",
                 .before = {{kBatch, "batch"}, {kN, "old"}},
                 .exit_code = 1,
                 .after = {{kBatch, "batch"}, {kN, "old"}}},
        SwapCase{.label = "program_missing",
                 .before = {{kBatch, "batch"}, {kNew, "new"}},
                 .exit_code = 1,
                 .after = {{kBatch, "batch"}, {kNew, "new"}}},
        SwapCase{.label = "check", .arguments = {u"check"}, .exit_code = 73, .after = Ready()},
        SwapCase{.label = "check_before_the_new_is_there",
                 .before = {{kBatch, "batch"}, {kN, "old"}},
                 .arguments = {u"check"},
                 .exit_code = 73,
                 .after = {{kBatch, "batch"}, {kN, "old"}}},
        SwapCase{.label = "check_without_the_program",
                 .before = {{kBatch, "batch"}, {kNew, "new"}},
                 .arguments = {u"check"},
                 .exit_code = 1,
                 .after = {{kBatch, "batch"}, {kNew, "new"}}},
        SwapCase{.label = "from_a_share",
                 .from_share = true,
                 .starts = kNewRuns,
                 .after = {{kN, "new"}, {kOld, "old"}},
                 .deleted = {kBatch}},
        SwapCase{.label = "check_from_a_share",
                 .arguments = {u"check"},
                 .from_share = true,
                 .exit_code = 73,
                 .after = Ready()},
        SwapCase{.label = "share_unreachable",
                 .faults = {{BatchOp::Pushd, kShare}},
                 .from_share = true,
                 .exit_code = 1,
                 .after = Ready()}),
    [](const testing::TestParamInfo<SwapCase>& info) { return info.param.label; });

struct GiveUpCase {
    const char* label;
    std::vector<BatchFault> faults;
    bool new_cannot_start;
    BatchOp failing;  // the step that never succeeds
    const char16_t* name;
    int rounds;
    std::string runs;  // what runs at the end; empty for nothing
};

void PrintTo(const GiveUpCase& c, std::ostream* os) {
    *os << c.label;
}

class UpdateBatchGivesUp : public testing::TestWithParam<GiveUpCase> {};

TEST_P(UpdateBatchGivesUp, AfterItsRoundsWithASecondBetweenTwoTries) {
    const GiveUpCase& c = GetParam();
    BatchWorld world{.SystemFolder = kSystem, .Files = Ready(), .Faults = c.faults};
    if (c.new_cannot_start) {
        world.ContentsThatCannotStart = {"new"};
    }
    const BatchRun run = RunBatch(UpdateBatchText(kN, kSystem).value(), world);
    ASSERT_NO_FATAL_FAILURE(ExpectSafeThroughout(world, run, kN));

    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(std::count_if(run.Operations.begin(), run.Operations.end(),
                            [&](const BatchOperation& operation) {
                                return operation.Op == c.failing &&
                                       std::find(operation.Names.begin(), operation.Names.end(), c.name) !=
                                           operation.Names.end();
                            }),
              c.rounds);
    EXPECT_EQ(run.Seconds, c.rounds - 1);
    std::string running;
    for (const auto& start : run.Starts) {
        if (start.Started) {
            running = start.Content;
        }
    }
    EXPECT_EQ(running, c.runs);
}

// The placing loop appears twice because its move can be blocked at either end: the new file is
// held, or the updater still holds the program to be replaced. Restoring is reached only after a
// failed start, so that case alone sets new_cannot_start.
INSTANTIATE_TEST_SUITE_P(
    Loops, UpdateBatchGivesUp,
    testing::Values(
        GiveUpCase{"backup", {{BatchOp::Copy, kOld}}, false, BatchOp::Copy, kOld, kBatchBackupRounds, "old"},
        GiveUpCase{"place_new_held", {{BatchOp::Move, kNew}}, false, BatchOp::Move, kNew, kBatchPlaceRounds, "old"},
        GiveUpCase{
            "place_updater_never_ends", {{BatchOp::Move, kN}}, false, BatchOp::Move, kN, kBatchPlaceRounds, "old"},
        GiveUpCase{"restore", {{BatchOp::Move, kOld}}, true, BatchOp::Move, kOld, kBatchRestoreRounds, ""}),
    [](const testing::TestParamInfo<GiveUpCase>& info) { return info.param.label; });

// The longest path: every loop runs to its last round, and the batch still ends.
TEST(UpdateBatchGivesUp, EvenWhenEveryLoopRunsToItsBound) {
    BatchWorld world{.SystemFolder = kSystem,
                     .Files = Ready(),
                     .Faults = {{BatchOp::Copy, kOld, kBatchBackupRounds - 1},
                                {BatchOp::Move, kNew, kBatchPlaceRounds - 1},
                                {BatchOp::Move, kOld}},
                     .ContentsThatCannotStart = {"new"}};
    const BatchRun run = RunBatch(UpdateBatchText(kN, kSystem).value(), world);
    ASSERT_NO_FATAL_FAILURE(ExpectSafeThroughout(world, run, kN));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Seconds, kBatchBackupRounds + kBatchPlaceRounds + kBatchRestoreRounds - 3);
    EXPECT_EQ(run.Folder, (BatchFolder{{kN, "new"}, {kOld, "old"}}));
}

struct NameCase {
    const char* label;
    std::u16string name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class UpdateBatchNames : public testing::TestWithParam<NameCase> {};

// Whatever the name holds, the interpreter reads back exactly the program's
// files: nothing is split at a blank or "&", nothing expanded at "%" or "!".
TEST_P(UpdateBatchNames, TheSwapNamesExactlyTheProgramsFiles) {
    const std::u16string n = GetParam().name;
    const BatchWorld world{.SystemFolder = kSystem, .Files = {{kBatch, "batch"}, {n, "old"}, {n + u"_", "new"}}};
    const BatchRun run = RunBatch(UpdateBatchText(n, kSystem).value(), world);
    ASSERT_NO_FATAL_FAILURE(ExpectSafeThroughout(world, run, n));

    std::set<std::u16string> named;
    for (const auto& step : run.Steps) {
        named.insert(step.Files.begin(), step.Files.end());
    }
    EXPECT_EQ(named, (std::set<std::u16string>{kBatch, n, n + u"_", n + u".old"}));
    EXPECT_EQ(run.ExitCode, 0);
    ASSERT_EQ(run.Starts.size(), 1u);
    EXPECT_EQ(run.Starts[0].Content, "new");
    EXPECT_TRUE(run.Starts[0].Started);
    EXPECT_EQ(run.Folder, (BatchFolder{{n, "new"}, {n + u".old", "old"}}));
}

// Apart from the Japanese one, the names hold marks with a meaning in a batch file: variables,
// argument references such as %1 and %~dp0, delayed expansion, an escape, parentheses or a leading
// "@".
INSTANTIATE_TEST_SUITE_P(Names, UpdateBatchNames,
                         testing::Values(NameCase{"percent_variable", u"100%PATH% sure.exe"},
                                         NameCase{"percent_arguments", u"%~dp0%1 50%.exe"},
                                         NameCase{"bang_caret_ampersand", u"a!b!^c & d.exe"},
                                         NameCase{"at_parens_blanks", u"@Sombrix (x86) .exe"},
                                         NameCase{"japanese", u"影 ツール.exe"}),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.label; });

// The simulation is only worth its verdicts if it refuses what it cannot
// vouch for and expands what the interpreter expands.
struct InstrumentCase {
    const char* label;
    std::u16string text;
    std::optional<int> exit_code;  // none: the run must stop with a failure
};

void PrintTo(const InstrumentCase& c, std::ostream* os) {
    *os << c.label;
}

class BatchSimulator : public testing::TestWithParam<InstrumentCase> {};

TEST_P(BatchSimulator, StopsOnWhatItCannotVouchForAndExpandsLikeTheInterpreter) {
    const InstrumentCase& c = GetParam();
    // The file's name holds a literal %PATH%, which the last two scripts rely on. With single
    // percents the name is expanded and not found, so the script runs off its end with code 0;
    // with doubled percents it is found and the code is 5.
    const BatchWorld world{.SystemFolder = kSystem, .Files = {{u"100%PATH% sure.exe", "x"}}};
    const BatchRun run = RunBatch(c.text, world);
    // Tests whether a code is expected, not its value: an expected 0 also comes this way.
    if (c.exit_code) {
        EXPECT_EQ(run.Failure, "");
        EXPECT_EQ(run.ExitCode, c.exit_code);
    } else {
        EXPECT_NE(run.Failure, "");
        EXPECT_FALSE(run.ExitCode.has_value());
    }
}

// The first six scripts must end in a failure, not in a guess. The endless loop also needs
// RunBatch to put a bound on a run; without one this test would hang.
INSTANTIATE_TEST_SUITE_P(
    Instrument, BatchSimulator,
    testing::Values(InstrumentCase{"endless_loop", u":a\r\ngoto a\r\n", std::nullopt},
                    InstrumentCase{"unknown_command", u"ren \"a\" \"b\"\r\n", std::nullopt},
                    InstrumentCase{"unquoted_ampersand", u"del /f a & b.exe\r\n", std::nullopt},
                    InstrumentCase{"ping_from_the_search_path", u"ping -n 2 127.0.0.1 >nul\r\n", std::nullopt},
                    InstrumentCase{"missing_label", u"goto nowhere\r\n", std::nullopt},
                    InstrumentCase{"bare_line_feed", u"@ECHO OFF\nexit /b 2\n", std::nullopt},
                    InstrumentCase{"single_percent_expands", u"if exist \"100%PATH% sure.exe\" exit /b 5\r\n", 0},
                    InstrumentCase{"double_percent_is_one", u"if exist \"100%%PATH%% sure.exe\" exit /b 5\r\n", 5}),
    [](const testing::TestParamInfo<InstrumentCase>& info) { return info.param.label; });

}  // namespace
}  // namespace core

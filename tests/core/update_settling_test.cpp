#include "core/update_settling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace core {
namespace {

struct SettlingCase {
    const char* label;
    bool journal_found;
    std::optional<UpdateJournal> journal;
    std::u16string running_version;
    Settling expected;
    bool asks_version;
};

class SettlingOfJournal : public testing::TestWithParam<SettlingCase> {};

TEST_P(SettlingOfJournal, KeepsOnlyWhatTheRunningVersionInstalled) {
    const SettlingCase& c = GetParam();
    bool asked = false;
    EXPECT_EQ(SettlingOf(c.journal_found, c.journal,
                         [&] {
                             asked = true;
                             return c.running_version;
                         }),
              c.expected);
    EXPECT_EQ(asked, c.asks_version);
}

INSTANTIATE_TEST_SUITE_P(
    Journals, SettlingOfJournal,
    testing::Values(SettlingCase{"none", false, std::nullopt, u"2.0.0.0", Settling::Forget, false},
                    SettlingCase{"a_journal_that_cannot_be_read_is_left", true, std::nullopt, u"2.0.0.0",
                                 Settling::Leave, false},
                    SettlingCase{"the_new_version_runs", true, UpdateJournal{u"2.0.0.0", {u"a.txt"}, {}}, u"2.0.0.0",
                                 Settling::Keep, true},
                    SettlingCase{"the_old_version_runs", true, UpdateJournal{u"2.0.0.0", {u"a.txt"}, {}}, u"1.0.0.0",
                                 Settling::Undo, true},
                    SettlingCase{"no_version_to_run_is_always_undone", true, UpdateJournal{u"", {u"a.txt"}, {}}, u"",
                                 Settling::Undo, false},
                    SettlingCase{"a_program_without_a_version", true, UpdateJournal{u"2.0.0.0", {}, {}}, u"",
                                 Settling::Undo, true}),
    [](const testing::TestParamInfo<SettlingCase>& info) { return info.param.label; });

struct UndoCase {
    const char* label;
    bool old_kept;
    bool still_staged;
    bool target_exists;
    FileUndo expected;
};

class FileUndoOfFile : public testing::TestWithParam<UndoCase> {};

TEST_P(FileUndoOfFile, PutsBackWhatWasReplacedAndRemovesOnlyWhatMovedIn) {
    const UndoCase& c = GetParam();
    EXPECT_EQ(FileUndoOf(c.old_kept, c.still_staged, c.target_exists), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileUndoOfFile,
    testing::Values(UndoCase{"replaced", true, false, true, FileUndo::PutOldBack},
                    UndoCase{"replaced_and_the_new_one_gone", true, false, false, FileUndo::PutOldBack},
                    UndoCase{"moved_in_with_nothing_before", false, false, true, FileUndo::RemoveMovedIn},
                    UndoCase{"never_moved_in", false, true, false, FileUndo::LeaveAsIs},
                    UndoCase{"never_moved_in_beside_a_users_file", false, true, true, FileUndo::LeaveAsIs},
                    UndoCase{"gone_already", false, false, false, FileUndo::LeaveAsIs}),
    [](const testing::TestParamInfo<UndoCase>& info) { return info.param.label; });

TEST(SettledEnd, IsUnfinishedOnlyForAnUndoThatCouldNotPutEverythingBack) {
    EXPECT_EQ(SettledEnd(Settling::Forget, true), StagedUpdateEnd::None);
    EXPECT_EQ(SettledEnd(Settling::Keep, true), StagedUpdateEnd::Done);
    EXPECT_EQ(SettledEnd(Settling::Undo, true), StagedUpdateEnd::Undone);
    EXPECT_EQ(SettledEnd(Settling::Undo, false), StagedUpdateEnd::Unfinished);
    EXPECT_EQ(SettledEnd(Settling::Leave, true), StagedUpdateEnd::Unreadable);
}

TEST(UpdateDidNotTake, OnlyWhereTheUpdatesFilesWentBackOrStillMust) {
    EXPECT_FALSE(UpdateDidNotTake(StagedUpdateEnd::None));
    EXPECT_FALSE(UpdateDidNotTake(StagedUpdateEnd::Done));
    EXPECT_TRUE(UpdateDidNotTake(StagedUpdateEnd::Undone));
    EXPECT_TRUE(UpdateDidNotTake(StagedUpdateEnd::Unfinished));
    EXPECT_TRUE(UpdateDidNotTake(StagedUpdateEnd::Unreadable)) << "the user hears that the update failed";
}

}  // namespace
}  // namespace core

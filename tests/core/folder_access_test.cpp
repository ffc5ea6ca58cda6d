// Where the version page offers to run the update as administrator, and the
// staging folder's access list.
#include "core/folder_access.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace core {
namespace {

struct ElevationCase {
    const char* name;
    bool offers_update;
    FolderWriteAccess access;
    bool offered;
};

class ElevationOffer : public testing::TestWithParam<ElevationCase> {};

TEST_P(ElevationOffer, OnlyWhereTheUserCannotWriteTheFolder) {
    const ElevationCase& c = GetParam();
    EXPECT_EQ(OffersElevation(c.offers_update, c.access), c.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ElevationOffer,
    testing::Values(ElevationCase{"a_folder_the_user_writes", true, FolderWriteAccess::Writable, false},
                    ElevationCase{"a_folder_for_administrators", true, FolderWriteAccess::Denied, true},
                    ElevationCase{"a_read_only_medium", true, FolderWriteAccess::Failed, false},
                    ElevationCase{"no_update_offered", false, FolderWriteAccess::Denied, false}),
    CaseName{});

TEST(StagingFolderSecurity, GrantsTheOwnerAndTheSystemAloneAndInheritsNothing) {
    EXPECT_EQ(StagingFolderSecurity(u"S-1-5-32-544"), u"D:P(A;OICI;FA;;;S-1-5-32-544)(A;OICI;FA;;;SY)");
}

}  // namespace
}  // namespace core

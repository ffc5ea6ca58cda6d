// The entry point of the Wine test programs: each test process starts from
// the desktop that FreshStart makes, unless it was started for a helper job.
#include <gtest/gtest.h>

#include "fresh_start.h"
#include "helper_job.h"

int main(int argc, char** argv) {
    if (const auto exit_code = testsupport::RunHelperJobIfAsked()) {
        return *exit_code;
    }
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new testsupport::FreshStart);
    return RUN_ALL_TESTS();
}

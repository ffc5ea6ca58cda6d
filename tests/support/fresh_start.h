#pragma once

// Every Wine test process starts from the same desktop, whatever ran before
// it or was killed half-way (a ctest timeout runs no TearDown and no
// destructor): the programs, interpreters and file holders of earlier tests
// are ended, the test web server is as new, and every change that a test
// noted in the undo journal is taken back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// Set for a test process that a test starts as its helper, which must leave
// its parent's programs and changes alone.
inline constexpr wchar_t kNestedTestRun[] = L"SOMBRIX_NESTED_TEST_RUN";

class FreshStart : public testing::Environment {
public:
    void SetUp() override;
};

// Ends every process that no test of this process started: all but Wine's
// own, the run's desktop keeper, this process and those it was started by.
// Their image names and ids.
std::vector<std::wstring> EndLeftoverProcesses();

}  // namespace testsupport

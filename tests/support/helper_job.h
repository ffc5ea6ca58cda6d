#pragma once

// A test program that one of its own tests starts again for another job than
// running tests (a process to be killed half-way, say): the test names the
// job in kHelperJob, and main runs the job instead of the tests.
#include <optional>

namespace testsupport {

inline constexpr wchar_t kHelperJob[] = L"SOMBRIX_TEST_HELPER_JOB";

using HelperJob = int (*)();

// Registers a job under a name, from a static object beside the test that starts it.
struct HelperJobRegistration {
    HelperJobRegistration(const wchar_t* name, HelperJob job);
};

// The exit code of the job that this process was started for, if any.
std::optional<int> RunHelperJobIfAsked();

}  // namespace testsupport

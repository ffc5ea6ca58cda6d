#include "helper_job.h"

#include <windows.h>

#include <map>
#include <string>

namespace testsupport {

namespace {

std::map<std::wstring, HelperJob>& Jobs() {
    static std::map<std::wstring, HelperJob> jobs;
    return jobs;
}

}  // namespace

HelperJobRegistration::HelperJobRegistration(const wchar_t* name, HelperJob job) { Jobs()[name] = job; }

std::optional<int> RunHelperJobIfAsked() {
    wchar_t name[256] = {};
    if (::GetEnvironmentVariableW(kHelperJob, name, 256) == 0) {
        return std::nullopt;
    }
    const auto job = Jobs().find(name);
    return job == Jobs().end() ? 2 : job->second();
}

}  // namespace testsupport

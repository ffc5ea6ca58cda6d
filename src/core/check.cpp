/*
 * Formats a failed assertion in a fixed stack buffer, cutting a long message short, passes it to
 * the reporter held in an atomic pointer, and aborts even when the reporter returns.
 */
#include "core/check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {
void ReportToStandardError(const char* message) { std::fputs(message, stderr); }

std::atomic<AssertionReporter> gReporter{&ReportToStandardError};
}  // namespace

void SetAssertionReporter(AssertionReporter reporter) {
    gReporter.store(reporter != nullptr ? reporter : &ReportToStandardError);
}

void AssertionFailed(const char* expression, const char* file, int line) {
    char message[512];
    std::snprintf(message, sizeof message, "%s(%d): assertion failed: %s\n", file, line, expression);
    gReporter.load()(message);
    std::abort();
}

}  // namespace core

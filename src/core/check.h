#pragma once
// SOMBRIX_ASSERT: a precondition that must never fail, in every build. A
// broken one is reported (the program's host sends it to the debugger output)
// and ends the program, rather than going on with a wrong index or object.

namespace core {

using AssertionReporter = void (*)(const char* message);

// Where failed assertions are reported; stderr until a host sets one.
void SetAssertionReporter(AssertionReporter reporter);

[[noreturn]] void AssertionFailed(const char* expression, const char* file, int line);

}  // namespace core

#define SOMBRIX_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::core::AssertionFailed(#condition, __FILE__, __LINE__))

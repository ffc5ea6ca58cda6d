#pragma once

// What file_holder.exe tells the test that started it while it runs, through
// a small block of shared memory that the test makes (--status NAME): which
// path it is still trying to open, and how often it has failed to, so that a
// test can wait for a try that fails rather than for a while, and say why a
// hold never came about.
#include <windows.h>

namespace testsupport {

struct FileHolderStatus {
    volatile LONG FailedTries;  // opens that failed, every path together
    volatile LONG PathIndex;    // the path being opened now (or last), from 0
    volatile LONG LastError;    // the error of the last open that failed
};

// The holder's exit codes.
inline constexpr DWORD kHolderHeldForTheWholeTime = 0;  // or until the owner ended
inline constexpr DWORD kHolderBadCommandLine = 1;
inline constexpr DWORD kHolderGaveUp = 2;  // a path could not be opened (PathIndex, LastError)
inline constexpr DWORD kHolderCannotSignal = 3;
inline constexpr DWORD kHolderReleased = 4;  // ended by the test (HeldFiles::Release)

}  // namespace testsupport

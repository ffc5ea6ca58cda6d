/*
 * Formats a failure as one line for the debugger. The public functions pass Emit a callable
 * instead of finished text, so that the allocations happen inside Emit's try block and running out
 * of memory there does not break their noexcept promise.
 */
#include "win32/trace.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/trace_text.h"
#include "win32/wide.h"

namespace ui {

namespace {
template <typename MakeWhat>
void Emit(std::u16string_view where, const MakeWhat& make_what) noexcept {
    try {
        const std::u16string line = core::TraceLine(where, make_what());
        ::OutputDebugStringW(W(line));
    } catch (const std::exception&) {
        // No memory for the line: that much still goes out.
        ::OutputDebugStringW(L"(a trace line was lost: out of memory)\n");
    }
}
}  // namespace

void Trace(std::u16string_view where, std::u16string_view what) noexcept {
    Emit(where, [what] { return what; });
}

void TraceError(std::u16string_view where, unsigned long error) noexcept {
    Emit(where, [error] { return core::SystemErrorTraceText(static_cast<std::uint32_t>(error)); });
}

void TraceStatus(std::u16string_view where, long status) noexcept {
    Emit(where, [status] { return core::StatusTraceText(static_cast<std::uint32_t>(status)); });
}

void TraceException(std::u16string_view where, const std::exception_ptr& error) noexcept {
    // The default argument is null when no exception is being handled, and rethrowing a null
    // pointer is not allowed.
    if (!error) {
        Trace(where, core::kUnknownExceptionText);
        return;
    }
    try {
        // Rethrowing is how the type behind an exception_ptr is found.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // The lambda refers to e, which works because Emit calls it before this block ends.
        Emit(where, [&e] { return core::ExceptionTraceText(e.what()); });
    } catch (...) {
        Trace(where, core::kUnknownExceptionText);
    }
}

}  // namespace ui

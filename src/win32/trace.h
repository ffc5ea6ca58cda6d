#pragma once
// The debugger trace: one line of debugger output (OutputDebugString) for
// each failure that the program goes on past without telling its user, with
// the system's error code wherever the system gives one. A debugger or a
// trace tool shows it; nobody else sees it. Never throws: it is called from
// catch blocks and from threads that must end in order.

#include <exception>
#include <string_view>

namespace ui {

// "where: what".
void Trace(std::u16string_view where, std::u16string_view what) noexcept;
// With a system error code: GetLastError, a WinHTTP error, a registry result.
void TraceError(std::u16string_view where, unsigned long error) noexcept;
// With an HRESULT or an NTSTATUS.
void TraceStatus(std::u16string_view where, long status) noexcept;
// With the exception being handled (or error): what() of a std::exception,
// a fixed text for anything else.
void TraceException(std::u16string_view where, const std::exception_ptr& error = std::current_exception()) noexcept;

}  // namespace ui

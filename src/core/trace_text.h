#pragma once
// The text of the debugger trace: one line for each failure that the program
// goes on past, for whoever has to find out later why something did not happen.

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// What an exception of no standard type says: it carries no text of its own.
inline constexpr std::u16string_view kUnknownExceptionText = u"exception of no standard type";

// "where: what" and a line feed. Control characters (the line breaks of a
// what(), say) become spaces, so that one failure stays one line.
std::u16string TraceLine(std::u16string_view where, std::u16string_view what);

// A system error code (GetLastError, WinHTTP) in decimal, as the system's
// documentation lists them: "error 12002".
std::u16string SystemErrorTraceText(std::uint32_t code);

// An HRESULT or NTSTATUS in eight hexadecimal digits, as the documentation
// lists them: "status 0x80070005".
std::u16string StatusTraceText(std::uint32_t status);

// An exception's what(), read as UTF-8 (a broken sequence shows as U+FFFD);
// none or an empty one says so.
std::u16string ExceptionTraceText(const char* what);

}  // namespace core

#pragma once
// Splitting a Windows path at its last separator ('\' or '/'), and joining one.

#include <string>
#include <string_view>

namespace core {

// The folder part without its trailing separator: "C:\a\b.exe" gives "C:\a".
// Empty when the path has no separator.
std::u16string_view FolderOf(std::u16string_view path);

// The folder part with its trailing separator, ready to have a name
// appended: "C:\a\b.exe" gives "C:\a\". Empty when the path has no separator.
std::u16string_view FolderWithSeparatorOf(std::u16string_view path);

// The part after the last separator; the whole path when it has none.
std::u16string_view FileNameOf(std::u16string_view path);

// A name inside a folder: the folder, a backslash, the name. The folder comes
// without a trailing separator, as FolderOf gives it ("C:" for a drive's
// root); nothing is trimmed, so "C:\" would give "C:\\name".
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// A program's own path in the form every file call takes: the system may give
// it with the long-path prefix ("\\?\C:\...", "\\?\UNC\server\share\..."),
// and Wine gives a share's as "UNC\server\share\...".
std::u16string DosPathOfModule(std::u16string_view path);

}  // namespace core

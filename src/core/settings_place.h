#pragma once

#include <optional>

#include "core/process_rights.h"

namespace core {

// Where "property.ini" lives for this run.
enum class SettingsPlace {
    CurrentDirectory,  // beside the program that is started from there (a portable copy)
    UserAppData,       // the user's own %APPDATA%\Sombrix
};

// What the current directory says about the file, each asked only when the
// choice needs it.
class SettingsFolderFacts {
public:
    virtual ~SettingsFolderFacts() = default;
    virtual bool FileExists() const = 0;
    // Whether this process can make the file there, found out by making it.
    virtual bool CanCreate() const = 0;
    // Whether the user's normal (unelevated) rights could make it there;
    // nothing when they cannot be had.
    virtual std::optional<bool> UserCanCreate() const = 0;
};

// A file that is there is used. Otherwise the current directory takes a new
// one only where the user's normal rights could make it: an elevated run
// chooses as the user's unelevated runs will, so they later read and save the
// same file; and it never makes a new one there when it cannot tell.
SettingsPlace ChooseSettingsPlace(const ProcessRights& rights, const SettingsFolderFacts& folder);

}  // namespace core

#pragma once

#include <string>

#include "core/folder_access.h"

namespace ui {

// Makes folder anew with the access list of core::StagingFolderSecurity for
// this process's owner SID: nobody else can plant or change anything in it.
// Fails when anything (a file, a folder, a link) already stands there.
bool CreateOwnerOnlyFolder(const std::u16string& folder);

// Whether this process can create a file in folder: a real try with a
// private name, removed again at once.
core::FolderWriteAccess FolderWriteAccessOf(const std::u16string& folder);

}  // namespace ui

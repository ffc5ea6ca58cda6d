#include "core/folder_access.h"

namespace core {

bool OffersElevation(bool offers_update, FolderWriteAccess access) {
    return offers_update && access == FolderWriteAccess::Denied;
}

std::u16string StagingFolderSecurity(std::u16string_view owner_sid) {
    // P: protected, so nothing the program's folder grants flows in; OICI:
    // what is made inside gets the same two entries.
    return u"D:P(A;OICI;FA;;;" + std::u16string(owner_sid) + u")(A;OICI;FA;;;SY)";
}

}  // namespace core

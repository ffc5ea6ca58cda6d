#pragma once

#include "core/process_name_source.h"

namespace ui {

// The executable names of running processes, asked of the system with the
// least access there is, which it grants for programs that run elevated too.
class SystemProcessNames final : public core::ProcessNameSource {
public:
    std::u16string ExecutableName(std::uint32_t pid) override;
};

}  // namespace ui

#include "core/window_program.h"

#include "core/window_rules.h"

namespace core {

bool TakesProgramFromHostedApp(std::u16string_view class_name) {
    return SameClassName(class_name, PackagedFrameClassName);
}

std::uint32_t ProgramProcessId(WindowReader& reader, WindowHandle window, std::u16string_view class_name) {
    if (TakesProgramFromHostedApp(class_name)) {
        const WindowHandle app = reader.ChildOfClass(window, PackagedAppClassName);
        const std::uint32_t pid = app != 0 ? reader.ProcessId(app) : 0;
        if (pid != 0) {
            return pid;
        }
    }
    return reader.ProcessId(window);
}

}  // namespace core

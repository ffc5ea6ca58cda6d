#pragma once

#include <cstdint>
#include <string>

namespace core {

// What the system tells about a running process. The program asks the
// system; the tests a table of their own.
class ProcessNameSource {
public:
    virtual ~ProcessNameSource() = default;

    // The file name of the process's executable, without its folder
    // ("notepad.exe"); empty when the system refuses to tell or the process
    // has gone.
    virtual std::u16string ExecutableName(std::uint32_t pid) = 0;
};

}  // namespace core

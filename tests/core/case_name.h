#pragma once

#include <cctype>
#include <string>

namespace core {

// A table case's label as GoogleTest takes it for a test name: letters and
// digits, everything else an underscore.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    }
};

}  // namespace core

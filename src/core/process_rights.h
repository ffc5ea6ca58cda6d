#pragma once

namespace core {

// What the system says of this process's rights, read once where a start or
// the settings depend on it.
class ProcessRights {
public:
    virtual ~ProcessRights() = default;
    // Whether the process runs with administrator rights (its token is
    // elevated): what it may write and what may send it messages differ from
    // the user's normal rights.
    virtual bool Elevated() const = 0;
};

}  // namespace core

#pragma once

#include <functional>

#include "win32/window.h"

namespace ui {

// Runs OnTimer every interval milliseconds on the UI thread while enabled.
class Timer : private Window {
public:
    explicit Timer(unsigned interval_ms);
    ~Timer() override;

    void SetEnabled(bool enabled);
    bool Enabled() const { return fEnabled; }

    std::function<void()> OnTimer;

private:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    unsigned fInterval;
    bool fEnabled = false;
};

}  // namespace ui

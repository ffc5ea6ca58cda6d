#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "wine_test_support.h"

namespace testsupport {

// Drives a modal dialog from another thread while the test's thread sits in
// the dialog's loop: waits for a visible top-level window of this process of
// the given class (and owner, when one is given), runs drive on it, and tells
// whether it was found.
class DialogDriver {
public:
    DialogDriver(const wchar_t* class_name, HWND owner, std::function<void(HWND)> drive)
        : fThread([this, class_name, owner, drive = std::move(drive)] {
              HWND dialog = nullptr;
              // Generous: some dialogs come only after a network round trip.
              WaitUntil(
                  [&] {
                      for (HWND w : TopLevelWindowsOf(::GetCurrentProcessId(), class_name)) {
                          if (::IsWindowVisible(w) && (!owner || ::GetWindow(w, GW_OWNER) == owner)) {
                              dialog = w;
                          }
                      }
                      return dialog != nullptr;
                  },
                  std::chrono::seconds(60));
              if (dialog) {
                  drive(dialog);
                  fFound = true;
              }
          }) {}
    ~DialogDriver() { Join(); }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool Found() {
        Join();
        return fFound;
    }

private:
    void Join() {
        if (fThread.joinable()) {
            fThread.join();
        }
    }

    std::atomic<bool> fFound{false};
    std::thread fThread;
};

}  // namespace testsupport

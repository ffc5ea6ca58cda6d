#pragma once

#include <atomic>
#include <functional>

namespace ui {

// A worker thread object: created suspended, started with Start, asked to
// stop through an atomic flag, and freed by itself once its body has returned
// and OnTerminate has run on the UI thread (through Application::Synchronize).
// An exception that leaves the body ends it quietly; OnTerminate still runs.
class Thread {
public:
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body at idle priority or normal priority. False when no
    // thread could be made: the object is gone then (OnTerminate never runs)
    // and its owner must forget it.
    bool Start(bool idle_priority);
    // For tests: the next count starts fail as if the system had no thread to give.
    static void FailNextStarts(int count);

    // Asks the body to stop; does not wait.
    void Terminate() { fTerminated.store(true); }
    bool Terminated() const { return fTerminated.load(); }

    std::function<void()> OnTerminate;

protected:
    Thread() = default;
    virtual ~Thread() = default;  // only the thread itself deletes the object
    virtual void Execute() = 0;

private:
    static unsigned long __stdcall Run(void* self);

    std::atomic<bool> fTerminated{false};
};

}  // namespace ui

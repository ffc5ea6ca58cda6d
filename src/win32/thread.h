#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace ui {

class Thread;

// What a worker and its owner's link (WorkerLink) share: the worker for as
// long as it exists. The worker empties it, under the lock, just before it
// frees itself; the owner reaches the worker only under the same lock.
struct WorkerSlot {
    std::mutex lock;
    Thread* worker = nullptr;
};

// A worker thread object: created suspended, started with Start, asked to
// stop through an atomic flag, and freed by itself once its body has returned
// and OnTerminate has run on the UI thread (through Application::Synchronize).
// An exception that leaves the body ends it quietly; OnTerminate still runs.
class Thread {
public:
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the body at normal priority: every worker of ours mostly waits,
    // and one that ran below the busy programs of the machine would wait
    // for seconds when every core is busy. False when no thread could be
    // made: the object is gone then (OnTerminate never runs) and its owner
    // must forget it.
    bool Start();
    // For tests: the next count starts fail as if the system had no thread to give.
    static void FailNextStarts(int count);

    // Asks the body to stop; does not wait.
    void Terminate() { fTerminated.store(true); }
    bool Terminated() const { return fTerminated.load(); }

    std::function<void()> OnTerminate;

    // Drops every callback to the owner: after it (on the UI thread), none of
    // them runs. Workers with callbacks of their own add theirs.
    virtual void DetachCallbacks() { OnTerminate = nullptr; }
    // Shares the slot with an owner's link; before Start.
    void LinkTo(std::shared_ptr<WorkerSlot> slot) { fSlot = std::move(slot); }

protected:
    Thread() = default;
    virtual ~Thread() = default;  // only the thread itself deletes the object
    virtual void Execute() = 0;

private:
    static unsigned long __stdcall Run(void* self);
    // Empties the slot an owner may still reach the worker through.
    static void Forget(Thread* self);

    std::atomic<bool> fTerminated{false};
    std::shared_ptr<WorkerSlot> fSlot;
};

}  // namespace ui

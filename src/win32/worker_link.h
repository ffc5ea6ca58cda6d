#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "win32/thread.h"

namespace ui {

// The owner's side of a worker thread, held by value: it makes, wires and
// starts the worker, knows whether it still runs, and when the owner goes
// (or calls Abandon) asks it to stop and takes every callback away, so the
// worker runs on to its end without reaching an owner that is gone. The
// worker still frees itself; only this link ever holds it, and only on the
// UI thread.
template <class T>
class WorkerLink {
public:
    using Setup = std::function<void(T& worker)>;
    using Ended = std::function<void(T& worker)>;

    WorkerLink() = default;
    WorkerLink(const WorkerLink&) = delete;
    WorkerLink& operator=(const WorkerLink&) = delete;
    ~WorkerLink() { Abandon(); }

    // Makes a worker from args, lets setup fill in its fields and callbacks,
    // and starts it. ended runs on the UI thread once its body has returned
    // (the worker still exists then; the link is free again, so ended may
    // start the next one). False while one runs, or when the system gave no
    // thread: then nothing runs and ended never will.
    template <class... Args>
    bool Start(const Setup& setup, Ended ended, Args&&... args) {
        static_assert(std::is_base_of_v<Thread, T>, "a link holds a worker thread");
        if (Running()) {
            return false;
        }
        auto slot = std::make_shared<WorkerSlot>();
        auto* worker = new T(std::forward<Args>(args)...);
        if (setup) {
            setup(*worker);
        }
        worker->OnTerminate = [this, slot, worker, ended = std::move(ended)] {
            if (fSlot == slot) {
                fSlot.reset();
            }
            if (ended) {
                ended(*worker);
            }
        };
        slot->worker = worker;
        worker->LinkTo(slot);
        fSlot = slot;
        if (!worker->Start()) {
            fSlot.reset();  // already gone
            return false;
        }
        return true;
    }

    bool Running() const {
        if (!fSlot) {
            return false;
        }
        const std::lock_guard guard(fSlot->lock);
        return fSlot->worker != nullptr;
    }

    // Whether it runs and has been asked to stop: its end is on the way.
    bool Stopping() const {
        if (!fSlot) {
            return false;
        }
        const std::lock_guard guard(fSlot->lock);
        return fSlot->worker != nullptr && fSlot->worker->Terminated();
    }

    // Asks the worker to stop; its end is reported as usual.
    void RequestStop() {
        WithWorker([](Thread& worker) { worker.Terminate(); });
    }

    // Asks the worker to stop and forgets it: nothing of it reaches the owner again.
    void Abandon() {
        WithWorker([](Thread& worker) {
            worker.Terminate();
            worker.DetachCallbacks();
        });
        fSlot.reset();
    }

private:
    template <class F>
    void WithWorker(F&& action) {
        if (!fSlot) {
            return;
        }
        const std::lock_guard guard(fSlot->lock);
        if (fSlot->worker) {
            action(*fSlot->worker);
        }
    }

    std::shared_ptr<WorkerSlot> fSlot;
};

}  // namespace ui

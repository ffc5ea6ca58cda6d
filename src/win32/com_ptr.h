/*
 * A move-only owner that releases its reference when it is destroyed, reset or assigned another.
 * It never calls AddRef; a raw pointer enters through Receive or ReceiveVoid.
 */
#pragma once

#include <unknwn.h>

#include <utility>

namespace ui {

// Owns one reference to a COM interface.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : fPointer(std::exchange(other.fPointer, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        // Without this test a self-move would release the reference and leave the pointer null.
        if (this != &other) {
            Reset();
            fPointer = std::exchange(other.fPointer, nullptr);
        }
        return *this;
    }

    T* Get() const { return fPointer; }
    T* operator->() const { return fPointer; }
    explicit operator bool() const { return fPointer != nullptr; }
    // For the functions that hand out a new reference.
    T** Receive() {
        // The callee overwrites the pointer, so a reference still held would leak if it were not
        // released first.
        Reset();
        return &fPointer;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }
    void Reset() {
        if (fPointer) {
            fPointer->Release();
            fPointer = nullptr;
        }
    }

private:
    T* fPointer = nullptr;
};

}  // namespace ui

#pragma once

#include "Platform/Corvane/GCHandles.h"

#include <utility>

namespace corvane
{
// Owns one GC handle on a script object: the form in which native memory (engine objects,
// records from malloc or new, std containers) holds a script object. Move-only; the handle is
// freed when the owner goes.
template<class T>
class Handle
{
public:
    Handle() = default;
    explicit Handle(T* object) : m_Handle(NewGCHandle(object)) {}
    ~Handle() { FreeGCHandle(m_Handle); }
    Handle(Handle&& other) noexcept : m_Handle(std::exchange(other.m_Handle, 0)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other)
        {
            FreeGCHandle(m_Handle);
            m_Handle = std::exchange(other.m_Handle, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // An independent second handle on the same object.
    Handle Duplicate() const { return Handle(Get()); }

    T* Get() const { return static_cast<T*>(GetGCHandleTarget(m_Handle)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return m_Handle != 0; }
    void Reset(T* object = nullptr) { *this = Handle(object); }
    GCHandle GetRaw() const { return m_Handle; }

private:
    GCHandle m_Handle = 0;
};
}

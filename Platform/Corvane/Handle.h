#pragma once

#include "Platform/Corvane/GCHandles.h"

#include <utility>

namespace corvane
{
// Owns one GC handle of the given kind on a script object: the form in which native memory
// (engine objects, records from malloc or new, std containers) refers to a script object.
// Move-only; the handle is freed when the owner goes. Reading a strong handle takes no lock.
template<class T, GCHandleKind Kind>
class BasicHandle
{
public:
    BasicHandle() = default;
    explicit BasicHandle(T* object) : m_Handle(NewGCHandle(object, Kind)) {}
    ~BasicHandle() { FreeGCHandle(m_Handle); }
    BasicHandle(BasicHandle&& other) noexcept : m_Handle(std::exchange(other.m_Handle, 0)) {}
    BasicHandle& operator=(BasicHandle&& other) noexcept
    {
        if (this != &other)
        {
            FreeGCHandle(m_Handle);
            m_Handle = std::exchange(other.m_Handle, 0);
        }
        return *this;
    }
    BasicHandle(const BasicHandle&) = delete;
    BasicHandle& operator=(const BasicHandle&) = delete;

    // An independent second handle of the same kind on the same object.
    BasicHandle Duplicate() const { return BasicHandle(Get()); }

    // Weak handles: null once the object has been collected.
    T* Get() const { return static_cast<T*>(GetGCHandleTarget(m_Handle)); }
    T* operator->() const { return Get(); }
    // True while the owner holds a handle (a weak one may still read null).
    explicit operator bool() const { return m_Handle != 0; }
    void Reset(T* object = nullptr) { *this = BasicHandle(object); }
    GCHandle GetRaw() const { return m_Handle; }

private:
    GCHandle m_Handle = 0;
};

// Keeps its object alive.
template<class T>
using Handle = BasicHandle<T, GCHandleKind::kNormal>;
// Follows its object without keeping it alive.
template<class T>
using WeakHandle = BasicHandle<T, GCHandleKind::kWeak>;
}

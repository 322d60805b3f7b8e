#pragma once

#include <cstddef>
#include <type_traits>

namespace corvane
{
namespace detail
{
// A zeroed cell in memory the collector scans but never frees.
void* AllocateThreadStaticCell(size_t size);
void FreeThreadStaticCell(void* cell);
}

// A per-thread script reference (or a value holding references): the rooted form of a thread
// static. A plain thread_local is not scanned by the collector (on the main thread least of all),
// so an object held only there is collected; this one keeps its value in scanned memory:
//
//   thread_local corvane::ThreadStatic<Player*> t_CurrentPlayer;
//   t_CurrentPlayer = player;  ...  Player* player = t_CurrentPlayer;
//
// The cell is made on the thread's first use and released when the thread exits.
template<class T>
class ThreadStatic
{
    static_assert(std::is_trivially_copyable_v<T>, "a thread static holds a reference or a plain value");

public:
    ThreadStatic() : m_Cell(static_cast<T*>(detail::AllocateThreadStaticCell(sizeof(T)))) {}
    ~ThreadStatic() { detail::FreeThreadStaticCell(m_Cell); }
    ThreadStatic(const ThreadStatic&) = delete;
    ThreadStatic& operator=(const ThreadStatic&) = delete;

    T Get() const { return *m_Cell; }
    void Set(const T& value) { *m_Cell = value; }
    ThreadStatic& operator=(const T& value)
    {
        Set(value);
        return *this;
    }
    operator T() const { return Get(); }
    T operator->() const requires std::is_pointer_v<T> { return Get(); }

private:
    T* m_Cell;
};
}

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// A flattened animation blob in one 16-byte aligned allocation of its own, as the runtime reads it.
template<class T>
class AnimationBlob
{
public:
    AnimationBlob() = default;
    explicit AnimationBlob(const dynamic_array<uint8_t>& bytes)
        : m_Size(bytes.size()),
          m_Bytes(static_cast<uint8_t*>(std::aligned_alloc(16, (bytes.size() + 15) & ~size_t(15))))
    {
        memcpy(m_Bytes.get(), bytes.data(), bytes.size());
    }

    T& Get() const { return *reinterpret_cast<T*>(m_Bytes.get()); }
    uint8_t* Bytes() const { return m_Bytes.get(); }
    size_t Size() const { return m_Size; }

private:
    struct Free
    {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    size_t m_Size = 0;
    std::unique_ptr<uint8_t, Free> m_Bytes;
};

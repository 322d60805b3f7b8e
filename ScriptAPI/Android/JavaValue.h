#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/BaseTypes.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace KestrumEngine
{
// One JNI argument: eight bytes that hold any one JNI type at offset 0. The members overlay each
// other, so C++ code never reads or writes them directly: Set and Get copy the value's bytes.
struct jvalue
{
    CORVANE_VALUE_TYPE(jvalue)
    union
    {
        bool z;
        int8_t b;
        char16_t c;
        int16_t s;
        int32_t i;
        int64_t j;
        float f;
        double d;
        System::IntPtr l;
    };

    jvalue() { std::memset(static_cast<void*>(this), 0, sizeof(jvalue)); }

    // The value's bytes at offset 0; the other bytes are left as they are.
    template<class T>
    void Set(T value)
    {
        static_assert(sizeof(T) <= 8 && std::is_trivially_copyable_v<T>);
        SetBytes(&value, sizeof(T));
    }
    void SetBytes(const void* value, size_t size)
    {
        assert(size <= sizeof(jvalue));
        std::memcpy(static_cast<void*>(this), value, size);
    }
    template<class T>
    T Get() const
    {
        static_assert(sizeof(T) <= 8 && std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, static_cast<const void*>(this), sizeof(T));
        return value;
    }
    uint64_t Bits() const { return Get<uint64_t>(); }
};
}

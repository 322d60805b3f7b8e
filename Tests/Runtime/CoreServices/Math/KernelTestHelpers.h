#pragma once

// Helpers of the vector kernel tests: the instruction sets to test, scalar reference transforms and
// byte buffers with guard bytes behind the region a kernel may write.

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/VectorKernelSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kestrum::test
{
inline std::vector<VectorInstructionSet> SupportedInstructionSets()
{
    std::vector<VectorInstructionSet> sets;
    for (int i = 0; i < kVectorInstructionSetCount; ++i)
        if (IsVectorInstructionSetSupported(static_cast<VectorInstructionSet>(i)))
            sets.push_back(static_cast<VectorInstructionSet>(i));
    return sets;
}

inline std::string SetName(VectorInstructionSet set)
{
    return set == kVectorInstructionsFMA ? "FMA" : "SSE2";
}

inline float ReadFloat(const uint8_t* p)
{
    float f;
    std::memcpy(&f, p, sizeof(f));
    return f;
}

// The scalar formulas the kernels must match, up to the last bits that fused multiply-add changes:
// out must hold matrix * (in, 1) for a point and the 3x3 of the matrix times in for a direction, where
// in and out are three floats each.
inline void ExpectTransformed(const Matrix4x4f& m, const uint8_t* in, const uint8_t* out, bool point,
                              const std::string& where)
{
    const float v[3] = {ReadFloat(in), ReadFloat(in + 4), ReadFloat(in + 8)};
    for (int r = 0; r < 3; ++r)
    {
        const float expected =
            m.Get(r, 0) * v[0] + m.Get(r, 1) * v[1] + m.Get(r, 2) * v[2] + (point ? m.Get(r, 3) : 0.0f);
        EXPECT_NEAR(expected, ReadFloat(out + 4 * r), 1e-4f) << where << " component " << r;
    }
}

inline void ExpectPoint(const Matrix4x4f& m, const uint8_t* in, const uint8_t* out, const std::string& where)
{
    ExpectTransformed(m, in, out, true, where);
}

inline void ExpectDirection(const Matrix4x4f& m, const uint8_t* in, const uint8_t* out, const std::string& where)
{
    ExpectTransformed(m, in, out, false, where);
}

const uint8_t kGuardByte = 0xCD;
const size_t kGuardSize = 64;

// A destination of size bytes followed by guard bytes; 16-byte aligned so that SIMD data alignment
// never hides a fault.
struct GuardedBuffer
{
    explicit GuardedBuffer(size_t size) : m_Size(size), m_Storage(size + kGuardSize + 16, kGuardByte) {}

    uint8_t* Data()
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(m_Storage.data());
        return m_Storage.data() + ((16 - address % 16) % 16);
    }

    bool GuardIntact()
    {
        const uint8_t* guard = Data() + m_Size;
        for (size_t i = 0; i < kGuardSize; ++i)
            if (guard[i] != kGuardByte)
                return false;
        return true;
    }

    size_t m_Size;
    std::vector<uint8_t> m_Storage;
};

inline void FillRandom(std::vector<uint8_t>& bytes, std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    {
        const float f = value(rng);
        std::memcpy(bytes.data() + i, &f, sizeof(f));
    }
}
} // namespace kestrum::test

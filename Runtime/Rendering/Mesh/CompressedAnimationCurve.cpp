/*
 * Packs a rotation curve into bit-packed arrays and rebuilds it from them. Compression stores key
 * times as steps in whole ticks, and slopes as one run of in-slopes, followed by a run of
 * out-slopes when some key's two slopes differ. Decompression needs no flag for this: 4 or 8 slope
 * floats per key tell it which layout it has. It checks that the arrays agree on the key count
 * before it writes a key.
 */
#include "Runtime/Rendering/Mesh/CompressedAnimationCurve.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int32_t kSlopeBits = 6;

void AppendComponents(std::vector<float>& values, const Quaternionf& q)
{
    values.insert(values.end(), {q.x, q.y, q.z, q.w});
}

Quaternionf QuaternionAt(const std::vector<float>& values, size_t index)
{
    return Quaternionf(values[4 * index], values[4 * index + 1], values[4 * index + 2], values[4 * index + 3]);
}

bool SameComponents(const Quaternionf& a, const Quaternionf& b)
{
    // Exact comparison: a NaN component counts as different, so both slope sets are then stored.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}

void CompressedAnimationCurve::CompressQuaternionCurve(const char* path, const QuaternionCurve& curve)
{
    const QuaternionCurve::KeyframeContainer& keys = curve.GetKeys();
    const size_t count = keys.size();
    float start = 0.0f;
    bool anyNotPositive = false;
    for (size_t i = 0; i < count; ++i)
    {
        anyNotPositive |= !(keys[i].time > 0.0f);
        start = i == 0 || keys[i].time < start ? keys[i].time : start;
    }
    // With only positive times the start is 0 and a late first key keeps its offset. Otherwise it
    // is the smallest time: keys at -0.5 and 1.0 give ticks 0 and 150.
    if (!anyNotPositive)
        start = 0.0f;
    // Hundredths of a second from the start, each stored as the step from the key before.
    std::vector<uint32_t> steps(count);
    int32_t previous = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // The cast cuts off the fraction: 0.258 s after the start becomes tick 25 and reads back
        // as 0.25.
        const int32_t ticks = static_cast<int32_t>((keys[i].time - start) * 100.0f);
        // A key earlier than the one before it gives a negative step, which wraps as unsigned; the
        // reader casts it back to int32_t.
        steps[i] = static_cast<uint32_t>(ticks - previous);
        previous = ticks;
    }
    m_Times.PackInts(steps.data(), count);

    std::vector<Quaternionf> values(count);
    bool equalSlopes = true;
    std::vector<float> inSlopes, outSlopes;
    for (size_t i = 0; i < count; ++i)
    {
        values[i] = keys[i].value;
        AppendComponents(inSlopes, keys[i].inSlope);
        AppendComponents(outSlopes, keys[i].outSlope);
        equalSlopes &= SameComponents(keys[i].inSlope, keys[i].outSlope);
    }
    m_Values.Pack(values.data(), count);
    // Three keys give 12 floats with equal slopes, 24 otherwise.
    if (!equalSlopes)
        inSlopes.insert(inSlopes.end(), outSlopes.begin(), outSlopes.end());
    m_Slopes.PackFloats(inSlopes.data(), inSlopes.size(), kSlopeBits, false);

    m_PreInfinity = curve.m_PreInfinity;
    m_PostInfinity = curve.m_PostInfinity;
    m_Path.SetText(path, MemoryLabel::String);
}

bool CompressedAnimationCurve::DecompressQuaternionCurve(InternedString& path, QuaternionCurve& curve) const
{
    QuaternionCurve::KeyframeContainer& keys = curve.GetKeys();
    // Emptied ahead of the checks, so a failed call does not leave old keys behind.
    keys.clear();
    curve.ResetCache();
    const size_t count = m_Times.m_NumItems;
    const size_t slopeCount = m_Slopes.m_NumItems;
    if (!m_Times.IsConsistent() || !m_Values.IsConsistent() || !m_Slopes.IsConsistent() ||
        m_Values.m_NumItems != count || (slopeCount != 4 * count && slopeCount != 8 * count))
        return false;

    std::vector<uint32_t> steps(count);
    m_Times.UnpackInts(steps.data(), 0, count);
    std::vector<Quaternionf> values(count);
    m_Values.Unpack(values.data());
    std::vector<float> slopes(slopeCount);
    m_Slopes.UnpackFloats(slopes.data(), 0, slopeCount);

    keys.resize_uninitialized(count);
    int32_t ticks = 0;
    for (size_t i = 0; i < count; ++i)
    {
        ticks += static_cast<int32_t>(steps[i]);
        keys[i].time = static_cast<float>(ticks) * 0.01f;
        keys[i].value = values[i];
        keys[i].inSlope = QuaternionAt(slopes, i);
        keys[i].outSlope = slopeCount == 8 * count ? QuaternionAt(slopes, count + i) : keys[i].inSlope;
    }
    curve.m_PreInfinity = m_PreInfinity;
    curve.m_PostInfinity = m_PostInfinity;
    // Reset again because the keys were filled in after the first reset.
    curve.ResetCache();
    path = m_Path;
    return true;
}

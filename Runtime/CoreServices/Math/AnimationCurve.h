#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

// One key of a curve: time, value and the two slopes (16 bytes for float curves).
template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() = default;
    KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue), inSlope(), outSlope() {}

    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamedSize = sizeof(float) + 3 * sizeof(T);
    // Stored with no padding: an array of keys is streamed in one block.
    static constexpr bool kMemoryIsStreamLayout = std::is_same_v<T, float>;

    // "time", "value", "inSlope", "outSlope".
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

typedef KeyframeTpl<float> Keyframe;
static_assert(sizeof(Keyframe) == 16 && std::is_trivially_copyable_v<Keyframe>);

// Internal wrap modes applied before the first and after the last key.
enum AnimationCurveWrapMode : int32_t
{
    kInternalPingPong = 0,
    kInternalRepeat = 1,
    kInternalClamp = 2,
    kInternalDefault = 3,
};

// A keyframed curve with the two evaluation caches of its current segment.
template<class T>
class AnimationCurveTpl
{
public:
    struct Cache
    {
        int32_t index;
        float time;
        float timeEnd;
        T coefficients[4];
    };

    typedef KeyframeTpl<T> KeyframeType;
    typedef dynamic_array<KeyframeType> KeyframeContainer;

    // No keys, both caches reset, both wrap modes kInternalClamp, rotation order 4.
    explicit AnimationCurveTpl(MemoryLabel label = MemoryLabel::DynamicArray)
        : m_Curve(label),
          m_PreInfinity(kInternalClamp),
          m_PostInfinity(kInternalClamp),
          m_RotationOrder(4)
    {
        m_Cache.timeEnd = 0.0f;
        m_ClampCache.timeEnd = 0.0f;
        for (T& value : m_Cache.coefficients)
            value = T();
        for (T& value : m_ClampCache.coefficients)
            value = T();
        ResetCache();
    }

    // Both caches hold no segment: index 0, time +infinity, so the next evaluation searches.
    void ResetCache()
    {
        InvalidateCache(m_Cache);
        InvalidateCache(m_ClampCache);
    }

    const Cache& GetEvaluationCache() const { return m_Cache; }
    const Cache& GetClampCache() const { return m_ClampCache; }
    KeyframeContainer& GetKeys() { return m_Curve; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }
    size_t GetKeyCount() const { return m_Curve.size(); }
    int32_t GetPreInfinityInternal() const { return m_PreInfinity; }
    int32_t GetPostInfinityInternal() const { return m_PostInfinity; }
    int32_t GetRotationOrder() const { return m_RotationOrder; }

    static const char* GetTypeString() { return "AnimationCurve"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamedSize = 16;

    // Version 2: "m_Curve" ("vector" of "Keyframe"), "m_PreInfinity", "m_PostInfinity",
    // "m_RotationOrder" ("int"); every reading kind resets the caches afterwards.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Evaluation caches are touched in place, so one curve is used from one thread at a time.
    Cache m_Cache;
    Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
    int32_t m_RotationOrder;

private:
    static void InvalidateCache(Cache& cache)
    {
        cache.index = 0;
        cache.time = std::numeric_limits<float>::infinity();
    }
};

typedef AnimationCurveTpl<float> AnimationCurve;

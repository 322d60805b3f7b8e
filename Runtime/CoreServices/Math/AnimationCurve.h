#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

// One key of a curve: time, value and the two slopes (16 bytes for float curves). A slope
// component of +infinity makes the segment it bounds a step.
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
    // Repeats like kInternalRepeat, always through the uncached path.
    kInternalDefault = 3,
};

// The internal wrap mode of a wrap mode of the script API; unknown values clamp.
int32_t ScriptWrapModeToInternal(int32_t scriptWrapMode);

// A keyframed curve of cubic Hermite segments with two caches of the current segment's polynomial,
// one for Evaluate and one for EvaluateClamp. The caches are written in place by the const
// evaluations, so one curve is evaluated from one thread at a time.
template<class T>
class AnimationCurveTpl
{
public:
    // The segment's value is ((a x + b) x + c) x + d with x = t - time, for time <= t < timeEnd.
    struct Cache
    {
        int32_t index;
        float time;
        float timeEnd;
        T coefficients[4];
    };

    typedef KeyframeTpl<T> KeyframeType;
    typedef dynamic_array<KeyframeType> KeyframeContainer;

    // No keys, both caches reset, both wrap modes kInternalClamp, rotation order kOrderZXY.
    explicit AnimationCurveTpl(MemoryLabel label = MemoryLabel::DynamicArray)
        : m_Curve(label),
          m_PreInfinity(kInternalClamp),
          m_PostInfinity(kInternalClamp),
          m_RotationOrder(kDefaultRotationOrder)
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

    // The value at a time, honouring the wrap modes. No keys: 0. Float curves only. The members
    // kept to one kind of curve are templates, so that instantiating the class for the other kinds
    // never instantiates them, whatever the compiler.
    template<class U = T>
    U Evaluate(float time) const requires std::is_same_v<U, float>;
    // The value at a time with the first and last key's values held outside the keys, whatever the
    // wrap modes. No keys: zero.
    T EvaluateClamp(float time) const;

    // (first key time, last key time); (+inf, -inf) without keys.
    std::pair<float, float> GetRange() const;

    // Inserts the key in time order and returns its index; -1 (and no change) when a key with the
    // same time exists.
    int AddKey(const KeyframeType& key);
    // Removes the keys [first, last).
    void RemoveKeys(size_t first, size_t last);
    // Removes every key whose time or any value component is infinite or NaN.
    void RemoveNonFiniteKeys();
    // Key times times the factor, slopes divided by it.
    void ScaleTime(float factor);
    // The first key's value appended at the end time, the first and last keys then smoothed; a
    // quaternion curve also keeps its last key in the hemisphere of the one before it.
    void AddLoopEndKey(float endTime);
    // Both slopes of the key from its neighbours (wrapping around the ends), weighted by tension.
    void CalculateSmoothTangent(int index, float tension);
    // Keeps the last key in the hemisphere of the one before it, then smooths it.
    template<class U = T>
    void FixQuaternionLoopEnd() requires std::is_same_v<U, Quaternionf>;

    // Script API wrap modes, mapped to the internal ones; both reset the caches.
    void SetPreInfinity(int32_t scriptWrapMode);
    void SetPostInfinity(int32_t scriptWrapMode);

    // Makes keys read from a file usable: drops keys with a non-finite time or value, sorts the
    // rest by time, keeps one key per time, and replaces a rotation order outside 0-5 by the
    // default. Reports how many keys were dropped, whether the others moved and whether the
    // rotation order was replaced.
    struct RepairReport
    {
        int droppedKeys = 0;
        bool reordered = false;
        bool rotationOrderReplaced = false;
        bool Changed() const { return droppedKeys != 0 || reordered || rotationOrderReplaced; }
    };
    RepairReport RepairAfterRead();

    // The cubic (a, b, c, d) of the segment from key index to key index + 1, in x = t - time(index),
    // as the evaluations use it (a step segment keeps only d, the left key's value).
    void GetSegmentCubic(int index, T coefficients[4]) const
    {
        KS_ASSERT(index >= 0 && static_cast<size_t>(index) + 1 < m_Curve.size());
        Cache cache;
        CalculateCacheData(cache, index, index + 1, 0.0f);
        for (int i = 0; i < 4; ++i)
            coefficients[i] = cache.coefficients[i];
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
    // "m_RotationOrder" ("int"); every reading kind repairs the keys and resets the caches afterwards.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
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

    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    template<class U = T>
    U EvaluateWithoutCache(float time) const requires std::is_same_v<U, float>;
    float WrapTime(float time) const;
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> Vector3Curve;
typedef AnimationCurveTpl<Quaternionf> QuaternionCurve;

// Fills the destination with the source's keys of [start, end], interpolated keys at the ends
// where no key lies within 0.001, every time moved back by start. False when the source has no
// keys, the range is shorter than 0.001 within the keys, or nothing finite remains.
template<class T>
bool GetCurveSubRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end);

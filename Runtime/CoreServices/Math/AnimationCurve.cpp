/*
 * Samples and edits keyframed curves whose segments are cubic Hermite polynomials. An evaluation
 * tests its cache first; on a miss inside the keys it finds the segment, turns the two keys into a
 * cubic in time since the segment start, caches that and evaluates it. The searches rely on keys
 * in ascending time, which AddKey keeps and RepairAfterRead restores. The caches copy key data, so
 * a change to keys or wrap modes must be followed by ResetCache, as the editing methods here do. A
 * slope of +infinity marks a step, where the left key's value replaces the cubic.
 */
#include "Runtime/CoreServices/Math/AnimationCurve.h"

#include "Runtime/CoreServices/Logging/Assert.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Serves both as the step marker in slopes and as the open end of the cache that follows the last
// key.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A segment shorter than this gets the coefficients of a segment this long, so that keys very
// close together do not blow the cubic up.
constexpr float kMinimumSegmentLength = 1e-4f;
// The cache before the first key starts this far before the time that filled it.
constexpr float kPreClampCacheLead = 1000.0f;
// Neighbouring keys closer than this give no slope when smoothing.
constexpr float kSmoothTangentMinimumSpan = 1e-5f;
// Sub-range ends closer than this to a key take that key instead of an interpolated one.
constexpr float kSubRangeKeySnap = 0.001f;

// The float components of the curve value types.
template<class T>
constexpr int kComponentCount = 1;
template<>
constexpr int kComponentCount<Vector3f> = 3;
template<>
constexpr int kComponentCount<Quaternionf> = 4;

// These overloads give the templates one way to reach component i of any value type; a float
// ignores the index.
inline float& Component(float& value, int)
{
    return value;
}
inline float Component(const float& value, int)
{
    return value;
}
inline float& Component(Vector3f& value, int i)
{
    return i == 0 ? value.x : (i == 1 ? value.y : value.z);
}
inline float Component(const Vector3f& value, int i)
{
    return i == 0 ? value.x : (i == 1 ? value.y : value.z);
}
inline float& Component(Quaternionf& value, int i)
{
    return i == 0 ? value.x : (i == 1 ? value.y : (i == 2 ? value.z : value.w));
}
inline float Component(const Quaternionf& value, int i)
{
    return i == 0 ? value.x : (i == 1 ? value.y : (i == 2 ? value.z : value.w));
}

template<class T>
T Broadcast(float value)
{
    T result;
    for (int i = 0; i < kComponentCount<T>; ++i)
        Component(result, i) = value;
    return result;
}

template<class T>
bool IsFiniteValue(const T& value)
{
    for (int i = 0; i < kComponentCount<T>; ++i)
    {
        if (!std::isfinite(Component(value, i)))
            return false;
    }
    return true;
}

// Bit i set: component i of either slope is +infinity.
template<class T>
unsigned InfiniteSlopeComponents(const T& outSlope, const T& inSlope)
{
    unsigned mask = 0;
    for (int i = 0; i < kComponentCount<T>; ++i)
    {
        // The test is equality with +infinity, so a slope of -infinity or NaN does not count as a
        // step.
        if (Component(outSlope, i) == kInfinity || Component(inSlope, i) == kInfinity)
            mask |= 1u << i;
    }
    return mask;
}

// The components that hold the left key's value: each stepped component of a float or vector, and
// every component of a quaternion as soon as one steps (a quaternion is never split).
template<class T>
unsigned SteppedValueComponents(const T& outSlope, const T& inSlope)
{
    const unsigned mask = InfiniteSlopeComponents(outSlope, inSlope);
    // For a quaternion the full mask is (1 << 4) - 1 = 15, all four components.
    if constexpr (std::is_same_v<T, Quaternionf>)
        return mask != 0 ? (1u << kComponentCount<T>)-1 : 0;
    return mask;
}

template<class Cache>
auto EvaluateCubic(const Cache& cache, float time)
{
    // Works relative to the cache's start time, so a cache shifted by whole periods can be
    // evaluated with the unwrapped time.
    const float x = time - cache.time;
    return ((cache.coefficients[0] * x + cache.coefficients[1]) * x + cache.coefficients[2]) * x +
           cache.coefficients[3];
}

// A cache that yields one value over [time, timeEnd).
template<class Cache, class T>
void SetConstantCache(Cache& cache, float time, float timeEnd, const T& value)
{
    // The index is left as it was: it remains a usable search hint for when the time returns to
    // the keys.
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coefficients[0] = T();
    cache.coefficients[1] = T();
    cache.coefficients[2] = T();
    cache.coefficients[3] = value;
}

template<class T>
bool KeyTimeLess(const KeyframeTpl<T>& key, float time)
{
    return key.time < time;
}

// The key nearest to the time: the first key at or after it, or the one before it when that is
// nearer or equally near; the last key when every key is earlier.
template<class T>
int FindClosestKeyIndex(const dynamic_array<KeyframeTpl<T>>& keys, float time)
{
    const int count = static_cast<int>(keys.size());
    const int upper = static_cast<int>(std::lower_bound(keys.begin(), keys.end(), time, KeyTimeLess<T>) - keys.begin());
    // Without keys this returns -1, so callers check for an empty curve first.
    if (upper == count)
        return count - 1;
    // When the first key is already at or after the time, both indices are 0 and 0 is returned.
    // With keys at 0, 1 and 2, time 0.5 is a tie between 0 and 1 and gives index 0.
    const int lower = std::max(upper - 1, 0);
    return std::fabs(keys[upper].time - time) < std::fabs(keys[lower].time - time) ? upper : lower;
}

// The left key of the segment holding the time, kept inside the curve's segments.
template<class T>
int FindSegmentIndex(const dynamic_array<KeyframeTpl<T>>& keys, float time)
{
    const int count = static_cast<int>(keys.size());
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const KeyframeTpl<T>& key) { return t < key.time; });
    // Needs at least two keys, or the upper limit falls below the lower one. With three keys, a
    // time on the last key gives 3 - 1 = 2, which is clamped to 1 so that the key after the result
    // exists.
    return std::clamp(static_cast<int>(after - keys.begin()) - 1, 0, count - 2);
}

// A key at the time on the segment lhs-rhs, with the segment's value and slope there.
template<class T>
KeyframeTpl<T> InterpolateKeyframe(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float time)
{
    KeyframeTpl<T> result;
    result.time = time;
    result.inSlope = T();
    result.outSlope = T();
    const float dx = rhs.time - lhs.time;
    // Written as a negation so that a NaN length also ends here, before the division.
    if (!(dx > 0.0f))
    {
        result.value = lhs.value;
        return result;
    }
    // Outside the segment: the nearer key's value, flat.
    const float s = (time - lhs.time) / dx;
    // The small tolerance on both sides lets a time that rounding moved just past a key still go
    // through the cubic.
    if (s < -1e-5f)
    {
        result.value = lhs.value;
        return result;
    }
    if (s > 1.00001f)
    {
        result.value = rhs.value;
        return result;
    }

    const float s2 = s * s;
    const float s3 = s2 * s;
    // The Hermite weights in s, with slopes scaled by dx because they are per unit of time. At s =
    // 0.5 the values weigh 0.5 each and the slopes 0.125 dx and -0.125 dx.
    result.value = lhs.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + lhs.outSlope * (dx * (s3 - 2.0f * s2 + s)) +
                   rhs.value * (3.0f * s2 - 2.0f * s3) + rhs.inSlope * (dx * (s3 - s2));
    // This is the derivative by s; dividing it by dx afterwards gives the slope per unit of time.
    T slope = lhs.value * (6.0f * s2 - 6.0f * s) + lhs.outSlope * ((3.0f * s2 - 4.0f * s + 1.0f) * dx) +
              rhs.inSlope * ((3.0f * s2 - 2.0f * s) * dx) + rhs.value * (6.0f * s - 6.0f * s2);
    // A segment this short has a near-vertical slope: the slope of a 89.999 degree line.
    slope = dx > 1.7453293e-7f ? slope / dx : Broadcast<T>(5729578.0f);

    // An infinite slope has turned the sums above into infinity or NaN, so stepped components are
    // overwritten. For a quaternion the whole value comes from the left key, while just the
    // components that step get an infinite slope, which keeps both halves of a split segment
    // stepped.
    const unsigned steppedValues = SteppedValueComponents(lhs.outSlope, rhs.inSlope);
    const unsigned steppedSlopes = InfiniteSlopeComponents(lhs.outSlope, rhs.inSlope);
    for (int i = 0; i < kComponentCount<T>; ++i)
    {
        if ((steppedValues & (1u << i)) != 0)
            Component(result.value, i) = Component(lhs.value, i);
        if ((steppedSlopes & (1u << i)) != 0)
            Component(slope, i) = kInfinity;
    }
    result.inSlope = slope;
    result.outSlope = slope;
    return result;
}
}

int32_t ScriptWrapModeToInternal(int32_t scriptWrapMode)
{
    // Indexed by the script API's wrap mode.
    static const int32_t kInternalModes[] = {kInternalDefault, kInternalClamp, kInternalRepeat, kInternalClamp,
                                             kInternalPingPong};
    // The range check comes before the table access; negative and too large modes end as a clamp.
    if (scriptWrapMode < 0 || scriptWrapMode >= static_cast<int32_t>(std::size(kInternalModes)))
        return kInternalClamp;
    return kInternalModes[scriptWrapMode];
}

template<class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const
{
    const int count = static_cast<int>(m_Curve.size());
    const int hint = cache.index;
    // The hint is tried first: a time that moves on steadily usually stays in or next to the
    // cached segment. Only a hint inside the keys is used.
    if (hint >= 0 && hint < count)
    {
        // The strict comparison sends a time equal to the hint key's to the backward branch, which
        // accepts it at i = 0.
        if (time > m_Curve[hint].time)
        {
            // Tries the cached segment and the two after it. The time is already past the hint
            // key, so the first later key found is the segment's right end: hint 2 with a time
            // between keys 4 and 5 matches at i = 2 and gives 4 and 5.
            for (int i = 0; i < 3; ++i)
            {
                if (hint + i + 1 < count && time < m_Curve[hint + i + 1].time)
                {
                    lhs = hint + i;
                    rhs = std::min(hint + i + 1, count - 1);
                    return;
                }
            }
        }
        else
        {
            // Going back, the first key at or before the time is the segment's left end.
            for (int i = 0; i < 3; ++i)
            {
                if (hint - i >= 0 && time >= m_Curve[hint - i].time)
                {
                    lhs = hint - i;
                    rhs = std::min(hint - i + 1, count - 1);
                    return;
                }
            }
        }
    }

    // A binary search takes over when the hint is outside the keys or too far from the time.
    const auto after = std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
                                        [](float t, const KeyframeType& key) { return t < key.time; });
    const int upper = static_cast<int>(after - m_Curve.begin());
    // A time rounded below the first key still lands on the first segment.
    lhs = std::max(upper - 1, 0);
    // At the last key's time both indices name that key: with four keys upper is 4, so lhs and rhs
    // are 3. Callers must cope with this zero-length segment.
    rhs = std::min(upper, count - 1);
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const KeyframeType& left = m_Curve[lhs];
    const KeyframeType& right = m_Curve[rhs];
    // The left index becomes the hint for the next search.
    cache.index = lhs;
    // The offset moves the segment to the period being sampled; the coefficients need no change
    // because they depend on time since the segment start.
    cache.time = left.time + timeOffset;
    cache.timeEnd = right.time + timeOffset;

    float dx = right.time - left.time;
    // Only the divisor is raised; the cached time span stays that of the keys. It also prevents a
    // division by zero when lhs and rhs are the same key.
    if (dx < kMinimumSegmentLength)
        dx = kMinimumSegmentLength;
    const T dy = right.value - left.value;
    const T& m1 = left.outSlope;
    const T& m2 = right.inSlope;
    const float inverseLengthSquared = 1.0f / (dx * dx);

    // Solves for the cubic that meets both values and both slopes. For a rise of 4 over a length
    // of 2 with flat slopes, a = -8 / 4 / 2 = -1 and b = 12 / 4 = 3, so x = 1 gives 2 and x = 2
    // gives 4.
    cache.coefficients[0] = (m1 * dx + m2 * dx - dy - dy) * inverseLengthSquared / dx;
    cache.coefficients[1] = (dy * 3.0f - m1 * (2.0f * dx) - m2 * dx) * inverseLengthSquared;
    cache.coefficients[2] = m1;
    cache.coefficients[3] = left.value;

    // Infinite slopes leave infinity or NaN in the first three coefficients. Zeroing them leaves
    // the constant term, the left key's value, for the whole segment.
    const unsigned stepped = SteppedValueComponents(m1, m2);
    for (int i = 0; i < kComponentCount<T>; ++i)
    {
        if ((stepped & (1u << i)) == 0)
            continue;
        Component(cache.coefficients[0], i) = 0.0f;
        Component(cache.coefficients[1], i) = 0.0f;
        Component(cache.coefficients[2], i) = 0.0f;
    }
}

template<class T>
template<class U>
U AnimationCurveTpl<T>::Evaluate(float time) const requires std::is_same_v<U, float>
{
    const size_t count = m_Curve.size();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;
    // The keys and wrap modes are not consulted on a hit, which is why any change to them must
    // reset the cache. A reset cache starts at +infinity, so no time passes both tests.
    if (time >= m_Cache.time && time < m_Cache.timeEnd)
        return EvaluateCubic(m_Cache, time);

    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    int lhs;
    int rhs;
    // Repeat: the time is moved into the keys by whole periods and the cache carries the shift,
    // so later times of the same period hit it.
    const auto evaluateRepeated = [&](bool clampToKeys) {
        const float period = last - first;
        if (!(period > 0.0f))
            return m_Curve[0].value;
        // Floor, unlike truncation, also wraps times before the first key forwards. With keys from
        // 1 to 3, time 6 is 5 past the start; two whole periods of 2 are removed, giving 2, and
        // the cache is shifted by 4.
        float wrapped = first + ((time - first) - period * std::floor((time - first) / period));
        // Rounding can put the result slightly outside the keys, and the clamp brings it back.
        if (clampToKeys)
            wrapped = std::min(std::max(wrapped, first), last);
        FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, time - wrapped);
        return EvaluateCubic(m_Cache, time);
    };

    // The last key's own time counts as past the end here: with repeat over keys from 0 to 2, time
    // 2 wraps to 0 and gives the first key's value, while clamp gives the last key's.
    if (time >= last)
    {
        if (m_PostInfinity == kInternalRepeat)
            return evaluateRepeated(true);
        if (m_PostInfinity == kInternalClamp)
        {
            // The cache now covers every finite time from the last key on, so further calls there
            // return without a search.
            SetConstantCache(m_Cache, last, kInfinity, m_Curve[count - 1].value);
            return m_Curve[count - 1].value;
        }
        // Ping-pong and the default mode arrive here; they leave the cache untouched, so its index
        // stays a plain hint.
        return EvaluateWithoutCache(time);
    }
    if (time >= first)
    {
        FindIndexForSampling(m_Cache, time, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
        return EvaluateCubic(m_Cache, time);
    }
    if (m_PreInfinity == kInternalRepeat)
        return evaluateRepeated(false);
    if (m_PreInfinity == kInternalClamp)
    {
        // The cached range has to begin before the requested time, or a time moving backwards
        // would miss on each call. With the first key at 0, time -5 caches [-1005, 0).
        SetConstantCache(m_Cache, time - kPreClampCacheLead, first, m_Curve[0].value);
        return m_Curve[0].value;
    }
    return EvaluateWithoutCache(time);
}

// Maps a time outside the keys into their range by the wrap mode of that side; a time on either
// end key is returned unchanged. The divisions need a range longer than zero, which
// EvaluateWithoutCache checks beforehand.
template<class T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    const float first = m_Curve[0].time;
    const float last = m_Curve[m_Curve.size() - 1].time;
    int32_t mode;
    if (time < first)
        mode = m_PreInfinity;
    else if (time > last)
        mode = m_PostInfinity;
    else
        return time;

    if (mode == kInternalClamp)
        return time < first ? first : last;
    const float length = last - first;
    const float offset = time - first;
    // A triangle wave with period 2 * length. With first 0 and length 2, time 3 gives 2 - |3 - 0 -
    // 2| = 1 and time 5 gives 2 - |5 - 4 - 2| = 1.
    if (mode == kInternalPingPong)
        return first + (length - std::fabs(offset - 2.0f * length * std::floor(offset / (2.0f * length)) - length));
    // Repeat and the default mode share this formula.
    return first + (offset - length * std::floor(offset / length));
}

template<class T>
template<class U>
U AnimationCurveTpl<T>::EvaluateWithoutCache(float time) const requires std::is_same_v<U, float>
{
    const size_t count = m_Curve.size();
    if (count == 0)
        return 0.0f;
    if (count == 1)
        return m_Curve[0].value;
    // Keys that all share one time have no period to wrap over.
    if (!(m_Curve[count - 1].time - m_Curve[0].time > 0.0f))
        return m_Curve[0].value;

    const float wrapped = WrapTime(time);
    int lhs;
    int rhs;
    // The cache is passed for its index alone and is not written.
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    const KeyframeType& left = m_Curve[lhs];
    const KeyframeType& right = m_Curve[rhs];
    // Has to come before the cubic, where an infinite slope would produce infinity or NaN.
    if (left.outSlope == kInfinity || right.inSlope == kInfinity)
        return left.value;
    const float dx = right.time - left.time;
    // Reached with a zero length when the wrapped time is the last key's, where both indices name
    // that key.
    if (dx == 0.0f)
        return left.value;

    const float s = (wrapped - left.time) / dx;
    const float s2 = s * s;
    const float s3 = s2 * s;
    return left.value * (2.0f * s3 - 3.0f * s2 + 1.0f) + dx * left.outSlope * (s3 - 2.0f * s2 + s) +
           right.value * (3.0f * s2 - 2.0f * s3) + dx * right.inSlope * (s3 - s2);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float time) const
{
    const size_t count = m_Curve.size();
    if (count == 0)
        return T();
    if (count == 1)
        return m_Curve[0].value;
    // This cache is separate from the one Evaluate uses because the two can give different values
    // for one time outside the keys.
    if (time >= m_ClampCache.time && time < m_ClampCache.timeEnd)
        return EvaluateCubic(m_ClampCache, time);

    const float first = m_Curve[0].time;
    const float last = m_Curve[count - 1].time;
    // Strictly later, unlike in Evaluate: the last key's own time takes the segment path, where
    // lhs and rhs are the same key, x is 0 and the result is that key's value.
    if (time > last)
    {
        SetConstantCache(m_ClampCache, last, kInfinity, m_Curve[count - 1].value);
    }
    else if (time < first)
    {
        SetConstantCache(m_ClampCache, time - kPreClampCacheLead, first, m_Curve[0].value);
    }
    else
    {
        int lhs;
        int rhs;
        FindIndexForSampling(m_ClampCache, time, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return EvaluateCubic(m_ClampCache, time);
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // The reversed pair is neutral when ranges are merged by minimum and maximum.
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve[0].time, m_Curve[m_Curve.size() - 1].time};
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    ResetCache();
    const KeyframeType copy = key; // the key may live in this curve's buffer
    // The search finds the first key not earlier than the new one, both the insertion point and
    // the place of a key with the same time. With keys at 0, 1 and 2, adding 1.5 returns 2 and
    // adding 1 returns -1.
    const size_t index = static_cast<size_t>(
        std::lower_bound(m_Curve.begin(), m_Curve.end(), copy.time, KeyTimeLess<T>) - m_Curve.begin());
    if (index < m_Curve.size() && m_Curve[index].time == copy.time)
        return -1;
    *m_Curve.insert_uninitialized(index, 1) = copy;
    return static_cast<int>(index);
}

template<class T>
void AnimationCurveTpl<T>::RemoveKeys(size_t first, size_t last)
{
    KS_ASSERT(first <= last && last <= m_Curve.size());
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    ResetCache();
}

template<class T>
void AnimationCurveTpl<T>::RemoveNonFiniteKeys()
{
    // Slopes are not tested, since an infinite slope is a valid step. The removal keeps the
    // remaining keys in order.
    const auto kept = std::remove_if(m_Curve.begin(), m_Curve.end(), [](const KeyframeType& key) {
        return !std::isfinite(key.time) || !IsFiniteValue(key.value);
    });
    if (kept != m_Curve.end())
        m_Curve.erase(kept, m_Curve.end());
    ResetCache();
}

template<class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    for (KeyframeType& key : m_Curve)
    {
        key.time *= factor;
        // Slopes are value per time, so stretching time flattens them: with factor 2 a key at 3
        // with slope 4 moves to 6 with slope 2. A positive factor keeps the key order and leaves
        // step slopes infinite.
        key.inSlope = key.inSlope / factor;
        key.outSlope = key.outSlope / factor;
    }
    ResetCache();
}

template<class T>
void AnimationCurveTpl<T>::CalculateSmoothTangent(int index, float tension)
{
    const int count = static_cast<int>(m_Curve.size());
    if (count < 2)
        return;
    KS_ASSERT(index >= 0 && index < count);
    KeyframeType& key = m_Curve[index];
    // The neighbours wrap around the ends, as the curve of a looping clip does.
    const KeyframeType& next = m_Curve[index == count - 1 ? 1 : index + 1];
    // The ends skip the key at the opposite end, which in a loop repeats the same pose: with five
    // keys, key 0 and key 4 both use keys 3 and 1. With two keys a key is its own neighbour on one
    // side, so that side's slope stays zero.
    const KeyframeType& previous = m_Curve[index == 0 ? count - 2 : index - 1];

    T slopeIn = T();
    T slopeOut = T();
    const float spanIn = key.time - previous.time;
    if (std::fabs(spanIn) > kSmoothTangentMinimumSpan)
        slopeIn = (key.value - previous.value) / spanIn;
    const float spanOut = next.time - key.time;
    if (std::fabs(spanOut) > kSmoothTangentMinimumSpan)
        slopeOut = (next.value - key.value) / spanOut;

    // The weights add up to 1. Tension 0 averages the slopes, so 2 and 4 give 3; tension 1 takes
    // the incoming slope alone and -1 the outgoing one.
    const T slope = slopeIn * ((1.0f + tension) * 0.5f) + slopeOut * ((1.0f - tension) * 0.5f);
    key.inSlope = slope;
    key.outSlope = slope;
    ResetCache();
}

template<class T>
void AnimationCurveTpl<T>::AddLoopEndKey(float endTime)
{
    if (m_Curve.empty())
        return;
    KeyframeType loopKey;
    loopKey.time = endTime;
    loopKey.value = m_Curve[0].value;
    loopKey.inSlope = m_Curve[0].outSlope;
    loopKey.outSlope = m_Curve[0].outSlope;
    // The key goes in by time, while the steps below treat the last key as the loop end, so the
    // end time should lie after the existing keys. If a key already has that time, it stays with
    // its own value.
    AddKey(loopKey);
    // Smoothing follows the insertion because both end keys take their neighbours from the
    // completed curve.
    CalculateSmoothTangent(0, 0.0f);
    CalculateSmoothTangent(static_cast<int>(m_Curve.size()) - 1, 0.0f);
    if constexpr (std::is_same_v<T, Quaternionf>)
        FixQuaternionLoopEnd();
}

template<class T>
template<class U>
void AnimationCurveTpl<T>::FixQuaternionLoopEnd() requires std::is_same_v<U, Quaternionf>
{
    const size_t count = m_Curve.size();
    if (count < 2)
        return;
    Quaternionf& last = m_Curve[count - 1].value;
    // A quaternion and its negative are the same rotation, but blending between opposite signs
    // takes the long way round. A dot product of -0.9 becomes 0.9 after the negation.
    if (Dot(last, m_Curve[count - 2].value) < 0.0f)
        last = -last;
    // The slopes were computed from the value before a possible sign change, so they are computed
    // again.
    CalculateSmoothTangent(static_cast<int>(count) - 1, 0.0f);
}

template<class T>
void AnimationCurveTpl<T>::SetPreInfinity(int32_t scriptWrapMode)
{
    m_PreInfinity = ScriptWrapModeToInternal(scriptWrapMode);
    // A cache can hold a constant range made under the previous mode, which would otherwise still
    // be used.
    ResetCache();
}

template<class T>
void AnimationCurveTpl<T>::SetPostInfinity(int32_t scriptWrapMode)
{
    m_PostInfinity = ScriptWrapModeToInternal(scriptWrapMode);
    ResetCache();
}

template<class T>
typename AnimationCurveTpl<T>::RepairReport AnimationCurveTpl<T>::RepairAfterRead()
{
    RepairReport report;
    const size_t storedCount = m_Curve.size();
    // Comes before the sort: a NaN time has no consistent order, which the sorting functions
    // require.
    RemoveNonFiniteKeys();

    const auto byTime = [](const KeyframeType& a, const KeyframeType& b) { return a.time < b.time; };
    if (!std::is_sorted(m_Curve.begin(), m_Curve.end(), byTime))
    {
        // Stability matters for the next step, which keeps the first of equal times: that is the
        // first stored one just when the sort preserves their order.
        std::stable_sort(m_Curve.begin(), m_Curve.end(), byTime);
        report.reordered = true;
    }
    // Of keys sharing a time the first stored one stays.
    const auto unique = std::unique(m_Curve.begin(), m_Curve.end(),
                                    [](const KeyframeType& a, const KeyframeType& b) { return a.time == b.time; });
    if (unique != m_Curve.end())
        m_Curve.erase(unique, m_Curve.end());
    // Counts both the non-finite keys and the duplicates.
    report.droppedKeys = static_cast<int>(storedCount - m_Curve.size());

    if (m_RotationOrder < 0 || m_RotationOrder >= kRotationOrderCount)
    {
        m_RotationOrder = kDefaultRotationOrder;
        report.rotationOrderReplaced = true;
    }
    ResetCache();
    return report;
}

template<class T>
bool GetCurveSubRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end)
{
    typedef KeyframeTpl<T> Key;
    const dynamic_array<Key>& keys = source.GetKeys();
    const int count = static_cast<int>(keys.size());
    if (count == 0 || !std::isfinite(start) || !std::isfinite(end))
        return false;

    const float first = keys[0].time;
    const float last = keys[count - 1].time;
    // A range reaching beyond the keys is cut to them, so no wrap mode applies here.
    const float clampedStart = std::min(std::max(start, first), last);
    const float clampedEnd = std::min(std::max(end, first), last);
    // Too short, or reversed: nothing to take.
    if (!(clampedEnd - clampedStart > kSubRangeKeySnap))
        return false;

    // The result is built in a separate buffer because keys still refers to the source, which may
    // be the destination as well.
    dynamic_array<Key> work(MemoryLabel::TempAlloc);
    // At most every source key plus one interpolated key at each end.
    work.reserve(static_cast<size_t>(count) + 2);

    const int startKey = FindClosestKeyIndex(keys, clampedStart);
    int rangeBegin;
    if (std::fabs(keys[startKey].time - clampedStart) <= kSubRangeKeySnap)
    {
        // A snapped key keeps its own time, so after the shift it can lie up to about 0.001 away
        // from zero, even slightly below.
        work.push_back(keys[startKey]);
        rangeBegin = startKey + 1;
    }
    else
    {
        // The range check above ensures at least two keys, so the segment's right key exists.
        const int segment = FindSegmentIndex(keys, clampedStart);
        work.push_back(InterpolateKeyframe(keys[segment], keys[segment + 1], clampedStart));
        // The nearest key can lie on either side of the start. With keys at 0, 1 and 2, start 0.9
        // is nearest to key 1, which is still ahead, and start 0.2 to key 0, already behind; both
        // copy from index 1.
        rangeBegin = clampedStart > keys[startKey].time ? startKey + 1 : startKey;
    }

    const int endKey = FindClosestKeyIndex(keys, clampedEnd);
    int rangeEnd;
    Key lastEntry;
    if (std::fabs(keys[endKey].time - clampedEnd) <= kSubRangeKeySnap)
    {
        lastEntry = keys[endKey];
        // The end index is exclusive because the snapped key is added separately as the last
        // entry.
        rangeEnd = endKey;
    }
    else
    {
        const int segment = FindSegmentIndex(keys, clampedEnd);
        lastEntry = InterpolateKeyframe(keys[segment], keys[segment + 1], clampedEnd);
        // With keys at 0, 1 and 2, end 1.2 is nearest to key 1 and end 1.8 to key 2; both give 2,
        // so key 1 is the last one copied.
        rangeEnd = clampedEnd > keys[endKey].time ? endKey + 1 : endKey;
    }

    for (int i = rangeBegin; i < rangeEnd; ++i)
        work.push_back(keys[i]);
    // Both ends can snap to one key when the range spans little more than the snap distance.
    if (lastEntry.time > work[work.size() - 1].time)
        work.push_back(lastEntry);

    // Shifts by the requested start, not the clamped one: with start 1 and the first key at 3, the
    // result begins at 2.
    for (Key& key : work)
        key.time -= start;
    destination.GetKeys().assign(work.begin(), work.end());
    destination.RemoveNonFiniteKeys();
    destination.ResetCache();
    return !destination.GetKeys().empty();
}

// The member definitions are in this source file, so the types used elsewhere must be instantiated
// here.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
// Instantiating the class does not instantiate its member templates, so these are named one by
// one.
template float AnimationCurveTpl<float>::Evaluate<float>(float) const;
template void AnimationCurveTpl<Quaternionf>::FixQuaternionLoopEnd<Quaternionf>();
template bool GetCurveSubRange(const AnimationCurve&, AnimationCurve&, float, float);
template bool GetCurveSubRange(const Vector3Curve&, Vector3Curve&, float, float);
template bool GetCurveSubRange(const QuaternionCurve&, QuaternionCurve&, float, float);

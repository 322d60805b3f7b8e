// Sampling a compiled clip of streamed, dense and constant curves, and refusing corrupted ones.

#include "Runtime/Animation/Core/Clip.h"
#include "Tests/Support/Animation/ClipBuilder.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

using namespace halvorn;

namespace
{
// These counts must match SamplingClipSource. Values are laid out streamed first, then dense, then
// constant, so curves 0 to 4 are streamed, 5 to 7 dense, and 8 and 9 constant.
constexpr uint32_t kSamplingStreamed = 5;
constexpr uint32_t kSamplingDense = 3;
constexpr uint32_t kSamplingConstant = 2;
constexpr uint32_t kSamplingCurves = kSamplingStreamed + kSamplingDense + kSamplingConstant;

ClipSource SamplingClipSource()
{
    ClipSource source;
    // Each key starts with its time and value, followed by its two slopes. The keys of all curves
    // fall on seven different times, 0 to 3 s in steps of 0.5, and several curves share a time, so
    // the stream gets frames with one key and frames with more.
    source.streamed = {
        {{0, 0, 0, 1}, {1, 1, 1, 0}, {2, 0.5f, -1, -1}, {3, 2, 0, 0}},
        {{0, 5, 0, 0}, {3, -5, 2, 2}},
        {{0, 1, 1, 1}, {0.5f, 2, 0, 0}, {1.5f, 0, 3, 3}, {3, 1, 0, 0}},
        {{0, -2, 0.5f, 0.5f}, {2.5f, 3, 0, 0}},
        // No key before 1.0 s and none between 1.0 and 3.0 s.
        {{1, 4, 1, 1}, {3, 0, -2, -2}},
    };
    // Five frames at 10 per second from 1.0 s.
    source.dense = {{0, 1, 2, 3, 4}, {10, 30, 20, 0, -10}, {-1, -1, 5, 5, 7}};
    // The dense part covers only 1.0 to 1.4 s, which leaves room to sample before and after it.
    source.denseSampleRate = 10;
    source.denseBeginTime = 1.0f;
    source.constants = {7.5f, -1.25f};
    return source;
}

struct ClipInstance
{
    // The default count fits only clips made from SamplingClipSource. Other clips must pass their
    // own, since a count outside the clip's range is an error in debug builds.
    explicit ClipInstance(const Clip& clip, int32_t curves = kSamplingCurves)
        : memory(CreateClipMemory(clip, curves, allocator)),
          output(CreateClipOutput(clip, allocator))
    {
    }
    ~ClipInstance()
    {
        DestroyClipMemory(memory, allocator);
        DestroyClipOutput(output, allocator);
    }
    // Must stay declared before memory and output: members are initialised in declaration order,
    // and both of those allocate from it.
    memory::HalvornAllocator allocator{MemoryLabel::Animation};
    ClipMemory* memory;
    ClipOutput* output;
};

// The dense value of curve c at time t by the sampling rule (modff split, clamped frames).
float DenseReference(const ClipSource& source, uint32_t c, float t)
{
    float integral;
    // modff cuts toward zero and leaves the sign on the fraction. With a begin time of 1.0 and
    // rate 10, 1.23 s gives 2.3, so k = 2 and w = 0.3, while 0.95 s gives k = 0 and w = -0.5.
    const float w = modff((t - source.denseBeginTime) * source.denseSampleRate, &integral);
    const int k = static_cast<int>(integral);
    const int last = static_cast<int>(source.dense[c].size()) - 1;
    // Both indices are clamped on their own, so far outside the range a and b are the same frame
    // and w no longer matters.
    const float a = source.dense[c][static_cast<size_t>(std::min(std::max(k, 0), last))];
    const float b = source.dense[c][static_cast<size_t>(std::min(std::max(k + 1, 0), last))];
    return a + w * (b - a);
}
}

TEST(ClipSampling, ATimeScriptMatchesTheClosedFormsAndBothEvaluationsAgree)
{
    const ClipSource source = SamplingClipSource();
    const auto blob = FlattenClip(LayOutClip(source));
    const Clip& clip = blob.Get();
    ASSERT_TRUE(ValidateClip(clip));
    ASSERT_EQ(GetClipCurveCount(clip), kSamplingCurves);
    // The whole and the one-curve evaluation each get their own memory, so neither can profit from
    // a cache the other has already moved forward.
    ClipInstance whole(clip), single(clip);

    // Forward, the same time again, an exact frame time, backwards, past the end.
    for (float t : {0.0f, 0.25f, 0.25f, 0.5f, 0.95f, 1.0f, 1.23f, 1.7f, 2.0f, 2.9f, 0.7f, 0.5f, 1.5f, 3.0f, 9.0f})
    {
        SCOPED_TRACE(t);
        EvaluateClip(clip, t, *whole.memory, *whole.output);
        const float* values = whole.output->m_Values.Get();
        for (uint32_t c = 0; c < kSamplingStreamed; ++c)
        {
            const auto& keys = source.streamed[c];
            // Before a curve's first key its entry is still zero; afterwards the closed form holds.
            if (t >= keys.front().time)
            {
                EXPECT_NEAR(values[c], EvaluateHermite(keys, t), 2e-5f) << "curve " << c;
            }
        }
        // Exact equality works because DenseReference does the same arithmetic in the same order.
        // The streamed curves are compared with a separately written closed form and need a
        // tolerance.
        for (uint32_t c = 0; c < kSamplingDense; ++c)
            EXPECT_EQ(values[kSamplingStreamed + c], DenseReference(source, c, t)) << "dense " << c;
        EXPECT_EQ(values[8], 7.5f);
        EXPECT_EQ(values[9], -1.25f);
        // The one-curve form gives every curve exactly the whole evaluation's value.
        for (uint32_t c = 0; c < kSamplingCurves; ++c)
            EXPECT_EQ(std::bit_cast<uint32_t>(EvaluateClipCurve(clip, t, *single.memory, c)),
                      std::bit_cast<uint32_t>(values[c]))
                << "curve " << c;
    }
    // An index equal to the curve count is past the last curve and gives 0.
    EXPECT_EQ(EvaluateClipCurve(clip, 1.0f, *single.memory, kSamplingCurves), 0.0f);
}

TEST(ClipSampling, TheCacheMovesForwardStaysOnTheSameTimeAndReplaysAfterAStepBack)
{
    const auto blob = FlattenClip(LayOutClip(SamplingClipSource()));
    const Clip& clip = blob.Get();
    ClipInstance instance(clip);
    ClipMemory& memory = *instance.memory;
    // Negative infinity lies before any real time, so the first evaluation counts as a step
    // forward and starts at the beginning of the stream.
    EXPECT_EQ(memory.m_CachedTime, -INFINITY);
    EXPECT_EQ(memory.m_CachedPosition, 0);
    // Curve 4 has no key yet at 0.5 s: its zeroed entry gives 0.
    EXPECT_EQ(EvaluateClipCurve(clip, 0.5f, memory, 4), 0.0f);

    // A time equal to a frame time applies that frame.
    EvaluateClip(clip, 1.0f, memory, *instance.output);
    EXPECT_EQ(memory.m_Cache[4].time, 1.0f);
    EXPECT_EQ(instance.output->m_Values[4], 4.0f);

    EvaluateClip(clip, 2.0f, memory, *instance.output);
    // A byte copy of the whole cache shows that a second evaluation at the same time changes
    // nothing in any entry, not just in the values that come out.
    std::vector<uint8_t> before(memory.m_CacheCount * sizeof(StreamedCacheEntry));
    memcpy(before.data(), memory.m_Cache.Get(), before.size());
    const int32_t position = memory.m_CachedPosition;
    EvaluateClip(clip, 2.0f, memory, *instance.output);
    EXPECT_EQ(memcmp(before.data(), memory.m_Cache.Get(), before.size()), 0);
    EXPECT_EQ(memory.m_CachedPosition, position);

    // Back to 0.5 s: replayed from the start; curve 4 keeps its 1.0 s key, evaluated at u = -0.5.
    EvaluateClip(clip, 0.5f, memory, *instance.output);
    // The replay stops after the frames up to 0.5 s, so it has read less of the stream than the
    // evaluation at 2.0 s.
    EXPECT_LT(memory.m_CachedPosition, position);
    const StreamedCacheEntry& e = memory.m_Cache[4];
    EXPECT_EQ(e.time, 1.0f);
    const float u = -0.5f;
    // u is the sample time minus the key time, 0.5 - 1.0. The nesting matters, as the values are
    // compared for exact equality. A fresh memory gave 0 at this time, so the result before a
    // curve's first key depends on what was evaluated earlier.
    EXPECT_EQ(instance.output->m_Values[4], e.c3 + u * (e.c2 + u * (e.c1 + u * e.c0)));
}

TEST(ClipSampling, DenseFramesSplitTimeByTheSampleRateAndClampAtBothEnds)
{
    const ClipSource source = SamplingClipSource();
    const auto blob = FlattenClip(LayOutClip(source));
    ClipInstance instance(blob.Get());
    // At 1.25 s the position is 2.5, halfway from frame 2 (20) to frame 3 (0), which is 10. At 0.5
    // s it is -5, so both frames clamp to the first and the value is 10, not an extrapolation as
    // at 0.95 s. The times of 1e30 give positions far beyond the range of int, and they must still
    // clamp to the proper end.
    const struct
    {
        float time;
        float expected;
    } cases[] = {
        // k 0, w -0.5: a - 0.5 (b - a) along frames 0 and 1 of dense curve 1 (10, 30).
        {0.95f, 10 - 0.5f * (30 - 10)},
        {0.5f, 10},
        {1.0f, 10},
        {1.25f, 20 + 0.5f * (0 - 20)},
        {1.4f, -10},
        {100.0f, -10},
        {-1e30f, 10},
        {1e30f, -10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        // Dense curve 1 is curve 6 of the clip. The tolerance is needed because 1.4 s may land
        // just short of frame 4 in float arithmetic.
        EXPECT_NEAR(EvaluateClipCurve(blob.Get(), c.time, *instance.memory, kSamplingStreamed + 1), c.expected, 1e-4f);
    }
}

TEST(ClipSampling, AMemoryForFewerCurvesCopiesOnlyThatManyConstants)
{
    const auto blob = FlattenClip(LayOutClip(SamplingClipSource()));
    const Clip& clip = blob.Get();
    // 5 streamed + 3 dense + 1 leaves room for the first of the two constants.
    ClipInstance instance(clip, kSamplingStreamed + kSamplingDense + 1);
    EXPECT_EQ(instance.memory->m_ConstantCount, 1u);
    // A marker in the second constant's slot: the output is sized by the clip and has the slot,
    // but the evaluation must not write to it.
    instance.output->m_Values[9] = 123.0f;
    EvaluateClip(clip, 0.5f, *instance.memory, *instance.output);
    EXPECT_EQ(instance.output->m_Values[8], 7.5f);
    EXPECT_EQ(instance.output->m_Values[9], 123.0f);
#ifdef NDEBUG
    // Counts outside [S + D, S + D + C] are clamped in the users' build...
    ClipInstance tooMany(clip, 1000), tooFew(clip, 2);
    // 1000 is cut to 10 curves, which leaves 2 constants after the 8 streamed and dense ones. 2 is
    // raised to 8, which leaves none.
    EXPECT_EQ(tooMany.memory->m_ConstantCount, kSamplingConstant);
    EXPECT_EQ(tooFew.memory->m_ConstantCount, 0u);
#endif
}

#ifndef NDEBUG
TEST(ClipSamplingDeathTest, ACurveCountOutsideTheClipIsAProgrammersErrorInDebugBuilds)
{
    // ...and stop a debug build, where the caller's mistake shows.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto blob = FlattenClip(LayOutClip(SamplingClipSource()));
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // Each statement runs in a child process, so the failed assertion ends that child and the test
    // itself goes on.
    EXPECT_DEATH(CreateClipMemory(blob.Get(), 1000, allocator), "assertion failed");
    EXPECT_DEATH(CreateClipMemory(blob.Get(), 2, allocator), "assertion failed");
}
#endif

TEST(ClipSampling, AClipWithoutCurvesOrWithOnlySomeKindsSkipsTheOthers)
{
    ClipSource onlyConstants;
    onlyConstants.constants = {3.0f};
    ClipSource onlyDense;
    onlyDense.dense = {{1, 2}};
    for (const ClipSource& source : {ClipSource{}, onlyConstants, onlyDense})
    {
        const auto blob = FlattenClip(LayOutClip(source));
        const Clip& clip = blob.Get();
        EXPECT_TRUE(ValidateClip(clip));
        // The count comes from the clip, since the default of 10 would be out of range for all
        // three.
        ClipInstance instance(clip, static_cast<int32_t>(GetClipCurveCount(clip)));
        ASSERT_NE(instance.memory, nullptr);
        EXPECT_TRUE(instance.memory->m_Cache.IsNull());
        // The value array is missing exactly when the clip has no curves, which is why the check
        // of the first value below is guarded.
        EXPECT_EQ(instance.output->m_Values.IsNull(), GetClipCurveCount(clip) == 0);
        // 0.1 s is past the dense curve's last frame.
        EvaluateClip(clip, 0.1f, *instance.memory, *instance.output);
        if (GetClipCurveCount(clip) != 0)
        {
            EXPECT_EQ(instance.output->m_Values[0], source.constants.empty() ? 2.0f : 3.0f);
        }
    }
}

TEST(ClipSampling, CreateRoutinesGiveNullWhenTheirAllocatorRunsOut)
{
    const auto blob = FlattenClip(LayOutClip(SamplingClipSource()));
    alignas(16) uint8_t buffer[64];
    // None of these sizes is enough for the complete memory, so each must end in null and not in a
    // partly built object.
    for (uint64_t size : {0u, 16u, 40u})
    {
        memory::InPlaceAllocator allocator(buffer, size);
        EXPECT_EQ(CreateClipMemory(blob.Get(), kSamplingCurves, allocator), nullptr) << size;
    }
    // The ten float values alone take 40 bytes, so 16 cannot hold the output.
    memory::InPlaceAllocator small(buffer, 16);
    EXPECT_EQ(CreateClipOutput(blob.Get(), small), nullptr);
}

namespace
{
// The words of the stream's frame at index (0 the first), found by walking the stream.
size_t FrameWord(const std::vector<uint32_t>& stream, int index)
{
    size_t word = 0;
    // A frame is two header words, its time and its key count, followed by five words for each
    // key, the first being the curve index. A frame with four keys thus takes 2 + 5 x 4 = 22
    // words. The stream must be intact up to the wanted frame, as the counts are read without a
    // bounds check.
    for (int i = 0; i < index; ++i)
        word += 2 + 5 * stream[word + 1];
    return word;
}
}

TEST(ClipSampling, ValidationRefusesEveryCorruptionThatWouldReadOutsideTheData)
{
    const ClipLayout good = LayOutClip(SamplingClipSource());
    // Each case damages a fresh copy of the good layout and names a part of the message it must
    // cause. Adding 1 to a frame's word reaches its key count, and adding 2 the curve index of its
    // first key. Three dense curves of five frames make 15 samples, so dropping one leaves 14, and
    // claiming six frames would need 18.
    const struct
    {
        const char* what;
        const char* logged;
        void (*corrupt)(ClipLayout&);
    } cases[] = {
        {"a frame without keys", "frame without keys", [](ClipLayout& l) { l.stream[FrameWord(l.stream, 1) + 1] = 0; }},
        {"a key count past the data", "runs past the data",
         [](ClipLayout& l) { l.stream[FrameWord(l.stream, 2) + 1] = 1000000; }},
        {"a curve index of S", "names curve 5 of 5", [](ClipLayout& l) { l.stream[FrameWord(l.stream, 1) + 2] = 5; }},
        {"a negative curve index", "names curve -1 of 5",
         [](ClipLayout& l) { l.stream[FrameWord(l.stream, 0) + 2] = uint32_t(-1); }},
        {"a stream cut inside a key", "runs past the data",
         [](ClipLayout& l) { l.stream.resize(FrameWord(l.stream, 3) + 4); }},
        {"a stream cut inside a header", "inside a frame header",
         [](ClipLayout& l) { l.stream.resize(FrameWord(l.stream, 3) + 1); }},
        {"no final frame", "no final frame", [](ClipLayout& l) { l.stream.resize(FrameWord(l.stream, 7)); }},
        {"frames out of order", "out of time order",
         [](ClipLayout& l) { l.stream[FrameWord(l.stream, 2)] = std::bit_cast<uint32_t>(0.1f); }},
        {"streamed curves without a stream", "no key stream", [](ClipLayout& l) { l.stream.clear(); }},
        {"dense samples missing", "14 dense samples for 5 frames", [](ClipLayout& l) { l.denseSamples.pop_back(); }},
        {"dense curves without frames", "3 dense curves but 0 frames",
         [](ClipLayout& l) {
             // The samples are cleared along with the count so that the two still agree and only
             // the missing frames can be refused.
             l.denseFrameCount = 0;
             l.denseSamples.clear();
         }},
        {"dense frames beyond the samples", "15 dense samples for 6 frames",
         [](ClipLayout& l) { l.denseFrameCount = 6; }},
    };
    ASSERT_TRUE(ValidateClip(FlattenClip(good).Get()));
    // Seven key times and the final frame make eight, ending exactly at the stream's end. This
    // also confirms the offsets the cases rely on, such as cutting at frame 7 to drop only the
    // final frame.
    ASSERT_EQ(FrameWord(good.stream, 8), good.stream.size());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClipLayout layout = good;
        c.corrupt(layout);
        const auto blob = FlattenClip(layout);
        // Created once the damaged clip is built, so it records only what the validation logs.
        kestrum::test::LogEntryRecorder log;
        EXPECT_FALSE(ValidateClip(blob.Get()));
        // Must stop the test on failure, as the next line reads the first entry.
        ASSERT_EQ(log.Count(), 1);
        EXPECT_NE(log.Entries()[0].message.find(c.logged), std::string::npos) << log.Entries()[0].message;
        // Sampling stays inside the data even so.
        ClipInstance instance(blob.Get(), static_cast<int32_t>(GetClipCurveCount(blob.Get())));
        // Infinity drives the cache through the whole stream, and 0.1 s then steps back and forces
        // a replay from the start. No value is checked; the point is that the reads stay within
        // bounds.
        for (float t : {0.0f, 2.5f, INFINITY, 0.1f})
            EvaluateClip(blob.Get(), t, *instance.memory, *instance.output);
    }
}

#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/OffsetPtr.h"

#include <cstdint>

// The compiled float curves of one animation clip and their sampling. Curves are numbered streamed
// first (S of them), then dense (D), then constant (C).
namespace halvorn
{
struct ValueArrayConstant;

// Piecewise cubic keys in one time-ordered stream of frames: time (f32), key count (u32), then per
// key the curve index (i32) and c0..c3 (f32). A key at time T gives its curve
// ((c0 u + c1) u + c2) u + c3 with u = t - T until that curve's next key. The last frame is a
// sentinel whose time (at least FLT_MAX) lies after every sampled time.
struct StreamedClip
{
    uint32_t dataSize;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount;
};

// Regular frames of m_CurveCount values each, frame after frame.
struct DenseClip
{
    int32_t m_FrameCount;
    uint32_t m_CurveCount;
    float m_SampleRate;
    float m_BeginTime;
    uint32_t m_SampleArraySize;
    OffsetPtr<float> m_SampleArray;
};

struct ConstantClip
{
    uint32_t dataSize;
    OffsetPtr<float> data;
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
};

// The key of one streamed curve in use, with the time of the frame that supplied it.
struct StreamedCacheEntry
{
    float time;
    float c0, c1, c2, c3;
};

// Per clip instance: the streamed keys reached so far, so forward playback reads each key once.
struct ClipMemory
{
    OffsetPtr<StreamedCacheEntry> m_Cache;
    uint32_t m_CacheCount;
    float m_CachedTime;
    // Byte offset in the stream of the first frame not applied yet.
    int32_t m_CachedPosition;
    // How many constant values EvaluateClip copies.
    uint32_t m_ConstantCount;
};

struct ClipOutput
{
    OffsetPtr<float> m_Values;
};

inline uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.dataSize;
}

// True when sampling the clip stays inside its data: every frame and key inside the stream, key
// counts of at least one, curve indices below S, frame times in order ending in a sentinel, dense
// samples of exactly frames x curves with at least one frame. A failure is logged with its reason.
bool ValidateClip(const Clip& clip);

// totalCurveCount is the number of curves the caller binds, clamped to [S + D, S + D + C]; only the
// constant part is shortened by it. Null when the allocator cannot serve the records.
ClipMemory* CreateClipMemory(const Clip& clip, int32_t totalCurveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(const Clip& clip, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Writes every streamed, then dense, then the memory's count of constant values at time.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
// The value of one curve at time (0 for an index past the clip's curves).
float EvaluateClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex);
}

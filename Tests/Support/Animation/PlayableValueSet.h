#pragma once

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Tests/Support/Animation/StoredClipStream.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AnimationClip;
namespace halvorn
{
struct AnimationNodeOutput;
}

// The value set of an animator for tests of its playables: floats, then ints, then quaternions,
// each kind numbered from 0, with the controller's defaults, the binding info over them and the
// clips bound to them. Outputs made here are freed with the set.
class PlayableValueSet
{
public:
    PlayableValueSet(uint32_t floatCount, uint32_t intCount, uint32_t quaternionCount);
    ~PlayableValueSet();
    PlayableValueSet(const PlayableValueSet&) = delete;
    PlayableValueSet& operator=(const PlayableValueSet&) = delete;

    halvorn::ValueArray& Defaults() { return *m_Defaults; }
    AnimatorBindingInfo& Bindings() { return m_Bindings; }
    // Float value i is driven by clip curve curveOfFloat[i] (-1 for none).
    void BindClip(AnimationClip* clip, std::vector<int16_t> curveOfFloat);
    // Values at their start values, no flag set; humanoid and root motion as the binding info says.
    halvorn::AnimationNodeOutput& NewOutput();

private:
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    std::vector<halvorn::ValueConstant> m_Entries;
    halvorn::ValueArrayConstant m_Description{};
    halvorn::ValueArray* m_Defaults = nullptr;
    AnimatorBindingInfo m_Bindings;
    std::vector<std::unique_ptr<std::vector<int16_t>>> m_FloatTables;
    std::vector<halvorn::ClipSetClip> m_Clips;
    std::vector<halvorn::AnimationNodeOutput*> m_Outputs;
};

// A stored clip whose muscle clip samples dense float curves, linear between frames: frames[f][c]
// is curve c at time f / sampleRate.
struct DenseClipPlan
{
    std::vector<std::vector<float>> frames;
    float sampleRate = 1.0f;
    float startTime = 0.0f;
    float stopTime = 1.0f;
    bool loop = false;
    bool loopBlend = false;
    float cycleOffset = 0.0f;
    // Muscle-clip channels (motion, root, ...) and the curve each reads.
    std::vector<std::pair<int, int>> channelCurves;
    // Each curve's value at the start and at the stop (none, or one per curve).
    std::vector<std::pair<float, float>> startStopValues;
};
stored_clip_stream::Bytes ClipWithDenseCurves(const DenseClipPlan& plan);

#pragma once

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"

#include <cstdint>
#include <utility>
#include <vector>

// Compiled clips whose curves a clip set binds: dense curves first, then constant ones, and the
// bindings that name them, read from their stored form.
namespace bound_clip_fixture
{
struct ClipDescription
{
    // Varying curves (one dense frame each), before the constant ones.
    uint32_t denseCurves = 0;
    std::vector<float> constants;
    std::vector<GenericBinding> bindings;
    // Muscle clip channels pointing at curves: {channel, curve}.
    std::vector<std::pair<int, int32_t>> channels;
    // More dense frames at the rate: curve i holds 100 + i + frame * frameStep in each.
    uint32_t frames = 1;
    float frameStep = 0.0f;
    float sampleRate = 30.0f;
    // Above 0: the muscle clip runs from 0 to this time, looping when asked.
    float stopTime = 0.0f;
    bool loopTime = false;
};

GenericBinding TransformBinding(uint32_t path, uint32_t channel, uint8_t customType = 0);
GenericBinding PropertyBinding(uint16_t classID, uint32_t path, const char* attribute, uint8_t customType = 0);
GenericBinding ReferenceBinding(uint16_t classID, uint32_t path, const char* attribute, uint8_t customType);

// Clips for one test, deleted with it.
class BoundClips
{
public:
    BoundClips() = default;
    ~BoundClips();
    BoundClips(const BoundClips&) = delete;
    BoundClips& operator=(const BoundClips&) = delete;

    // A clip named name with that compiled form (it has a muscle clip).
    AnimationClip& New(const char* name, const ClipDescription& description);
    // A clip without a muscle clip.
    AnimationClip& NewPlain(const char* name);

private:
    std::vector<AnimationClip*> m_Clips;
};
}

#include "Runtime/Animation/Playables/PlayableTraverser.h"

#include "Runtime/Animation/Playable.h"

#include <bit>
#include <cstring>

namespace
{
constexpr uint64_t kVersionMultiplier = 0x106689D45497FDB5ull;

void CallPrepareFrame(const DirectorFrameData& frameData, Playable* node, Playable*, GraphPlayer*, int32_t)
{
    node->PrepareFrame(frameData);
}

void CallProcessFrame(const DirectorFrameData& frameData, Playable* node, Playable*, GraphPlayer* player, int32_t port)
{
    node->ProcessFrame(port, frameData, player);
}

// Positive as a signed integer: neither zero, nor negative, nor a NaN with the sign bit set.
bool HasPositiveBits(float weight)
{
    int32_t bits;
    memcpy(&bits, &weight, sizeof(bits));
    return bits > 0;
}
}

PlayableVisitor PlayableVisitor::Preparing()
{
    PlayableVisitor visitor;
    visitor.function = &CallPrepareFrame;
    visitor.prepare = true;
    return visitor;
}

PlayableVisitor PlayableVisitor::Processing()
{
    PlayableVisitor visitor;
    visitor.function = &CallProcessFrame;
    visitor.prepare = false;
    return visitor;
}

void PlayableTraverser(PlayableVisitor& visitor, const DirectorFrameData& frameData, Playable* playable,
                       Playable* parent, GraphPlayer* player, int32_t port, float weight)
{
    if (playable == nullptr)
        return;
    if (parent == nullptr)
    {
        visitor.hash = 0;
        visitor.jobSafe = true;
    }
    // Once one node is not job-safe the tree is not, and the others need not be asked.
    if (visitor.jobSafe && !playable->IsJobSafe())
        visitor.jobSafe = false;
    if (weight > 0.0f)
        visitor.function(frameData, playable, parent, player, port);
    // Inputs may change under a callback: the count and each entry are read afresh.
    for (size_t input = 0; input < playable->GetInputCount(); ++input)
    {
        Playable* source = playable->GetInput(input);
        const float inputWeight = playable->GetInputWeightAt(input);
        const bool playingInPrepare = visitor.prepare && source != nullptr && source != Playable::PlayerMarker() &&
                                      source->GetPlayState() == kPlayStatePlaying;
        if (source == Playable::PlayerMarker() || (!playingInPrepare && !HasPositiveBits(inputWeight)))
            continue;
        PlayableTraverser(visitor, frameData, source, playable, player, static_cast<int32_t>(input),
                          inputWeight * weight);
    }
    visitor.hash ^= std::rotl(playable->GetVersion() * kVersionMultiplier, 1);
}

#pragma once

#include <cstdint>

struct DirectorFrameData;
class GraphPlayer;
class Playable;

// What one walk over a playable tree does at each node, and what it learns on the way.
struct PlayableVisitor
{
    typedef void (*VisitFunction)(const DirectorFrameData& frameData, Playable* node, Playable* parent,
                                  GraphPlayer* player, int32_t port);

    // Calls PrepareFrame on each node of positive weight; reaches playing inputs of any weight.
    static PlayableVisitor Preparing();
    // Calls ProcessFrame on each node of positive weight; reaches only inputs of positive weight.
    static PlayableVisitor Processing();

    VisitFunction function = nullptr;
    // False once any node reached is not job-safe.
    bool jobSafe = true;
    // Mixes the version of every node reached, so that any change of the tree changes it.
    uint64_t hash = 0;
    bool prepare = true;
};

// Walks the tree under the playable, depth first and in port order; the root is the call whose parent
// is null (it starts the hash and the job-safe flag afresh).
void PlayableTraverser(PlayableVisitor& visitor, const DirectorFrameData& frameData, Playable* playable,
                       Playable* parent, GraphPlayer* player, int32_t port, float weight);

#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// What a layer of an animator plays, as the engine fills it. Names are compared by their hashes.
struct AnimatorStateInfo
{
    CORVANE_VALUE_TYPE(AnimatorStateInfo)
    int32_t ownNameHash;
    int32_t pathHash;
    int32_t fullPathHash;
    float normalizedTime;
    float length;
    float speed;
    float speedFactor;
    int32_t tagNameHash;
    int32_t loop;

    // The name's hash against the full path, the own name and the path, in that order.
    bool MatchesName(corvane::String* name) const;
    bool MatchesTag(corvane::String* tag) const;
    int32_t get_fullPathHash() const { return fullPathHash; }
    // The older name of the path hash.
    int32_t get_nameHash() const { return pathHash; }
    int32_t get_ownNameHash() const { return ownNameHash; }
    float get_normalizedTime() const { return normalizedTime; }
    float get_length() const { return length; }
    float get_speed() const { return speed; }
    float get_speedFactor() const { return speedFactor; }
    int32_t get_tagNameHash() const { return tagNameHash; }
    bool get_loop() const { return loop != 0; }
};

// A transition between two states. The type's bit 2 marks one from the entry point, bit 4 one to
// the exit point.
struct AnimatorTransitionInfo
{
    CORVANE_VALUE_TYPE(AnimatorTransitionInfo)
    int32_t fullPathHash;
    int32_t customNameHash;
    int32_t nameHash;
    float normalizedTime;
    bool fromAnyState;
    int32_t transitionType;

    bool MatchesName(corvane::String* name) const;
    bool MatchesUserName(corvane::String* name) const;
    int32_t get_fullPathHash() const { return fullPathHash; }
    int32_t get_nameHash() const { return nameHash; }
    int32_t get_customNameHash() const { return customNameHash; }
    float get_normalizedTime() const { return normalizedTime; }
    bool get_fromAnyState() const { return fromAnyState; }
    bool get_entryFlag() const { return (transitionType & 0x02) != 0; }
    bool get_exitFlag() const { return (transitionType & 0x04) != 0; }
};

// A clip an animator plays and its blend weight.
struct AnimatorClipInfo
{
    CORVANE_VALUE_TYPE(AnimatorClipInfo)
    int32_t clipInstanceID;
    float weight;

    float get_weight() const { return weight; }
};
}

/*
 * Compares script names with the hashes stored in animator records, and registers the three record
 * types with the Corvane runtime. A comparison hashes the given text through
 * Animator::StringToHash and tests integers, as the records hold no name texts. The registrations
 * list the fields as private and the getters as methods, so a field added to a struct in the
 * header also needs its entry and a matching size here.
 */
#include "ScriptAPI/Animation/AnimatorInfo.h"

#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

using namespace KestrumEngine;
using corvane::Attribute;
using corvane::kFieldPrivate;

bool AnimatorStateInfo::MatchesName(corvane::String* name) const
{
    // Hashed once and tested against three stored forms, so one text can match as a full path or
    // as a shorter name.
    const int32_t hash = Animator::StringToHash(name);
    return hash == fullPathHash || hash == ownNameHash || hash == pathHash;
}

bool AnimatorStateInfo::MatchesTag(corvane::String* tag) const
{
    // Only the tag's hash counts here; the name hashes of the state play no part.
    return Animator::StringToHash(tag) == tagNameHash;
}

bool AnimatorTransitionInfo::MatchesName(corvane::String* name) const
{
    // The custom name is left out: a text that matches customNameHash alone gives false here and
    // true in MatchesUserName.
    return Animator::StringToHash(name) == nameHash || Animator::StringToHash(name) == fullPathHash;
}

bool AnimatorTransitionInfo::MatchesUserName(corvane::String* name) const
{
    return Animator::StringToHash(name) == customNameHash;
}

// Nine fields of four bytes make the 36. The transition record reaches 24 because its bool at
// offset 16 is padded up to the integer at 20. get_nameHash returns pathHash, while its obsolete
// mark points to fullPathHash, a separate field, so the two getters may return different values.
CORVANE_DEFINE_VALUE_TYPE(
    AnimatorStateInfo, 36, KestrumEngineAssembly, "KestrumEngine", "AnimatorStateInfo",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(ownNameHash, kFieldPrivate),
    CORVANE_FIELD(pathHash, kFieldPrivate), CORVANE_FIELD(fullPathHash, kFieldPrivate),
    CORVANE_FIELD(normalizedTime, kFieldPrivate), CORVANE_FIELD(length, kFieldPrivate),
    CORVANE_FIELD(speed, kFieldPrivate), CORVANE_FIELD(speedFactor, kFieldPrivate),
    CORVANE_FIELD(tagNameHash, kFieldPrivate), CORVANE_FIELD(loop, kFieldPrivate), CORVANE_METHOD(MatchesName),
    CORVANE_METHOD(MatchesTag), CORVANE_METHOD(get_fullPathHash),
    CORVANE_METHOD(get_nameHash)
        .With(Attribute<System::ObsoleteAttribute>("Use AnimatorStateInfo.fullPathHash instead.")),
    CORVANE_METHOD(get_ownNameHash), CORVANE_METHOD(get_normalizedTime), CORVANE_METHOD(get_length),
    CORVANE_METHOD(get_speed), CORVANE_METHOD(get_speedFactor), CORVANE_METHOD(get_tagNameHash),
    CORVANE_METHOD(get_loop))

CORVANE_DEFINE_VALUE_TYPE(AnimatorTransitionInfo, 24, KestrumEngineAssembly, "KestrumEngine", "AnimatorTransitionInfo",
                          corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(fullPathHash, kFieldPrivate),
                          CORVANE_FIELD(customNameHash, kFieldPrivate), CORVANE_FIELD(nameHash, kFieldPrivate),
                          CORVANE_FIELD(normalizedTime, kFieldPrivate), CORVANE_FIELD(fromAnyState, kFieldPrivate),
                          CORVANE_FIELD(transitionType, kFieldPrivate), CORVANE_METHOD(MatchesName),
                          CORVANE_METHOD(MatchesUserName), CORVANE_METHOD(get_fullPathHash),
                          CORVANE_METHOD(get_nameHash), CORVANE_METHOD(get_customNameHash),
                          CORVANE_METHOD(get_normalizedTime), CORVANE_METHOD(get_fromAnyState),
                          CORVANE_METHOD(get_entryFlag), CORVANE_METHOD(get_exitFlag))

CORVANE_DEFINE_VALUE_TYPE(AnimatorClipInfo, 8, KestrumEngineAssembly, "KestrumEngine", "AnimatorClipInfo",
                          corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(clipInstanceID, kFieldPrivate),
                          CORVANE_FIELD(weight, kFieldPrivate), CORVANE_METHOD(get_weight))

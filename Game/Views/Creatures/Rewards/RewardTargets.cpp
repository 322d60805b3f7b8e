/*
 * Turns a reward's kind number into the component its reward comes from, so callers need no
 * knowledge of the separate anchor fields.
 */
#include "Game/Views/Creatures/Rewards/RewardTargets.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/Transform.h"

KestrumEngine::Component* RewardTargets::GetAnchor(int32_t kind)
{
    switch (kind)
    {
    case -1: return this;
    // An anchor that was never assigned is returned as null; only kinds outside -1 to 4 reach the
    // transform fallback.
    case 0: return anchorKind0;
    case 1: return anchorKind1;
    case 2: return anchorKind2;
    case 3: return anchorKind3;
    case 4: return anchorKind4;
    default: return get_transform();
    }
}

CORVANE_DEFINE_CLASS(RewardTargets, GameAssembly, "", "RewardTargets", corvane::kClassPublic,
                     CORVANE_FIELD(anchorKind1, corvane::kFieldPublic),
                     CORVANE_FIELD(anchorKind2, corvane::kFieldPublic),
                     CORVANE_FIELD(anchorKind0, corvane::kFieldPublic),
                     CORVANE_FIELD(anchorKind3, corvane::kFieldPublic),
                     CORVANE_FIELD(anchorKind4, corvane::kFieldPublic), CORVANE_METHOD(GetAnchor))

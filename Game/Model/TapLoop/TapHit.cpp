/*
 * Creates hit records and registers their class, so that a hit can travel through the tap events
 * as one object.
 */
#include "Game/Model/TapLoop/TapHit.h"

#include "Game/Base/GameAssembly.h"

// The critical flag and screen position keep their defaults here; a caller that has them sets them
// before delivering the hit.
TapHit* TapHit::New(int32_t kind, bool automatic, double damage)
{
    auto* hit = static_cast<TapHit*>(corvane::NewObject(corvane::ClassOf<TapHit>()));
    hit->kind = kind;
    hit->automatic = automatic;
    hit->damage = damage;
    return hit;
}

CORVANE_DEFINE_CLASS(TapHit, GameAssembly, "", "TapHit", corvane::kClassPublic,
                     CORVANE_FIELD(damage, corvane::kFieldPublic), CORVANE_FIELD(critical, corvane::kFieldPublic),
                     CORVANE_FIELD(automatic, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(screenX, corvane::kFieldPublic), CORVANE_FIELD(screenY, corvane::kFieldPublic),
                     CORVANE_METHOD(IsTap))

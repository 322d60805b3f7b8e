#include "Game/Scenes/Views/LootDrop.h"

#include "Game/GameAssembly.h"

void LootDrop::Collect(bool tapped)
{
    if (flying || collected)
        return;
    collected = true;
    if (Collected != nullptr)
        Collected->Invoke(payload, tapped);
}

CORVANE_DEFINE_CLASS(LootDrop, GameAssembly, "", "LootDrop", corvane::kClassPublic,
                     CORVANE_FIELD(flying, corvane::kFieldPrivate), CORVANE_FIELD(collected, corvane::kFieldPrivate),
                     CORVANE_FIELD(payload, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Collected, corvane::kFieldPublic), CORVANE_METHOD(OnTapped),
                     CORVANE_METHOD(Collect))

/*
 * Turns the collection of a pickup into notifications, at most once per drop. A tap and a
 * collection by the game both end in Collect, which tells the drop's own callbacks first and the
 * class-wide event last.
 */
#include "Game/Scenes/Views/LootDrop.h"

#include "Game/GameAssembly.h"
#include "ScriptAPI/Objects/Transform.h"

void LootDropTappedAt::Invoke(KestrumEngine::Vector3 position)
{
    // The delegate takes an array of argument addresses; position is a value, so the address of
    // this local copy is passed and holds for the length of the call.
    void* arguments[] = {&position};
    MulticastDelegate::Invoke(arguments);
}

void LootDropCollectedCallback::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

void LootDrop::Collect(bool tapped)
{
    if (flying || collected)
        return;
    // Set before any callback runs, so a callback that collects this drop again returns at the
    // test above.
    collected = true;
    if (tapped && tappedAt != nullptr)
        tappedAt->Invoke(get_transform()->get_position());
    if (onCollected != nullptr)
        onCollected->Invoke();
    if (Collected != nullptr)
        Collected->Invoke(payload, tapped);
}

CORVANE_DEFINE_CLASS(LootDropTappedAt, GameAssembly, "", "LootDropTappedAt",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::Vector3)>("Invoke"))
CORVANE_DEFINE_CLASS(LootDropCollectedCallback, GameAssembly, "", "LootDropCollectedCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(LootDrop, GameAssembly, "", "LootDrop", corvane::kClassPublic,
                     CORVANE_FIELD(flying, corvane::kFieldPrivate), CORVANE_FIELD(collected, corvane::kFieldPrivate),
                     CORVANE_FIELD(payload, corvane::kFieldPrivate), CORVANE_FIELD(target, corvane::kFieldPrivate),
                     CORVANE_FIELD(tappedAt, corvane::kFieldPrivate),
                     CORVANE_FIELD(onCollected, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Collected, corvane::kFieldPublic), CORVANE_METHOD(OnTapped),
                     CORVANE_METHOD(Collect))

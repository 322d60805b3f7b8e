/*
 * Instantiates a holder prefab at an anchor, empties its container and drives its animator through
 * two triggers. Create hands out a cleared holder; Present then marks it as presented and fires
 * the first trigger, and a later call of OnPresentedCue invokes the shared static Presented
 * delegate. Clear takes the mark away again, so a reused holder has to go through Present before
 * its cue counts.
 */
#include "Game/Views/Screens/EncounterHolder.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

namespace
{
void MakeHashes()
{
    // A flag of its own records that the hashes exist, because no hash value, zero included, can
    // be ruled out as a real result.
    if (EncounterHolder::hashesMade)
        return;
    EncounterHolder::presentHash =
        KestrumEngine::Animator::StringToHash(corvane::String::New(EncounterHolder::kPresentTrigger));
    EncounterHolder::presentAlternateHash =
        KestrumEngine::Animator::StringToHash(corvane::String::New(EncounterHolder::kPresentAlternateTrigger));
    EncounterHolder::hashesMade = true;
}
}

void EncounterHolderPresented::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

int32_t EncounterHolder::get_PresentHash()
{
    MakeHashes();
    return presentHash;
}

int32_t EncounterHolder::get_PresentAlternateHash()
{
    MakeHashes();
    return presentAlternateHash;
}

KestrumEngine::GameObject* EncounterHolder::Create(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* anchor)
{
    const bool hasAnchor = !KestrumEngine::Object::op_Equality(anchor, nullptr);
    const KestrumEngine::Vector3 position = hasAnchor ? anchor->get_position() : KestrumEngine::Vector3{0, 0, 0};
    auto* made = static_cast<KestrumEngine::GameObject*>(
        KestrumEngine::Object::Instantiate(prefab, position, KestrumEngine::Quaternion::get_identity()));
    KestrumEngine::Transform* transform = made->get_transform();
    if (hasAnchor)
        transform->SetParent(anchor);
    // Scale and position are set after SetParent because they are local to the parent: the holder
    // then sits exactly on the anchor at unit scale relative to it.
    transform->set_localScale({1.0f, 1.0f, 1.0f});
    transform->set_localPosition({0.0f, 0.0f, 0.0f});
    made->GetComponent<EncounterHolder>()->Clear();
    return made;
}

void EncounterHolder::Clear()
{
    // Counting down keeps the remaining indices valid whether or not a destroyed child leaves the
    // container at once.
    for (int32_t i = container->get_childCount() - 1; i >= 0; --i)
        KestrumEngine::Object::Destroy(container->GetChild(i)->get_gameObject());
    presented = false;
}

// A holder without an animator has no appearance to play: its content simply stands there.
void EncounterHolder::Present()
{
    presented = true;
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(get_PresentHash());
}

void EncounterHolder::PresentAlternate()
{
    // Leaves presented untouched: if only this trigger has fired since Clear, the cue raises
    // nothing.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(get_PresentAlternateHash());
}

void EncounterHolder::OnPresentedCue()
{
    if (presented && Presented != nullptr)
        Presented->Invoke();
}

CORVANE_DEFINE_CLASS(EncounterHolderPresented, GameAssembly, "", "EncounterHolderPresented",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(EncounterHolder, GameAssembly, "", "EncounterHolder", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(container, corvane::kFieldPublic),
                     CORVANE_FIELD(presented, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Presented, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(presentHash, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(presentAlternateHash, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(hashesMade, corvane::kFieldPrivate), CORVANE_METHOD(OnPresentedCue))

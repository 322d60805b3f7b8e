/*
 * Listens to a bone player's trigger and collision events and turns their starts and ends into log
 * lines. Start makes one delegate for each kind and registers it; OnDestroy takes the same two off
 * again. Both handlers share the stay counter and the line writer, but only a trigger entry also
 * flashes the bone.
 */
#include "Samples/Scripts/BoneContactListener.h"

#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneContactEvents.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collision.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace
{
// Both events pass a single argument, so the lookup is fixed to one parameter. The method must be
// listed in the class's method table under the same name.
template<class Handler>
Handler* BoneContactHandler(BoneContactListener* listener, const char* method)
{
    return static_cast<Handler*>(System::MulticastDelegate::New(
        corvane::ClassOf<Handler>(), listener, *corvane::ClassOf<BoneContactListener>().FindMethod(method, 1)));
}

// Covers a null collider as well as a destroyed one, whose game object could no longer be asked
// for its name.
std::string NameOfCollider(KestrumEngine::Collider* collider)
{
    return KestrumEngine::Object::op_Implicit(collider) ? collider->get_gameObject()->get_name()->ToUtf8() : "nothing";
}

void LogBoneContact(corvane::String* bone, const char* verb, KestrumEngine::Collider* other, corvane::String* tag)
{
    char line[192];
    // Long names are cut to fit: snprintf writes at most 191 characters and the closing zero.
    std::snprintf(line, sizeof(line), "BoneContactListener: %s %s %s, tag %s", bone->ToUtf8().c_str(), verb,
                  NameOfCollider(other).c_str(), tag->ToUtf8().c_str());
    KestrumEngine::Debug::Log(corvane::String::New(line));
}
}

void BoneContactListener::Start()
{
    // Without a player nothing is registered and both handler fields stay null.
    if (!KestrumEngine::Object::op_Implicit(player))
        return;
    // Kept in fields because OnDestroy has to hand the player the same delegates to remove.
    m_TriggerHandler = BoneContactHandler<BoneTriggerHandler>(this, "OnBoneTrigger");
    m_CollisionHandler = BoneContactHandler<BoneCollisionHandler>(this, "OnBoneCollision");
    player->AddBoneTriggerListener(m_TriggerHandler);
    player->AddBoneCollisionListener(m_CollisionHandler);
}

void BoneContactListener::OnDestroy()
{
    // The player may be destroyed before this object, for instance when the scene closes; there is
    // then nothing to unregister from.
    if (!KestrumEngine::Object::op_Implicit(player))
        return;
    // The handlers are null when the object is destroyed before its Start has run.
    if (m_TriggerHandler != nullptr)
        player->RemoveBoneTriggerListener(m_TriggerHandler);
    if (m_CollisionHandler != nullptr)
        player->RemoveBoneCollisionListener(m_CollisionHandler);
}

void BoneContactListener::OnBoneTrigger(BoneTriggerEvent* contact)
{
    // Stays repeat for as long as the contact lasts, so they are counted and leave before the
    // logging and the flash.
    if (contact->eventType == BoneTriggerEvent::kStay)
    {
        ++staysHeard;
        return;
    }
    // With stays gone, whatever is not an entry is logged as leaving.
    LogBoneContact(contact->boneName, contact->eventType == BoneTriggerEvent::kEnter ? "entered" : "left",
                   contact->otherCollider, contact->tag);
    // An entry shows as a flash of the bone from its own colour to the hit colour and back.
    if (contact->eventType == BoneTriggerEvent::kEnter)
        player->FlashBoneColor(contact->boneName, KestrumEngine::Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, hitColor, 1.0f,
                               flashSeconds, 1, true);
}

void BoneContactListener::OnBoneCollision(BoneCollisionEvent* contact)
{
    // Collision events are compared with the trigger event's constants, so the two kinds of event
    // must keep the same numbering.
    if (contact->eventType == BoneTriggerEvent::kStay)
        ++staysHeard;
    else
        LogBoneContact(contact->boneName, contact->eventType == BoneTriggerEvent::kEnter ? "hit" : "parted from",
                       contact->collision != nullptr ? contact->collision->get_collider() : nullptr, contact->tag);
}
}

CORVANE_DEFINE_CLASS(Showcase::BoneContactListener, SamplesAssembly, "Showcase", "BoneContactListener",
                     corvane::kClassPublic, CORVANE_FIELD(player, corvane::kFieldPublic),
                     CORVANE_FIELD(staysHeard, corvane::kFieldPublic), CORVANE_FIELD(hitColor, corvane::kFieldPublic),
                     CORVANE_FIELD(flashSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(m_TriggerHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CollisionHandler, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnBoneTrigger), CORVANE_METHOD(OnBoneCollision))

/*
 * Turns the kit's trigger and contact callbacks into script messages in two stages. While results
 * are fetched, onTrigger and onContact only append to two report lists, which
 * ProcessRecordedReports later empties. Touching trigger pairs live in two sets keyed by shape
 * pair, one for pairs that get stay messages and one for pairs that only need an exit; a promoted
 * pair is in both. Ending pairs are first marked finished and then dropped by
 * EraseFinishedTriggerPairs, so the order is record, deliver, erase.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>

// The kit's trigger and contact reports of a step, and their delivery as messages once the step
// has written the simulated poses back.
namespace
{
// Actors that are not dynamic, and a missing actor, count as standing still. The concrete type is
// checked first because only a RigidDynamic may be cast to one.
Vector3f LinearVelocityOf(const kit3d::RigidActor* actor)
{
    if (actor == nullptr || actor->getConcreteType() != kit3d::ConcreteType::eRIGID_DYNAMIC)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return FromKit(static_cast<const kit3d::RigidDynamic*>(actor)->getLinearVelocity());
}

Collider* ColliderOf(const kit3d::Shape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr;
}

// The collider's body, or the collider itself when it has none: the component a trigger message
// reaches on the body's side.
Kestrum::Component& BodyOrCollider(Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    return body != nullptr ? static_cast<Kestrum::Component&>(*body) : collider;
}

bool HandlesTriggerStay(const Kestrum::Component& component)
{
    const Kestrum::GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr && (gameObject->GetSupportedMessages() & Collider::kTriggerStayMessageBit) != 0;
}

// Asks about every component SendTriggerMessage can address, so a pair filed as exit-only has no
// receiver for stay at that moment.
bool AnyHandlesTriggerStay(Collider& trigger, Collider& other)
{
    return HandlesTriggerStay(trigger) || HandlesTriggerStay(other) || HandlesTriggerStay(BodyOrCollider(other)) ||
           HandlesTriggerStay(BodyOrCollider(trigger));
}

// The pair's key under its colliders' current shapes; false when either has lost its shape.
bool CurrentKey(const Collider* trigger, const Collider* other, TriggerPairSet::Key& key)
{
    if (trigger == nullptr || other == nullptr || trigger->GetShape() == nullptr || other->GetShape() == nullptr)
        return false;
    key = TriggerPairSet::Key{trigger->GetShape(), other->GetShape()};
    return true;
}

// Every unfinished exit-only pair the predicate picks also enters the stay set, under its
// colliders' current shapes.
template<class Predicate>
void PromoteTriggerPairs(const TriggerPairSet& exitOnly, TriggerPairSet& stay, Predicate pick)
{
    // Only the stay set is inserted into, so the walk over the exit-only set is not disturbed. The
    // pair keeps its old entry too, which is why an ending pair has to be finished in both sets.
    for (const auto& [key, entry] : exitOnly.Entries())
    {
        if (entry.finished || entry.triggerCollider == nullptr || entry.otherCollider == nullptr || !pick(entry))
            continue;
        TriggerPairSet::Key current;
        if (CurrentKey(entry.triggerCollider, entry.otherCollider, current))
            stay.Insert(current, entry.triggerCollider, entry.otherCollider);
    }
}

void SendReport(Kestrum::Component& receiver, const MessageIdentifier& message, CollisionReport& report)
{
    MessageData data;
    data.parameterType = message.parameterType;
    data.value.pointerValue = &report;
    receiver.SendMessage(message, data);
}
}

// Works out the two colliders of each pair while the shapes can still tell, and leaves all
// messages to ProcessTriggerReports.
void PhysicsManager::onTrigger(kit3d::TriggerPair* pairs, uint32_t count)
{
    for (uint32_t index = 0; index < count; ++index)
    {
        const kit3d::TriggerPair& pair = pairs[index];
        Collider* trigger = nullptr;
        Collider* other = nullptr;
        if ((pair.flags & (kit3d::eREMOVED_SHAPE_TRIGGER | kit3d::eREMOVED_SHAPE_OTHER)) == 0)
        {
            trigger = ColliderOf(pair.triggerShape);
            other = ColliderOf(pair.otherShape);
        }
        else
        {
            // A shape is gone, so its user data cannot be read: the colliders come from the pair
            // still touching, and without one the loss has nobody to tell.
            const TriggerPairSet::Key key{pair.triggerShape, pair.otherShape};
            bool found = false;
            for (TriggerPairSet* set : {&m_TriggerStayPairs, &m_TriggerExitOnlyPairs})
            {
                if (TriggerPairSet::Entry* entry = set->FindUnfinished(key))
                {
                    trigger = entry->triggerCollider;
                    other = entry->otherCollider;
                    // Ended here under the removed shape's key, because delivery looks pairs up by
                    // the colliders' current shapes and would miss this entry.
                    set->FinishEntry(key, *entry);
                    found = true;
                }
            }
            if (!found)
                continue;
        }
        m_TriggerReports.push_back(TriggerReport{pair.status, trigger, other});
    }
}

// Makes one report for each pair whose actors and shapes still exist. The others are dropped,
// since the user data behind them could not be read.
void PhysicsManager::onContact(const kit3d::ContactPairHeader& header, const kit3d::ContactPair* pairs, uint32_t count)
{
    if ((header.flags & (kit3d::eREMOVED_ACTOR_0 | kit3d::eREMOVED_ACTOR_1)) != 0)
        return;
    for (uint32_t index = 0; index < count; ++index)
    {
        const kit3d::ContactPair& pair = pairs[index];
        if ((pair.flags & (kit3d::eREMOVED_SHAPE_0 | kit3d::eREMOVED_SHAPE_1)) != 0)
            continue;
        CollisionReport& report = m_CollisionReports.push_back();
        report = CollisionReport{};
        report.events = pair.events;
        report.bodyA = header.actors[0] != nullptr ? static_cast<Rigidbody*>(header.actors[0]->userData) : nullptr;
        report.bodyB = header.actors[1] != nullptr ? static_cast<Rigidbody*>(header.actors[1]->userData) : nullptr;
        report.colliderA = ColliderOf(pair.shapes[0]);
        report.colliderB = ColliderOf(pair.shapes[1]);
        // The first contacts of the stream, in stream order; their impulses follow the stream.
        const float* impulses = kit3d::ContactImpulses(pair);
        uint32_t recorded = 0;
        // A pair without a contact stream is given size 0 and yields no contacts. Contacts past
        // kMaxContacts are neither stored nor added to the impulse.
        for (kit3d::ContactStreamIterator contacts(pair.contactStream,
                                                   pair.contactStream != nullptr ? pair.contactStreamSize : 0);
             contacts.hasNextContact() && recorded < CollisionReport::kMaxContacts; ++recorded)
        {
            contacts.nextContact();
            const Vector3f normal = FromKit(contacts.getContactNormal());
            report.contacts[recorded] =
                CollisionContact{report.colliderA, report.colliderB, FromKit(contacts.getContactPoint()), normal};
            // Each scalar impulse acts along its contact normal: impulses 2 and 3 on two contacts
            // with normal (0, 1, 0) add up to (0, 5, 0). Without impulse data the sum gains
            // nothing.
            report.impulse += normal * (impulses != nullptr ? impulses[recorded] : 0.0f);
        }
        report.contactCount = recorded;
        // The first actor's velocity minus the second's: a body moving at (0, -5, 0) against a
        // static second actor gives (0, -5, 0), and with the order swapped (0, 5, 0).
        report.relativeVelocity = LinearVelocityOf(header.actors[0]) - LinearVelocityOf(header.actors[1]);
    }
}

void PhysicsManager::ProcessRecordedReports()
{
    SetDisallowImmediateDestroy(true);
    // Trigger reports go first, so a pair found in this step and filed for stay gets its enter and
    // then already its first stay, while a pair lost in it gets its exit and no stay.
    ProcessTriggerReports();
    SendTriggerStayMessages();
    SendCollisionMessages();
    SetDisallowImmediateDestroy(false);
}

void PhysicsManager::ProcessTriggerReports()
{
    // A handler may switch colliders off, which edits the report list: walk by index.
    for (size_t index = 0; index < m_TriggerReports.size(); ++index)
    {
        // A copy, since the handlers called below may change or move the list's element.
        const TriggerReport report = m_TriggerReports[index];
        TriggerPairSet::Key key;
        if (!CurrentKey(report.triggerCollider, report.otherCollider, key))
            continue;
        const MessageIdentifier* message = nullptr;
        if (report.status == kit3d::eNOTIFY_TOUCH_LOST)
        {
            // The pair may have been promoted since it began, so both sets are told.
            m_TriggerStayPairs.Finish(key);
            m_TriggerExitOnlyPairs.Finish(key);
            message = &kOnTriggerExit;
        }
        else if (report.status == kit3d::eNOTIFY_TOUCH_FOUND)
        {
            TriggerPairSet& set = AnyHandlesTriggerStay(*report.triggerCollider, *report.otherCollider)
                                      ? m_TriggerStayPairs
                                      : m_TriggerExitOnlyPairs;
            // Filed before the message goes out, so that a handler switching one of the colliders
            // off already finds the pair and can end it.
            set.Insert(key, report.triggerCollider, report.otherCollider);
            message = &kOnTriggerEnter;
        }
        else
            continue;
        SendTriggerMessage(*report.triggerCollider, *report.otherCollider, *message);
    }
    m_TriggerReports.clear();
}

void PhysicsManager::SendTriggerStayMessages()
{
    // Copied first: a stay handler may start or end other pairs.
    dynamic_array<TriggerPairSet::Key> walk(MemoryLabel::TempAlloc);
    for (const auto& [key, entry] : m_TriggerStayPairs.Entries())
    {
        if (!entry.finished)
            walk.push_back(key);
    }
    for (const TriggerPairSet::Key& key : walk)
    {
        // Looked up anew for each key, since an earlier handler may have ended the pair.
        TriggerPairSet::Entry* current = m_TriggerStayPairs.FindUnfinished(key);
        if (current == nullptr)
            continue;
        TriggerPairSet::Key now;
        // The key was built from shapes. If a collider has another shape by now, or none, the
        // entry no longer describes a touch, so it is finished without a message.
        if (CurrentKey(current->triggerCollider, current->otherCollider, now) && now.triggerShape == key.triggerShape &&
            now.otherShape == key.otherShape)
            SendTriggerMessage(*current->triggerCollider, *current->otherCollider, kOnTriggerStay);
        else
            m_TriggerStayPairs.FinishEntry(key, *current);
    }
}

// Tells both sides, each with the other's collider as the parameter. Example: a trigger without a
// body touches a collider whose body sits on a parent object. The trigger is told of the collider,
// and the body of the trigger; the collider's own object is told only if that collider is a
// trigger too.
void PhysicsManager::SendTriggerMessage(Collider& trigger, Collider& other, const MessageIdentifier& message)
{
    const auto send = [&message](Kestrum::Component& receiver, Collider& parameter) {
        MessageData data;
        data.parameterType = message.parameterType;
        data.value.pointerValue = &parameter;
        receiver.SendMessage(message, data);
    };
    send(trigger, other);
    Kestrum::Component& otherBody = BodyOrCollider(other);
    send(otherBody, trigger);
    // Comparing game objects keeps an object that carries both the collider and its body from
    // getting the same message twice.
    if (otherBody.GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
        send(other, trigger);
    Kestrum::Component& triggerBody = BodyOrCollider(trigger);
    // The trigger's own body is told only when it sits on another object, as the trigger was
    // already told above.
    if (triggerBody.GetGameObjectPtr() != trigger.GetGameObjectPtr())
        send(triggerBody, other);
}

void PhysicsManager::SendCollisionMessages()
{
    struct EventMessage
    {
        uint32_t bit;
        const MessageIdentifier* message;
    };
    // A report can carry several events, which go out in this order: with both found and persists
    // set, enter comes before stay.
    const EventMessage kOrder[] = {{kit3d::eNOTIFY_TOUCH_FOUND, &kOnCollisionEnter},
                                   {kit3d::eNOTIFY_TOUCH_LOST, &kOnCollisionExit},
                                   {kit3d::eNOTIFY_TOUCH_PERSISTS, &kOnCollisionStay}};
    for (size_t index = 0; index < m_CollisionReports.size(); ++index)
    {
        for (const EventMessage& event : kOrder)
        {
            if ((m_CollisionReports[index].events & event.bit) == 0)
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                // Read again for each side: a handler may have added reports and moved the list.
                CollisionReport& report = m_CollisionReports[index];
                report.side = side;
                Rigidbody* body = side == 0 ? report.bodyA : report.bodyB;
                Collider* collider = side == 0 ? report.colliderA : report.colliderB;
                // The body is preferred, and a collider without one is told itself. A side with
                // neither is skipped.
                Kestrum::Component* receiver = body != nullptr ? static_cast<Kestrum::Component*>(body) : collider;
                if (receiver != nullptr)
                    SendReport(*receiver, *event.message, report);
            }
        }
    }
    m_CollisionReports.clear();
}

void PhysicsManager::EraseFinishedTriggerPairs()
{
    m_TriggerStayPairs.EraseFinished();
    m_TriggerExitOnlyPairs.EraseFinished();
}

void PhysicsManager::PromoteColliderTriggerPairs(const Collider& collider)
{
    PromoteTriggerPairs(m_TriggerExitOnlyPairs, m_TriggerStayPairs, [&collider](const TriggerPairSet::Entry& entry) {
        return entry.triggerCollider == &collider || entry.otherCollider == &collider;
    });
}

void PhysicsManager::PromoteRigidbodyTriggerPairs(const Rigidbody& body)
{
    PromoteTriggerPairs(m_TriggerExitOnlyPairs, m_TriggerStayPairs, [&body](const TriggerPairSet::Entry& entry) {
        // Both colliders are non-null here, because PromoteTriggerPairs tests them before it asks.
        return entry.triggerCollider->GetRigidbody() == &body || entry.otherCollider->GetRigidbody() == &body;
    });
}

void PhysicsManager::ForgetColliderTriggerPairs(const Collider& collider)
{
    const auto involves = [&collider](const TriggerPairSet::Entry& entry) {
        return entry.triggerCollider == &collider || entry.otherCollider == &collider;
    };
    m_TriggerExitOnlyPairs.FinishWhere(involves);
    m_TriggerStayPairs.FinishWhere(involves);
    // Reports not delivered yet must not reach a collider that may be gone by then.
    for (TriggerReport& report : m_TriggerReports)
    {
        if (report.triggerCollider == &collider || report.otherCollider == &collider)
            report.status = 0;
    }
}

void PhysicsManager::ForgetRigidbodyTriggerPairs(const Rigidbody& body)
{
    const auto involves = [&body](const TriggerPairSet::Entry& entry) {
        // This predicate goes straight to FinishWhere without the null tests of
        // PromoteTriggerPairs, so it makes its own.
        return (entry.triggerCollider != nullptr && entry.triggerCollider->GetRigidbody() == &body) ||
               (entry.otherCollider != nullptr && entry.otherCollider->GetRigidbody() == &body);
    };
    m_TriggerExitOnlyPairs.FinishWhere(involves);
    m_TriggerStayPairs.FinishWhere(involves);
}

void PhysicsManager::ClearTriggerPairs()
{
    m_TriggerStayPairs.Clear();
    m_TriggerExitOnlyPairs.Clear();
    m_TriggerReports.clear();
}

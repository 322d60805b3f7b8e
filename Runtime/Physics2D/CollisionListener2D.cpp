/*
 * Turns Box2D's contact callbacks into enter, stay and exit messages for game objects. During the
 * step BeginContact, PreSolve and EndContact only update the pair records in m_Pairs. After it,
 * ReportCollisions copies what has to be told into m_Outgoing, moves the pairs on to their next
 * state and hands the queued copies to Deliver one by one. Callbacks can change or remove
 * colliders while messages go out, so the functions that mark or remove pairs work on both
 * containers.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace
{
constexpr size_t kInitialPairBuckets = 32;

// Both orders of a pair give one key: IDs 3 and 7 become 3 in the upper half and 7 in the lower,
// whichever collider is passed as a. The comparison is signed, so a negative ID goes before a
// positive one.
uint64_t ColliderPairKey(const Collider2D& a, const Collider2D& b)
{
    uint32_t low = static_cast<uint32_t>(a.GetInstanceID());
    uint32_t high = static_cast<uint32_t>(b.GetInstanceID());
    if (a.GetInstanceID() > b.GetInstanceID())
        std::swap(low, high);
    return (static_cast<uint64_t>(low) << 32) | high;
}

bool PairInvolves(const Contact2DRecord& record, const Collider2D& collider)
{
    return record.colliderA == &collider || record.colliderB == &collider;
}

bool PairInvolves(const Contact2DRecord& record, const Rigidbody2D& body)
{
    return record.rigidbodyA == &body || record.rigidbodyB == &body;
}

bool IsColliderSwitchedOn(const Collider2D& collider)
{
    const Kestrum::GameObject* gameObject = collider.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && collider.GetEnabled();
}

bool IsBodyAwake(const Rigidbody2D* body)
{
    return body != nullptr && body->GetBody() != nullptr && body->GetBody()->IsAwake();
}

// The velocity at the world point of the body a collider's fixtures hang on (the ground body for a
// collider without rigid body, which does not move).
b2Vec2 VelocityOfColliderAt(const Collider2D& collider, const b2Vec2& point)
{
    const b2Body* body = collider.GetBody();
    return body != nullptr ? body->GetLinearVelocityFromWorldPoint(point) : b2Vec2(0.0f, 0.0f);
}

const MessageIdentifier& Contact2DMessage(bool trigger, int32_t state)
{
    if (state == kContact2DEntered)
        return trigger ? kOnTriggerEnter2D : kOnCollisionEnter2D;
    if (state == kContact2DExited)
        return trigger ? kOnTriggerExit2D : kOnCollisionExit2D;
    return trigger ? kOnTriggerStay2D : kOnCollisionStay2D;
}

Contact2DRecord RecordWithState(Contact2DRecord record, int32_t state)
{
    record.state = state;
    return record;
}
}

CollisionListener2D::CollisionListener2D() : m_Outgoing(MemoryLabel::Physics2D)
{
    m_Pairs.reserve(kInitialPairBuckets);
}

// Contacts of a pair are counted, not listed: a chain collider touching another with two of its
// edges begins two contacts, but the first makes the record and the second raises touchingCount to
// 2.
void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* colliderA = Collider2D::FromFixture(*contact->GetFixtureA());
    Collider2D* colliderB = Collider2D::FromFixture(*contact->GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    auto [entry, inserted] = m_Pairs.try_emplace(ColliderPairKey(*colliderA, *colliderB));
    Contact2DRecord& record = entry->second;
    int32_t state = kContact2DEntered;
    bool reported = false;
    if (!inserted)
    {
        record.enabled = contact->IsEnabled();
        if (record.state == kContact2DEntered || record.state == kContact2DStaying)
        {
            ++record.touchingCount;
            return;
        }
        // Rebuilt fixtures touching again go on as staying: no exit, no second enter.
        if (record.state == kContact2DChanged)
        {
            state = kContact2DStaying;
            reported = record.reported;
        }
    }
    record = Contact2DRecord{};
    record.rigidbodyA = colliderA->GetAttachedRigidbody(false);
    record.rigidbodyB = colliderB->GetAttachedRigidbody(false);
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.touchingCount = 1;
    record.state = state;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    record.reported = reported;
    record.enabled = contact->IsEnabled();
}

// Box2D calls this for touching contacts without a sensor, before it solves them. Trigger contacts
// therefore bring no points, and the velocities are those before the collision response. With
// several contacts in a pair, the last call wins.
void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    Contact2DRecord* found = FindPair(*contact);
    if (found == nullptr)
        return;
    Contact2DRecord& record = *found;
    record.enabled = contact->IsEnabled();
    if (record.state != kContact2DEntered && record.state != kContact2DStaying && record.state != kContact2DChanged)
        return;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    // Box2D fills only the first pointCount entries of the world manifold; the loop below copies
    // both, so readers must go by contactPointCount.
    record.contactPointCount = contact->GetManifold()->pointCount;
    // Box2D's normal points from this contact's fixture A to B; a later contact of the pair may
    // have its fixtures the other way round from the record.
    const float sign = Collider2D::FromFixture(*contact->GetFixtureA()) == record.colliderA ? 1.0f : -1.0f;
    record.manifold.normal = Vector2f(world.normal.x * sign, world.normal.y * sign);
    for (int point = 0; point < 2; ++point)
    {
        record.manifold.points[point] = Vector2f(world.points[point].x, world.points[point].y);
        record.manifold.separations[point] = world.separations[point];
    }
    // A touching contact has at least one point, so points[0] is set. The record's colliders are
    // used rather than the contact's, which makes the sign unnecessary here: with A at rest and B
    // falling at (0, -5) the result is (0, -5).
    const b2Vec2 relative = VelocityOfColliderAt(*record.colliderB, world.points[0]) -
                            VelocityOfColliderAt(*record.colliderA, world.points[0]);
    record.relativeVelocity = Vector2f(relative.x, relative.y);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    contact->SetEnabled(true);
    // A pair forgotten with its rigid body before the body's fixtures went has nothing to end.
    Contact2DRecord* found = FindPair(*contact);
    if (found == nullptr)
        return;
    Contact2DRecord& record = *found;
    // The pair lasts until its last contact ends: with two edges touching, the first end takes the
    // count from 2 to 1 and returns.
    if (--record.touchingCount > 0)
        return;
    // With a collider switched off, the next report drops the pair without an exit. Otherwise a
    // changed pair keeps its state, so that BeginContact can resume it if the rebuilt fixtures
    // touch. A pair not yet reported still owes its enter, hence the combined state.
    if (!IsColliderSwitchedOn(*record.colliderA) || !IsColliderSwitchedOn(*record.colliderB))
        record.state = kContact2DRemoved;
    else if (record.state != kContact2DRemoved && record.state != kContact2DChanged)
        record.state = record.reported ? kContact2DExited : kContact2DEnteredAndExited;
}

// The lookup uses find, so it never creates a record. The pointer stays good when the map grows,
// but not once the entry is erased.
Contact2DRecord* CollisionListener2D::FindPair(const b2Contact& contact)
{
    const Collider2D* colliderA = Collider2D::FromFixture(*contact.GetFixtureA());
    const Collider2D* colliderB = Collider2D::FromFixture(*contact.GetFixtureB());
    if (colliderA == nullptr || colliderB == nullptr)
        return nullptr;
    const auto entry = m_Pairs.find(ColliderPairKey(*colliderA, *colliderB));
    return entry != m_Pairs.end() ? &entry->second : nullptr;
}

void CollisionListener2D::MarkColliderPairs(Collider2D& collider, Contact2DState state)
{
    for (auto& [key, record] : m_Pairs)
    {
        if (PairInvolves(record, collider) && record.state != kContact2DRemoved)
            record.state = state;
    }
    // Queued records are cancelled by state, not erased, since ReportCollisions walks the list by
    // index and a collision message being delivered points into it.
    for (Contact2DRecord& record : m_Outgoing)
    {
        if (PairInvolves(record, collider))
            record.state = kContact2DRemoved;
    }
}

void CollisionListener2D::RemoveColliderPairs(Collider2D& collider)
{
    std::erase_if(m_Pairs, [&collider](const auto& entry) { return PairInvolves(entry.second, collider); });
    for (Contact2DRecord& record : m_Outgoing)
    {
        if (PairInvolves(record, collider))
            record.state = kContact2DRemoved;
    }
}

void CollisionListener2D::RemoveRigidbodyPairs(Rigidbody2D& body)
{
    std::erase_if(m_Pairs, [&body](const auto& entry) { return PairInvolves(entry.second, body); });
    for (Contact2DRecord& record : m_Outgoing)
    {
        if (PairInvolves(record, body))
            record.state = kContact2DRemoved;
    }
}

// For a pair touching in steps 1 and 2 and parting in step 3, step 1 queues an enter and sets
// staying, step 2 queues a stay if a body is awake, and step 3 queues an exit and erases the pair.
// Callbacks run only after the walk over m_Pairs, because they may erase entries and invalidate
// its iterator.
void CollisionListener2D::ReportCollisions()
{
    for (auto entry = m_Pairs.begin(); entry != m_Pairs.end();)
    {
        Contact2DRecord& record = entry->second;
        bool erase = true;
        switch (record.state)
        {
        case kContact2DEntered:
            m_Outgoing.push_back(record);
            record.reported = true;
            record.state = kContact2DStaying;
            erase = false;
            break;
        case kContact2DExited: m_Outgoing.push_back(record); break;
        case kContact2DEnteredAndExited:
            m_Outgoing.push_back(RecordWithState(record, kContact2DEntered));
            m_Outgoing.push_back(RecordWithState(record, kContact2DExited));
            break;
        // The record survives while both bodies sleep; only its stay messages pause.
        case kContact2DStaying:
            record.reported = true;
            if (IsBodyAwake(record.rigidbodyA) || IsBodyAwake(record.rigidbodyB))
                m_Outgoing.push_back(record);
            erase = false;
            break;
        // Still changed at this point means that no rebuilt fixture touched the other collider
        // again, so the pair ends.
        case kContact2DChanged: m_Outgoing.push_back(RecordWithState(record, kContact2DExited)); break;
        default: break;
        }
        entry = erase ? m_Pairs.erase(entry) : std::next(entry);
    }

    const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
    const bool changeStopsCallbacks = settings != nullptr && settings->GetChangeStopsCallbacks();
    // By index: callbacks cancel records of the list (their state becomes 0) but never add any.
    for (size_t index = 0; index < m_Outgoing.size(); ++index)
        Deliver(index, changeStopsCallbacks);
    m_Outgoing.clear();
    m_Outgoing.shrink_to_fit();
}

// Each side has one or two receivers: its rigid body, and its collider when that is on another
// game object. A collider on a child object has both told; one beside its rigid body causes one
// message, not two.
void CollisionListener2D::Deliver(size_t index, bool changeStopsCallbacks)
{
    struct Receiver
    {
        Kestrum::Component* component;
        bool sideA;
    };
    const Contact2DRecord start = m_Outgoing[index];
    Receiver receivers[4];
    size_t count = 0;
    if (start.rigidbodyA != nullptr)
        receivers[count++] = {start.rigidbodyA, true};
    if (start.rigidbodyA == nullptr || start.rigidbodyA->GetGameObjectPtr() != start.colliderA->GetGameObjectPtr())
        receivers[count++] = {start.colliderA, true};
    if (start.rigidbodyB != nullptr)
        receivers[count++] = {start.rigidbodyB, false};
    if (start.rigidbodyB == nullptr || start.rigidbodyB->GetGameObjectPtr() != start.colliderB->GetGameObjectPtr())
        receivers[count++] = {start.colliderB, false};

    const MessageIdentifier& message = Contact2DMessage(start.trigger, start.state);
    for (size_t receiver = 0; receiver < count; ++receiver)
    {
        const int32_t state = m_Outgoing[index].state;
        if (receiver > 0 && changeStopsCallbacks && (state == kContact2DRemoved || state == kContact2DChanged))
            return;
        MessageData data;
        data.parameterType = message.parameterType;
        if (start.trigger)
        {
            data.value.pointerValue = receivers[receiver].sideA ? start.colliderB : start.colliderA;
        }
        else
        {
            // The receivers share one record, so the side is set again before each message. The
            // pointer is good only during the callback: the list is cleared after the last
            // delivery.
            m_Outgoing[index].sideAReceiving = receivers[receiver].sideA;
            data.value.pointerValue = &m_Outgoing[index];
        }
        receivers[receiver].component->SendMessage(message, data);
    }
}

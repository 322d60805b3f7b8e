#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>
#include <map>

class Collider;
class Rigidbody;

namespace kit3d
{
class Shape;
}

// What the kit reported during a step, kept until the step delivers it as messages.

// A trigger pair that began or stopped touching (status: the kit's touch found 4 or touch lost 16).
struct TriggerReport
{
    uint32_t status;
    Collider* triggerCollider;
    Collider* otherCollider;
};

struct CollisionContact
{
    Collider* thisCollider;
    Collider* otherCollider;
    Vector3f point;
    Vector3f normal;
};

// A contact pair's events of one step, with at most the first 16 of its contacts. Side tells which of the two a collision message is being
// delivered to (0: A, 1: B), so that each receiver sees the other side.
struct CollisionReport
{
    static constexpr uint32_t kMaxContacts = 16;

    uint32_t events = 0;
    uint8_t side = 0;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    Vector3f impulse = Vector3f(0.0f, 0.0f, 0.0f);
    // Velocity of A minus velocity of B.
    Vector3f relativeVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    uint32_t contactCount = 0;
    CollisionContact contacts[kMaxContacts];
};

// Trigger pairs that are touching, by their two shapes. A finished pair is skipped by every walk
// and erased at the end of the step unless it became unfinished again before then.
class TriggerPairSet
{
public:
    struct Key
    {
        const kit3d::Shape* triggerShape;
        const kit3d::Shape* otherShape;
        bool operator<(const Key& other) const
        {
            if (triggerShape != other.triggerShape)
                return triggerShape < other.triggerShape;
            return otherShape < other.otherShape;
        }
    };
    struct Entry
    {
        bool finished;
        Collider* triggerCollider;
        Collider* otherCollider;
    };

    void Insert(const Key& key, Collider* triggerCollider, Collider* otherCollider);
    // The unfinished entry of the key, or null.
    Entry* FindUnfinished(const Key& key);
    // Marks the key's unfinished entry finished; false when there is none.
    bool Finish(const Key& key);
    // Finishes every unfinished entry the predicate picks.
    template<class Predicate>
    void FinishWhere(Predicate pick)
    {
        for (auto& [key, entry] : m_Entries)
        {
            if (!entry.finished && pick(entry))
                FinishEntry(key, entry);
        }
    }
    // Erases the listed entries that are still finished.
    void EraseFinished();
    void Clear();

    const std::map<Key, Entry>& Entries() const { return m_Entries; }
    std::map<Key, Entry>& Entries() { return m_Entries; }
    void FinishEntry(const Key& key, Entry& entry);

private:
    std::map<Key, Entry> m_Entries;
    dynamic_array<Key> m_EraseList{MemoryLabel::Physics};
};

// The script Collision object for the side the report is being delivered to: the other side's
// body and collider, the velocity of the other side relative to the receiver, and contact normals
// as recorded for side A, negated for side B. Null without the script classes.
ScriptingObjectPtr ConvertContactToScripting(const CollisionReport& report);

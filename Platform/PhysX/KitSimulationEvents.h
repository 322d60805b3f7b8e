#pragma once

#include "Platform/PhysX/KitMath.h"
#include "Platform/PhysX/KitQuery.h"

#include <cstdint>

// What the host decides for each new pair of shapes (the filter shader) and what the scene tells
// the host after a step (the event callback, called inside fetchResults on the calling thread).
namespace kit3d
{
class Actor;
class RigidActor;
class Shape;

enum PairFlag : uint16_t
{
    eSOLVE_CONTACT = 1,
    eMODIFY_CONTACTS = 2,
    eNOTIFY_TOUCH_FOUND = 4,
    eNOTIFY_TOUCH_PERSISTS = 8,
    eNOTIFY_TOUCH_LOST = 16,
    eNOTIFY_THRESHOLD_FORCE_FOUND = 64,
    eNOTIFY_CONTACT_POINTS = 512,
    eDETECT_DISCRETE_CONTACT = 1024,
    eDETECT_CCD_CONTACT = 2048,
};

enum FilterFlag : uint16_t
{
    eFILTER_DEFAULT = 0,
    eKILL = 1,
    eSUPPRESS = 2,
    eCALLBACK = 4,
};

// Attributes of a shape as the filter shader sees it: the actor kind in the low bits, then flags.
enum FilterObjectFlag : uint32_t
{
    eFILTER_OBJECT_RIGID_STATIC = 0,
    eFILTER_OBJECT_RIGID_DYNAMIC = 1,
    eFILTER_OBJECT_KINEMATIC = 16,
    eFILTER_OBJECT_TRIGGER = 32,
};

typedef uint16_t (*SimulationFilterShader)(uint32_t attributes0, FilterData filterData0, uint32_t attributes1,
                                           FilterData filterData1, uint16_t& pairFlags, const void* constantBlock,
                                           uint32_t constantBlockSize);

// One point of a pair's contact stream, as the stream stores it.
struct ContactStreamPoint
{
    Vec3 position;
    float separation = 0.0f;
    Vec3 normal;
    uint32_t faceIndex0 = 0xFFFFFFFFu;
    uint32_t faceIndex1 = 0xFFFFFFFFu;
};

// Reads a pair's contact stream point by point.
class ContactStreamIterator
{
public:
    ContactStreamIterator(const uint8_t* stream, uint32_t size) : m_Stream(stream), m_Size(size) {}
    bool hasNextContact() const { return m_Next + sizeof(ContactStreamPoint) <= m_Size; }
    void nextContact();
    const Vec3& getContactPoint() const { return m_Point.position; }
    float getSeparation() const { return m_Point.separation; }
    const Vec3& getContactNormal() const { return m_Point.normal; }
    uint32_t getFaceIndex0() const { return m_Point.faceIndex0; }
    uint32_t getFaceIndex1() const { return m_Point.faceIndex1; }

private:
    const uint8_t* m_Stream;
    uint32_t m_Size;
    uint32_t m_Next = 0;
    ContactStreamPoint m_Point;
};

// A pair reported after one of its shapes or actors left the scene: the address stays a key for
// the host's bookkeeping but must not be read.
enum ContactPairFlag : uint8_t
{
    eREMOVED_SHAPE_0 = 1,
    eREMOVED_SHAPE_1 = 2,
    // The stream is followed by one normal impulse per point.
    eINTERNAL_HAS_IMPULSES = 0x20,
    // The points were made with the shapes the other way round: their face indices are swapped.
    eINTERNAL_CONTACTS_ARE_FLIPPED = 0x40,
};
enum ContactPairHeaderFlag : uint8_t
{
    eREMOVED_ACTOR_0 = 1,
    eREMOVED_ACTOR_1 = 2,
};
enum TriggerPairFlag : uint8_t
{
    eREMOVED_SHAPE_TRIGGER = 1,
    eREMOVED_SHAPE_OTHER = 2,
};

// Which contact events one pair had in the step (eNOTIFY_* bits).
struct ContactPair
{
    Shape* shapes[2] = {nullptr, nullptr};
    uint16_t events = 0;
    uint8_t flags = 0;
    uint32_t contactCount = 0;
    // The pair's contact points of the step (contactCount of them), when they were asked for:
    // read with a ContactStreamIterator; with eINTERNAL_HAS_IMPULSES the impulses follow.
    const uint8_t* contactStream = nullptr;
    uint32_t contactStreamSize = 0;
};

// The stream's impulse array, which starts at the stream's size padded to 16 bytes; null when the
// pair carries none.
const float* ContactImpulses(const ContactPair& pair);

struct ContactPairHeader
{
    RigidActor* actors[2] = {nullptr, nullptr};
    uint8_t flags = 0;
};

struct TriggerPair
{
    Shape* triggerShape = nullptr;
    RigidActor* triggerActor = nullptr;
    Shape* otherShape = nullptr;
    RigidActor* otherActor = nullptr;
    // eNOTIFY_TOUCH_FOUND or eNOTIFY_TOUCH_LOST.
    uint16_t status = 0;
    uint8_t flags = 0;
};

struct ConstraintInfo
{
    void* externalReference = nullptr;
    uint32_t type = 0;
};

class SimulationEventCallback
{
public:
    virtual void onConstraintBreak(ConstraintInfo* constraints, uint32_t count) = 0;
    virtual void onWake(Actor** actors, uint32_t count) = 0;
    virtual void onSleep(Actor** actors, uint32_t count) = 0;
    virtual void onContact(const ContactPairHeader& header, const ContactPair* pairs, uint32_t count) = 0;
    virtual void onTrigger(TriggerPair* pairs, uint32_t count) = 0;
    virtual ~SimulationEventCallback() = default;
};

// The shader that makes every pair collide and report nothing.
uint16_t DefaultSimulationFilterShader(uint32_t attributes0, FilterData filterData0, uint32_t attributes1,
                                       FilterData filterData1, uint16_t& pairFlags, const void* constantBlock,
                                       uint32_t constantBlockSize);
}

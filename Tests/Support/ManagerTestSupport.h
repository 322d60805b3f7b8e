#pragma once

#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Tests/Support/TransferTestSupport.h"

namespace kestrum::test
{
// A settable monotonic clock for the time manager.
struct ManualClock
{
    static double now;
    static double Read() { return now; }
};

// An object that claims a class whose behaviour this build does not have yet (a font, a script,
// an input manager...): it reports the class ID it was made with.
class StandInObject : public GlobalGameManager
{
public:
    StandInObject(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int32_t GetDynamicClassID() const override { return claimedClassID; }
    int32_t claimedClassID = 0;
};

// A stand-in of the class, not registered.
StandInObject* ProduceStandIn(int32_t classID);
// A stand-in of the class registered under the instance ID.
StandInObject* RegisterStandIn(int32_t classID, int32_t instanceID);

// A registered object of the class (the object model is started first); nullptr for a class that
// cannot be produced.
template<class T>
T* ProduceManager()
{
    return static_cast<T*>(ClassRegistry::Produce(T::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
}

// The streamed image of an object through its write slot.
Bytes WriteObject(Object& object);
// Reads the image into the object through its read slot, then runs CheckConsistency.
void ReadObject(Object& object, const Bytes& bytes, uint32_t options = kNoTransferOptions);
// The tree of an object through its type-tree slot ("Base" of its class).
TypeTree ObjectTypeTree(Object& object);
// Reads the image by the stored tree through the object's converting slot.
void ReadObjectConverting(Object& object, const TypeTree& stored, const Bytes& bytes);
}

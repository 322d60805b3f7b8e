/*
 * Owns the controller manager of the main physics scene and the two callbacks that controllers are
 * given. The filter decides from layers and ignored pairs whether two controllers collide. The hit
 * report works in two phases: during a move the kit's callbacks only copy touches into records,
 * and DeliverRecords later turns each into a script object and sends it as a message. Records
 * carry instance IDs rather than pointers, so a component destroyed between the phases is noticed
 * when its ID is resolved.
 */
#include "Runtime/Physics/CharacterControllers.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsScriptingClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cstddef>
#include <utility>

namespace
{
kit3d::ControllerManager* s_ControllerManager = nullptr;
ControllerFilterCallback s_FilterCallback;
ControllerHitReport s_HitReport;

// The user data must have been stored as a Kestrum::Component pointer, since the cast back from
// void* adjusts nothing. A controller without user data gives null.
Kestrum::GameObject* GameObjectOf(const kit3d::Controller& controller)
{
    const auto* component = static_cast<const Kestrum::Component*>(controller.getUserData());
    return component != nullptr ? component->GetGameObjectPtr() : nullptr;
}

// A controller's actor carries one shape, whose query words hold the layer in bits 0-7.
bool FirstShapeFilterData(const kit3d::Controller& controller, kit3d::FilterData& data)
{
    kit3d::RigidDynamic* actor = controller.getActor();
    kit3d::Shape* shape = nullptr;
    // One slot is offered, so anything but a count of 1 means there is no shape to read and data
    // stays untouched.
    if (actor == nullptr || actor->getShapes(&shape, 1, 0) != 1)
        return false;
    data = shape->getQueryFilterData();
    return true;
}

// 0 stands for no component.
int32_t InstanceIDOf(const void* component)
{
    return component != nullptr ? static_cast<const Kestrum::Component*>(component)->GetInstanceID() : 0;
}

Vector3f ToVector(const kit3d::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

// The script ControllerColliderHit as script code lays it out, after the object header.
struct ScriptControllerColliderHit
{
    // With 8-byte pointers the fields fall at 16 and 24 for the two references, 32, 44 and 56 for
    // the vectors, 68 for the length and 72 for push. Script objects are written through this
    // layout, so it must change together with the script class.
    uint8_t header[16];
    ScriptingObjectPtr controller;
    ScriptingObjectPtr collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
    int32_t push;
};
static_assert(offsetof(ScriptControllerColliderHit, controller) == 16 &&
                  offsetof(ScriptControllerColliderHit, point) == 32 &&
                  offsetof(ScriptControllerColliderHit, moveLength) == 68 &&
                  offsetof(ScriptControllerColliderHit, push) == 72,
              "the script class's field order");

// The wrapper only where script code would read it as its declared class.
ScriptingObjectPtr WrapperOfClass(Object* object, ScriptingClassPtr expected)
{
    // A wrapper of an unrelated class would be read through the wrong layout by script code, so
    // the field becomes null instead.
    ScriptingObjectPtr wrapper = GetScriptingWrapper(object);
    if (wrapper == nullptr || expected == nullptr ||
        !ScriptingClassHasParent(ScriptingObjectGetClass(wrapper), expected))
        return ScriptingNullObject();
    return wrapper;
}

ScriptingObjectPtr MakeScriptHit(const PhysicsScriptingClasses& classes, const ControllerHitRecord& record,
                                 Kestrum::Component& mover, Kestrum::Component* other)
{
    ScriptingObjectPtr object = ScriptingObjectNew(classes.controllerColliderHit);
    if (object == nullptr)
        return ScriptingNullObject();
    // The fields are written straight into the new object's memory; no script constructor is
    // called here.
    ScriptControllerColliderHit& fields = *reinterpret_cast<ScriptControllerColliderHit*>(object);
    fields.controller = WrapperOfClass(&mover, classes.characterController);
    fields.collider = WrapperOfClass(other, classes.collider);
    fields.point = record.point;
    fields.normal = record.normal;
    fields.moveDirection = record.moveDirection;
    fields.moveLength = record.moveLength;
    fields.push = 0;
    return object;
}
}

void CreateControllerManager(kit3d::Scene& scene)
{
    // Any earlier manager goes first, so the static pointer never drops one that is still held.
    ReleaseControllerManager();
    s_ControllerManager = kit3d::createControllerManager(scene);
}

void RecreateControllerManager(kit3d::Scene& scene)
{
    if (s_ControllerManager != nullptr)
        CreateControllerManager(scene);
}

void ReleaseControllerManager()
{
    if (s_ControllerManager != nullptr)
        s_ControllerManager->release();
    s_ControllerManager = nullptr;
}

kit3d::ControllerManager* GetControllerManager()
{
    return s_ControllerManager;
}

// Returns true to let the two collide. Missing information, such as no physics manager, game
// object or shape, counts as colliding; only a positive match in the ignore tables turns the pair
// off. The cheap test on the game objects' layers comes before the shapes are fetched.
bool ControllerFilterCallback::filter(const kit3d::Controller& a, const kit3d::Controller& b)
{
    const PhysicsManager* manager = GetPhysicsManagerIfAny();
    Kestrum::GameObject* first = GameObjectOf(a);
    Kestrum::GameObject* second = GameObjectOf(b);
    if (manager == nullptr || first == nullptr || second == nullptr)
        return true;
    if (manager->GetIgnoreLayerCollision(static_cast<int32_t>(first->GetLayer()),
                                         static_cast<int32_t>(second->GetLayer())))
        return false;
    kit3d::FilterData firstData, secondData;
    if (!FirstShapeFilterData(a, firstData) || !FirstShapeFilterData(b, secondData))
        return true;
    // The layers are tested again as the shapes carry them, which need not equal the game objects'
    // current ones. The mask keeps bits 0-7: a word0 of 0x1205 gives layer 5.
    return !manager->GetIgnoreLayerCollision(static_cast<int32_t>(firstData.word0 & 0xFF),
                                             static_cast<int32_t>(secondData.word0 & 0xFF)) &&
           !manager->IsColliderPairIgnored(firstData, secondData);
}

void ControllerHitReport::onShapeHit(const kit3d::ControllerShapeHit& hit)
{
    Record(hit, hit.shape != nullptr ? hit.shape->userData : nullptr);
}

void ControllerHitReport::onControllerHit(const kit3d::ControllersHit& hit)
{
    Record(hit, hit.other != nullptr ? hit.other->getUserData() : nullptr);
}

void ControllerHitReport::Record(const kit3d::ControllerHit& hit, void* otherComponent)
{
    // Touches that no handler would receive are left out here, so they take no room in the limited
    // list.
    Kestrum::GameObject* gameObject = hit.controller != nullptr ? GameObjectOf(*hit.controller) : nullptr;
    if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
        return;
    if (m_Records.size() >= kMaxRecords)
    {
        // One message covers all drops until the next delivery resets the flag.
        if (!m_DropLogged)
            ErrorStringF("Character controller hits are not being delivered: only the first %zu are kept", kMaxRecords);
        m_DropLogged = true;
        return;
    }
    ControllerHitRecord record;
    record.mover = InstanceIDOf(hit.controller->getUserData());
    record.other = InstanceIDOf(otherComponent);
    record.point = Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                            static_cast<float>(hit.worldPos.z));
    record.normal = ToVector(hit.worldNormal);
    record.moveDirection = ToVector(hit.dir);
    record.moveLength = hit.length;
    m_Records.push_back(record);
}

void ControllerHitReport::DeliverRecords()
{
    const PhysicsScriptingClasses* classes = GetPhysicsScriptingClasses();
    SetDisallowImmediateDestroy(true);
    // A handler may move a controller again: only the records of this delivery are sent.
    dynamic_array<ControllerHitRecord> records = std::move(m_Records);
    // The moved-from member gets a fresh list before any handler runs, since a handler's own moves
    // record into it while the loop walks the local one.
    m_Records = dynamic_array<ControllerHitRecord>(MemoryLabel::Physics);
    for (const ControllerHitRecord& record : records)
    {
        // The ID is resolved for each record anew, because a handler run earlier in this loop may
        // have changed what still exists.
        Kestrum::Component* mover = PPtr<Kestrum::Component>(record.mover).Deref();
        if (mover == nullptr || mover->GetGameObjectPtr() == nullptr || classes == nullptr ||
            classes->controllerColliderHit == nullptr)
            continue;
        Kestrum::Component* other = PPtr<Kestrum::Component>(record.other).Deref();
        MessageData data;
        data.parameterType = kOnControllerColliderHit.parameterType;
        data.value.pointerValue = MakeScriptHit(*classes, record, *mover, other);
        mover->SendMessage(kOnControllerColliderHit, data);
    }
    SetDisallowImmediateDestroy(false);
    records.clear();
    // The emptied list keeps its capacity for the next move.
    if (m_Records.empty())
        m_Records = std::move(records);
    // The next overflow is logged again.
    m_DropLogged = false;
}

void ControllerHitReport::FreeStorage()
{
    // Assigning an empty list lets go of the old storage, where clearing would keep its capacity.
    m_Records = dynamic_array<ControllerHitRecord>(MemoryLabel::Physics);
    m_DropLogged = false;
}

ControllerFilterCallback& GetControllerFilterCallback()
{
    return s_FilterCallback;
}

ControllerHitReport& GetControllerHitReport()
{
    return s_HitReport;
}

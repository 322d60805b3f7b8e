// The 3D trigger and collision messages as script behaviours receive them after each fixed step:
// who gets which message in which order, when stay messages start and stop, and the Collision
// argument each side sees.

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsScriptingClasses.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collision.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace contact_report_message_tests
{
using KestrumEngine::BoxCollider;
using KestrumEngine::Collider;
using KestrumEngine::Collision;
using KestrumEngine::ContactPoint;
using KestrumEngine::GameObject;
using KestrumEngine::Rigidbody;
using KestrumEngine::Vector3;

// The implicit conversion is the liveness test, so a null and a destroyed object both come out as
// "-". In a collision note that dash usually means the other side has no body.
std::string NameOfObject(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object) ? object->get_name()->ToUtf8() : "-";
}

// What one receiver saw of one collision message.
struct CollisionSeen
{
    // Reads receiver:message(collider/body), for instance "floor:CollisionEnter(box/box)", or ends
    // in "(null)" when no Collision was passed.
    std::string note;
    Vector3 impulse;
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

// The recorders are created by the engine and cannot reach the fixture, so they write to these
// shared lists. This one takes trigger and collision notes alike in order of delivery; the next
// keeps the details of collision messages only. SetUp empties both.
inline std::vector<std::string> s_ContactNotes;
inline std::vector<CollisionSeen> s_CollisionsSeen;
// Runs once, inside the next trigger message after it is set.
inline std::function<void()> s_ContactHook;

void NoteTriggerMessage(KestrumEngine::Component& receiver, const char* message, Collider* other)
{
    // The note is written before the hook runs, so it survives whatever the hook does to the
    // objects involved.
    s_ContactNotes.push_back(NameOfObject(receiver.get_gameObject()) + ":" + message + "(" + NameOfObject(other) + ")");
    // The hook is taken out before it is called, so a message sent from within it cannot run it a
    // second time.
    if (auto run = std::exchange(s_ContactHook, nullptr))
        run();
}

// Copies everything the test will look at, so nothing depends on the Collision after the handler
// returns. A null collision is a valid input and is noted as such.
void NoteCollisionMessage(KestrumEngine::Component& receiver, const char* message, Collision* collision)
{
    CollisionSeen seen;
    seen.note = NameOfObject(receiver.get_gameObject()) + ":" + message + "(";
    if (collision == nullptr)
        seen.note += "null)";
    else
    {
        seen.note += NameOfObject(collision->get_collider()) + "/" + NameOfObject(collision->get_rigidbody()) + ")";
        seen.impulse = collision->get_impulseTotal();
        seen.relativeVelocity = collision->get_relativeVelocity();
        // A collision without a contacts array leaves the list empty.
        if (corvane::Array<ContactPoint>* contacts = collision->get_contactPoints())
        {
            for (size_t index = 0; index < contacts->GetLength(); ++index)
                seen.contacts.push_back((*contacts)[index]);
        }
    }
    // The note goes into both lists: one gives the order among all messages, the other ties the
    // note to its impulse, velocity and points.
    s_ContactNotes.push_back(seen.note);
    s_CollisionsSeen.push_back(seen);
}

// Handles enter and exit only: its game object does not ask for stay messages.
class EnterExitRecorder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EnterExitRecorder, KestrumEngine::CorvaneBehaviour)
    void OnTriggerEnter(Collider* other) { NoteTriggerMessage(*this, "TriggerEnter", other); }
    void OnTriggerExit(Collider* other) { NoteTriggerMessage(*this, "TriggerExit", other); }
    void OnCollisionEnter(Collision* collision) { NoteCollisionMessage(*this, "CollisionEnter", collision); }
    void OnCollisionExit(Collision* collision) { NoteCollisionMessage(*this, "CollisionExit", collision); }
};

// Handles the stay messages too.
class StayRecorder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StayRecorder, KestrumEngine::CorvaneBehaviour)
    void OnTriggerEnter(Collider* other) { NoteTriggerMessage(*this, "TriggerEnter", other); }
    void OnTriggerStay(Collider* other) { NoteTriggerMessage(*this, "TriggerStay", other); }
    void OnTriggerExit(Collider* other) { NoteTriggerMessage(*this, "TriggerExit", other); }
    void OnCollisionEnter(Collision* collision) { NoteCollisionMessage(*this, "CollisionEnter", collision); }
    void OnCollisionStay(Collision* collision) { NoteCollisionMessage(*this, "CollisionStay", collision); }
    void OnCollisionExit(Collision* collision) { NoteCollisionMessage(*this, "CollisionExit", collision); }
};

class ContactReportMessageTest : public kestrum::test::GameFixture
{
protected:
    // Puts a physics manager of the test's own into the manager slot and remembers the previous
    // occupant, which may be null. The slot is filled before the manager awakes.
    void SetUp() override
    {
        GameFixture::SetUp();
        s_ContactNotes.clear();
        s_CollisionsSeen.clear();
        s_ContactHook = nullptr;
        ASSERT_NE(GetPhysicsScene(), nullptr);
        m_Loop->GetTime().SetFixedTimestep(0.02f);
        m_Previous = GetManagerInSlotIfAny(kPhysicsManagerSlot);
        m_Manager = static_cast<PhysicsManager*>(
            ClassRegistry::Produce(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        SetManagerInSlot(kPhysicsManagerSlot, m_Manager);
        m_Manager->AwakeFromLoad(0);
    }
    // The order matters: the objects go while the test's manager is still in the slot, then the
    // slot gets its old occupant back, and only then is the manager deleted, so the slot never
    // points at a deleted one.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        SetManagerInSlot(kPhysicsManagerSlot, m_Previous);
        DeleteObjectImmediately(m_Manager);
        GameFixture::TearDown();
    }

    // A box at the position (a child of the parent when one is given), with a body when asked
    // (without gravity, so that it stays where the test puts it).
    GameObject* Box(const char* name, Vector3 position, bool body, bool trigger, GameObject* parent = nullptr)
    {
        // Only objects without a parent are listed for TearDown. A child goes with its parent, and
        // listing it as well would destroy it twice.
        GameObject* object = GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            object->get_transform()->SetParent(parent->get_transform(), false);
        else
            m_Objects.push_back(object);
        // Set after parenting, so that attaching to the parent cannot shift the object away from
        // the requested position.
        object->get_transform()->set_position(position);
        if (body)
            object->AddComponent<Rigidbody>()->set_useGravity(false);
        object->AddComponent<BoxCollider>()->set_isTrigger(trigger);
        return object;
    }
    // A body without a collider of its own, meant as the parent of child boxes.
    GameObject* Body(const char* name, Vector3 position)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        object->get_transform()->set_position(position);
        object->AddComponent<Rigidbody>()->set_useGravity(false);
        return object;
    }
    // Maps Rigidbody to the native body and any other type to the native Collider, so T must be
    // Rigidbody or a collider class. The object must have that component, because the result is
    // dereferenced unchecked.
    template<class T>
    static auto& Native(GameObject* object)
    {
        using Native = std::conditional_t<std::is_same_v<T, Rigidbody>, ::Rigidbody, ::Collider>;
        return *static_cast<Native*>(object->GetComponent<T>()->GetNativePointer());
    }
    // Drives the manager directly; one call is one fixed step together with the delivery of its
    // messages.
    void Step() { m_Manager->FixedUpdate(); }
    // Hands over the notes since the last call and leaves the list empty, so each expectation
    // covers just the steps before it. The detailed collision list is not touched.
    static std::vector<std::string> TakeNotes()
    {
        std::vector<std::string> notes;
        notes.swap(s_ContactNotes);
        return notes;
    }

    PhysicsManager* m_Manager = nullptr;
    Object* m_Previous = nullptr;
    // Objects that TearDown destroys. A test that destroys one itself must also erase it from
    // here.
    std::vector<GameObject*> m_Objects;
};

using Notes = std::vector<std::string>;

TEST_F(ContactReportMessageTest, WithAStayHandlerATriggerGetsEnterAndStayInOneStepThenStayUntilExit)
{
    // Only the zone carries a recorder, so the messages for the visitor's side leave no note.
    GameObject* zone = Box("zone", Vector3(0, 0, 0), false, true);
    zone->AddComponent<StayRecorder>();
    GameObject* visitor = Box("visitor", Vector3(0.5f, 0, 0), true, false);

    Step();
    EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerEnter(visitor)", "zone:TriggerStay(visitor)"}));
    Step();
    EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerStay(visitor)"}));

    // Moves the body far out of the zone; without gravity, nothing else would separate the two.
    Native<Rigidbody>(visitor).SetPosition(Vector3f(5, 0, 0));
    Step();
    EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerExit(visitor)"})) << "no stay in the step that ends the pair";
    Step();
    EXPECT_EQ(TakeNotes(), Notes{}) << "nothing after the exit";
}

// A scene unload empties the trigger pairs, even while the physics scene keeps other actors (objects
// kept across loads): their pair is forgotten, so it sends no stay; the kit's report of their
// parting still brings the exit.
TEST_F(ContactReportMessageTest, ASceneUnloadForgetsTheTriggerPairs)
{
    GameObject* zone = Box("zone", Vector3(0, 0, 0), false, true);
    zone->AddComponent<StayRecorder>();
    GameObject* visitor = Box("visitor", Vector3(0.5f, 0, 0), true, false);
    Step();
    EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerEnter(visitor)", "zone:TriggerStay(visitor)"}));
    // Both boxes still exist and overlap. The step after this sends neither a stay nor a second
    // enter.
    ResetPhysicsSceneIfEmpty(*m_Manager);
    Step();
    EXPECT_EQ(TakeNotes(), Notes{});
    Native<Rigidbody>(visitor).SetPosition(Vector3f(5, 0, 0));
    Step();
    EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerExit(visitor)"}));
}

TEST_F(ContactReportMessageTest, WithoutAStayHandlerOnlyEnterAndExitArriveAndAHandlerAddedWhileTouchingGetsStayNextStep)
{
    // The handler joins the body's object (the body moves its pairs) or the static trigger's own.
    for (const bool onTheBody : {true, false})
    {
        SCOPED_TRACE(onTheBody ? "on the body" : "on the static trigger");
        GameObject* zone = Box("zone", Vector3(0, 0, 0), false, true);
        zone->AddComponent<EnterExitRecorder>();
        GameObject* visitor = Box("visitor", Vector3(0.5f, 0, 0), true, false);

        // The zone's recorder has no stay method, so the first step brings the enter alone and the
        // second nothing, although the boxes keep overlapping.
        Step();
        EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerEnter(visitor)"}));
        Step();
        EXPECT_EQ(TakeNotes(), Notes{});

        (onTheBody ? visitor : zone)->AddComponent<StayRecorder>();
        Step();
        EXPECT_EQ(TakeNotes(), (Notes{onTheBody ? "visitor:TriggerStay(zone)" : "zone:TriggerStay(visitor)"}))
            << "the pair touched already: it moves to the stay set, and only the new handler takes the message";

        Native<Rigidbody>(visitor).SetPosition(Vector3f(5, 0, 0));
        Step();
        // Every recorder with an exit method is told. With the new one on the visitor, each object
        // notes one exit; with it on the zone, the zone has two recorders and the same note
        // appears twice.
        EXPECT_EQ(TakeNotes(), onTheBody ? (Notes{"zone:TriggerExit(visitor)", "visitor:TriggerExit(zone)"})
                                         : (Notes{"zone:TriggerExit(visitor)", "zone:TriggerExit(visitor)"}));
        // The next pass builds objects with the same names at the same places, so these must be
        // gone first, and erased from the list so that TearDown does not destroy them again.
        for (GameObject* object : {zone, visitor})
        {
            KestrumEngine::Object::DestroyImmediate(object);
            m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
        }
    }
}

TEST_F(ContactReportMessageTest, ATriggerSwitchedOffOrDeactivatedWhileTouchingGetsNoExit)
{
    for (const bool deactivate : {false, true})
    {
        SCOPED_TRACE(deactivate ? "deactivated" : "disabled");
        GameObject* zone = Box("zone", Vector3(0, 0, 0), false, true);
        zone->AddComponent<StayRecorder>();
        GameObject* visitor = Box("visitor", Vector3(0.5f, 0, 0), true, false);
        visitor->AddComponent<StayRecorder>();
        Step();
        // Two recorders with an enter and a stay each make four notes. Taking them also empties
        // the list for the check below.
        EXPECT_EQ(TakeNotes().size(), 4u) << "enter and stay on both sides";

        // Deactivating the object and disabling only its collider must have the same effect:
        // neither the zone nor the still active visitor hears of an exit.
        if (deactivate)
            zone->SetActive(false);
        else
            zone->GetComponent<BoxCollider>()->set_enabled(false);
        // The second step would catch an exit that arrives one step late.
        Step();
        Step();
        EXPECT_EQ(TakeNotes(), Notes{});
        for (GameObject* object : {zone, visitor})
        {
            KestrumEngine::Object::DestroyImmediate(object);
            m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
        }
    }
}

TEST_F(ContactReportMessageTest, AHandlerMayNotDestroyAnObjectImmediatelyDuringDeliveryButMayLater)
{
    GameObject* zone = Box("zone", Vector3(0, 0, 0), false, true);
    // The hook runs from a recorder's trigger message, so without this recorder it would never be
    // called.
    zone->AddComponent<EnterExitRecorder>();
    GameObject* visitor = Box("visitor", Vector3(0.5f, 0, 0), true, false);
    // Runs during the zone's enter message, that is, in the middle of delivery.
    s_ContactHook = [visitor] { KestrumEngine::Object::DestroyImmediate(visitor); };
    Step();
    EXPECT_EQ(ErrorsContaining("Destroying GameObjects immediately is not permitted during physics trigger/contact"),
              1);
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(visitor)) << "refused: it still lives";
    // The same call on the same object now succeeds, so the refusal depended on the moment and
    // left no lasting mark on the object.
    KestrumEngine::Object::DestroyImmediate(visitor);
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), visitor));
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(visitor)) << "allowed again after the delivery";
}

TEST_F(ContactReportMessageTest, ChildTriggersReachTheirObjectsAndBodiesInTheFourReceiverOrder)
{
    // The bodies have no colliders; the triggers belong to their children. Each side thus has two
    // possible receivers, the collider's object and the body's object.
    GameObject* bodyA = Body("bodyA", Vector3(0, 0, 0));
    GameObject* childA = Box("childA", Vector3(0, 0, 0), false, true, bodyA);
    GameObject* bodyB = Body("bodyB", Vector3(0.5f, 0, 0));
    GameObject* childB = Box("childB", Vector3(0.5f, 0, 0), false, true, bodyB);
    for (GameObject* object : {bodyA, childA, bodyB, childB})
        object->AddComponent<EnterExitRecorder>();

    Step();
    // Taking A as the trigger side, the order is the trigger's object, the other side's body, the
    // other collider's object, then the trigger side's body. Each receiver is given the opposite
    // child's collider, even when the receiver is a body.
    const Notes notes = TakeNotes();
    // Either collider may be the pair's trigger side; the order follows from that choice.
    const Notes aIsTrigger{"childA:TriggerEnter(childB)", "bodyB:TriggerEnter(childA)", "childB:TriggerEnter(childA)",
                           "bodyA:TriggerEnter(childB)"};
    const Notes bIsTrigger{"childB:TriggerEnter(childA)", "bodyA:TriggerEnter(childB)", "childA:TriggerEnter(childB)",
                           "bodyB:TriggerEnter(childA)"};
    EXPECT_TRUE(notes == aIsTrigger || notes == bIsTrigger) << ::testing::PrintToString(notes);
}

TEST_F(ContactReportMessageTest, EachSideOfABodyOnAStaticFloorSeesTheOtherWithOppositeNormalsAndVelocities)
{
    GameObject* floor = Box("floor", Vector3(0, -0.5f, 0), false, false);
    // For colliders one unit in size, the floor's top lies at y = -0.5 + 0.5 = 0 and the box's
    // bottom at 0.49 - 0.5 = -0.01, so they touch from the first step.
    floor->get_transform()->set_localScale(Vector3(10, 1, 10));
    floor->AddComponent<StayRecorder>();
    GameObject* box = Box("box", Vector3(0, 0.49f, 0), true, false);
    box->AddComponent<StayRecorder>();
    // The downward part makes the floor push back; the sideways part gives the relative velocity a
    // second component to compare.
    Native<Rigidbody>(box).SetVelocity(Vector3f(1, -2, 0));

    Step();
    // The streamed text is evaluated only if the assertion fails, so on success the notes are not
    // taken here.
    ASSERT_EQ(s_CollisionsSeen.size(), 2u) << ::testing::PrintToString(TakeNotes());
    const CollisionSeen* onFloor = nullptr;
    const CollisionSeen* onBox = nullptr;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The pointers refer into the shared list, so it must not change while they are in use.
    for (const CollisionSeen& seen : s_CollisionsSeen)
        (seen.note.rfind("floor:", 0) == 0 ? onFloor : onBox) = &seen;
    ASSERT_NE(onFloor, nullptr);
    ASSERT_NE(onBox, nullptr);
    EXPECT_EQ(onFloor->note, "floor:CollisionEnter(box/box)") << "the static side names the body";
    EXPECT_EQ(onBox->note, "box:CollisionEnter(floor/-)") << "the body's side has no other body";
    // The impulse is the same on both sides, unlike the relative velocity and the normals, which
    // are negated for one of them.
    EXPECT_EQ(onFloor->impulse, onBox->impulse);
    // Squaring leaves the sign open: any vertical impulse other than zero passes.
    EXPECT_GT(onBox->impulse.y * onBox->impulse.y, 0.0f) << "the floor stopped the box";
    EXPECT_EQ(onFloor->relativeVelocity, -onBox->relativeVelocity);
    ASSERT_FALSE(onBox->contacts.empty());
    ASSERT_EQ(onFloor->contacts.size(), onBox->contacts.size());
    // Contact points name colliders by the native instance ID, so the IDs are taken from the
    // native colliders and not from the game objects. This and other swap between the two
    // receivers.
    const int32_t floorID = Native<Collider>(floor).GetInstanceID();
    const int32_t boxID = Native<Collider>(box).GetInstanceID();
    for (size_t index = 0; index < onBox->contacts.size(); ++index)
    {
        EXPECT_EQ(onFloor->contacts[index].m_Normal, -onBox->contacts[index].m_Normal);
        EXPECT_EQ(onFloor->contacts[index].m_Point, onBox->contacts[index].m_Point);
        EXPECT_EQ(onBox->contacts[index].m_ThisColliderInstanceID, boxID);
        EXPECT_EQ(onBox->contacts[index].m_OtherColliderInstanceID, floorID);
        EXPECT_EQ(onFloor->contacts[index].m_ThisColliderInstanceID, floorID);
        EXPECT_EQ(onFloor->contacts[index].m_OtherColliderInstanceID, boxID);
    }
    // The two pointers above are invalid from here on. The notes of the first step go as well,
    // leaving only the stays to check.
    s_CollisionsSeen.clear();
    TakeNotes();
    Step();
    // Sorted because the test does not fix which side is told first.
    Notes stays = TakeNotes();
    std::sort(stays.begin(), stays.end());
    EXPECT_EQ(stays, (Notes{"box:CollisionStay(floor/-)", "floor:CollisionStay(box/box)"}));
}

// Stands in for the normal class lookup and hides three classes by name, whatever assembly or
// namespace is asked for. All other requests go on to the loaded assemblies.
ScriptingClassPtr WithoutCollisionClasses(const char* assemblyName, const char* namespaceName, const char* className)
{
    for (const char* missing : {"Collision", "ContactPoint", "RaycastHit"})
    {
        if (std::strcmp(className, missing) == 0)
            return nullptr;
    }
    return ScriptingManagerExists()->FindClassInLoadedAssemblies(assemblyName, namespaceName, className);
}

TEST_F(ContactReportMessageTest, AMissingCollisionClassIsLoggedAtEachBuildAndTheMessagesCarryNull)
{
    ASSERT_NE(GetPhysicsScriptingClasses(), nullptr);
    // The replacement shows only once the class tables are rebuilt, which is why each change of
    // lookup here is followed by a rebuild.
    SetScriptClassLookup(&WithoutCollisionClasses);
    RebuildRegisteredScriptingClassTables();
    EXPECT_EQ(ErrorsContaining("Unable to find type [KestrumEngine.dll]KestrumEngine.Collision"), 1);
    EXPECT_EQ(ErrorsContaining("ContactPoint"), 0) << "optional";
    EXPECT_EQ(ErrorsContaining("RaycastHit"), 0) << "optional";
    GameObject* floor = Box("floor", Vector3(0, -0.5f, 0), false, false);
    floor->AddComponent<EnterExitRecorder>();
    Box("box", Vector3(0, 0.49f, 0), true, false);
    Step();
    // The lookup is shared beyond this test, so the normal one is put back, with a rebuild, to
    // keep later tests from finding null classes. The notes were recorded during the step and can
    // still be checked afterwards.
    SetScriptClassLookup(nullptr);
    RebuildRegisteredScriptingClassTables();
    // The message is still sent without its class, only with a null argument. The box has no
    // recorder, so the floor's note is the only one.
    EXPECT_EQ(TakeNotes(), (Notes{"floor:CollisionEnter(null)"}));
    EXPECT_NE(GetPhysicsScriptingClasses()->collision, nullptr) << "found again at the next build";
}

// Reports fed to the manager as the kit hands them over, for what a step rarely produces.
class ContactReportRecordingTest : public ContactReportMessageTest
{
protected:
    // A contact pair of the two colliders with the events and that many points along x.
    void Report(GameObject* first, GameObject* second, uint16_t events, uint32_t pointCount, uint8_t pairFlags = 0,
                uint8_t headerFlags = 0)
    {
        kit3d::Shape* shapes[2] = {Native<Collider>(first).GetShape(), Native<Collider>(second).GetShape()};
        // A failed assertion leaves only this helper; the calling test goes on without the report.
        ASSERT_NE(shapes[0], nullptr);
        ASSERT_NE(shapes[1], nullptr);
        // The kit's stream: the points, padded to 16 bytes, then an impulse of 1 for each.
        m_Stream.clear();
        for (uint32_t index = 0; index < pointCount; ++index)
        {
            kit3d::ContactStreamPoint point;
            // The x coordinate equals the index, so a test can tell which points were kept and in
            // what order.
            point.position = kit3d::Vec3(static_cast<float>(index), 0, 0);
            point.normal = kit3d::Vec3(0, 1, 0);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&point);
            m_Stream.insert(m_Stream.end(), bytes, bytes + sizeof(point));
        }
        // Measured before the padding, since this size covers the points alone. The rounding goes
        // up to the next multiple of 16: 20 bytes would become (20 + 15) / 16 * 16 = 32, while 32
        // stays 32.
        const uint32_t streamSize = static_cast<uint32_t>(m_Stream.size());
        m_Stream.resize((streamSize + 15) / 16 * 16, 0);
        for (uint32_t index = 0; index < pointCount; ++index)
        {
            // Together with the normal (0, 1, 0), every point that counts adds 1 to the y of the
            // total impulse.
            const float impulse = 1.0f;
            const auto* bytes = reinterpret_cast<const uint8_t*>(&impulse);
            m_Stream.insert(m_Stream.end(), bytes, bytes + sizeof(impulse));
        }
        kit3d::ContactPairHeader header;
        // Actors and shapes are in the same order, so index 0 means the first object in both the
        // header and the pair.
        header.actors[0] = shapes[0]->getActor();
        header.actors[1] = shapes[1]->getActor();
        header.flags = headerFlags;
        kit3d::ContactPair pair;
        pair.shapes[0] = shapes[0];
        pair.shapes[1] = shapes[1];
        pair.events = events;
        // Set on every report, because the stream built above always has the impulses behind its
        // points.
        pair.flags = static_cast<uint8_t>(pairFlags | kit3d::eINTERNAL_HAS_IMPULSES);
        pair.contactCount = pointCount;
        // Points into a member, so the bytes stay valid after this function returns, until the
        // next Report rebuilds the stream.
        pair.contactStream = m_Stream.data();
        pair.contactStreamSize = streamSize;
        m_Manager->onContact(header, &pair, 1);
    }
    // The delivery part of a step without any simulation, so only the reports fed in by hand
    // count. Messages go out first and ended trigger pairs are erased after them, so a later loss
    // of the same pair finds nothing.
    void Deliver()
    {
        m_Manager->ProcessRecordedReports();
        m_Manager->EraseFinishedTriggerPairs();
    }

    std::vector<uint8_t> m_Stream;
};

TEST_F(ContactReportRecordingTest, TwentyContactsBecomeSixteenAndTheImpulseSumsOnlyThose)
{
    GameObject* a = Box("a", Vector3(0, 0, 0), true, false);
    a->AddComponent<StayRecorder>();
    GameObject* b = Box("b", Vector3(0, 5, 0), false, false);
    // The boxes are five units apart and no step runs, so this report is the only source of
    // contacts.
    Report(a, b, kit3d::eNOTIFY_TOUCH_FOUND, 20);
    Deliver();
    ASSERT_EQ(s_CollisionsSeen.size(), 1u);
    EXPECT_EQ(s_CollisionsSeen[0].note, "a:CollisionEnter(b/-)");
    ASSERT_EQ(s_CollisionsSeen[0].contacts.size(), 16u);
    EXPECT_EQ(s_CollisionsSeen[0].contacts[15].m_Point, Vector3(15, 0, 0)) << "the first sixteen, in order";
    // Sixteen impulses of 1 along y; a sum over all the reported points would give 20.
    EXPECT_EQ(s_CollisionsSeen[0].impulse, Vector3(0, 16, 0));
}

TEST_F(ContactReportRecordingTest, FoundAndLostInOneStepSendEnterToBothSidesThenExitToBoth)
{
    GameObject* a = Box("a", Vector3(0, 0, 0), true, false);
    a->AddComponent<EnterExitRecorder>();
    GameObject* b = Box("b", Vector3(0, 5, 0), false, false);
    b->AddComponent<EnterExitRecorder>();
    // Both events arrive in a single pair. Each side must hear of the enter before either hears of
    // the exit.
    Report(a, b, kit3d::eNOTIFY_TOUCH_FOUND | kit3d::eNOTIFY_TOUCH_LOST, 1);
    Deliver();
    EXPECT_EQ(TakeNotes(), (Notes{"a:CollisionEnter(b/-)", "b:CollisionEnter(a/a)", "a:CollisionExit(b/-)",
                                  "b:CollisionExit(a/a)"}));
}

TEST_F(ContactReportRecordingTest, PairsWithARemovedShapeOrActorAreNotReported)
{
    GameObject* a = Box("a", Vector3(0, 0, 0), true, false);
    a->AddComponent<EnterExitRecorder>();
    GameObject* b = Box("b", Vector3(0, 5, 0), false, false);
    // A lost touch would normally bring an exit. The first report marks a removed shape in the
    // pair flags, the second a removed actor in the header flags, and either is enough to drop it.
    Report(a, b, kit3d::eNOTIFY_TOUCH_LOST, 1, kit3d::eREMOVED_SHAPE_1);
    Report(a, b, kit3d::eNOTIFY_TOUCH_LOST, 1, 0, kit3d::eREMOVED_ACTOR_0);
    Deliver();
    EXPECT_EQ(TakeNotes(), Notes{});
}

TEST_F(ContactReportRecordingTest, ARemovedShapesTriggerLossReachesThePairStillTouchingOnlyOnce)
{
    GameObject* zone = Box("zone", Vector3(0, 0, 0), false, true);
    zone->AddComponent<EnterExitRecorder>();
    GameObject* visitor = Box("visitor", Vector3(0.5f, 0, 0), true, false);
    // A real step comes first, so that the manager holds a touching pair for the hand-made losses
    // to refer to.
    Step();
    EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerEnter(visitor)"}));

    kit3d::TriggerPair lost;
    lost.triggerShape = Native<Collider>(zone).GetShape();
    lost.otherShape = Native<Collider>(visitor).GetShape();
    lost.status = kit3d::eNOTIFY_TOUCH_LOST;
    lost.flags = kit3d::eREMOVED_SHAPE_OTHER;
    // The same loss twice in one batch must still send a single exit.
    kit3d::TriggerPair twice[2] = {lost, lost};
    m_Manager->onTrigger(twice, 2);
    Deliver();
    EXPECT_EQ(TakeNotes(), (Notes{"zone:TriggerExit(visitor)"})) << "the colliders come from the touching pair";
    // The previous delivery erased the pair, so this third loss has no colliders to look up.
    m_Manager->onTrigger(&lost, 1);
    Deliver();
    EXPECT_EQ(TakeNotes(), Notes{}) << "a pair no longer touching has nobody to tell";
}
}

// Registers the recorders with the scripting runtime under their class names, outside the
// namespace and therefore with qualified names. The two method lists differ only in the stay
// handlers, which is the difference the tests above depend on.
CORVANE_DEFINE_CLASS(contact_report_message_tests::EnterExitRecorder, GameAssembly, "Tests.Physics",
                     "EnterExitRecorder", corvane::kClassPublic, CORVANE_METHOD(OnTriggerEnter),
                     CORVANE_METHOD(OnTriggerExit), CORVANE_METHOD(OnCollisionEnter), CORVANE_METHOD(OnCollisionExit))
CORVANE_DEFINE_CLASS(contact_report_message_tests::StayRecorder, GameAssembly, "Tests.Physics", "StayRecorder",
                     corvane::kClassPublic, CORVANE_METHOD(OnTriggerEnter), CORVANE_METHOD(OnTriggerStay),
                     CORVANE_METHOD(OnTriggerExit), CORVANE_METHOD(OnCollisionEnter), CORVANE_METHOD(OnCollisionStay),
                     CORVANE_METHOD(OnCollisionExit))

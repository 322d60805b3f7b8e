// The 2D contact messages as script behaviours receive them: which objects get which message after
// each fixed step, the Collision2D argument each receiver sees, and what callbacks that switch
// colliders off or destroy objects do to the rest of the report.

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Physics/Collision.h"
#include "ScriptAPI/Physics/Rigidbody.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ManagerTestSupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace collision2d_message_tests
{
using KestrumEngine::BoxCollider2D;
using KestrumEngine::Collider2D;
using KestrumEngine::Collision2D;
using KestrumEngine::GameObject;
using KestrumEngine::Rigidbody2D;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// A null or destroyed object gives "-", so a note for a collider without a rigid body ends in "/-"
// and no name is asked of a missing object.
std::string NameOf(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object) ? object->get_name()->ToUtf8() : "-";
}

// What one receiver saw of one message.
struct Seen
{
    std::string receiver;
    std::string message;
    // The other collider's object, and for collisions "/" and the other body's object.
    std::string other;
    // This and the fields below are filled for collisions only. A trigger note, or a collision
    // that arrived as null, leaves them at zero and empty.
    Vector2 relativeVelocity{};
    Vector2 normal{};
    size_t contacts = 0;
    std::string contactCollider{};
    std::string contactOther{};
};

// Notes every 2D contact message its object receives; a hook may act inside a delivery.
class ContactRecorder2D : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ContactRecorder2D, KestrumEngine::CorvaneBehaviour)

    void OnCollisionEnter2D(Collision2D* collision) { NoteCollision("CollisionEnter", collision); }
    void OnCollisionStay2D(Collision2D* collision) { NoteCollision("CollisionStay", collision); }
    void OnCollisionExit2D(Collision2D* collision) { NoteCollision("CollisionExit", collision); }
    void OnTriggerEnter2D(Collider2D* other) { NoteTrigger("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D* other) { NoteTrigger("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D* other) { NoteTrigger("TriggerExit", other); }

    // Shared by all recorders, so the list keeps the order of deliveries across objects. The
    // fixture empties it before each case.
    static inline std::vector<Seen> seen;
    // Runs once, inside the first delivery after it is set.
    static inline std::function<void(ContactRecorder2D&)> hook;

private:
    void NoteCollision(const char* message, Collision2D* collision)
    {
        // "null" stays in place when the message came without an argument, which sets it apart
        // from the "-" of an argument whose object is missing.
        Seen note{NameOf(get_gameObject()), message, "null"};
        if (collision != nullptr)
        {
            // For a body A against a bare wall, A notes "wall/-" and the wall notes "A/A".
            note.other = NameOf(collision->get_collider()) + "/" + NameOf(collision->get_rigidbody());
            note.relativeVelocity = collision->get_relativeVelocity();
            if (corvane::Array<KestrumEngine::ContactPoint2D>* contacts = collision->get_contactPoints())
            {
                note.contacts = contacts->GetLength();
                // Only the first point is looked into, so an empty array must be kept away from
                // the index. The count still covers all of them.
                if (note.contacts > 0)
                {
                    note.normal = (*contacts)[0].m_Normal;
                    note.contactCollider = NameOf((*contacts)[0].m_Collider);
                    note.contactOther = NameOf((*contacts)[0].m_OtherCollider);
                }
            }
        }
        Note(note);
    }
    void NoteTrigger(const char* message, Collider2D* other)
    {
        Note(Seen{NameOf(get_gameObject()), message, NameOf(other)});
    }
    void Note(const Seen& note)
    {
        // Noted before the hook runs, so the message is on record whatever the hook then does to
        // the receiver.
        seen.push_back(note);
        // The hook is taken out before it is called. If it causes another delivery, that one finds
        // the hook empty and does not run it again.
        if (auto run = std::exchange(hook, nullptr))
            run(*this);
    }
};

// Fixture that gives each case its own 2D settings and a world without gravity. Box makes the
// recorded objects, Step runs one fixed update with its report, and TakeNotes turns what the
// recorders saw into text that can be compared.
class Collision2DMessageTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ContactRecorder2D::seen.clear();
        ContactRecorder2D::hook = nullptr;
        m_Loop->GetTime().SetFixedTimestep(0.02f);
        // Kept so that TearDown can put it back; the slot may be empty here.
        m_PreviousSettings = GetManagerInSlotIfAny(kPhysics2DSettingsSlot);
        m_Settings = kestrum::test::ProduceManager<Physics2DSettings>();
        m_Settings->Reset();
        SetManagerInSlot(kPhysics2DSettingsSlot, m_Settings);
        // No gravity: the bodies stay where the tests put them.
        m_Settings->AwakeFromLoad(0);
        // Set on the world last, after the settings are in their slot and awake, so that whatever
        // those steps do to the world's gravity does not outlast it.
        GetPhysics2DWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    }
    void TearDown() override
    {
        // A hook that was set but never reached may capture objects of the finished case, so it is
        // dropped before anything is destroyed.
        ContactRecorder2D::hook = nullptr;
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        // The slot gets its former manager before the case's settings are deleted, so it never
        // points at a deleted object.
        SetManagerInSlot(kPhysics2DSettingsSlot, m_PreviousSettings);
        DeleteObjectImmediately(m_Settings);
        GameFixture::TearDown();
    }

    // A recorded object with a box, at the position; with a rigid body when asked.
    GameObject* Box(const char* name, Vector2 position, bool body, Vector2 size = Vector2(1, 1),
                    GameObject* parent = nullptr)
    {
        // Only roots go into m_Objects: a child is destroyed along with its parent, and listing it
        // would destroy it twice.
        GameObject* object = GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            object->get_transform()->SetParent(parent->get_transform(), false);
        else
            m_Objects.push_back(object);
        // Set after the parent, and in world space, so the position means the same for a child as
        // for a root.
        object->get_transform()->set_position(Vector3(position.x, position.y, 0));
        // The body is added before the box, so the collider finds it when it is created.
        if (body)
            object->AddComponent<Rigidbody2D>();
        object->AddComponent<BoxCollider2D>()->set_size(size);
        object->AddComponent<ContactRecorder2D>();
        return object;
    }
    static ::Rigidbody2D& NativeBody(GameObject* object)
    {
        // The object must have a body; one made with body set to false would give a null twin
        // here.
        return *static_cast<::Rigidbody2D*>(object->GetComponent<Rigidbody2D>()->GetNativePointer());
    }
    static ::BoxCollider2D& NativeBox(GameObject* object)
    {
        return *static_cast<::BoxCollider2D*>(object->GetComponent<BoxCollider2D>()->GetNativePointer());
    }
    static void Step() { GetPhysics2DWorldManager()->FixedUpdate(); }
    // Destroys the objects at once and runs a step; the notes of that step (any before are dropped).
    std::vector<std::string> DestroyNow(std::initializer_list<GameObject*> objects)
    {
        // Notes from before the destruction are dropped, so what is returned can only come from
        // destroying the objects or from the step after it.
        ContactRecorder2D::seen.clear();
        for (GameObject* object : objects)
        {
            KestrumEngine::Object::DestroyImmediate(object);
            // Taken off the list so that TearDown does not destroy it again. The object has to be
            // a root made by Box and still listed, as the result of the search is not checked
            // before it is erased.
            m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), object));
        }
        Step();
        return TakeNotes();
    }
    // "receiver:message(other)" of every note since the last call, sorted: pairs report in no
    // fixed order.
    static std::vector<std::string> TakeNotes()
    {
        // A note reads like "A:CollisionEnter(wall/-)". Cases that depend on the order of
        // deliveries read the seen list directly, since sorting loses it.
        std::vector<std::string> notes;
        for (const Seen& note : ContactRecorder2D::seen)
            notes.push_back(note.receiver + ":" + note.message + "(" + note.other + ")");
        ContactRecorder2D::seen.clear();
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    Physics2DSettings* m_Settings = nullptr;
    Object* m_PreviousSettings = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(Collision2DMessageTest, ABodyAndItsChildTouchingAWallGetEnterThenStayUntilTheBodySleeps)
{
    // A covers x from -0.5 to 0.5 and the wall starts at 0.9 - 0.5 = 0.4, so they overlap by 0.1.
    // The wall is two high around y = 0.5, from -0.5 to 1.5, which reaches both A and the child
    // above it.
    GameObject* body = Box("A", Vector2(0, 0), true);
    Box("child", Vector2(0, 1), false, Vector2(1, 1), body);
    Box("wall", Vector2(0.9f, 0.5f), false, Vector2(1, 2));

    Step();
    // The body's own collider reports once, on the body's object; the child's pair reaches the
    // child and the body's object.
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"A:CollisionEnter(wall/-)", "A:CollisionEnter(wall/-)",
                                                     "child:CollisionEnter(wall/-)", "wall:CollisionEnter(A/A)",
                                                     "wall:CollisionEnter(child/A)"}));
    Step();
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"A:CollisionStay(wall/-)", "A:CollisionStay(wall/-)",
                                                     "child:CollisionStay(wall/-)", "wall:CollisionStay(A/A)",
                                                     "wall:CollisionStay(child/A)"}));

    // The overlap is first pushed apart, then the body comes to rest and falls asleep. The limit
    // of 200 steps, 4 seconds at 0.02 each, keeps the loop from running forever if it never does;
    // the assertion after it reports that.
    for (int step = 0; step < 200 && !NativeBody(body).IsSleeping(); ++step)
        Step();
    ASSERT_TRUE(NativeBody(body).IsSleeping());
    // Drops the stays gathered while waiting, so the next check sees one step of a sleeping body
    // only.
    TakeNotes();
    Step();
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{}) << "no awake body, no stay";
    NativeBody(body).SetSleeping(false);
    Step();
    EXPECT_EQ(TakeNotes().size(), 5u) << "the stays come back with the body awake";
}

TEST_F(Collision2DMessageTest, EachReceiverSeesTheOtherSideWithItsVelocityRelativeToTheOtherAndNormalsTowardsItself)
{
    GameObject* left = Box("left", Vector2(0, 0), true);
    GameObject* right = Box("right", Vector2(0.95f, 0), true);
    // Set on the Box2D bodies directly, just before the step. The boxes already overlap by 0.05,
    // so the contact begins within this one step.
    NativeBody(left).GetBody()->SetLinearVelocity(b2Vec2(2, 0));
    NativeBody(right).GetBody()->SetLinearVelocity(b2Vec2(-1, 0));
    Step();

    ASSERT_EQ(ContactRecorder2D::seen.size(), 2u);
    for (const Seen& note : ContactRecorder2D::seen)
    {
        SCOPED_TRACE(note.receiver);
        const bool isLeft = note.receiver == "left";
        EXPECT_EQ(note.message, "CollisionEnter");
        EXPECT_EQ(note.other, isLeft ? "right/right" : "left/left");
        // Own velocity minus the other's: 2 - (-1) = 3 for the left and -1 - 2 = -3 for the right.
        // These are the speeds from before the contact was solved; afterwards the bodies would no
        // longer be closing in like this.
        EXPECT_NEAR(note.relativeVelocity.x, isLeft ? 3.0f : -3.0f, 1e-4f);
        EXPECT_NEAR(note.relativeVelocity.y, 0.0f, 1e-4f);
        EXPECT_EQ(note.contacts, 2u) << "a face against a face";
        // The left box sees a normal along -x and the right one along +x, each pointing from the
        // other side to the receiver, so the normal is turned round for one of the two.
        EXPECT_NEAR(note.normal.x, isLeft ? -1.0f : 1.0f, 1e-4f);
        // Within a contact point, m_Collider is the other side and m_OtherCollider the receiver's
        // own.
        EXPECT_EQ(note.contactCollider, isLeft ? "right" : "left");
        EXPECT_EQ(note.contactOther, note.receiver);
    }
}

TEST_F(Collision2DMessageTest, OnlyPairsWithADynamicBodyOrATriggerTouchAndTriggersCarryTheOtherCollider)
{
    struct Case
    {
        const char* name;
        bool firstHasBody;
        // Only meaningful together with firstHasBody, as it is applied to the first object's body,
        // which must exist.
        bool firstKinematic;
        bool secondTrigger;
        std::vector<std::string> expected;
    };
    // Box2D lets two bodies touch only when at least one of them is dynamic, which is why the
    // kinematic row stays silent. A trigger's message carries only the collider, hence "second"
    // and not "second/-".
    const Case cases[] = {
        {"dynamic against static",
         true,
         false,
         false,
         {"first:CollisionEnter(second/-)", "second:CollisionEnter(first/first)"}},
        {"kinematic against static", true, true, false, {}},
        {"static against static", false, false, false, {}},
        // Colliders without rigid bodies share the ground body, whose fixtures never meet.
        {"static against a trigger", false, false, true, {}},
        {"dynamic against a trigger", true, false, true, {"first:TriggerEnter(second)", "second:TriggerEnter(first)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* first = Box("first", Vector2(0, 0), c.firstHasBody);
        if (c.firstKinematic)
            NativeBody(first).SetIsKinematic(true);
        GameObject* second = Box("second", Vector2(0.9f, 0), false);
        // Switched before the step, so the very first contact is already that of a trigger and no
        // collision is reported before it.
        second->GetComponent<BoxCollider2D>()->set_isTrigger(c.secondTrigger);
        Step();
        EXPECT_EQ(TakeNotes(), c.expected);
        // Also clears the scene for the next row, which uses the same names and places. In the
        // touching rows the contact does end here, but without a message.
        EXPECT_EQ(DestroyNow({first, second}), std::vector<std::string>{}) << "destroyed objects get no exit";
    }
}

TEST_F(Collision2DMessageTest, ARebuiltColliderStaysInTouchAndADeactivatedOneLeavesSilently)
{
    GameObject* body = Box("A", Vector2(0, 0), true);
    GameObject* wall = Box("wall", Vector2(0.9f, 0), false);
    // The first step brings the enter and the second a stay. Both are dropped, so the pair is well
    // established before the collider is rebuilt.
    Step();
    Step();
    TakeNotes();

    // New fixtures while touching: the pair goes on staying, no exit and no second enter.
    wall->GetComponent<BoxCollider2D>()->set_size(Vector2(1.1f, 1.1f));
    Step();
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"A:CollisionStay(wall/-)", "wall:CollisionStay(A/A)"}));

    // Moved apart between steps: one exit each.
    body->get_transform()->set_position(Vector3(-5, 0, 0));
    // The body now ends at x = -4.5, far from the wall, which starts at 0.9 - 0.55 = 0.35.
    Step();
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"A:CollisionExit(wall/-)", "wall:CollisionExit(A/A)"}));

    // Back in touch, so that switching the wall off ends a live pair. The enter this causes is
    // dropped.
    body->get_transform()->set_position(Vector3(0, 0, 0));
    Step();
    TakeNotes();
    wall->SetActive(false);
    Step();
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{}) << "no exit for a collider switched off";
    // A second step, so that an exit reported one step late would show up as well.
    Step();
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{});
    // Silence alone would not prove that the pair is gone: the listener must have let go of it
    // too, or it would keep a record of a collider that is switched off.
    EXPECT_EQ(GetPhysics2DWorldState()->listener->GetPairCount(), 0u);
}

TEST_F(Collision2DMessageTest, APairThatBeganAndEndedBeforeAReportGetsEnterThenExit)
{
    Box("A", Vector2(0, 0), true);
    Box("wall", Vector2(0.9f, 0), false);
    Step();
    TakeNotes();
    // The two boxes are the only objects here, so the head of the list is their contact. It must
    // be touching, as it is handed to the second listener as a real beginning.
    b2Contact* contact = GetPhysics2DWorld()->GetContactList();
    ASSERT_NE(contact, nullptr);
    ASSERT_TRUE(contact->IsTouching());

    // A listener of its own, told of the contact beginning and ending between two reports.
    CollisionListener2D listener;
    listener.BeginContact(contact);
    listener.EndContact(contact);
    // One report has to deliver both halves: the enter to both sides, then the exit to both sides.
    // Leaving the enter out would give the receivers an exit for a touch they never heard of.
    listener.ReportCollisions();
    ASSERT_EQ(ContactRecorder2D::seen.size(), 4u);
    EXPECT_EQ(ContactRecorder2D::seen[0].message, "CollisionEnter");
    EXPECT_EQ(ContactRecorder2D::seen[1].message, "CollisionEnter");
    EXPECT_EQ(ContactRecorder2D::seen[2].message, "CollisionExit");
    EXPECT_EQ(ContactRecorder2D::seen[3].message, "CollisionExit");
    // The ended pair is dropped once its exit has been reported, so a further report would have
    // nothing to say about it.
    EXPECT_EQ(listener.GetPairCount(), 0u);
}

TEST_F(Collision2DMessageTest, ACallbackThatSwitchesAColliderOffStopsTheRestOfTheRecordOnlyWhenTheSettingsSaySo)
{
    struct Case
    {
        const char* name;
        bool changeStopsCallbacks;
        std::function<void(ContactRecorder2D&)> change;
        size_t expected;
    };
    // Acts on the receiver's own collider, so it does not matter which of the two sides is told
    // first.
    const auto disable = [](ContactRecorder2D& receiver) {
        receiver.get_gameObject()->GetComponent<BoxCollider2D>()->set_enabled(false);
    };
    const auto resize = [](ContactRecorder2D& receiver) {
        receiver.get_gameObject()->GetComponent<BoxCollider2D>()->set_size(Vector2(1.2f, 1.2f));
    };
    // The expected number counts deliveries for a single pair: 2 when both sides hear of it, 1
    // when the change made by the first receiver keeps the message from the second. A resize
    // counts as such a change just as a disable does.
    const Case cases[] = {
        {"disable, stopping", true, disable, 1},
        {"disable, going on", false, disable, 2},
        {"resize, stopping", true, resize, 1},
        {"resize, going on", false, resize, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Settings->SetChangeStopsCallbacks(c.changeStopsCallbacks);
        GameObject* body = Box("A", Vector2(0, 0), true);
        GameObject* wall = Box("wall", Vector2(0.9f, 0), false);
        // Set again for each row, because the first delivery empties it.
        ContactRecorder2D::hook = c.change;
        Step();
        EXPECT_EQ(ContactRecorder2D::seen.size(), c.expected);
        for (const Seen& note : ContactRecorder2D::seen)
            EXPECT_EQ(note.message, "CollisionEnter") << "a record goes on with the message it started with";
        // The result is not looked at; the call clears the notes and the two boxes for the next
        // row.
        DestroyNow({body, wall});
    }
}

TEST_F(Collision2DMessageTest, ARecordCancelledBeforeItsTurnArrivesAsStay)
{
    struct Case
    {
        bool changeStopsCallbacks;
        std::vector<std::string> expected;
    };
    // Two pairs touching the middle body, which the first delivery switches off: the pair being
    // delivered goes on or stops, the other pair, cancelled before its turn, says Stay.
    const Case cases[] = {
        {true, {"CollisionEnter", "CollisionStay"}},
        {false, {"CollisionEnter", "CollisionEnter", "CollisionStay", "CollisionStay"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.changeStopsCallbacks ? "stopping" : "going on");
        m_Settings->SetChangeStopsCallbacks(c.changeStopsCallbacks);
        // The middle box spans -0.5 to 0.5 and overlaps each neighbour by 0.1. The left one ends
        // at -0.4 and the right one starts at 0.4, so those two do not touch and exactly two pairs
        // are reported.
        GameObject* middle = Box("middle", Vector2(0, 0), true);
        GameObject* left = Box("left", Vector2(-0.9f, 0), true);
        GameObject* right = Box("right", Vector2(0.9f, 0), true);
        // Names the middle box instead of using the receiver, since the first delivery may go to a
        // neighbour. Whichever pair comes first, the middle box belongs to both, so the expected
        // messages are the same.
        ContactRecorder2D::hook = [middle](ContactRecorder2D&) {
            middle->GetComponent<BoxCollider2D>()->set_enabled(false);
        };
        Step();
        // Kept in order of delivery: the enters of the pair in progress must come before the stays
        // of the cancelled one. When changes stop callbacks, the cancelled pair also ends after
        // its first message, which gives one Enter and one Stay.
        std::vector<std::string> messages;
        for (const Seen& note : ContactRecorder2D::seen)
            messages.push_back(note.message);
        EXPECT_EQ(messages, c.expected);
        DestroyNow({middle, left, right});
    }
}

TEST_F(Collision2DMessageTest, ObjectsCannotBeDestroyedImmediatelyDuringTheReport)
{
    GameObject* body = Box("A", Vector2(0, 0), true);
    GameObject* wall = Box("wall", Vector2(0.9f, 0), false);
    // Tries to remove the receiver's collider while the report is still going through its pairs.
    // The attempt must end in a logged error, with the component left in place.
    ContactRecorder2D::hook = [](ContactRecorder2D& receiver) {
        KestrumEngine::Object::DestroyImmediate(receiver.get_gameObject()->GetComponent<BoxCollider2D>());
    };
    Step();
    // Exactly one error, as the hook runs for the first of the two deliveries only.
    EXPECT_EQ(ErrorsContaining("Destroying components immediately is not permitted"), 1);
    EXPECT_EQ(ContactRecorder2D::seen.size(), 2u) << "both sides still received the enter";
    // Checked on both objects, because either of them may have been the first receiver that made
    // the attempt.
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(body->GetComponent<BoxCollider2D>()));
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(wall->GetComponent<BoxCollider2D>()));
}

// The loaded assemblies without the three 2D script classes.
ScriptingClassPtr WithoutThe2DClasses(const char* assemblyName, const char* namespaceName, const char* className)
{
    // Matched by class name alone; the assembly and namespace are not compared.
    for (const char* missing : {"Collision2D", "ContactPoint2D", "RaycastHit2D"})
    {
        if (std::strcmp(className, missing) == 0)
            return nullptr;
    }
    // All other classes are found as usual, the base and recorder classes among them, so the
    // messages still have someone to reach.
    return ScriptingManagerExists()->FindClassInLoadedAssemblies(assemblyName, namespaceName, className);
}

TEST_F(Collision2DMessageTest, AMissingCollision2DClassIsLoggedAtEachBuildAndTheMessagesCarryNull)
{
    // The classes must be there to begin with, otherwise the errors counted below would not be due
    // to the lookup set here.
    ASSERT_NE(GetPhysics2DScriptClasses(), nullptr);
    // Has to come before the rebuilds, which go through it. The checks made while it is in force
    // are EXPECTs, which do not leave the case early, so the normal lookup is put back even when
    // one of them fails.
    SetScriptClassLookup(&WithoutThe2DClasses);
    // Built twice to show that the error comes with each build, giving 2, and is not logged just
    // the first time.
    RebuildRegisteredScriptingClassTables();
    RebuildRegisteredScriptingClassTables();
    EXPECT_EQ(ErrorsContaining("Unable to find type [KestrumEngine.dll]KestrumEngine.Collision2D"), 2);
    EXPECT_EQ(ErrorsContaining("ContactPoint2D"), 0) << "optional";
    EXPECT_EQ(ErrorsContaining("RaycastHit2D"), 0) << "optional";
    Box("A", Vector2(0, 0), true);
    Box("wall", Vector2(0.9f, 0), false);
    Step();
    // The lookup and the class tables outlive this case, so both are restored: first the lookup,
    // then the tables built from it. The notes were already taken as text during the step and are
    // not affected.
    SetScriptClassLookup(nullptr);
    RebuildRegisteredScriptingClassTables();
    // The messages are still sent without the class, to both sides, with a null argument that the
    // recorder writes as "null".
    EXPECT_EQ(TakeNotes(), (std::vector<std::string>{"A:CollisionEnter(null)", "wall:CollisionEnter(null)"}));
    EXPECT_NE(GetPhysics2DScriptClasses()->collision2D, nullptr) << "found again at the next build";
}
}

// Stands outside the namespace and names the class in full. The six handlers are listed here as
// well as declared in the class, so a handler added there needs an entry here too.
CORVANE_DEFINE_CLASS(collision2d_message_tests::ContactRecorder2D, GameAssembly, "Tests.Physics2D", "ContactRecorder2D",
                     corvane::kClassPublic, CORVANE_METHOD(OnCollisionEnter2D), CORVANE_METHOD(OnCollisionStay2D),
                     CORVANE_METHOD(OnCollisionExit2D), CORVANE_METHOD(OnTriggerEnter2D),
                     CORVANE_METHOD(OnTriggerStay2D), CORVANE_METHOD(OnTriggerExit2D))

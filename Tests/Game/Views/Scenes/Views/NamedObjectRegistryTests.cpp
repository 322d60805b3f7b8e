/*
 * Checks how scene objects are found by a registered name as they are enabled, renamed and
 * destroyed. A NamedObject puts its object into the static NamedObjectRegistry when it becomes
 * active and takes it out again when it is disabled or destroyed; the lookups then answer for the
 * object of that name enabled last. The registry is shared by the whole process, so the fixture
 * resets it on both sides of each test.
 */
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

corvane::String* ObjectName(const char* text)
{
    return corvane::String::New(text);
}

class NamedObjectRegistryTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Null is a valid starting state: the tests register and look up names straight after it
        // without setting up a table.
        NamedObjectRegistry::objects = nullptr;
    }
    void TearDown() override
    {
        NamedObjectRegistry::objects = nullptr;
        GameFixture::TearDown();
    }
    // An active object named in the registry.
    static GameObject* Named(const char* objectName, const char* registeredName)
    {
        GameObject* made = GameObject::New(ObjectName(objectName));
        NamedObject::Attach(made, ObjectName(registeredName));
        return made;
    }
    static GameObject* Found(const char* name) { return NamedObjectRegistry::FindFirst(ObjectName(name)); }
};

// Order follows enabling, not creation. With B disabled, A answers; once B is enabled again it is
// back in front of A, which was enabled all the while.
TEST_F(NamedObjectRegistryTest, TheMostRecentlyEnabledObjectOfANameIsFoundFirst)
{
    GameObject* a = Named("A", "anchor");
    GameObject* b = Named("B", "anchor");
    EXPECT_EQ(Found("anchor"), b);
    b->SetActive(false);
    EXPECT_EQ(Found("anchor"), a);
    b->SetActive(true);
    EXPECT_EQ(Found("anchor"), b);
    // Disabling just the component takes A off the list as well, although its object stays active.
    a->GetComponent<NamedObject>()->set_enabled(false);
    b->SetActive(false);
    EXPECT_EQ(Found("anchor"), nullptr) << "every object of the name is disabled";
    EXPECT_EQ(Found("unknown"), nullptr);
    EXPECT_EQ(Found(nullptr), nullptr);
}

TEST_F(NamedObjectRegistryTest, AttachMovesAnActiveObjectToItsNewName)
{
    GameObject* target = Named("Target", "old");
    NamedObject* first = target->GetComponent<NamedObject>();
    // A second Attach renames the component already there. The entry has to move along with it, or
    // "old" would go on finding the object.
    NamedObject* again = NamedObject::Attach(target, ObjectName("new"));
    EXPECT_EQ(again, first) << "the object keeps its one component";
    EXPECT_EQ(again->objectName->ToUtf8(), "new");
    EXPECT_EQ(Found("new"), target);
    EXPECT_EQ(Found("old"), nullptr) << "the old name no longer finds it";
    EXPECT_TRUE(target->get_activeSelf());

    GameObject* sleeping = GameObject::New(ObjectName("Sleeping"));
    // Inactive before Attach, so the name is stored on the component but not yet entered in the
    // registry.
    sleeping->SetActive(false);
    NamedObject::Attach(sleeping, ObjectName("later"));
    EXPECT_EQ(Found("later"), nullptr) << "an inactive object registers once it is activated";
    // Attaching a name must not wake an object that was asleep.
    EXPECT_FALSE(sleeping->get_activeSelf());
    sleeping->SetActive(true);
    EXPECT_EQ(Found("later"), sleeping);
}

TEST_F(NamedObjectRegistryTest, ADestroyedObjectIsFoundAsNoneAndHasNoTransform)
{
    GameObject* target = Named("Target", "anchor");
    ASSERT_TRUE(Object::op_Equality(NamedObjectRegistry::FindTransform(ObjectName("anchor")), target->get_transform()));
    EXPECT_EQ(NamedObjectRegistry::Find<NamedObject>(ObjectName("anchor")), target->GetComponent<NamedObject>());
    Object::DestroyImmediate(target);
    // Compared with the engine's own equality, which also counts a destroyed object as none. The
    // transform and component lookups below must give a plain null pointer instead.
    EXPECT_TRUE(Object::op_Equality(Found("anchor"), nullptr));
    EXPECT_EQ(NamedObjectRegistry::FindTransform(ObjectName("anchor")), nullptr);
    EXPECT_EQ(NamedObjectRegistry::Find<NamedObject>(ObjectName("anchor")), nullptr);
}

// Find takes the first object of the name and asks it for the component, so Older does not answer
// while Newer is listed, although it has a NamedObject too.
TEST_F(NamedObjectRegistryTest, ATypedLookupAnswersForTheFirstObjectOnly)
{
    GameObject* older = Named("Older", "anchor");
    GameObject* newer = Named("Newer", "anchor");
    ASSERT_EQ(Found("anchor"), newer);
    EXPECT_EQ(NamedObjectRegistry::Find<NamedObject>(ObjectName("anchor")), newer->GetComponent<NamedObject>());
    EXPECT_EQ(NamedObjectRegistry::Find<KestrumEngine::Camera>(ObjectName("anchor")), nullptr) << "no such component";
    EXPECT_EQ(NamedObjectRegistry::Find<NamedObject>(ObjectName("nothing")), nullptr);
    Object::DestroyImmediate(newer);
    EXPECT_EQ(NamedObjectRegistry::Find<NamedObject>(ObjectName("anchor")), older->GetComponent<NamedObject>())
        << "a destroyed object leaves the list as it goes, so the one after it answers";
    Object::DestroyImmediate(older);
}

TEST_F(NamedObjectRegistryTest, AComponentWithoutANameIsNotListed)
{
    GameObject* target = GameObject::New(ObjectName("Unnamed"));
    // Added directly and not through Attach, the component is enabled before it has any name. That
    // is logged once and the object is not entered.
    target->AddComponent<NamedObject>();
    EXPECT_EQ(EntriesContaining(NamedObjectRegistry::kNoNameMessage), 1);
    // Disabling now runs for a component that was never listed; the registry must still be empty
    // afterwards.
    target->SetActive(false);
    EXPECT_EQ(NamedObjectRegistry::get_Objects()->get_Count(), 0);
}
}

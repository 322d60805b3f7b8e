/*
 * Checks which game objects may receive input while one object holds the input focus. SetUp builds
 * a small tree of objects, a test takes the focus with TryAcquire, and AllowsInput or FilterTarget
 * is then asked about targets inside and outside the owner's branch. The owner, the lock and the
 * allowed objects are static state of InputFocus, so TearDown has to clear them or one test would
 * change the answers in the next.
 */
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

class InputFocusTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Root holds the owner P (with child C) and P's sibling S (with child T).
        m_Root = Make("Root", nullptr);
        // The warning expected in the second-owner test quotes the names P and S, so renaming
        // these objects breaks it.
        m_Owner = Make("P", m_Root);
        m_Child = Make("C", m_Owner);
        m_Sibling = Make("S", m_Root);
        m_SiblingChild = Make("T", m_Sibling);
    }
    void TearDown() override
    {
        // A lock left set would make AllowsInput refuse even a null target in the next test.
        InputFocus::Locked = false;
        InputFocus::Release();
        // The tests allow only the sibling, the root and null, but Disallow also runs here for
        // objects that were never allowed, so it has to accept those.
        for (GameObject* object : {m_Owner, m_Sibling, m_Root})
            InputFocus::Disallow(object);
        GameFixture::TearDown();
    }
    static GameObject* Make(const char* name, GameObject* parent)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            object->get_transform()->SetParent(parent->get_transform());
        return object;
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Owner = nullptr;
    GameObject* m_Child = nullptr;
    GameObject* m_Sibling = nullptr;
    GameObject* m_SiblingChild = nullptr;
};

TEST_F(InputFocusTest, TheLockRefusesEveryTargetAndNoOwnerAllowsEvery)
{
    // The cast gives the braced list a single element type; a bare nullptr beside GameObject
    // pointers would not compile here.
    for (GameObject* target : {m_Owner, m_Child, m_Sibling, static_cast<GameObject*>(nullptr)})
        EXPECT_TRUE(InputFocus::AllowsInput(target));
    EXPECT_FALSE(InputFocus::get_IsRestricted());

    // The focus is taken before locking, so the refusals below come from the lock alone: without
    // it the owner, its child and null would be let through.
    ASSERT_TRUE(InputFocus::TryAcquire(m_Owner));
    InputFocus::set_Locked(true);
    EXPECT_TRUE(InputFocus::get_IsRestricted());
    for (GameObject* target : {m_Owner, m_Child, static_cast<GameObject*>(nullptr)})
        EXPECT_FALSE(InputFocus::AllowsInput(target)) << "locked refuses even the owner and null";
}

TEST_F(InputFocusTest, TheOwnerAndItsChildrenGetInputAndAllowedObjectsBringTheirChildren)
{
    ASSERT_TRUE(InputFocus::TryAcquire(m_Owner));
    EXPECT_TRUE(InputFocus::get_IsRestricted());
    struct Case
    {
        const char* name;
        GameObject* target;
        bool allowed;
    };
    // A target passes when it is the owner or lies below it. T's parents are S and Root, never P,
    // so it is refused; Root is refused because being above the owner gives no right to input.
    const Case beforeAllow[] = {
        {"owner", m_Owner, true},
        {"child of the owner", m_Child, true},
        {"sibling", m_Sibling, false},
        {"sibling's child", m_SiblingChild, false},
        {"parent of the owner", m_Root, false},
        {"nothing hit", nullptr, true},
    };
    for (const Case& c : beforeAllow)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InputFocus::AllowsInput(c.target), c.allowed);
    }

    InputFocus::Allow(m_Sibling);
    EXPECT_TRUE(InputFocus::AllowsInput(m_Sibling));
    EXPECT_TRUE(InputFocus::AllowsInput(m_SiblingChild)) << "an allowed object allows its children";
    EXPECT_FALSE(InputFocus::AllowsInput(m_Root));

    // Allowing is not counted: after two Allow calls a single Disallow is enough to refuse the
    // object again.
    InputFocus::Allow(m_Sibling);
    InputFocus::Disallow(m_Sibling);
    EXPECT_FALSE(InputFocus::AllowsInput(m_Sibling)) << "allowed twice, disallowed once";

    // The sibling is no longer allowed itself, so T passes only because the check climbs two
    // levels, from T through S to Root.
    InputFocus::Allow(m_Root);
    EXPECT_TRUE(InputFocus::AllowsInput(m_SiblingChild)) << "an allowed ancestor allows the whole tree";
}

TEST_F(InputFocusTest, FilterTargetTurnsARefusedTargetIntoNothing)
{
    ASSERT_TRUE(InputFocus::TryAcquire(m_Owner));
    GameObject* target = m_Sibling;
    // The pointer is passed by reference: a refusal sets it to null, while an accepted target is
    // left as it was.
    EXPECT_FALSE(InputFocus::FilterTarget(target));
    EXPECT_EQ(target, nullptr);
    target = m_Child;
    EXPECT_TRUE(InputFocus::FilterTarget(target));
    EXPECT_EQ(target, m_Child);
}

TEST_F(InputFocusTest, ASecondOwnerIsRefusedWithOneWarningNamingBoth)
{
    ASSERT_TRUE(InputFocus::TryAcquire(m_Owner));
    EXPECT_FALSE(InputFocus::TryAcquire(m_Sibling));
    EXPECT_EQ(EntriesContaining("InputFocus: S cannot take the input focus: P holds it."), 1);
    EXPECT_TRUE(Object::op_Equality(InputFocus::Owner, m_Owner));

    InputFocus::Release();
    EXPECT_FALSE(InputFocus::get_HasOwner());
    EXPECT_TRUE(InputFocus::TryAcquire(m_Sibling));
}

TEST_F(InputFocusTest, ADestroyedOwnerCountsAsNoOwner)
{
    ASSERT_TRUE(InputFocus::TryAcquire(m_Child));
    // The child is destroyed while it still holds the focus and without a Release, so HasOwner has
    // to notice that the object is gone. TearDown does not use m_Child.
    Object::DestroyImmediate(m_Child);
    EXPECT_FALSE(InputFocus::get_HasOwner());
    EXPECT_TRUE(InputFocus::AllowsInput(m_Sibling));
    EXPECT_TRUE(InputFocus::TryAcquire(m_Owner));
}

TEST_F(InputFocusTest, ANullObjectIsWarnedAboutAndTakesAnEmptyFocus)
{
    // The call succeeds but leaves no owner, so input stays unrestricted and the sibling is still
    // allowed below.
    EXPECT_TRUE(InputFocus::TryAcquire(nullptr));
    EXPECT_EQ(EntriesContaining(InputFocus::kNullOwnerWarning), 1);
    EXPECT_FALSE(InputFocus::get_HasOwner());
    InputFocus::Allow(nullptr);
    EXPECT_TRUE(InputFocus::AllowsInput(m_Sibling));
}
}

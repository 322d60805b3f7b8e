/*
 * Checks what RaycastResult holds after Clear and when it counts as valid, in the cases where no
 * raycaster is set. Both tests start from a value filled with junk, so a field that Clear forgot
 * would show up in the comparisons.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "UISystem/EventSystem/RaycastResult.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using KestrumEngine::GameObject;

class RaycastResultTest : public kestrum::test::ScriptMathTest
{
protected:
    // A result left over from an earlier hit, every byte set.
    static RaycastResult Stale()
    {
        RaycastResult result;
        std::memset(&result, 0x5A, sizeof(result));
        // The byte fill also hits the two pointers. They go back to null so that nothing can
        // follow a 0x5A5A... address.
        result.m_GameObject = nullptr;
        result.module = nullptr;
        return result;
    }
    // The twin of a game object the engine has destroyed.
    static GameObject* DestroyedGameObject()
    {
        // Allocated directly instead of through GameObject::New, with just an instance id set, so
        // the pointer is non-null although no live object stands behind it.
        auto* twin = static_cast<GameObject*>(corvane::NewObject(corvane::ClassOf<GameObject>()));
        twin->m_InstanceID = 31;
        return twin;
    }
};

TEST_F(RaycastResultTest, ClearingLeavesNoHitWithTheNormalPointingUp)
{
    RaycastResult result = Stale();
    result.set_gameObject(DestroyedGameObject());
    result.Clear();
    EXPECT_FALSE(result.get_isValid());
    EXPECT_EQ(result.get_gameObject(), nullptr);
    EXPECT_EQ(result.module, nullptr);
    EXPECT_EQ(result.distance, 0.0f);
    EXPECT_EQ(result.index, 0.0f);
    EXPECT_EQ(result.depth, 0);
    EXPECT_EQ(result.sortingLayer, 0);
    EXPECT_EQ(result.sortingOrder, 0);
    EXPECT_EQ(result.worldNormal, KestrumEngine::Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(result.worldPosition, KestrumEngine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(result.screenPosition, KestrumEngine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(result.ToString()->ToUtf8(), "") << "an invalid result describes nothing";
}

TEST_F(RaycastResultTest, AResultWithoutARaycasterIsInvalidWhateverItHit)
{
    RaycastResult result = Stale();
    result.Clear();
    // Set after Clear, which would otherwise wipe it.
    result.set_gameObject(DestroyedGameObject());
    EXPECT_FALSE(result.get_isValid());
    EXPECT_EQ(result.ToString()->ToUtf8(), "");
}
}

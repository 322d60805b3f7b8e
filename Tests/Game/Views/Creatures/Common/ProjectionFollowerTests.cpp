/*
 * Checks where a follower puts its target, here a shadow, when a creature is above the ground. The
 * target lands on the ground height, moved along x by the creature's height above ground divided
 * by the projection height, and can be turned along the line from creature to target. Activating
 * the creature places the target once; after that the tests call Follow themselves, which places
 * it again just when the position or the projection has changed.
 */
#include "Game/Model/Creatures/Common/ProjectionSettings.h"
#include "Game/Views/Creatures/Common/ProjectionFollower.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

// Compares with a tolerance because the expected values come from divisions and rotations in
// float.
void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A creature with a follower whose target is its shadow; the scene's projection has height 20 and
// the ground at 1.
class ProjectionFollowerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ProjectionSettings::Height = 20.0f;
        ProjectionSettings::Offset = 1.0f;
        m_Shadow = GameObject::New(corvane::String::New("Shadow"))->get_transform();
        m_Creature = GameObject::New(corvane::String::New("Creature"));
        // Inactive while the follower is added, so a test can still change its settings before
        // activation does the first placing.
        m_Creature->SetActive(false);
        m_Creature->get_transform()->set_position(Vector3(2.0f, 10.0f, 3.0f));
        m_Follower = m_Creature->AddComponent<ProjectionFollower>();
        m_Follower->target = m_Shadow;
    }
    void TearDown() override
    {
        // The projection is static and would carry over into other tests; the ground goes back to
        // 0, not to the 1 used here.
        ProjectionSettings::Height = 20.0f;
        ProjectionSettings::Offset = 0.0f;
        GameFixture::TearDown();
    }

    GameObject* m_Creature = nullptr;
    ProjectionFollower* m_Follower = nullptr;
    KestrumEngine::Transform* m_Shadow = nullptr;
};

TEST_F(ProjectionFollowerTest, EnablingPlacesTheTargetAtTheProjectionTurnedAlongIt)
{
    m_Creature->SetActive(true);
    // The creature is at height 10 with the ground at 1, so 9 / 20 = 0.45 is added to x and the
    // target lands at (2.45, 1, 3).
    ExpectNear(m_Shadow->get_position(), Vector3(2.0f + 9.0f / 20.0f, 1.0f, 3.0f));
    const Vector3 direction = Vector3::Normalize(Vector3(9.0f / 20.0f, -9.0f, 0.0f));
    // Turning the forward axis by the target's rotation must give the unit vector from the
    // creature to the target.
    ExpectNear(m_Shadow->get_rotation() * Vector3(0.0f, 0.0f, 1.0f), direction);
}

TEST_F(ProjectionFollowerTest, AnOwnHeightOfZeroIsUsedAsOneHundredth)
{
    m_Follower->useOwnHeight = true;
    m_Follower->ownHeight = 0.0f;
    // 0.02 above the ground divided by 0.01 moves the target by 2. The division enlarges the float
    // error of 1.02 a hundredfold, which still stays within the tolerance.
    m_Creature->get_transform()->set_position(Vector3(0.0f, 1.02f, 0.0f));
    m_Creature->SetActive(true);
    EXPECT_FLOAT_EQ(m_Follower->height, 0.01f);
    ExpectNear(m_Shadow->get_position(), Vector3(2.0f, 1.0f, 0.0f));
}

TEST_F(ProjectionFollowerTest, AStillObjectIsNotPlacedAgainButAnyMoveOrNewProjectionPlacesIt)
{
    m_Creature->SetActive(true);
    const Vector3 away(50.0f, 50.0f, 50.0f);
    // Moving the target far away by hand makes a new placement visible; if Follow does nothing, it
    // stays there.
    m_Shadow->set_position(away);
    m_Follower->Follow();
    EXPECT_EQ(m_Shadow->get_position(), away) << "nothing changed, nothing placed";

    // A ten-thousandth on a single axis already counts as a move.
    const Vector3 moved(2.0f, 10.0f, 3.0001f);
    m_Creature->get_transform()->set_position(moved);
    m_Follower->Follow();
    ExpectNear(m_Shadow->get_position(), Vector3(2.45f, 1.0f, 3.0001f));

    m_Shadow->set_position(away);
    // The creature stays where it is and just the ground rises to 2: the height above it is now 8,
    // so x becomes 2 + 8 / 20 = 2.4.
    ProjectionSettings::Offset = 2.0f;
    m_Follower->Follow();
    ExpectNear(m_Shadow->get_position(), Vector3(2.0f + 8.0f / 20.0f, 2.0f, 3.0001f));
}

TEST_F(ProjectionFollowerTest, WithoutAlignmentTheTargetsRotationIsNeverTouched)
{
    m_Follower->alignToDirection = false;
    // A turn that no placement would produce, so any alignment would show in the components
    // compared below.
    const Quaternion turned = Quaternion::Euler(Vector3(0.0f, 0.0f, 33.0f));
    m_Shadow->set_rotation(turned);
    m_Creature->SetActive(true);
    m_Creature->get_transform()->set_position(Vector3(-4.0f, 6.0f, 0.0f));
    m_Follower->Follow();
    // The position still follows: 6 - 1 = 5 above the ground gives 5 / 20 = 0.25, so x is -3.75.
    ExpectNear(m_Shadow->get_position(), Vector3(-4.0f + 5.0f / 20.0f, 1.0f, 0.0f));
    const Quaternion now = m_Shadow->get_rotation();
    EXPECT_FLOAT_EQ(now.x, turned.x);
    EXPECT_FLOAT_EQ(now.y, turned.y);
    EXPECT_FLOAT_EQ(now.z, turned.z);
    EXPECT_FLOAT_EQ(now.w, turned.w);
}

TEST_F(ProjectionFollowerTest, AFollowerWithoutTargetPlacesNothing)
{
    m_Follower->target = nullptr;
    m_Creature->SetActive(true);
    m_Follower->Follow();
    // The shadow is still at the origin where it was created, and neither activation nor Follow
    // failed on the null target.
    ExpectNear(m_Shadow->get_position(), Vector3(0.0f, 0.0f, 0.0f));
}
}

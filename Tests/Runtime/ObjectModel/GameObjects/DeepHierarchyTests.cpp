// Father chains come from files, so a hierarchy may be far deeper than any scene built by hand:
// every walk along it, up or down, must go without one stack frame per level, and building it must
// not cost a walk of the whole chain per link.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::DestroyHierarchy;
using kestrum::test::NewGameObject;
using kestrum::test::SceneGraphTest;
using kestrum::test::TransformOf;

// Far deeper than any recursion along the chain survives on the default 8 MiB stack in the
// sanitizer build, whose frames are the largest.
constexpr size_t kDepth = 150000;

// Each test program runs one test per process: the chain is built once, for every walk at once.
class DeepHierarchyTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Chain.reserve(kDepth);
        for (size_t level = 0; level < kDepth; ++level)
        {
            GameObject* gameObject = NewGameObject("Link");
            Transform& transform = TransformOf(*gameObject);
            // Every link moves one unit up, so that world values accumulate.
            transform.SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
            if (!m_Chain.empty())
            {
                ASSERT_TRUE(transform.SetParent(m_Chain.back(), false));
            }
            m_Chain.push_back(&transform);
        }
    }

    // From the leaf up, so that no destruction walks the chain.
    void TearDown() override
    {
        for (auto link = m_Chain.rbegin(); link != m_Chain.rend(); ++link)
            DestroyHierarchy((*link)->GetGameObjectPtr());
        SceneGraphTest::TearDown();
    }

    Transform& Root() { return *m_Chain.front(); }
    Transform& Leaf() { return *m_Chain.back(); }

    std::vector<Transform*> m_Chain;
};

TEST_F(DeepHierarchyTest, EveryWalkAlongTheChainReachesTheDeepestLink)
{
    const float height = static_cast<float>(kDepth);
    EXPECT_EQ(Leaf().GetPosition().y, height);
    EXPECT_EQ(Leaf().GetWorldRotationAndScale()[4], 1.0f);
    EXPECT_EQ(Leaf().InverseTransformPoint(Vector3f(0.0f, height, 0.0f)).y, 0.0f);
    // Column-major: element 13 is the translation's y.
    EXPECT_EQ(Leaf().GetWorldToLocalMatrix()[13], -height);
    EXPECT_EQ(Leaf().GetLocalToWorldMatrix()[13], height);

    Leaf().SetPosition(Vector3f(0.0f, height + 5.0f, 0.0f));
    EXPECT_EQ(Leaf().GetLocalPosition().y, 6.0f);

    // Moving the root announces the change to the whole chain.
    Root().SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(Leaf().GetPosition().y, height + 6.0f);
    Root().SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
    Leaf().SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));

    // Reparenting the deepest link keeps its world pose.
    GameObject* other = NewGameObject("Other");
    m_Roots.push_back(other);
    Transform& leaf = Leaf();
    const Vector3f position = leaf.GetPosition();
    ASSERT_TRUE(leaf.SetParent(&TransformOf(*other), true));
    EXPECT_EQ(leaf.GetPosition().y, position.y);
    ASSERT_TRUE(leaf.SetParent(m_Chain[kDepth - 2], true));
    EXPECT_EQ(leaf.GetLocalPosition().y, 1.0f);
    // The root cannot become a child of its deepest descendant.
    EXPECT_FALSE(Root().SetParent(&leaf, true));
    EXPECT_EQ(Root().GetParent(), nullptr);

    // Activation reaches the deepest link.
    GameObject& rootObject = *Root().GetGameObjectPtr();
    GameObject& leafObject = *Leaf().GetGameObjectPtr();
    EXPECT_TRUE(leafObject.IsActive());
    rootObject.SetActive(false);
    EXPECT_FALSE(leafObject.IsActive());
    EXPECT_TRUE(leafObject.IsSelfActive());
    rootObject.SetActive(true);
    EXPECT_TRUE(leafObject.IsActive());
}
}

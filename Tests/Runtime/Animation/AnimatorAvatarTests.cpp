// The avatar as an object the animator refers to, what the animator evaluates with because of it,
// and the skin matrices a skinned mesh asks of the animator's skeleton.

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorSkinMatrices.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace animator_avatar_tests
{
using kestrum::test::AddNewComponent;
using kestrum::test::NewGameObject;
using kestrum::test::Produced;
using kestrum::test::TransformOf;

// Hosts animators on root objects that are recorded in m_Roots. SkinMatrixTest below builds on it.
class AnimatorAvatarTest : public kestrum::test::SceneGraphTest
{
protected:
    Animator& NewAnimator(const char* name)
    {
        Kestrum::GameObject* host = NewGameObject(name);
        m_Roots.push_back(host);
        return *AddNewComponent<Animator>(*host);
    }
    static Transform& TransformOfAnimator(Animator& animator) { return TransformOf(*animator.GetGameObjectPtr()); }
};

// In a 4x4 matrix stored as 16 floats the diagonal sits at 0, 5, 10 and 15, the indices divisible
// by 5. These must be 1 and the others 0, within 1e-5.
bool IsIdentity(const Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m[i] - ((i % 5 == 0) ? 1.0f : 0.0f)) > 1e-5f)
            return false;
    return true;
}

// Compares element by element, so a failure names the differing element. The tolerance is ten
// times that of IsIdentity.
void ExpectNear(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-4f) << "element " << i;
}

TEST_F(AnimatorAvatarTest, AvatarsAreNamedObjectsOfClassNinetyMadeByTheRegistry)
{
    Produced<Avatar> avatar;
    ASSERT_NE(avatar.object, nullptr);
    EXPECT_EQ(avatar->GetClassID(), 90);
    EXPECT_STREQ(ClassRegistry::ClassIDToName(90), "Avatar");
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(90, NamedObject::kClassID));
    avatar->SetName("Hero");
    EXPECT_STREQ(avatar->GetName(), "Hero");
    // A newly produced avatar has no constant until SetAvatarConstant gives it one.
    EXPECT_EQ(avatar->GetAvatarConstant(), nullptr);
    EXPECT_EQ(PPtr<Avatar>::GetTypeString(), std::string("PPtr<Avatar>"));
}

TEST_F(AnimatorAvatarTest, TheAnimatorEvaluatesWithItsAvatarAndBindsAgainWhenTheAvatarChangesOrGoes)
{
    HumanoidFixture humanoid;
    Animator& animator = NewAnimator("Hero");
    const halvorn::AvatarConstant* generic = animator.GetAvatarConstant();
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->m_AvatarSkeleton.Get(), nullptr) << "without avatar a default constant";

    // Held by a plain pointer and not by Produced, because the test itself deletes the avatar
    // further down.
    auto* avatar = static_cast<Avatar*>(ClassRegistry::Produce(90, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    avatar->SetAvatarConstant(&humanoid.Avatar());
    animator.SetAvatar(PPtr<Avatar>(avatar->GetInstanceID()));
    // The order of these two checks matters: GetAvatarConstant binds on demand, so asking for it
    // first would hide that SetAvatar had dropped the binding.
    EXPECT_FALSE(animator.IsInitialized()) << "a new avatar binds on the next use";
    EXPECT_EQ(animator.GetAvatarConstant(), &humanoid.Avatar());
    // Binding leaves one entry in the avatar's user list. The next step changes the avatar alone,
    // without a call on the animator, and still expects the animator to lose its binding.
    EXPECT_EQ(avatar->GetUserList().GetSize(), 1);

    avatar->SetAvatarConstant(nullptr);
    EXPECT_FALSE(animator.IsInitialized()) << "a changed avatar drops the binding";
    const halvorn::AvatarConstant* fallback = animator.GetAvatarConstant();
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback, &humanoid.Avatar());

    avatar->SetAvatarConstant(&humanoid.Avatar());
    EXPECT_EQ(animator.GetAvatarConstant(), &humanoid.Avatar());
    // The animator is bound to this avatar when it is deleted. The next GetAvatarConstant must
    // bind again without it, which is why IsInitialized is true at the end.
    DeleteObjectImmediately(avatar);
    EXPECT_NE(animator.GetAvatarConstant(), &humanoid.Avatar()) << "nothing of a deleted avatar is kept";
    EXPECT_TRUE(animator.IsInitialized());
}

TEST_F(AnimatorAvatarTest, BonesThatDoNotMatchNameTheAnimatorsAvatar)
{
    HumanoidFixture humanoid;
    Produced<Avatar> avatar;
    avatar->SetName("Hero");
    avatar->SetAvatarConstant(&humanoid.Avatar());
    Animator& animator = NewAnimator("Hero");
    animator.SetHasTransformHierarchy(false);
    animator.SetAvatar(PPtr<Avatar>(avatar->GetInstanceID()));
    // Called directly and not installed as the animation interface, so the module that is running
    // stays in place.
    HalvornAnimation module;
    // The first identifier is that of node 1, and the second stands for a bone the skeleton does
    // not have. The result is false with the indices 1 and -1, and the log names the avatar by its
    // object name.
    const uint32_t bones[] = {humanoid.Skeleton().m_ID[1], 12345u};
    int16_t indices[2] = {7, 7};
    kestrum::test::LogRecorder log;
    EXPECT_FALSE(module.GetSkeletonBoneIndices(animator, bones, 2, indices));
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], -1);
    EXPECT_EQ(log.Count("skeleton of the Avatar(Hero)"), 1);
    // The avatar is a local and ends with the test body, before TearDown runs, so the animator
    // lets go of it first.
    animator.SetAvatar(PPtr<Avatar>());
}

// Adds the means to pose a humanoid and to ask for its skin matrices directly, without a renderer.
class SkinMatrixTest : public AnimatorAvatarTest
{
protected:
    // The job frees its request.
    std::vector<Matrix4x4f> Run(Animator& animator, const std::vector<int16_t>& nodes, bool skeletonSpace,
                                int32_t root = 0, const Matrix4x4f* bindPoses = nullptr)
    {
        std::vector<Matrix4x4f> out(nodes.size());
        // Filled with 7 so that a matrix the calculation leaves unwritten cannot pass for an
        // identity or for a real result.
        for (Matrix4x4f& m : out)
            for (float& v : m.m_Data)
                v = 7.0f;
        // Allocated on the heap because CalculateSkinMatrices takes the request over. The request
        // merely points at the nodes, the bind poses and the output, so these have to last until
        // the call is done. The output is returned right after it.
        auto* request = KS_NEW(SkinMatrixRequest, MemoryLabel::TempJobAlloc);
        *request = SkinMatrixRequest{&animator, nodes.data(),  root,      static_cast<int32_t>(nodes.size()),
                                     bindPoses, skeletonSpace, out.data()};
        CalculateSkinMatrices(request);
        return out;
    }

    Animator& HumanoidAnimator(const Vector3f& position, const Quaternionf& rotation)
    {
        // Made on the first call and reused by later ones, since the avatar cannot be produced
        // before the scene graph is started.
        if (!m_Avatar)
            m_Avatar.emplace();
        m_Avatar->object->SetAvatarConstant(&m_Humanoid.Avatar());
        Animator& animator = NewAnimator("Skinned");
        TransformOfAnimator(animator).SetPositionAndRotation(position, rotation);
        animator.SetAvatar(PPtr<Avatar>(m_Avatar->object->GetInstanceID()));
        // Placement and avatar are both set before this, so the new bindings start from them and a
        // pose exists when Run asks for one.
        animator.Rebind();
        return animator;
    }

    void TearDown() override
    {
        // The avatar goes before the base class tears down what it holds; left to the destructor
        // of the fixture, it would go after that.
        m_Avatar.reset();
        AnimatorAvatarTest::TearDown();
    }

    // Avatars are given a pointer to this fixture's constant, so it has to outlive them. Members
    // are destroyed in reverse order, and m_Avatar is declared after it.
    HumanoidFixture m_Humanoid;
    // Made once the object model runs.
    std::optional<Produced<Avatar>> m_Avatar;
};

TEST_F(SkinMatrixTest, WithoutAPoseTheFailureIsLoggedAndEveryBoneGetsTheIdentity)
{
    // An animator without avatar does initialize, but its default constant has no skeleton and so
    // there is no pose. Nodes 0 and 1 therefore get the identity just as -1 does.
    Animator& animator = NewAnimator("Generic");
    ASSERT_TRUE(animator.EnsureInitialized());
    kestrum::test::LogRecorder log;
    const std::vector<Matrix4x4f> out = Run(animator, {0, 1, -1}, false);
    EXPECT_EQ(log.Count("no animated pose. thread failure."), 1);
    for (const Matrix4x4f& m : out)
        EXPECT_TRUE(IsIdentity(m));
}

TEST_F(SkinMatrixTest, NodesTheSkeletonLacksGiveTheIdentityAndNothingOutsideThePoseIsRead)
{
    Animator& animator = HumanoidAnimator(Vector3f(3.0f, 0.0f, 0.0f), Quaternionf::Identity());
    const int16_t count = static_cast<int16_t>(m_Humanoid.NodeCount());
    for (bool skeletonSpace : {false, true})
    {
        SCOPED_TRACE(skeletonSpace);
        // The first three nodes lie below the pose, one past its last node and at the top of
        // int16_t. The root is also count, one past the end, so the root index must be checked as
        // well as the bones. Node 2 has to get a matrix all the same.
        const std::vector<Matrix4x4f> out = Run(animator, {-1, count, 32767, 2}, skeletonSpace, count);
        EXPECT_TRUE(IsIdentity(out[0]));
        EXPECT_TRUE(IsIdentity(out[1]));
        EXPECT_TRUE(IsIdentity(out[2]));
        EXPECT_FALSE(IsIdentity(out[3])) << "a node in the pose still gets its matrix";
    }
}

TEST_F(SkinMatrixTest, SkeletonSpaceIsTheGlobalPoseWithTheRootAtTheAnimator)
{
    Animator& animator = HumanoidAnimator(Vector3f(3.0f, 1.0f, -2.0f), Quaternionf::Identity());
    const std::vector<Matrix4x4f> out = Run(animator, {0, 1}, true);
    // Column 3 holds the translation, so the root's matrix carries the animator's position (3, 1,
    // -2).
    EXPECT_NEAR(out[0].Get(0, 3), 3.0f, 1e-5f);
    EXPECT_NEAR(out[0].Get(1, 3), 1.0f, 1e-5f);
    EXPECT_NEAR(out[0].Get(2, 3), -2.0f, 1e-5f);
    for (const Matrix4x4f& m : out)
    {
        // The last row is compared exactly: an affine matrix has 0, 0, 0, 1 there, with no
        // rounding to allow for.
        EXPECT_EQ(m.Get(3, 0), 0.0f);
        EXPECT_EQ(m.Get(3, 1), 0.0f);
        EXPECT_EQ(m.Get(3, 2), 0.0f);
        EXPECT_EQ(m.Get(3, 3), 1.0f);
    }
}

TEST_F(SkinMatrixTest, RootRelativeMatricesIgnoreWhereTheAnimatorStandsAndApplyTheBindPoses)
{
    // A turn of 1.2 radians about Y, written as the sine and cosine of half that angle.
    const Quaternionf turned(0.0f, std::sin(0.6f), 0.0f, std::cos(0.6f));
    Animator& placed = HumanoidAnimator(Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::Identity());
    const std::vector<int16_t> nodes = {0, 1, 5, static_cast<int16_t>(m_Humanoid.NodeCount() - 1)};
    const std::vector<Matrix4x4f> atOrigin = Run(placed, nodes, false);
    TransformOfAnimator(placed).SetPositionAndRotation(Vector3f(4.0f, -1.0f, 2.5f), turned);
    // Binds again at the new placement, so the second run is based on it and not on the origin.
    placed.Rebind();
    const std::vector<Matrix4x4f> moved = Run(placed, nodes, false);
    EXPECT_TRUE(IsIdentity(atOrigin[0])) << "the root relative to itself";
    // With placement P, root R and node N, the relative matrix is inverse(P R) times P N. P
    // cancels, which leaves inverse(R) times N for both placements.
    for (size_t i = 0; i < nodes.size(); ++i)
        ExpectNear(moved[i], atOrigin[i]);

    Matrix4x4f bindPoses[4];
    for (Matrix4x4f& bind : bindPoses)
        bind.SetIdentity();
    // Bind poses go by the position in the request, not by the node number: entry 2 belongs to
    // nodes[2], which is node 5. The other three stay identity, so bound[1] must equal the matrix
    // without bind poses.
    bindPoses[2].Get(1, 3) = -0.5f;
    const std::vector<Matrix4x4f> bound = Run(placed, nodes, false, 0, bindPoses);
    Matrix4x4f expected;
    // The bind pose stands on the right, so it acts on a vertex before the bone does. The unbound
    // matrix from the origin can serve here because the loop above showed that placement makes no
    // difference.
    MultiplyMatrices4x4(atOrigin[2], bindPoses[2], expected);
    ExpectNear(bound[2], expected);
    ExpectNear(bound[1], atOrigin[1]);
}

TEST_F(SkinMatrixTest, ASkinnedMeshWithoutBoneTransformsTakesItsBonesFromTheAnimatorsSkeleton)
{
    Animator& animator = HumanoidAnimator(Vector3f(2.0f, 0.5f, 0.0f), Quaternionf::Identity());
    animator.SetHasTransformHierarchy(false);
    HalvornAnimation module;
    // Kept so that the running module can be put back at the end; the renderer reaches its
    // animation through this global interface.
    IAnimation* installed = GetZerezerAnimation();
    SetZerezerAnimation(&module);
    Produced<Mesh> mesh;
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    bindPoses[1].SetIdentity();
    bindPoses[1].Get(0, 3) = 0.25f;
    mesh->SetBindposes(bindPoses, 2);
    // The mesh lists node 5 before node 2, against the skeleton's order, so the mapping has to
    // come from the hashes. Bone 0 maps to 5 and bone 1 to 2, and the shifted bind pose goes with
    // node 2.
    mesh->GetBoneNameHashes().push_back(m_Humanoid.Skeleton().m_ID[5]);
    mesh->GetBoneNameHashes().push_back(m_Humanoid.Skeleton().m_ID[2]);
    auto* renderer = AddNewComponent<SkinnedMeshRenderer>(*animator.GetGameObjectPtr());
    renderer->SetMesh(mesh.object);

    ASSERT_TRUE(renderer->BindToAnimator());
    EXPECT_EQ(renderer->GetBoundAnimator(), &animator);
    ASSERT_EQ(renderer->GetBoneMapping().size(), 2u);
    EXPECT_EQ(renderer->GetBoneMapping()[0], 5);
    EXPECT_EQ(renderer->GetBoneMapping()[1], 2);
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f fromRenderer[2];
    ASSERT_TRUE(renderer->GetSkinMatrices(identity, fromRenderer, 2));
    // With an identity matrix passed in, the renderer must give the same matrices as a direct
    // request relative to root 0 with the same nodes and bind poses.
    const std::vector<Matrix4x4f> expected = Run(animator, {5, 2}, false, 0, bindPoses);
    ExpectNear(fromRenderer[0], expected[0]);
    ExpectNear(fromRenderer[1], expected[1]);

    animator.ClearObject();
    EXPECT_EQ(renderer->GetBoundAnimator(), nullptr) << "the animator's released bindings drop the mapping";
    EXPECT_TRUE(renderer->GetBoneMapping().empty());

    // Bone 0 still matches, so this checks that one missing bone empties the whole mapping and
    // does not leave half of it.
    mesh->GetBoneNameHashes()[1] = 0xdeadbeefu;
    kestrum::test::LogRecorder log;
    EXPECT_FALSE(renderer->BindToAnimator()) << "a bone the skeleton lacks leaves no mapping";
    EXPECT_TRUE(renderer->GetBoneMapping().empty());
    EXPECT_EQ(log.Count("The input bones do not match the skeleton of the Avatar"), 1);
    DestroyObjectHighLevel(renderer);
    // The local module ends with this test, so the global pointer is set back before then. The
    // renderer is destroyed first, while its mesh and the module still exist.
    SetZerezerAnimation(installed);
}
}

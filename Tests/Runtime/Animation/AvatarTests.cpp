// The avatar as the animator holds it: its two queries, the check of the constant it is given and
// the change message its users hear.

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace avatar_object_tests
{
class AvatarObjectTest : public kestrum::test::SceneGraphTest
{
protected:
    // Makes a component that records the messages it gets and links a user list of its own to the
    // avatar's. Events carry the name of the host object, so a user made as "Second" shows up as
    // "OnDidModifyAvatar Second".
    UserList& LinkedUser(Avatar& avatar, const char* name)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject(name);
        m_Roots.push_back(host);
        auto* user = kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*host);
        m_Dependencies.push_back(std::make_unique<UserList>(user, MemoryLabel::Animation));
        avatar.GetUserList().AddPeer(*m_Dependencies.back());
        return *m_Dependencies.back();
    }

    // Keeps the events that mention the avatar, in the order they came, and drops others such as
    // those of creating the objects.
    std::vector<std::string> AvatarMessages() const
    {
        std::vector<std::string> messages;
        for (const std::string& event : kestrum::test::SceneGraphEvents())
            if (event.find("Avatar") != std::string::npos)
                messages.push_back(event);
        return messages;
    }

    // Held by pointer so that a list stays at its address when the vector grows; LinkedUser gives
    // out references to them. They live until the fixture is destroyed, longer than an avatar
    // local to a test body.
    std::vector<std::unique_ptr<UserList>> m_Dependencies;
};

TEST_F(AvatarObjectTest, IsHumanOnlyWithAHumanWhoseSkeletonHasNodes)
{
    HumanoidFixture humanoid;
    Avatar none(MemoryLabel::Animation, kCreateObjectDefault);
    EXPECT_EQ(none.GetAvatarConstant(), nullptr);
    EXPECT_FALSE(none.IsHumanAvatar());

    Avatar human(MemoryLabel::Animation, kCreateObjectDefault);

    // The avatar hands back the very address it was given, so it refers to the constant without
    // copying it. The fixture is declared before the avatars and is therefore destroyed after
    // them.
    human.SetAvatarConstant(&humanoid.Avatar());
    EXPECT_EQ(human.GetAvatarConstant(), &humanoid.Avatar());
    EXPECT_TRUE(human.IsHumanAvatar());

    // The constant the animator makes for objects without an avatar: no skeleton, no human.
    halvorn::memory::HalvornAllocator allocator(MemoryLabel::Animation);
    halvorn::AvatarConstant* generic = halvorn::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                                     halvorn::kIdentityXform, allocator);
    Avatar genericAvatar(MemoryLabel::Animation, kCreateObjectDefault);
    genericAvatar.SetAvatarConstant(generic);
    EXPECT_EQ(genericAvatar.GetAvatarConstant(), generic);
    EXPECT_FALSE(genericAvatar.IsHumanAvatar());

    // A human whose skeleton has no nodes is not a human.
    SkeletonSource emptySource;
    AnimationBlob<halvorn::Skeleton> empty = BuildSkeleton(emptySource);
    // A copy, so that swapping the skeleton leaves the human of the first avatar as it was.
    halvorn::HumanConstant emptyHuman = humanoid.Human();
    emptyHuman.m_Skeleton = &empty.Get();
    halvorn::AvatarConstant* hollow = halvorn::CreateAvatarConstant(nullptr, nullptr, nullptr, &emptyHuman, nullptr, -1,
                                                                    halvorn::kIdentityXform, allocator);
    kestrum::test::LogRecorder log;
    genericAvatar.SetAvatarConstant(hollow);
    EXPECT_FALSE(genericAvatar.IsHumanAvatar());
    // The avatar lets go of the constant before it is destroyed, and both constants return to the
    // allocator that made them.
    genericAvatar.SetAvatarConstant(nullptr);
    halvorn::DestroyAvatarConstant(hollow, allocator);
    halvorn::DestroyAvatarConstant(generic, allocator);
}

TEST_F(AvatarObjectTest, UsersHearEveryReplacedConstantTheOneLinkedLastFirst)
{
    HumanoidFixture humanoid;
    Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
    avatar.SetAvatarConstant(&humanoid.Avatar());
    LinkedUser(avatar, "First");
    LinkedUser(avatar, "Second");
    // Linking the users created objects and components, whose events must not mix with those of
    // the replacement.
    kestrum::test::SceneGraphEvents().clear();
    avatar.SetAvatarConstant(nullptr);
    // One message for each user, the one linked last coming first. Clearing the constant to null
    // counts as a replacement like any other.
    EXPECT_THAT(AvatarMessages(), ::testing::ElementsAre("OnDidModifyAvatar Second", "OnDidModifyAvatar First"));
    EXPECT_FALSE(avatar.IsHumanAvatar());
    kestrum::test::SceneGraphEvents().clear();
    avatar.SetAvatarConstant(&humanoid.Avatar());
    EXPECT_EQ(AvatarMessages().size(), 2u);
    EXPECT_TRUE(avatar.IsHumanAvatar());
}

TEST_F(AvatarObjectTest, ABrokenHumanMakesAGenericAvatarAndAnUnreadableConstantIsRefused)
{
    // One recorder serves both blocks. Each counts a different text, so neither disturbs the count
    // of the other.
    kestrum::test::LogRecorder log;
    {
        HumanoidFixture humanoid;
        // An index of -1 leaves the head without a bone. The constant itself is still accepted;
        // the avatar merely stops counting as human, and the reason is logged once.
        humanoid.Human().m_HumanBoneIndex[halvorn::kHead] = -1;
        Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
        avatar.SetAvatarConstant(&humanoid.Avatar());
        EXPECT_EQ(avatar.GetAvatarConstant(), &humanoid.Avatar());
        EXPECT_FALSE(avatar.IsHumanAvatar());
        EXPECT_EQ(log.Count("lacks the required bone Head"), 1);
    }
    {
        HumanoidFixture humanoid;
        // A parent after its child: the skeleton cannot be walked.
        humanoid.MutableSkeleton().m_Node[2].m_ParentId = 5;
        Avatar avatar(MemoryLabel::Animation, kCreateObjectDefault);
        avatar.SetAvatarConstant(&humanoid.Avatar());
        // Unlike the missing bone, this leaves the avatar with no constant at all.
        EXPECT_EQ(avatar.GetAvatarConstant(), nullptr);
        EXPECT_EQ(log.Count("Avatar constant cannot be read"), 1);
    }
}
}

// Two-way user links: both ends stay consistent through additions, removals and clears, and a
// message reaches every user once even when users unlink themselves while handling it.

#include "Runtime/ObjectModel/Managers/UserList.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using kestrum::test::Produced;

namespace
{
class UserListTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }
};
}

TEST_F(UserListTest, LinksAreRecordedAtBothEnds)
{
    UserList list(nullptr, MemoryLabel::Animation);
    UserList other(nullptr, MemoryLabel::Animation);
    UserListNode first(nullptr), second(nullptr), third(nullptr);
    list.AddUser(first);
    list.AddUser(second);
    list.AddPeer(other);
    list.AddUser(third);
    EXPECT_EQ(list.GetSize(), 4);
    EXPECT_EQ(other.GetSize(), 1);

    // Removing the first user moves the last (third) into its place.
    first.Clear();
    EXPECT_FALSE(first.IsConnected());
    EXPECT_EQ(list.GetSize(), 3);
    // Clearing the third must now remove the entry it was moved to.
    third.Clear();
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_TRUE(second.IsConnected());

    // The peer's entry follows when the list's entries move.
    second.Clear();
    other.Clear();
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(other.GetSize(), 0);

    // A node moves between lists; clearing a list unlinks its nodes.
    list.AddUser(first);
    other.AddUser(first);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(first.GetList(), &other);
    other.Reserve(8);
    other.AddUser(second);
    other.Clear();
    EXPECT_FALSE(first.IsConnected());
    EXPECT_FALSE(second.IsConnected());
}

TEST_F(UserListTest, DestroyingEitherEndUnlinksTheOther)
{
    UserList list(nullptr, MemoryLabel::Animation);
    {
        UserList peerA(nullptr, MemoryLabel::Animation);
        UserList peerB(nullptr, MemoryLabel::Animation);
        UserListNode node(nullptr);
        list.AddPeer(peerA);
        list.AddUser(node);
        list.AddPeer(peerB);
        peerA.AddPeer(peerB);
        EXPECT_EQ(list.GetSize(), 3);
    }
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(UserListTest, EveryUserReceivesTheMessageOnceWhileUnlinkingItself)
{
    kestrum::test::EnsureSceneGraphStarted();
    constexpr int kUsers = 4;
    std::vector<std::unique_ptr<Produced<kestrum::test::RecordingComponent>>> users;
    std::vector<std::unique_ptr<UserListNode>> nodes;
    std::map<Object*, int> received;
    UserList list(nullptr, MemoryLabel::Animation);
    for (int i = 0; i < kUsers; ++i)
    {
        users.push_back(std::make_unique<Produced<kestrum::test::RecordingComponent>>());
        kestrum::test::RecordingComponent& user = **users.back();
        nodes.push_back(std::make_unique<UserListNode>(&user));
        list.AddUser(*nodes.back());
        user.onTransformChanged = [&received, &nodes, i](kestrum::test::RecordingComponent& self, int32_t) {
            ++received[&self];
            nodes[static_cast<size_t>(i)]->Clear();
        };
    }
    // A peer list whose object also handles the message, and stays linked.
    Produced<kestrum::test::RecordingComponent> peerOwner;
    peerOwner->onTransformChanged = [&received](kestrum::test::RecordingComponent& self, int32_t) {
        ++received[&self];
    };
    UserList peer(peerOwner.object, MemoryLabel::Animation);
    list.AddPeer(peer);

    MessageData data;
    data.value.integerValue = 0;
    list.SendMessage(kOnTransformChanged, data);
    EXPECT_EQ(received.size(), static_cast<size_t>(kUsers + 1));
    for (const auto& [object, count] : received)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(peer.GetSize(), 1);
    list.Clear();
}

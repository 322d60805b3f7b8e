// The legacy networking script types over the engine's networking: streams round-trip through a
// packer, players choose between their local and remote lookups, view IDs compare through the engine.

#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "Platform/RakNet/BitStream.h"
#include "Runtime/Networking/StatePacker.h"
#include "ScriptAPI/Networking/BitStream.h"
#include "ScriptAPI/Networking/NetworkViewID.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/NetworkManagerInSlot.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace legacy_networking_script_tests
{
using kestrum::test::RaisedExceptionText;
using KestrumEngine::BitStream;
using KestrumEngine::NetworkPlayer;
using KestrumEngine::NetworkViewID;

class LegacyNetworkingScriptTest : public kestrum::test::GameFixture
{
protected:
    kestrum::test::NetworkManagerInSlot m_Network;

    static BitStream* Over(StatePacker& packer)
    {
        auto* stream = static_cast<BitStream*>(corvane::NewObject(corvane::ClassOf<BitStream>()));
        stream->m_Ptr = &packer;
        return stream;
    }
};

TEST_F(LegacyNetworkingScriptTest, EveryValueWrittenByScriptReadsBackTheSame)
{
    raknet::BitStream bits;
    StatePacker writer(bits, false);
    BitStream* writing = Over(writer);
    EXPECT_TRUE(writing->get_isWriting());
    bool yes = true;
    bool no = false;
    int32_t number = -7;
    int16_t shortNumber = 300;
    float fraction = 0.25f;
    KestrumEngine::Vector3 position{1.0f, 2.0f, 3.0f};
    NetworkPlayer player{4};
    corvane::String* text = corvane::String::New("h\xC3\xA9llo");
    writing->Serialize(yes);
    writing->Serialize(no);
    writing->Serialize(number);
    writing->Serialize(shortNumber);
    writing->Serialize(fraction);
    writing->Serialize(position);
    writing->Serialize(player);
    writing->Serialize(text);
    writing->m_Ptr = nullptr;

    StatePacker reader(bits, true);
    BitStream* reading = Over(reader);
    EXPECT_TRUE(reading->get_isReading());
    bool readYes = false;
    bool readNo = true;
    int32_t readNumber = 0;
    int16_t readShort = 0;
    float readFraction = 0.0f;
    KestrumEngine::Vector3 readPosition{};
    NetworkPlayer readPlayer{-1};
    corvane::String* readText = nullptr;
    reading->Serialize(readYes);
    reading->Serialize(readNo);
    reading->Serialize(readNumber);
    reading->Serialize(readShort);
    reading->Serialize(readFraction);
    reading->Serialize(readPosition);
    reading->Serialize(readPlayer);
    reading->Serialize(readText);
    reading->m_Ptr = nullptr;
    EXPECT_TRUE(readYes);
    EXPECT_FALSE(readNo);
    EXPECT_EQ(readNumber, -7);
    EXPECT_EQ(readShort, 300);
    EXPECT_FLOAT_EQ(readFraction, 0.25f);
    EXPECT_FLOAT_EQ(readPosition.z, 3.0f);
    EXPECT_EQ(readPlayer.index, 4) << "the player's index travels as an int";
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->ToUtf8(), "h\xC3\xA9llo");
}

TEST_F(LegacyNetworkingScriptTest, AStreamTheEngineDidNotMakeRaisesCheckPtr)
{
    auto* stream = static_cast<BitStream*>(corvane::NewObject(corvane::ClassOf<BitStream>()));
    bool flag = true;
    int32_t number = 1;
    EXPECT_EQ(RaisedExceptionText([&] { stream->Serialize(flag); }), "NullReferenceException: CHECK_PTR");
    EXPECT_EQ(RaisedExceptionText([&] { stream->Serialize(number); }), "NullReferenceException: CHECK_PTR");
    EXPECT_EQ(RaisedExceptionText([&] { stream->get_isReading(); }), "NullReferenceException: CHECK_PTR");
}

template<class Function>
Function* Native(const char* name)
{
    const void* function = corvane::LookupInternalCall(name);
    EXPECT_NE(function, nullptr) << name;
    return reinterpret_cast<Function*>(const_cast<void*>(function));
}

TEST_F(LegacyNetworkingScriptTest, TheLocalPlayerReportsTheLocalAddressAndPortAndOthersTheirOwn)
{
    const int32_t localIndex = Native<int32_t()>("KestrumEngine.NetworkPlayer::Internal_GetPlayerIndex")();
    const auto localIp = Native<corvane::String*()>("KestrumEngine.NetworkPlayer::Internal_GetLocalIP");
    const auto remoteIp = Native<corvane::String*(int32_t)>("KestrumEngine.NetworkPlayer::Internal_GetIPAddress");
    const auto localPort = Native<int32_t()>("KestrumEngine.NetworkPlayer::Internal_GetLocalPort");
    const auto remotePort = Native<int32_t(int32_t)>("KestrumEngine.NetworkPlayer::Internal_GetPort");
    NetworkPlayer local{localIndex};
    EXPECT_EQ(local.get_address()->ToUtf8(), localIp()->ToUtf8());
    EXPECT_EQ(local.get_port(), localPort());
    NetworkPlayer remote{localIndex + 5};
    EXPECT_EQ(remote.get_address()->ToUtf8(), remoteIp(localIndex + 5)->ToUtf8());
    EXPECT_EQ(remote.get_port(), remotePort(localIndex + 5));
    EXPECT_NE(local.get_address()->ToUtf8(), remoteIp(localIndex)->ToUtf8())
        << "the local lookup, not the peer table, answers for this peer";
}

TEST_F(LegacyNetworkingScriptTest, PlayersCompareAndPrintByIndex)
{
    NetworkPlayer remote{5};
    EXPECT_EQ(remote.ToString()->ToUtf8(), "5");
    EXPECT_EQ(NetworkPlayer::get_unassigned().index, -1);
    EXPECT_TRUE(NetworkPlayer::op_Equality(NetworkPlayer{5}, remote));
    EXPECT_TRUE(NetworkPlayer::op_Inequality(NetworkPlayer{6}, remote));
    EXPECT_TRUE(remote.Equals(corvane::Box(corvane::ClassOf<NetworkPlayer>(), &remote)));
    EXPECT_FALSE(remote.Equals(corvane::String::New("5")));
    EXPECT_EQ(remote.GetHashCode(), 5);
    const int errorsBefore = ErrorsContaining("cannot be made from an address");
    EXPECT_EQ(NetworkPlayer::Make(corvane::String::New("10.0.0.1"), 25000).index, 0);
    EXPECT_EQ(ErrorsContaining("cannot be made from an address") - errorsBefore, 1);
}

TEST_F(LegacyNetworkingScriptTest, ViewIdsCompareThroughTheEngineAndHashTheirFields)
{
    const NetworkViewID first{1, 2, 3};
    NetworkViewID same{1, 2, 3};
    const NetworkViewID other{1, 2, 4};
    EXPECT_TRUE(NetworkViewID::op_Equality(first, same));
    EXPECT_TRUE(NetworkViewID::op_Inequality(first, other));
    EXPECT_TRUE(first.Equals(corvane::Box(corvane::ClassOf<NetworkViewID>(), &same)));
    EXPECT_FALSE(first.Equals(nullptr));
    EXPECT_EQ(first.GetHashCode(), 0) << "1 ^ 2 ^ 3";
    EXPECT_EQ((NetworkViewID{7, 5, 1}).ToString()->ToUtf8(), "SceneID: 5 Level Prefix: 7");
    NetworkViewID unassigned = NetworkViewID::get_unassigned();
    EXPECT_EQ(unassigned.a + unassigned.b + unassigned.c, 0);
}
}

/*
 * Calls the network natives through the function pointers script code would use, on a peer that
 * was never connected. The view ID and player tests check the answers given without a connection,
 * while the bit stream tests wrap a StatePacker in a script object and pass values by pointer, so
 * that the same native writes or reads depending on the packer's direction. The network manager
 * sits in its slot as a fixture member, so it is there before SetUp runs and until after TearDown.
 */
#include "Platform/Corvane/Object.h"
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/StringCompressor.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Bindings/NativeTestSupport.h"
#include "Tests/Support/NetworkManagerInSlot.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

class NetworkNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    kestrum::test::NetworkManagerInSlot m_Network;

    // A script bit stream over a packer of the stream.
    static ScriptingObjectPtr NewBitStream(StatePacker* packer)
    {
        // The holder gets the packer's bare pointer, so the packer must outlive every native call
        // made on the holder. The tests keep both packer and stream on their own stack for that.
        ScriptingObjectPtr holder = corvane::NewObject(corvane::ClassOf<NativesTestClasses::RecordHolder>());
        SetNativeRecord(holder, packer);
        return holder;
    }
};

TEST_F(NetworkNativesTest, ViewIDsFormatCompareAndResolveThroughTheManager)
{
    const auto getString = RegisteredNative<ScriptingStringPtr (*)(const NetworkViewID*)>(
        "KestrumEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString");
    const auto compare = RegisteredNative<bool (*)(const NetworkViewID*, const NetworkViewID*)>(
        "KestrumEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare");
    // Starting from nines shows that the native overwrites all three fields, since one left alone
    // would still be 9 and fail the comparison with zeros.
    NetworkViewID unassigned{9, 9, 9};
    RegisteredNative<void (*)(NetworkViewID*)>("KestrumEngine.NetworkViewID::INTERNAL_get_unassigned")(&unassigned);
    EXPECT_EQ(unassigned, (NetworkViewID{0, 0, 0}));

    // The text depends on the kind of ID: a scene ID shows its level prefix as well as its number,
    // an allocated ID only its number, although both carry the same 2 and 5.
    const NetworkViewID scene{2, 5, NetworkViewID::kSceneID};
    EXPECT_EQ(ScriptingStringToStdString(getString(&scene)), "SceneID: 5 Level Prefix: 2");
    const NetworkViewID allocated{2, 5, NetworkViewID::kAllocatedID};
    EXPECT_EQ(ScriptingStringToStdString(getString(&allocated)), "AllocatedID: 5");

    const NetworkViewID zeros{0, 0, 0};
    EXPECT_TRUE(compare(&unassigned, &zeros));
    // Each of these differs from the unassigned ID in exactly one field, so a comparison that
    // skipped a field would wrongly return true for one of them.
    for (const NetworkViewID& other : {NetworkViewID{1, 0, 0}, NetworkViewID{0, 1, 0}, NetworkViewID{0, 0, 1}})
        EXPECT_FALSE(compare(&unassigned, &other));

    // Not connected: a scene ID belongs to the server (0), an allocated one to no known batch (-1),
    // which is this peer's own index while it has none.
    int32_t owner = 5;
    const auto getOwner = RegisteredNative<int32_t (*)(const NetworkViewID*, int32_t*)>(
        "KestrumEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner");
    EXPECT_EQ(getOwner(&scene, &owner), 0);
    // The variable started at 5, so a 0 here shows that the owner is also written through the
    // second argument and not just returned.
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(getOwner(&allocated, &owner), -1);
    const auto isMine =
        RegisteredNative<bool (*)(const NetworkViewID*)>("KestrumEngine.NetworkViewID::INTERNAL_CALL_Internal_IsMine");
    // Ownership follows from the owners above: 0 is not this peer's index of -1, while the
    // allocated ID's -1 equals it.
    EXPECT_FALSE(isMine(&scene));
    EXPECT_TRUE(isMine(&allocated));

    // The recorder has to exist before the lookup, or the message of the failed search would not
    // be counted. A miss returns null and logs once instead of raising.
    kestrum::test::LogRecorder log;
    EXPECT_EQ(RegisteredNative<ScriptingObjectPtr (*)(const NetworkViewID*)>(
                  "KestrumEngine.NetworkView::INTERNAL_CALL_Find")(&scene),
              nullptr);
    EXPECT_EQ(log.Count("View ID SceneID: 5 Level Prefix: 2 not found during lookup. Strange behaviour may occur"), 1);
    EXPECT_EQ(RegisteredNative<ScriptingObjectPtr (*)()>("KestrumEngine.NetworkMessageInfo::NullNetworkView")(),
              nullptr);
}

TEST_F(NetworkNativesTest, PlayerQueriesOfTheUnconnectedPeerAnswerAbsentPlayers)
{
    typedef ScriptingStringPtr (*PlayerText)(int32_t);
    typedef int32_t (*PlayerNumber)(int32_t);
    // A negative index and two plain ones must get the same answers, because an unconnected peer
    // has no player under any of them. The GUID is the text "0", not an empty string.
    for (int32_t player : {-2, 0, 1})
    {
        SCOPED_TRACE(player);
        EXPECT_EQ(ScriptingStringToStdString(
                      RegisteredNative<PlayerText>("KestrumEngine.NetworkPlayer::Internal_GetIPAddress")(player)),
                  "");
        EXPECT_EQ(RegisteredNative<PlayerNumber>("KestrumEngine.NetworkPlayer::Internal_GetPort")(player), 0);
        EXPECT_EQ(ScriptingStringToStdString(
                      RegisteredNative<PlayerText>("KestrumEngine.NetworkPlayer::Internal_GetGUID")(player)),
                  "0");
    }
    EXPECT_EQ(RegisteredNative<int32_t (*)()>("KestrumEngine.NetworkPlayer::Internal_GetLocalPort")(), 0);
    // The same -1 makes an allocated view ID count as this peer's own in the test above.
    EXPECT_EQ(RegisteredNative<int32_t (*)()>("KestrumEngine.NetworkPlayer::Internal_GetPlayerIndex")(), -1);
    // Whatever the host's network, the answer is a dotted IPv4 address.
    const std::string local = ScriptingStringToStdString(
        RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.NetworkPlayer::Internal_GetLocalIP")());
    int parts[4];
    // sscanf returns how many numbers it converted, so 4 means that all four parts and the dots
    // between them were found.
    EXPECT_EQ(std::sscanf(local.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]), 4) << local;
}

TEST_F(NetworkNativesTest, BitStreamsWriteScriptValuesAndReadThemBack)
{
    const auto serializeb =
        RegisteredNative<void (*)(ScriptingObjectPtr, int32_t*)>("KestrumEngine.BitStream::Serializeb");
    const auto serializec =
        RegisteredNative<void (*)(ScriptingObjectPtr, uint16_t*)>("KestrumEngine.BitStream::Serializec");
    const auto serializev = RegisteredNative<void (*)(ScriptingObjectPtr, Vector3f*, float)>(
        "KestrumEngine.BitStream::INTERNAL_CALL_Serializev");
    const auto serializeText =
        RegisteredNative<void (*)(ScriptingObjectPtr, ScriptingStringPtr*)>("KestrumEngine.BitStream::Serialize");
    const auto isReading = RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.BitStream::get_isReading");
    const auto isWriting = RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.BitStream::get_isWriting");

    raknet::BitStream stream;
    StatePacker writer(stream, false);
    ScriptingObjectPtr writing = NewBitStream(&writer);
    EXPECT_TRUE(isWriting(writing));
    EXPECT_FALSE(isReading(writing));
    // A value other than 0 or 1 shows the normalization: 5 is written as one true bit, and the
    // caller's variable changes to 1 even though this is a write.
    int32_t flag = 5;
    serializeb(writing, &flag);
    EXPECT_EQ(flag, 1) << "any non-zero int is sent as true and comes back as 1";
    uint16_t character = 0x1241;
    serializec(writing, &character);
    EXPECT_EQ(character, 0x1241);
    Vector3f position(1, 2, 3);
    serializev(writing, &position, 0.0f);
    ScriptingStringPtr text = ScriptingStringNew("héllo");
    serializeText(writing, &text);
    // The text is encoded alone with the same maximum length, so its share of the stream is
    // measured and not hard-coded.
    raknet::BitStream textAlone;
    raknet::StringCompressor::EncodeString("héllo", raknet::StringCompressor::kMaxStringLength, textAlone);
    // One bit for the flag, 8 for the character and 96 for three floats make 105 bits before the
    // text. The exact sum also shows that no type tags or padding go between the values.
    EXPECT_EQ(stream.GetWrittenBits(), 1u + 8 + 3 * 32 + textAlone.GetWrittenBits());

    // The reader takes the stream just written. As nothing in it tells the values apart, they must
    // be read in the order they were written.
    StatePacker reader(stream, true);
    ScriptingObjectPtr reading = NewBitStream(&reader);
    EXPECT_TRUE(isReading(reading));
    EXPECT_FALSE(isWriting(reading));
    int32_t readFlag = 0;
    serializeb(reading, &readFlag);
    EXPECT_EQ(readFlag, 1);
    // Writing 0x1241 sent only 0x41. Reading puts that into the low byte of 0x7700 and keeps the
    // high byte, which gives 0x7741.
    uint16_t readCharacter = 0x7700;
    serializec(reading, &readCharacter);
    EXPECT_EQ(readCharacter, 0x7741) << "only the low byte is replaced";
    Vector3f readPosition(0, 0, 0);
    serializev(reading, &readPosition, 0.0f);
    EXPECT_EQ(readPosition, position);
    // Starting from null means the text can only come from the stream.
    ScriptingStringPtr readText = nullptr;
    serializeText(reading, &readText);
    EXPECT_EQ(ScriptingStringToStdString(readText), "héllo");
    EXPECT_TRUE(reader.IsOk());
}

TEST_F(NetworkNativesTest, BitStreamReadsPastAShortStreamLeaveValuesAndRaiseNothing)
{
    // Two bytes are 16 bits, fewer than the 32 an int needs, so the first read below already runs
    // short and its variable keeps 77.
    const uint8_t bytes[] = {0xFF, 0x00};
    raknet::BitStream stream(bytes, sizeof bytes);
    StatePacker reader(stream, true);
    ScriptingObjectPtr reading = NewBitStream(&reader);
    int32_t number = 77;
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t*)>("KestrumEngine.BitStream::Serializei")(reading, &number);
    EXPECT_EQ(number, 77);
    NetworkViewID viewID{1, 2, 1};
    RegisteredNative<void (*)(ScriptingObjectPtr, NetworkViewID*)>("KestrumEngine.BitStream::INTERNAL_CALL_Serializen")(
        reading, &viewID);
    EXPECT_EQ(viewID, (NetworkViewID{1, 2, 1})) << "0xFF starts the reserved form";
    // The failure shows only in the packer's state. The reads above are not wrapped in a catch, so
    // a raised exception would fail the test.
    EXPECT_FALSE(reader.IsOk());

    // This holder's record stays null, as for a script object without a packer. Both getters must
    // raise for it instead of reading through the null pointer.
    ScriptingObjectPtr empty = corvane::NewObject(corvane::ClassOf<NativesTestClasses::RecordHolder>());
    for (const char* name : {"KestrumEngine.BitStream::get_isReading", "KestrumEngine.BitStream::get_isWriting"})
    {
        SCOPED_TRACE(name);
        const auto raised = CatchScriptException([&] { RegisteredNative<bool (*)(ScriptingObjectPtr)>(name)(empty); });
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "CHECK_PTR");
    }
}
}

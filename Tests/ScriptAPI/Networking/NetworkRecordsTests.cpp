#include "Platform/Corvane/String.h"
#include "ScriptAPI/Networking/HostData.h"
#include "ScriptAPI/Networking/NetworkMessageInfo.h"
#include "ScriptAPI/Networking/NetworkView.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;
using KestrumEngine::HostData;
using KestrumEngine::NetworkMessageInfo;
using KestrumEngine::NetworkViewID;

namespace
{
// Lives outside the fixture because the natives are plain functions with no test object to reach.
// SetUp zeroes it, so a test counts its own searches only.
int s_FindCalls = 0;

void UnassignedNative(NetworkViewID* result)
{
    *result = NetworkViewID{};
}
bool CompareNative(const NetworkViewID* a, const NetworkViewID* b)
{
    // The whole record is compared byte by byte, so one differing field is enough to make two IDs
    // unequal.
    return std::memcmp(a, b, sizeof(NetworkViewID)) == 0;
}
corvane::Object* FindNative(const NetworkViewID*)
{
    ++s_FindCalls;
    return nullptr;
}
corvane::Object* NullViewNative()
{
    return nullptr;
}

// The network view natives over a table with no views: an unassigned ID is all zero.
class NetworkRecordsTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        RegisterTestNatives({
            {"KestrumEngine.NetworkViewID::INTERNAL_get_unassigned", &UnassignedNative},
            {"KestrumEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare", &CompareNative},
            {"KestrumEngine.NetworkView::INTERNAL_CALL_Find", &FindNative},
            {"KestrumEngine.NetworkMessageInfo::NullNetworkView", &NullViewNative},
        });
        s_FindCalls = 0;
    }
};

TEST_F(NetworkRecordsTest, HostFlagsAreStoredAsOneOrZero)
{
    auto* host = static_cast<HostData*>(corvane::NewObject(corvane::ClassOf<HostData>()));
    host->set_useNat(true);
    EXPECT_TRUE(host->get_useNat());
    EXPECT_EQ(host->nat, 1);
    host->set_useNat(false);
    EXPECT_EQ(host->nat, 0);
    host->set_passwordProtected(true);
    EXPECT_EQ(host->passwordProtected, 1);
    // Any non-zero number the engine stores reads as true.
    host->nat = 7;
    EXPECT_TRUE(host->get_useNat());
}

TEST_F(NetworkRecordsTest, AHostRecordCannotBeMarshalledToNativeCode)
{
    auto* host = static_cast<HostData*>(corvane::NewObject(corvane::ClassOf<HostData>()));
    try
    {
        host->MarshalToNative();
        // Reached only if marshalling returns normally; without it a call that raised nothing
        // would pass the test.
        ADD_FAILURE() << "nothing was raised";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "TypeLoadException");
        EXPECT_EQ(thrown.GetException()->get_Message()->ToUtf8(), "Cannot marshal field 'm_IP' of type 'HostData'.");
    }
}

TEST_F(NetworkRecordsTest, TheFieldsKeepTheirOrderAndRecordSizes)
{
    const char* hostFields[] = {"nat",  "gameType", "gameName",          "connectedPlayers", "playerLimit",
                                "m_IP", "port",     "passwordProtected", "comment",          "guid"};
    const auto& fields = corvane::ClassOf<HostData>().GetFields();
    // Stops the test on a different count, since the loop indexes the ten names by the class's own
    // field count and could read past them.
    ASSERT_EQ(fields.size(), std::size(hostFields));
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_STREQ(fields[i].name, hostFields[i]);
    EXPECT_EQ(corvane::ClassOf<NetworkMessageInfo>().GetArrayElementSize(), 24u);
    EXPECT_EQ(corvane::ClassOf<NetworkViewID>().GetArrayElementSize(), 12u);
    EXPECT_EQ(corvane::ClassOf<KestrumEngine::NetworkPlayer>().GetArrayElementSize(), 4u);
}

TEST_F(NetworkRecordsTest, AnUnassignedViewLogsAndGivesTheNullViewWithoutSearching)
{
    // Zero-initialised, so viewID equals what UnassignedNative hands out and the lookup must end
    // before FindNative.
    NetworkMessageInfo info{};
    info.timestamp = 2.5;
    info.sender.index = 3;
    LogEntryRecorder recorder;
    EXPECT_EQ(info.get_networkView(), nullptr);
    EXPECT_EQ(s_FindCalls, 0);
    EXPECT_EQ(recorder.Count(), 1);
    EXPECT_EQ(info.get_timestamp(), 2.5);
    EXPECT_EQ(info.get_sender().index, 3);
}

TEST_F(NetworkRecordsTest, AnAssignedViewIsSearchedQuietly)
{
    NetworkMessageInfo info{};
    // One non-zero field makes the ID differ from the all-zero one, so the search runs once and
    // nothing is logged.
    info.viewID.b = 12;
    LogEntryRecorder recorder;
    EXPECT_EQ(info.get_networkView(), nullptr);
    EXPECT_EQ(s_FindCalls, 1);
    EXPECT_EQ(recorder.Count(), 0);
}
}

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/RecordMarshalling.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/HumanBone.h"
#include "ScriptAPI/Networking/HostData.h"
#include "ScriptAPI/Physics/RaycastHit.h"
#include "ScriptAPI/Rendering/BoneWeight.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace MarshallingTestRecords
{
CORVANE_ASSEMBLY(MarshallingTestsAssembly, "ScriptAPIMarshallingTests.dll")

// A record holding a record that cannot cross.
struct HitHolder
{
    CORVANE_VALUE_TYPE(HitHolder)
    int32_t m_Count;
    KestrumEngine::RaycastHit m_Hit;
};
}

CORVANE_DEFINE_VALUE_TYPE(MarshallingTestRecords::HitHolder, 56, MarshallingTestRecords::MarshallingTestsAssembly,
                          "Tests", "HitHolder", corvane::kClassPublic, CORVANE_FIELD(m_Count, corvane::kFieldPublic),
                          CORVANE_FIELD(m_Hit, corvane::kFieldPublic))

namespace
{
using namespace KestrumEngine;
using RecordMarshallingTest = kestrum::test::CorvaneTest;

std::string Raised(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
               thrown.GetException()->get_Message()->ToUtf8();
    }
    return "none";
}

TEST_F(RecordMarshallingTest, RecordsThatCannotCrossAreRefusedBothWaysNamingTheirFirstSuchField)
{
    struct Case
    {
        const corvane::Class& type;
        std::string refusal;
    };
    const Case cases[] = {
        {corvane::ClassOf<RaycastHit>(), "MarshalDirectiveException: Cannot marshal field 'm_Collider' of type "
                                         "'RaycastHit': Reference type field marshaling is not supported."},
        {corvane::ClassOf<HostData>(), "TypeLoadException: Cannot marshal field 'm_IP' of type 'HostData'."},
        {corvane::ClassOf<MarshallingTestRecords::HitHolder>(),
         "TypeLoadException: Cannot marshal field 'm_Hit' of type 'HitHolder'."},
    };
    std::vector<char> record(256, 0x5a), native(256, 0x33);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type.GetName());
        EXPECT_EQ(Raised([&] { corvane::MarshalRecordToNative(c.type, record.data(), native.data()); }), c.refusal);
        EXPECT_EQ(Raised([&] { corvane::MarshalRecordFromNative(c.type, native.data(), record.data()); }), c.refusal);
        corvane::CleanUpNativeRecord(c.type, native.data());
        EXPECT_EQ(corvane::GetNativeRecordSize(c.type), 0u);
    }
    // Nothing was written either way.
    EXPECT_EQ(record, std::vector<char>(256, 0x5a));
    EXPECT_EQ(native, std::vector<char>(256, 0x33));
}

TEST_F(RecordMarshallingTest, AllValueRecordsCrossByteExactWithBooleansAsThirtyTwoBits)
{
    const BoneWeight weight{0.5f, 0.25f, 0.125f, 0.125f, 3, 1, 4, 1};
    ASSERT_EQ(corvane::GetNativeRecordSize(corvane::ClassOf<BoneWeight>()), 32u);
    unsigned char nativeWeight[32];
    corvane::MarshalRecordToNative(corvane::ClassOf<BoneWeight>(), &weight, nativeWeight);
    EXPECT_EQ(std::memcmp(nativeWeight, &weight, sizeof(weight)), 0);
    BoneWeight back{};
    corvane::MarshalRecordFromNative(corvane::ClassOf<BoneWeight>(), nativeWeight, &back);
    EXPECT_EQ(std::memcmp(&back, &weight, sizeof(weight)), 0);

    HumanLimit limit{};
    limit.m_Min = Vector3(-1, -2, -3);
    limit.m_Center = Vector3(0.5f, 0, 0);
    limit.m_AxisLength = 2.5f;
    limit.m_UseDefaultValues = true;
    ASSERT_EQ(corvane::GetNativeRecordSize(corvane::ClassOf<HumanLimit>()), 44u);
    unsigned char nativeLimit[44];
    corvane::MarshalRecordToNative(corvane::ClassOf<HumanLimit>(), &limit, nativeLimit);
    int32_t flag = 0;
    float axis = 0;
    std::memcpy(&flag, nativeLimit + 40, 4);
    std::memcpy(&axis, nativeLimit + 36, 4);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(axis, 2.5f);
    // Any non-zero native word reads back as true.
    flag = 7;
    std::memcpy(nativeLimit + 40, &flag, 4);
    HumanLimit limitBack{};
    corvane::MarshalRecordFromNative(corvane::ClassOf<HumanLimit>(), nativeLimit, &limitBack);
    EXPECT_TRUE(limitBack.m_UseDefaultValues);
    EXPECT_EQ(limitBack.m_Min.z, -3);
    EXPECT_EQ(limitBack.m_Center.x, 0.5f);
}

TEST_F(RecordMarshallingTest, TextsCrossAsUtf8OwnedByTheNativeCopyUntilItIsCleanedUp)
{
    HumanBone bone{};
    bone.set_boneName(corvane::String::New("Hüfte"));
    bone.set_humanName(nullptr);
    bone.limit.m_AxisLength = 1;
    const corvane::Class& type = corvane::ClassOf<HumanBone>();
    ASSERT_EQ(corvane::GetNativeRecordSize(type), 64u);
    unsigned char native[64];
    corvane::MarshalRecordToNative(type, &bone, native);
    const char* boneName = nullptr;
    const char* humanName = nullptr;
    std::memcpy(&boneName, native, sizeof(boneName));
    std::memcpy(&humanName, native + 8, sizeof(humanName));
    ASSERT_NE(boneName, nullptr);
    EXPECT_STREQ(boneName, "Hüfte");
    EXPECT_EQ(humanName, nullptr);

    HumanBone back{};
    corvane::MarshalRecordFromNative(type, native, &back);
    EXPECT_EQ(back.get_boneName()->ToUtf8(), "Hüfte");
    EXPECT_EQ(back.get_humanName(), nullptr);
    EXPECT_EQ(back.limit.m_AxisLength, 1);
    // Frees the copied text; a leak would show in the sanitizer build.
    corvane::CleanUpNativeRecord(type, native);
    std::memcpy(&boneName, native, sizeof(boneName));
    EXPECT_EQ(boneName, nullptr);
}
}

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/SkeletonBone.h"
#include "ScriptAPI/Logging/ReferenceMissingException.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Resources/ResourceRequest.h"
#include "ScriptAPI/Screen/Screen.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::ResourceRequest;

namespace
{
struct LoadCall
{
    std::string path;
    System::Type* type;
};
std::vector<LoadCall> s_Loads;
KestrumEngine::Object* s_Loaded = nullptr;

KestrumEngine::Object* Load(corvane::String* path, System::Type* type)
{
    // The path is copied to UTF-8 at the call, so a record does not depend on the script string
    // afterwards.
    s_Loads.push_back({path->ToUtf8(), type});
    return s_Loaded;
}

class SmallEngineTypesTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        m_Fakes.Add<KestrumEngine::Object*(corvane::String*, System::Type*)>("KestrumEngine.Resources::Load", &Load);
        s_Loads.clear();
    }
    FakeNatives m_Fakes;
};

TEST_F(SmallEngineTypesTest, AResourceRequestLoadsItsAssetAtEveryRead)
{
    auto* request = static_cast<ResourceRequest*>(corvane::NewObject(corvane::ClassOf<ResourceRequest>()));
    request->m_Path = corvane::String::New("Prefabs/Coin");
    request->m_Type = KestrumEngine::TypeOf<KestrumEngine::Object>();
    s_Loaded = static_cast<KestrumEngine::Object*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Object>()));
    // Two reads must give two loads: the request holds a path and a type and keeps no loaded
    // asset.
    EXPECT_EQ(request->get_asset(), s_Loaded);
    EXPECT_EQ(request->get_asset(), s_Loaded);
    ASSERT_EQ(s_Loads.size(), 2u);
    for (const LoadCall& call : s_Loads)
    {
        EXPECT_EQ(call.path, "Prefabs/Coin");
        EXPECT_EQ(call.type, request->m_Type);
    }
    s_Loaded = nullptr;
}

TEST_F(SmallEngineTypesTest, AResolutionReadsAsItsThreeNumbers)
{
    const KestrumEngine::Resolution resolution{1920, 1080, 60};
    EXPECT_EQ(resolution.ToString()->ToUtf8(), "1920 x 1080 @ 60Hz");
}

TEST_F(SmallEngineTypesTest, ASkeletonBoneCrossesWithAUtf8CopyOfItsNameThatTheCleanUpFrees)
{
    KestrumEngine::SkeletonBone bone{};
    // The two escaped bytes are one accented letter in UTF-8, so a conversion that handled ASCII
    // alone would show up here.
    bone.name = corvane::String::New("Hip\xC3\xA9");
    bone.position = KestrumEngine::Vector3(1.0f, 2.0f, 3.0f);
    bone.scale = KestrumEngine::Vector3(1.0f, 1.0f, 1.0f);
    bone.transformModified = 1;
    KestrumEngine::NativeSkeletonBone native{};
    KestrumEngine::SkeletonBone::MarshalToNative(bone, native);
    ASSERT_NE(native.name, nullptr);
    EXPECT_STREQ(native.name, "Hip\xC3\xA9");
    EXPECT_TRUE(native.position == bone.position);
    EXPECT_EQ(native.transformModified, 1);

    KestrumEngine::SkeletonBone back{};
    KestrumEngine::SkeletonBone::MarshalFromNative(native, back);
    // Compares the text, because the name that comes back is a string built from the native bytes.
    EXPECT_TRUE(corvane::String::op_Equality(back.name, bone.name));
    EXPECT_TRUE(back.scale == bone.scale);
    // The native struct holds its own copy of the name, so it must be cleaned up after use; the
    // pointer is then null.
    KestrumEngine::SkeletonBone::MarshalCleanUp(native);
    EXPECT_EQ(native.name, nullptr);

    // A null name stays null in both directions and does not become an empty string. Reusing back
    // also shows that its earlier name is overwritten.
    bone.name = nullptr;
    KestrumEngine::SkeletonBone::MarshalToNative(bone, native);
    EXPECT_EQ(native.name, nullptr);
    KestrumEngine::SkeletonBone::MarshalFromNative(native, back);
    EXPECT_EQ(back.name, nullptr);
}

TEST_F(SmallEngineTypesTest, AMissingReferenceCarriesThePointerErrorCode)
{
    KestrumEngine::ReferenceMissingException* exception = KestrumEngine::ReferenceMissingException::New();
    // As an unsigned 32-bit value this is 0x80004003, the standard invalid-pointer HRESULT.
    EXPECT_EQ(exception->get_HResult(), -2147467261);
    EXPECT_FALSE(exception->get_Message()->ToUtf8().empty());
    EXPECT_EQ(std::string(exception->GetClass().GetParent()->GetName()), "SystemException");
}
}

/*
 * Checks the small decisions and state changes around a draw: sending the object matrix, filling a
 * built-in texture slot, cleaning up a node queue, and choosing passes and subshaders. Shaders are
 * built from text and then queried by pass or subshader index. Devices and reference-counted
 * objects that record what happens to them make the effects visible. Quality settings reach the
 * code through a manager slot, which the fixture empties after each test.
 */
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/TexturePropertySlot.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// A minimal vertex and fragment program, pasted into each pass of the test shaders.
const std::string kProgramText = "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";

// Keeps just the arguments of the latest call, so a test reads them right after the one call it
// makes.
class WorldMatrixDevice : public ShaderTestDevice
{
public:
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType) override
    {
        lastWorld = matrix;
        lastType = transformType;
    }
    Matrix4x4f lastWorld{};
    uint32_t lastType = 0;
};

// Writes to the event list when its last reference goes, which makes both the fact and the order
// of destruction testable. The list is held by reference and must outlive the object.
class Counted : public ThreadSharedObject
{
public:
    explicit Counted(std::vector<std::string>& events, const char* name) : m_Events(events), m_Name(name) {}
    ~Counted() override { m_Events.push_back(std::string("destroyed ") + m_Name); }

private:
    std::vector<std::string>& m_Events;
    const char* m_Name;
};

class DrawStateTest : public ShaderObjectsTest
{
protected:
    // Empties the slot before the base fixture tears down, so that the settings can no longer be
    // reached through it by then.
    void TearDown() override
    {
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        ShaderObjectsTest::TearDown();
    }

    Shader* MakeShaderOf(const std::string& subShaders)
    {
        return MakeShader("Shader \"Test/Draw\" { " + subShaders + " }");
    }

    // Each call builds a new settings object and puts it in the slot in place of the former one.
    // All levels are changed, so it does not matter which level is current.
    void SetSoftVegetation(bool on)
    {
        auto* settings = Make<QualitySettings>();
        settings->Reset();
        for (QualitySetting& level : settings->m_QualitySettings)
            level.softVegetation = on;
        SetManagerInSlot(kQualitySettingsSlot, settings);
    }
};

TEST_F(DrawStateTest, TheObjectMatrixGoesToTheDeviceWithItsType)
{
    WorldMatrixDevice device;
    // The device is a local object, so the fixture's own device is put back before this one goes
    // out of scope.
    SetGfxDevice(&device);
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[12] = 3.0f;
    ApplyObjectMatrix(world, 4);
    EXPECT_EQ(device.lastWorld.m_Data[12], 3.0f);
    EXPECT_EQ(device.lastType, 4u);
    SetGfxDevice(&m_Device);
}

TEST_F(DrawStateTest, ABuiltInSlotLogsADimensionMismatchAndKeepsTheTexture)
{
    const FastPropertyName name(FastPropertyName::LookupOrRegister("kestrum_Lightmap"));
    TexturePropertySlot slot;
    slot.declaredDimension = 2;
    ConsoleCapture console;
    // Texture 0 with dimension 0 means no texture and is accepted without a message, although the
    // declared dimension is 2.
    slot.SetTexture(0, 0, name);
    EXPECT_TRUE(console.Text().empty());
    slot.SetTexture(7, 4, name);
    EXPECT_EQ(console.Count("Error assigning cubemap texture to 2D texture property 'kestrum_Lightmap': Dimensions "
                            "must match"),
              1);
    EXPECT_EQ(slot.textureID, 7);
    EXPECT_EQ(slot.dimension, 4);
}

// The first node owns a program and two material references from offset 16 on. Its callback runs
// first, then the program is released, then the materials. The second material has an extra
// reference, so its count drops from 2 to 1 and it survives, absent from the event list.
TEST_F(DrawStateTest, CleaningAQueueRunsCleanUpsReleasesReferencesAndEmptiesIt)
{
    std::vector<std::string> events;
    // The node's callback is a lambda without captures, so it reaches the list through a static
    // pointer.
    static std::vector<std::string>* s_Events;
    s_Events = &events;
    RenderNodeQueue queue;
    auto* program = KS_NEW(Counted, MemoryLabel::GfxDevice)(events, "program");
    auto* first = KS_NEW(Counted, MemoryLabel::Material)(events, "first material");
    auto* second = KS_NEW(Counted, MemoryLabel::Material)(events, "second material");
    second->AddRef();
    queue.buffer.resize_uninitialized(3 * RenderNodeQueue::kSharedMaterialEntrySize);
    // The resize leaves the bytes uninitialised. Zeroing them turns the entry at offset 0, which
    // the second node covers, into a null material that the clean-up has to skip.
    std::memset(queue.buffer.data(), 0, queue.buffer.size());
    std::memcpy(queue.buffer.data() + 16, &first, sizeof(first));
    std::memcpy(queue.buffer.data() + 32, &second, sizeof(second));
    queue.nodes.push_back(
        RenderNode{[](RenderNodeQueue&, size_t index) { s_Events->push_back("clean-up " + std::to_string(index)); },
                   program, 2, 16});
    queue.nodes.push_back(RenderNode{nullptr, nullptr, 1, 0});

    RenderNodeQueue::Cleanup(queue);
    EXPECT_EQ(events, (std::vector<std::string>{"clean-up 0", "destroyed program", "destroyed first material"}));
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(queue.nodes.size(), 0u);
    EXPECT_EQ(queue.buffer.size(), 0u);
    // Releases the last reference, which destroys the material and logs once more; the list is
    // still alive here and has already been compared.
    second->Release(MemoryLabel::Material);
}

// Pass 0 has no requirement and runs either way, while pass 1 follows the quality setting. Index 2
// is past the last pass and must give false instead of failing.
TEST_F(DrawStateTest, APassRequiringSoftVegetationRunsOnlyWhenTheQualityLevelHasIt)
{
    Shader* shader = MakeShaderOf("SubShader { Pass { " + kProgramText + " } Pass { Tags { \"RequireOptions\"=\"" +
                                  "softvegetation\" } " + kProgramText + " } }");
    Material* material = Material::CreateMaterial(shader, 0);
    m_Objects.push_back(material);
    const struct
    {
        bool soft;
        bool plainPass;
        bool softPass;
    } cases[] = {{false, true, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.soft);
        SetSoftVegetation(c.soft);
        EXPECT_EQ(IsSoftVegetationEnabled(), c.soft);
        EXPECT_EQ(PassRequirementsMet(0, *material), c.plainPass);
        EXPECT_EQ(PassRequirementsMet(1, *material), c.softPass);
        EXPECT_FALSE(PassRequirementsMet(2, *material));
    }
}

// Without a replacement shader the shader's own active subshader is used. With tag -1 the first
// replacement subshader is taken. Otherwise the tag's value is matched, and a value of -1 means
// that it is read from the shader itself, here Opaque. The matching subshader comes second, so a
// real match gives 1 and cannot be confused with the 0 for no tag. A value or tag that is not
// found gives -1.
TEST_F(DrawStateTest, TheReplacementSubshaderFollowsTheCameraTag)
{
    Shader* shader = MakeShaderOf("SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { " + kProgramText + " } }");
    Shader* replacement =
        MakeShaderOf("SubShader { Tags { \"RenderType\"=\"Transparent\" } Pass { " + kProgramText +
                     " } } SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { " + kProgramText + " } }");
    const int32_t renderType = ShaderTagRegistry::GetTagID("RenderType");
    const int32_t opaque = ShaderTagRegistry::GetTagID("Opaque");
    const int32_t cutout = ShaderTagRegistry::GetTagID("TransparentCutout");
    const int32_t absent = ShaderTagRegistry::GetTagID("NoSuchTag");
    EXPECT_EQ(GetReplacementSubshaderIndex(*shader, nullptr, renderType, opaque), shader->GetActiveSubShaderIndex());
    EXPECT_EQ(GetReplacementSubshaderIndex(*shader, replacement, -1, opaque), 0);
    EXPECT_EQ(GetReplacementSubshaderIndex(*shader, replacement, renderType, -1), 1);
    EXPECT_EQ(GetReplacementSubshaderIndex(*shader, replacement, renderType, opaque), 1);
    EXPECT_EQ(GetReplacementSubshaderIndex(*shader, replacement, renderType, cutout), -1);
    EXPECT_EQ(GetReplacementSubshaderIndex(*shader, replacement, absent, -1), -1);
}
}

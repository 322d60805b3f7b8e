/*
 * Checks that values set through the static script calls for shader globals and render settings
 * arrive and can be read back. Shader globals are read straight from the engine's global property
 * sheet, while render settings go out and back through the script class.
 */
#include "Platform/Corvane/String.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;
using KestrumEngine::Color;

namespace
{
using ShaderGlobalsTest = EngineScriptApiTest;

// The global value of the property as floats; false when the global sheet has none of the kind.
template<size_t N>
bool GlobalValue(ShaderPropertySheet::Kind kind, int32_t property, float (&values)[N])
{
    // The sheet is searched by kind as well as by property, so a float is not found when a vector
    // is asked for. The array's length N sets how many bytes are copied and must not exceed the
    // stored value: 4 floats for a vector, 1 for a float.
    const ShaderPropertySheet& sheet = GetGlobalShaderState().properties;
    const int offset = sheet.FindValueOffset(kind, FastPropertyName(property));
    if (offset < 0)
        return false;
    std::memcpy(values, sheet.GetValueData(offset), sizeof(values));
    return true;
}

TEST_F(ShaderGlobalsTest, GlobalPropertiesSetByNameLandUnderTheNamesID)
{
    KestrumEngine::Shader::SetGlobalColor(corvane::String::New("_ScriptGlobalTint"), Color(0.5f, 0.25f, 0.125f, 1));
    KestrumEngine::Shader::SetGlobalFloat(corvane::String::New("_ScriptGlobalLevel"), 0.75f);
    float tint[4] = {};
    // The value was set by name and is looked up by the ID that PropertyToID gives for that name,
    // so both routes must lead to the same property.
    ASSERT_TRUE(GlobalValue(ShaderPropertySheet::kVectorKind,
                            KestrumEngine::Shader::PropertyToID(corvane::String::New("_ScriptGlobalTint")), tint));
    EXPECT_EQ(tint[0], 0.5f);
    EXPECT_EQ(tint[2], 0.125f);
    float level[1] = {};
    ASSERT_TRUE(GlobalValue(ShaderPropertySheet::kFloatKind,
                            KestrumEngine::Shader::PropertyToID(corvane::String::New("_ScriptGlobalLevel")), level));
    EXPECT_EQ(level[0], 0.75f);
    // An unknown shader name gives null and raises no exception.
    EXPECT_EQ(KestrumEngine::Shader::Find(corvane::String::New("No/Such Shader")), nullptr);
}

using RenderSettingsTest = EngineScriptApiTest;

TEST_F(RenderSettingsTest, EverySettingReadsBackWhatWasSet)
{
    using KestrumEngine::RenderSettings;
    // Declared ahead of the first setter and alive until the test ends, so every call below runs
    // inside the scope.
    EngineManagerScope<::RenderSettings> settings(kRenderSettingsSlot);
    RenderSettings::set_fog(true);
    RenderSettings::set_fogMode(KestrumEngine::FogMode::ExponentialSquared);
    RenderSettings::set_fogColor(Color(0.25f, 0.5f, 0.75f, 1));
    RenderSettings::set_fogDensity(0.125f);
    RenderSettings::set_fogStartDistance(2);
    RenderSettings::set_fogEndDistance(40);
    RenderSettings::set_ambientLight(Color(0.1f, 0.2f, 0.3f, 1));
    RenderSettings::set_ambientIntensity(1.5f);
    RenderSettings::set_haloStrength(0.3f);
    RenderSettings::set_flareStrength(0.6f);
    RenderSettings::set_flareFadeSpeed(4);
    RenderSettings::set_skybox(nullptr);
    // Reading starts only after all the setters have run, so a setter that overwrote another
    // setting's value would be caught where the two values differ.
    EXPECT_TRUE(RenderSettings::get_fog());
    EXPECT_EQ(RenderSettings::get_fogMode(), KestrumEngine::FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::get_fogColor().g, 0.5f);
    EXPECT_EQ(RenderSettings::get_fogDensity(), 0.125f);
    EXPECT_EQ(RenderSettings::get_fogStartDistance(), 2);
    EXPECT_EQ(RenderSettings::get_fogEndDistance(), 40);
    // 0.3f has no exact binary form, but the same float literal stands on both sides, so the
    // comparison holds as long as the value is stored unchanged.
    EXPECT_EQ(RenderSettings::get_ambientLight().b, 0.3f);
    EXPECT_EQ(RenderSettings::get_ambientIntensity(), 1.5f);
    EXPECT_EQ(RenderSettings::get_haloStrength(), 0.3f);
    EXPECT_EQ(RenderSettings::get_flareStrength(), 0.6f);
    EXPECT_EQ(RenderSettings::get_flareFadeSpeed(), 4);
    EXPECT_EQ(RenderSettings::get_skybox(), nullptr);
}
}

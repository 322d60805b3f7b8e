#pragma once

// Fresh process-wide shader registries for each test: the keyword registry with only its
// built-in keywords, and the property-name registry with only the names declared before start-up.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
class ShaderRegistriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs the runtime initialisations once (the log-once set among them).
        EnsureObjectModelStarted();
        CleanupShaderKeywords();
        InitShaderKeywords();
        CleanupShaderPropertyNames();
        InitializeShaderPropertyNames();
    }
};

// Fresh registries plus player settings whose colour space a test can switch to linear.
class ShaderColorSpaceTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        m_Settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        SetManagerInSlot(kPlayerSettingsSlot, nullptr);
        KS_DELETE(m_Settings, MemoryLabel::BaseObject);
        GetGraphicsCaps().supportsLinearRendering = false;
    }
    void RenderLinear()
    {
        GetGraphicsCaps().supportsLinearRendering = true;
        m_Settings->m_ActiveColorSpace = 1;
    }

    PlayerSettings* m_Settings = nullptr;
};
}

#pragma once

// Fresh process-wide shader registries for each test: the keyword registry with only its
// built-in keywords, and the property-name registry with only the names declared before start-up.

#include "Runtime/Shaders/FastPropertyName.h"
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
}

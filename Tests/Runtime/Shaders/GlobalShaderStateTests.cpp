/*
 * Checks the life of the one global shader state and what a copy of such a state takes over. The
 * first test starts from the state that the start-up made, destroys it and creates a new one, so a
 * state exists again when the test ends.
 */
#include "Runtime/Shaders/GlobalShaderState.h"

#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kestrum::test;

namespace
{
class GlobalShaderStateTest : public ShaderRegistriesTest
{
};

TEST_F(GlobalShaderStateTest, TheStartUpMakesOneAlignedStateAndTheCleanUpFreesIt)
{
    GlobalShaderState* state = GetGlobalShaderStatePointer();
    ASSERT_NE(state, nullptr) << "made by the runtime initialisations";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(state) % 16, 0u);
    EXPECT_TRUE(state->renderFlag);
    CreateGlobalShaderState();
    EXPECT_EQ(GetGlobalShaderStatePointer(), state) << "a second creation keeps the one state";

    DestroyGlobalShaderState();
    EXPECT_EQ(GetGlobalShaderStatePointer(), nullptr);
    // A creation after a destruction starts with an empty property sheet.
    CreateGlobalShaderState();
    ASSERT_NE(GetGlobalShaderStatePointer(), nullptr);
    EXPECT_EQ(GetGlobalShaderState().properties.GetPropertyCount(), 0);
}

TEST_F(GlobalShaderStateTest, CopiesTakeKeywordsAndValuesButNotTheRenderFlag)
{
    GlobalShaderState state;
    state.keywords.Enable(21);
    state.applyStencil = 0;
    // The opposite of what both copies must show; with true here, a copied flag would go
    // unnoticed.
    state.renderFlag = false;
    FastPropertyName fog;
    fog.Init("kestrum_FogColor");
    state.properties.SetVector(fog, Vector4f(1, 2, 3, 4), 0);
    // Computed before the copying, so the copy's hash can be compared with it without another
    // computation.
    state.properties.ComputeHash();

    const GlobalShaderState copy(state);
    EXPECT_EQ(copy.keywords, state.keywords);
    EXPECT_EQ(copy.applyStencil, 0);
    EXPECT_TRUE(copy.renderFlag);
    EXPECT_EQ(copy.properties.GetHash(), state.properties.GetHash());
    EXPECT_EQ(copy.GetGlobalSheet()->GetVectorAt(0), Vector4f(1, 2, 3, 4));

    GlobalShaderState assigned;
    assigned = state;
    EXPECT_TRUE(assigned.renderFlag);
    EXPECT_TRUE(assigned.keywords.IsEnabled(21));
    EXPECT_EQ(assigned.properties.GetPropertyCount(), 1);
}
}

/*
 * Follows the engine gradient that a script gradient holds in m_Ptr: a new one starts with two
 * colour and two alpha keys, Finalize sets the pointer to null, and calling Finalize again leaves
 * it null.
 */
#include "Runtime/CoreServices/Math/Gradient.h"
#include "ScriptAPI/Rendering/Gradient.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using GradientTest = kestrum::test::ScriptMathTest;

TEST_F(GradientTest, ANewGradientOwnsAWhiteOpaqueEngineGradientUntilItIsFinalised)
{
    KestrumEngine::Gradient* gradient = KestrumEngine::Gradient::New();
    ASSERT_NE(gradient->m_Ptr, nullptr);
    const auto* native = static_cast<const ::Gradient*>(gradient->m_Ptr);
    EXPECT_EQ(native->m_NumColorKeys, 2);
    EXPECT_EQ(native->m_NumAlphaKeys, 2);
    EXPECT_EQ(native->m_Keys[1].r, 255);
    EXPECT_EQ(native->m_Keys[1].a, 255);
    gradient->Finalize();
    EXPECT_EQ(gradient->m_Ptr, nullptr);
    gradient->Finalize();
    EXPECT_EQ(gradient->m_Ptr, nullptr) << "a second release finds nothing to free";
}
}

#include "NativeCallTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

typedef void (*BlitMaterialCall)(ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, int32_t, bool);

class GraphicsNativesTest : public kestrum::test::ObjectNativesTest
{
};

TEST_F(GraphicsNativesTest, ABlitWithoutAMaterialRaises)
{
    const auto blit = RegisteredNative<BlitMaterialCall>("KestrumEngine.Graphics::Internal_BlitMaterial");
    const auto raised = CatchScriptException([&] { blit(nullptr, nullptr, nullptr, 0, true); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "material is null");
}
}

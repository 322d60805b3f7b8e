/*
 * Checks that the blit natives refuse bad arguments with a script exception before anything is
 * drawn. Each test looks a native up by its script name, calls it and compares the class and
 * message of what was raised.
 */
#include "NativeCallTestSupport.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Textures/Texture2D.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

typedef void (*BlitCall)(ScriptingObjectPtr, ScriptingObjectPtr);
typedef void (*BlitMaterialCall)(ScriptingObjectPtr, ScriptingObjectPtr, ScriptingObjectPtr, int32_t, bool);

class GraphicsNativesTest : public kestrum::test::ObjectNativesTest
{
};

// Source and destination are null as well, yet the message names the material, so that is the
// argument complained about.
TEST_F(GraphicsNativesTest, ABlitWithoutAMaterialRaises)
{
    const auto blit = RegisteredNative<BlitMaterialCall>("KestrumEngine.Graphics::Internal_BlitMaterial");
    const auto raised = CatchScriptException([&] { blit(nullptr, nullptr, nullptr, 0, true); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "material is null");
}

// Any texture may be a blit's source, but only a render texture can be drawn into.
TEST_F(GraphicsNativesTest, ABlitIntoATextureThatIsNoRenderTargetRaises)
{
    // The texture is registered under a new instance ID before it is wrapped for the script call,
    // and is deleted by hand at the end because the fixture does not know of it.
    auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(texture);
    const auto blit = RegisteredNative<BlitCall>("KestrumEngine.Graphics::Blit");
    const auto raised = CatchScriptException([&] { blit(nullptr, Wrap(*texture)); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "the destination of a blit must be a render texture");
    DeleteObjectImmediately(texture);
}
}

// The render data of a light: which cookies each light type keeps, the command-buffer lists of the
// light's events across a copy of the record, and the transform matrices.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

namespace
{
// Compared with the whole logged text, so a change in the wording fails the cookie test.
constexpr const char* kSquareSpotCookieMessage = "Spotlight cookies must be square (width and height must be equal)";

// Supplies real textures of both kinds. Cookies are referred to by instance ID, so every texture
// made here is registered before a light can name it.
class LightRenderDataTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
protected:
    Texture2D& MakeFlatCookie(int32_t width, int32_t height)
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        // The texture is handed to the fixture's list, and the tests only borrow the reference
        // that is returned.
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTextureStorage(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        return *texture;
    }
    Cubemap& MakeCubeCookie()
    {
        auto* cube = KS_NEW(Cubemap, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(cube);
        m_Textures.push_back(cube);
        EXPECT_TRUE(cube->InitTextureStorage(8, 8, kTexFormatRGBA32, 0, 6, -1, nullptr));
        return *cube;
    }
};
}

// A spot light takes a square flat texture, a directional light a flat one of any shape, and a
// point light a cube. A rejected cookie has its reference cleared to 0. Only the flat texture that
// is not square is logged; the wrong kind of texture is dropped silently.
TEST_F(LightRenderDataTest, EachLightTypeKeepsOnlyItsKindOfCookie)
{
    Texture2D& square = MakeFlatCookie(64, 64);
    Texture2D& wide = MakeFlatCookie(128, 64);
    Cubemap& cube = MakeCubeCookie();
    struct Case
    {
        const char* name;
        int32_t type;
        Texture2D* cookie;
        bool kept;
        bool logged;
    };
    const Case cases[] = {
        {"spot, square", 0, &square, true, false},     {"spot, 128 x 64", 0, &wide, false, true},
        {"spot, cube", 0, &cube, false, false},        {"directional, wide", 1, &wide, true, false},
        {"directional, cube", 1, &cube, false, false}, {"point, 2D", 2, &square, false, false},
        {"point, cube", 2, &cube, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SharedLightData light;
        // Any recognisable number will do: the log entry has to name the owner of the record, not
        // the record or the cookie.
        light.m_Owner = 77;
        light.m_Type = test.type;
        light.m_Cookie.SetInstanceID(test.cookie->GetInstanceID());
        kestrum::test::LogEntryRecorder log;
        light.Validate();
        // Runs after Validate, because HasCookie has to reflect the reference that validation left
        // in place.
        light.ComputeDerivedValues();
        EXPECT_EQ(light.m_Cookie.GetInstanceID() != 0, test.kept);
        EXPECT_EQ(light.HasCookie(), test.kept);
        ASSERT_EQ(log.Count(), test.logged ? 1 : 0);
        if (test.logged)
        {
            EXPECT_EQ(log.Entries()[0].message, kSquareSpotCookieMessage);
            EXPECT_EQ(log.Entries()[0].instanceID, 77);
        }
    }
}

// Follows the reference count of one buffer. Creation gives 1 and the two additions make it 3.
// Copying the record leaves it at 3, as the copy gets buffers of its own, and clearing the source
// brings it back to 1.
TEST_F(LightRenderDataTest, ACopiedRecordHasItsOwnCommandBuffersAndClearingReleasesThem)
{
    auto* source = KS_NEW(SharedLightData, MemoryLabel::BaseObject)();
    auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("before shadows");
    source->GetCommandBuffers().Add(kLightEventShadowMapStart, *buffer);
    source->GetCommandBuffers().Add(kLightEventShadowMaskEnd, *buffer);
    EXPECT_EQ(source->GetCommandBuffers().GetEventCount(), kLightShadowEventCount);
    EXPECT_EQ(buffer->GetRefCount(), 3);

    auto* copy = KS_NEW(SharedLightData, MemoryLabel::BaseObject)(*source);
    EXPECT_EQ(copy->GetCommandBuffers().GetBufferCount(kLightEventShadowMapStart), 1u);
    EXPECT_EQ(copy->GetCommandBuffers().GetBufferCount(kLightEventShadowMaskEnd), 1u);
    EXPECT_EQ(copy->GetCommandBuffers().GetBufferCount(kLightEventShadowMapEnd), 0u);
    EXPECT_EQ(buffer->GetRefCount(), 3) << "the copy holds buffers of its own";

    source->ClearCommandBuffers();
    EXPECT_EQ(buffer->GetRefCount(), 1);
    EXPECT_EQ(copy->GetCommandBuffers().GetBufferCount(kLightEventShadowMapStart), 1u);
    // Added again, which makes the count 2, so that the release of the source has something to
    // give back.
    source->GetCommandBuffers().Add(kLightEventShadowMapEnd, *buffer);
    source->Release(MemoryLabel::BaseObject);
    EXPECT_EQ(buffer->GetRefCount(), 1) << "the last release of the record releases its buffers";
    // The copy still has its own buffers after the source is gone. Last, the test gives up its own
    // reference to the original buffer.
    copy->Release(MemoryLabel::BaseObject);
    buffer->Release(MemoryLabel::Renderer);
}

TEST_F(LightRenderDataTest, TheTransformGivesBothMatrices)
{
    SharedLightData light;
    Matrix4x4f worldToLocal;
    worldToLocal.SetIdentity();
    // The fourth column holds the translation. The world-to-local offset is the negated position,
    // so its inverse must give back 3 and -4, the position passed to SetTransform.
    worldToLocal.Get(0, 3) = -3.0f;
    worldToLocal.Get(2, 3) = 4.0f;
    light.SetTransform(Vector3f(3, 0, -4), worldToLocal);
    EXPECT_FLOAT_EQ(light.GetLocalToWorld().Get(0, 3), 3.0f);
    EXPECT_FLOAT_EQ(light.GetLocalToWorld().Get(2, 3), -4.0f);
    // Copying has to carry the computed matrix along, since SetTransform is not called on the
    // copy.
    SharedLightData copy(light);
    EXPECT_FLOAT_EQ(copy.GetLocalToWorld().Get(0, 3), 3.0f);
}

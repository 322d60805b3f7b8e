/*
 * Calls the sprite and sprite renderer natives by their registered names and compares the results
 * with the native objects behind the wrappers. The fixture installs a recording graphics device,
 * makes one 64x32 texture, and offers a helper that creates sprites from it through the
 * script-facing native. Sprites made by that helper are remembered by instance ID and deleted
 * before the texture they were cut from. The tests cover the data of a created sprite, the refused
 * inputs, and the round trip of sprite and tint through a renderer.
 */
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;
// The native is found by a string, so the compiler cannot check this signature against the real
// one. A changed parameter list has to be changed here too.
typedef ScriptingObjectPtr (*SpriteCreateFunction)(ScriptingObjectPtr, const Rectf*, const Vector2f*, float, uint32_t,
                                                   int32_t, const Vector4f*);
typedef void (*SpriteVector2Getter)(ScriptingObjectPtr, Vector2f*);
typedef void (*SpriteRectGetter)(ScriptingObjectPtr, Rectf*);

// Sprites made by script code from a texture on the recording device.
class SpriteNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    // The device is installed before the texture gets its storage, so that the storage is set up
    // against the recording device.
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Setup.Install(m_Device);
        m_Texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(m_Texture);
        ASSERT_TRUE(m_Texture->InitTextureStorage(64, 32, kTexFormatRGBA32, 0, 1, -1, nullptr));
    }
    // Undoes the set-up in reverse: sprites, then the texture they refer to, then the device.
    // Deleting objects after the restore would run their clean-up without the recording device in
    // place.
    void TearDown() override
    {
        for (int32_t id : m_Made)
            DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
        DeleteObjectImmediately(m_Texture);
        m_Setup.Restore();
        ObjectNativesTest::TearDown();
    }
    // Calls the native with a centred pivot and 100.0f as the scale argument, then follows the
    // returned wrapper to the native sprite. The result is null when the wrapper has no sprite
    // behind it, and in that case nothing is noted for deletion.
    Sprite* Create(const Rectf& rect, const Vector4f& border)
    {
        const Vector2f pivot(0.5f, 0.5f);
        ScriptingObjectPtr made = RegisteredNative<SpriteCreateFunction>("KestrumEngine.Sprite::INTERNAL_CALL_Create")(
            Wrap(*m_Texture), &rect, &pivot, 100.0f, 0, 0, &border);
        auto* sprite = static_cast<Sprite*>(ScriptingObjectGetCachedPtr(made));
        if (sprite != nullptr)
            m_Made.push_back(sprite->GetInstanceID());
        return sprite;
    }

    RecordingGfxDevice m_Device;
    kestrum::test::TextureDeviceSetup m_Setup;
    Texture2D* m_Texture = nullptr;
    // Holds instance IDs, not pointers; TearDown looks each object up again before deleting it.
    std::vector<int32_t> m_Made;
};

TEST_F(SpriteNativesTest, ACreatedSpriteAnswersItsRectangleAndMinimumSize)
{
    Sprite* sprite = Create(Rectf(0, 0, 64, 32), Vector4f(4, 5, 6, 7));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetRenderData().texture.Deref(), m_Texture);
    EXPECT_EQ(sprite->GetRenderData().GetSharedData()->vertices.size(), 4u);
    Vector2f minSize;
    RegisteredNative<SpriteVector2Getter>("KestrumEngine.Sprites.DataUtility::Internal_GetMinSize")(Wrap(*sprite),
                                                                                                    &minSize);
    // The minimum size is what the borders take up: 4 + 6 = 10 across and 5 + 7 = 12 down. Four
    // different border values make a mix-up of sides visible.
    EXPECT_EQ(minSize.x, 10.0f);
    EXPECT_EQ(minSize.y, 12.0f);
    Rectf rect;
    RegisteredNative<SpriteRectGetter>("KestrumEngine.Sprite::INTERNAL_get_textureRect")(Wrap(*sprite), &rect);
    EXPECT_EQ(rect.width, 64.0f);
}

TEST_F(SpriteNativesTest, ARectangleBeyondTheTextureIsRefused)
{
    // The rectangle starts at 8 and is 64 wide, so its right edge is at 72, beyond the 64 pixel
    // width. Its height fits exactly, so the horizontal overrun alone causes the refusal.
    const kestrum::test::RaisedException raised =
        CatchScriptException([&] { EXPECT_EQ(Create(Rectf(8, 0, 64, 32), Vector4f(0, 0, 0, 0)), nullptr); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message,
              "Could not create sprite (8.000000, 0.000000, 64.000000, 32.000000) from a 64x32 texture.");
}

TEST_F(SpriteNativesTest, NoTextureOrADestroyedOneMakesNoSprite)
{
    auto* doomed = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(doomed);
    // The wrapper is taken while the texture still lives. After the delete it remains as a script
    // object whose native texture is gone, which is a different input from a plain null.
    ScriptingObjectPtr destroyed = Wrap(*doomed);
    DeleteObjectImmediately(doomed);
    const Rectf rect(0, 0, 1, 1);
    const Vector2f pivot(0.5f, 0.5f);
    const Vector4f border(0, 0, 0, 0);
    for (ScriptingObjectPtr texture : {ScriptingObjectPtr(nullptr), destroyed})
    {
        ScriptingObjectPtr made = nullptr;
        // Both inputs must give null without an exception, unlike a bad rectangle, which raises.
        EXPECT_EQ(CatchScriptException([&] {
                      made = RegisteredNative<SpriteCreateFunction>("KestrumEngine.Sprite::INTERNAL_CALL_Create")(
                          texture, &rect, &pivot, 100.0f, 0, 0, &border);
                  }).className,
                  "none");
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(SpriteNativesTest, TheRectangleOfATightPackedSpriteIsRefused)
{
    Sprite* sprite = Create(Rectf(0, 0, 32, 32), Vector4f(0, 0, 0, 0));
    ASSERT_NE(sprite, nullptr);
    // The bit is set directly on the render data, so no packing has to run. The rest of the
    // settings stay as creation left them, and that combination is what the getter refuses.
    sprite->GetRenderData().settingsRaw |= SpriteRenderData::kPackedBit;
    Rectf rect;
    const kestrum::test::RaisedException raised = CatchScriptException([&] {
        RegisteredNative<SpriteRectGetter>("KestrumEngine.Sprite::INTERNAL_get_textureRect")(Wrap(*sprite), &rect);
    });
    EXPECT_EQ(raised.message, "Sprite is not rectangle-packed. TextureRect is invalid.");
}

TEST_F(SpriteNativesTest, ARendererTakesItsSpriteAndTintFromScript)
{
    Sprite* sprite = Create(Rectf(0, 0, 64, 32), Vector4f(0, 0, 0, 0));
    ASSERT_NE(sprite, nullptr);
    Kestrum::GameObject& gameObject = NewGameObject("Sprite");
    auto* renderer = kestrum::test::AddNewComponent<SpriteRenderer>(gameObject);
    typedef void (*SetSprite)(ScriptingObjectPtr, ScriptingObjectPtr);
    typedef ScriptingObjectPtr (*GetSprite)(ScriptingObjectPtr);
    typedef void (*ColorSetter)(ScriptingObjectPtr, const ColorRGBAf*);
    typedef void (*ColorGetter)(ScriptingObjectPtr, ColorRGBAf*);
    RegisteredNative<SetSprite>("KestrumEngine.SpriteRenderer::SetSprite_INTERNAL")(Wrap(*renderer), Wrap(*sprite));
    EXPECT_EQ(renderer->GetSprite().Deref(), sprite);
    // The getter must return the very wrapper that `Wrap` gives, so script code comparing the two
    // references sees one object.
    EXPECT_EQ(RegisteredNative<GetSprite>("KestrumEngine.SpriteRenderer::GetSprite_INTERNAL")(Wrap(*renderer)),
              Wrap(*sprite));
    const ColorRGBAf tint(0.5f, 0.25f, 1.0f, 0.75f);
    RegisteredNative<ColorSetter>("KestrumEngine.SpriteRenderer::INTERNAL_set_color")(Wrap(*renderer), &tint);
    ColorRGBAf read;
    RegisteredNative<ColorGetter>("KestrumEngine.SpriteRenderer::INTERNAL_get_color")(Wrap(*renderer), &read);
    // Exact comparison is intended. A tint squeezed into 8 bits per channel would come back as
    // 64/255, about 0.251, and not as 0.25.
    EXPECT_EQ(read.g, 0.25f);
    EXPECT_EQ(read.a, 0.75f);
}
}

// Render textures: loaded descriptions corrected, what Create refuses and what it makes (sizes,
// samples, surfaces, memory), the setters, binding as the active target, resolving, releasing and
// grabbing.

#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The stored layout of a render texture with an empty name.
struct StoredRenderTexture
{
    // An empty name is stored as its length alone, so this zero takes the place of the whole
    // string and the width follows straight after it.
    int32_t nameLength = 0;
    int32_t width = 256;
    int32_t height = 256;
    int32_t antiAliasing = 1;
    int32_t depthFormat = 2;
    int32_t colorFormat = 0;
    bool mipMap = false;
    bool generateMips = true;
    bool sRGB = false;
    GLTextureSettings settings = {1, 1, 0.0f, 1};

    static const char* GetTypeString() { return "RenderTexture"; }
    // Writes the fields in the order in which the render texture reads them back. A new field has
    // to go in at the same place as in the texture's own transfer, or the values after it land in
    // the wrong members.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(nameLength, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(antiAliasing, "m_AntiAliasing");
        transfer.Transfer(depthFormat, "m_DepthFormat");
        transfer.Transfer(colorFormat, "m_ColorFormat");
        transfer.Transfer(mipMap, "m_MipMap");
        transfer.Transfer(generateMips, "m_GenerateMips");
        transfer.Transfer(sRGB, "m_SRGB");
        // The three flags need not end on a word boundary, so the stream is padded here. Without
        // the padding the settings would be read from shifted bytes.
        transfer.Align();
        transfer.Transfer(settings, "m_TextureSettings");
    }
};

// Adds a second way to get a texture. MakeRenderTexture goes through the setters, which refuse
// values such as 3 samples; LoadRenderTexture reads them from a stream as a file would supply
// them, so that the corrections made on loading can be tested.
class RenderTextureTest : public RenderTextureTestBase<>
{
protected:
    // A texture read from the stored fields and awoken.
    RenderTexture& LoadRenderTexture(StoredRenderTexture stored)
    {
        auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        // Listed before anything is read into it, so TearDown deletes the texture whatever the
        // test does next.
        m_Textures.push_back(texture);
        // The stored struct is written to a stream and read back into the texture, which takes the
        // values in without calling a setter.
        ReadStreamed<StreamedReader>(*texture, WriteStreamed(stored));
        texture->AwakeFromLoad(0);
        return *texture;
    }
};

// Each row changes the default description, loads it and compares what the texture then reports.
// Sizes below 1 become 1 and sample counts are brought into 1 to 8, so 16 gives 8 and -4 gives 1,
// while 3 is in range and stays. Unknown formats fall back to 0 for colour and 2 for depth with a
// message. Wrap mode 0 survives on a power-of-two colour texture and becomes 1 at a width of 300
// or with colour format 1.
TEST_F(RenderTextureTest, LoadedDescriptionsAreBroughtIntoWhatCreateCanTake)
{
    const struct
    {
        const char* name;
        // Starts from a fresh StoredRenderTexture, so a row names just the fields that differ from
        // the defaults.
        std::function<void(StoredRenderTexture&)> edit;
        // The values expected after loading. Colour format comes before depth format here, the
        // reverse of their order in StoredRenderTexture.
        int32_t width, height, antiAliasing, colorFormat, depthFormat, wrapMode;
        // Null where the correction is made without a log entry.
        const char* message;
    } rows[] = {
        {"defaults", [](StoredRenderTexture&) {}, 256, 256, 1, 0, 2, 1, nullptr},
        {"negative and zero sizes", [](StoredRenderTexture& s) { s.width = -5, s.height = 0; }, 1, 1, 1, 0, 2, 1,
         nullptr},
        {"samples above 8", [](StoredRenderTexture& s) { s.antiAliasing = 16; }, 256, 256, 8, 0, 2, 1, nullptr},
        {"samples 3 stay", [](StoredRenderTexture& s) { s.antiAliasing = 3; }, 256, 256, 3, 0, 2, 1, nullptr},
        {"negative samples", [](StoredRenderTexture& s) { s.antiAliasing = -4; }, 256, 256, 1, 0, 2, 1, nullptr},
        {"unknown colour format", [](StoredRenderTexture& s) { s.colorFormat = 99; }, 256, 256, 1, 0, 2, 1,
         "Invalid RenderTextureFormat!"},
        {"negative colour format", [](StoredRenderTexture& s) { s.colorFormat = -1; }, 256, 256, 1, 0, 2, 1,
         "Invalid RenderTextureFormat!"},
        {"unknown depth format", [](StoredRenderTexture& s) { s.depthFormat = 7; }, 256, 256, 1, 0, 2, 1,
         "Invalid DepthBufferFormat!"},
        {"repeat on a power-of-two size stays", [](StoredRenderTexture& s) { s.settings.m_WrapMode = 0; }, 256, 256, 1,
         0, 2, 0, nullptr},
        {"repeat on another size clamps", [](StoredRenderTexture& s) { s.width = 300, s.settings.m_WrapMode = 0; }, 300,
         256, 1, 0, 2, 1, nullptr},
        {"depth formats clamp", [](StoredRenderTexture& s) { s.colorFormat = 1, s.settings.m_WrapMode = 0; }, 256, 256,
         1, 1, 2, 1, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        StoredRenderTexture stored;
        row.edit(stored);
        // Begins recording before the load, since the messages expected here are logged while the
        // texture is read and awoken.
        LogRecorder log;
        RenderTexture& texture = LoadRenderTexture(stored);
        EXPECT_EQ(texture.GetDataWidth(), row.width);
        EXPECT_EQ(texture.GetDataHeight(), row.height);
        EXPECT_EQ(texture.GetAntiAliasing(), row.antiAliasing);
        EXPECT_EQ(texture.GetColorFormat(), row.colorFormat);
        EXPECT_EQ(texture.GetDepthFormat(), row.depthFormat);
        EXPECT_EQ(texture.GetSettings().m_WrapMode, row.wrapMode);
        // An assertion that stops the test, because the check below reads entry 0.
        ASSERT_EQ(log.Entries().size(), row.message != nullptr ? 1u : 0u);
        if (row.message != nullptr)
        {
            EXPECT_EQ(log.Entries()[0].message, row.message);
        }
        // Whatever was stored, the corrected description can be made.
        EXPECT_TRUE(texture.Create());
    }
}

// Each row gives Create a description, and sometimes a weaker device, and expects either one
// message and no surfaces or a created texture. A power-of-two size above the maximum is halved on
// both sides until it fits: with a maximum of 2048, 4096 x 1024 becomes 2048 x 512 and keeps its
// proportions. A size of 3000 x 3000 is refused instead of reduced. A depth cube is refused even
// though the fixture's device can render into cubes.
TEST_F(RenderTextureTest, CreateRefusesWhatTheDeviceCannotMake)
{
    const struct
    {
        const char* name;
        int32_t width, height, dimension, colorFormat;
        // Weakens the device for one row; null leaves it as the fixture set it up.
        std::function<void(GraphicsCapabilities&, RenderTargetRecordingDevice&)> device;
        // Null marks a row whose texture is created; the loop takes the expected result of Create
        // from this.
        const char* message;
        // The size after any halving. Refused rows hold 0 here, and the loop does not read it for
        // them.
        int32_t createdWidth, createdHeight;
    } rows[] = {
        {"zero width", 0, 256, 2, 0, nullptr, "RenderTexture.Create failed: width & height must be larger than 0", 0,
         0},
        {"a cube that is not square", 256, 128, 4, 0, nullptr,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height", 0, 0},
        {"a cube that is not a power of two", 96, 96, 4, 0, nullptr,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height", 0, 0},
        {"too large, power of two: halved", 4096, 4096, 2, 0, nullptr, nullptr, 2048, 2048},
        {"too large, one side: both halved", 4096, 1024, 2, 0, nullptr, nullptr, 2048, 512},
        {"too large, other size", 3000, 3000, 2, 0, nullptr,
         "RenderTexture.Create failed: requested size is too large.", 0, 0},
        {"a device whose maximum is tiny", 8, 8, 2, 0,
         [](GraphicsCapabilities& caps, RenderTargetRecordingDevice&) { caps.maxRenderTextureSize = 3; },
         "RenderTexture.Create failed: maxRenderTextureSize is too small", 0, 0},
        {"a device refusing every size", 64, 64, 2, 0,
         [](GraphicsCapabilities&, RenderTargetRecordingDevice& device) { device.refuseEverySize = true; },
         "RenderTexture.Create failed: requested size is too large.", 0, 0},
        {"an unsupported format", 64, 64, 2, 5,
         [](GraphicsCapabilities& caps, RenderTargetRecordingDevice&) { caps.supportsRenderTextureFormat[5] = false; },
         "RenderTexture.Create failed: format unsupported.", 0, 0},
        {"another size without support", 100, 64, 2, 0,
         [](GraphicsCapabilities& caps, RenderTargetRecordingDevice&) { caps.npotRenderTargets = 0; },
         "RenderTexture.Create failed: non-power-of-two sizes not supported.", 0, 0},
        {"a cube without cube targets", 64, 64, 4, 0,
         [](GraphicsCapabilities& caps, RenderTargetRecordingDevice&) { caps.hasRenderToCubemap = false; },
         "RenderTexture.Create failed: cubemap not supported.", 0, 0},
        {"a depth cube", 64, 64, 4, 1, nullptr, "RenderTexture.Create failed: cubemap not supported.", 0, 0},
        {"a volume without volume targets", 64, 64, 3, 0,
         [](GraphicsCapabilities& caps, RenderTargetRecordingDevice&) { caps.hasRenderTo3D = false; },
         "RenderTexture.Create failed: volume texture not supported.", 0, 0},
        {"a plain cube", 64, 64, 4, 0, nullptr, nullptr, 64, 64},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A full copy, so that whatever a row changes can be put back before the next one; the
        // capabilities are global and shared by the rows.
        const GraphicsCapabilities saved = GetGraphicsCaps();
        if (row.device)
            row.device(GetGraphicsCaps(), m_Device);
        // Made with a valid size and changed after it has awoken, so that a width of 0 reaches
        // Create as it is and is not raised to 1 as it would be on loading.
        RenderTexture& texture = MakeRenderTexture();
        texture.SetWidth(row.width);
        texture.SetHeight(row.height);
        texture.SetDimension(row.dimension);
        texture.SetColorFormat(row.colorFormat);
        // Starts after the setters, so the entries counted below come from Create alone.
        LogRecorder log;
        const bool created = texture.Create();
        EXPECT_EQ(created, row.message == nullptr);
        EXPECT_EQ(texture.IsCreated(), created);
        if (row.message != nullptr)
        {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].message, row.message);
            // The entry names the texture as its object, so a reader of the log can find which one
            // failed.
            EXPECT_EQ(log.Entries()[0].instanceID, texture.GetInstanceID());
            EXPECT_EQ(texture.GetColorSurface(), nullptr);
        }
        else
        {
            EXPECT_EQ(log.Entries().size(), 0u);
            EXPECT_EQ(texture.GetDataWidth(), row.createdWidth);
            EXPECT_EQ(texture.GetDataHeight(), row.createdHeight);
            // The texel size follows the size that was made, not the one asked for: 1/2048 for a
            // requested width of 4096.
            EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0f / static_cast<float>(row.createdWidth));
        }
        // The texture stays in m_Textures until TearDown, so its surfaces are let go here, before
        // the device is changed back for the next row.
        texture.Release();
        m_Device.refuseEverySize = false;
        GetGraphicsCaps() = saved;
    }
}

// A device without render textures is not treated as an error: Create returns false and logs
// nothing. Binding such a texture still reports success, but the back buffer is bound in its
// place, so callers cannot tell from the result of SetActive that their texture is the target.
TEST_F(RenderTextureTest, WithoutRenderTextureSupportCreateFailsSilently)
{
    GetGraphicsCaps().hasRenderToTexture = false;
    RenderTexture& texture = MakeRenderTexture();
    LogRecorder log;
    EXPECT_FALSE(texture.Create());
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), m_Device.GetBackBufferColorSurface());
}

// The stored count is halved until both the colour and the depth mask allow it. With depth limited
// to 1 and 2, a count of 8 goes through 4 to 2; 6 goes through 3 to 1, since neither 6 nor 3 is in
// the masks. Cubes and devices without multisampling go straight to one sample.
TEST_F(RenderTextureTest, SampleCountsFallToWhatTheMasksAllow)
{
    // Bit n of a mask stands for n samples, so 8 samples is bit 8 and not bit 3.
    const uint32_t upTo8 = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8);
    const struct
    {
        const char* name;
        int32_t stored, dimension;
        uint32_t colorMask, depthMask;
        bool multisampling, autoResolve;
        // The count expected on the colour surface, which is the one drawn into.
        int32_t samples;
    } rows[] = {
        {"8 where 8 is allowed", 8, 2, upTo8, upTo8, true, false, 8},
        {"8 where colour allows 4", 8, 2, (1u << 1) | (1u << 2) | (1u << 4), upTo8, true, false, 4},
        {"8 where depth allows 2", 8, 2, upTo8, (1u << 1) | (1u << 2), true, false, 2},
        {"6 tries 6 and 3, ends at 1", 6, 2, upTo8, upTo8, true, false, 1},
        {"3 from a file ends at 1", 3, 2, upTo8, upTo8, true, false, 1},
        {"3 where 3 is allowed", 3, 2, upTo8 | (1u << 3), upTo8 | (1u << 3), true, false, 3},
        {"no multisampling", 8, 2, upTo8, upTo8, false, false, 1},
        {"a cube keeps one sample", 8, 4, upTo8, upTo8, true, false, 1},
        {"automatic resolve", 4, 2, upTo8, upTo8, true, true, 4},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GraphicsCapabilities& caps = GetGraphicsCaps();
        // caps is a reference to the global capabilities and this is a copy, so assigning it back
        // at the end of the loop undoes the row's changes.
        const GraphicsCapabilities saved = caps;
        caps.hasMultisampling = row.multisampling;
        caps.hasMultisampleAutoResolve = row.autoResolve;
        // Replaces the masks of colour format 0 and depth format 2, the formats that
        // StoredRenderTexture starts with. Other formats keep the fixture's masks, so a change of
        // those defaults would leave the rows without effect.
        caps.sampleCountMasks[GraphicsCapabilities::ColorSampleCountMaskIndex(0, false)] = row.colorMask;
        caps.sampleCountMasks[GraphicsCapabilities::DepthSampleCountMaskIndex(2)] = row.depthMask;
        StoredRenderTexture stored;
        stored.antiAliasing = row.stored;
        // Mips are asked for in each row, so that HasMipMap below shows whether the sample count
        // turned them off.
        stored.mipMap = true;
        // Loaded instead of set, because SetAntiAliasing refuses counts such as 3 and 6.
        RenderTexture& texture = LoadRenderTexture(stored);
        // The stored layout has no dimension, so it is set after loading; it has to come before
        // Create, after which the setter refuses.
        texture.SetDimension(row.dimension);
        ASSERT_TRUE(texture.Create());
        EXPECT_EQ(texture.GetColorSurface()->samples, row.samples);
        // A second surface is needed when there are several samples and the device does not
        // resolve by itself. In the automatic row the colour surface has 4 samples and still
        // carries the texture's id.
        const bool separateResolve = row.samples > 1 && !row.autoResolve;
        // Stops the test on a mismatch, since the resolve surface is dereferenced below.
        ASSERT_EQ(texture.GetResolveSurface() != nullptr, separateResolve);
        // The texture's id sits on the surface that is sampled; several samples turn mips off.
        const RenderSurfaceBase* sampled = separateResolve ? texture.GetResolveSurface() : texture.GetColorSurface();
        EXPECT_EQ(sampled->textureID, texture.GetTextureID());
        EXPECT_EQ(sampled->samples, separateResolve ? 1 : row.samples);
        EXPECT_EQ(texture.HasMipMap(), row.samples == 1);
        if (separateResolve)
        {
            // The multisampled surface is drawn into but not sampled, so it has no texture id of
            // its own.
            EXPECT_FALSE(texture.GetColorSurface()->textureID.IsValid());
            EXPECT_NE(texture.GetResolveSurface()->flags & 0x200u, 0u);
        }
        texture.Release();
        caps = saved;
    }
}

// A refused setter logs one message and leaves the description as it was. The value is checked
// before the state: 3 samples or colour format 22 on a created texture give the message about the
// value, not the one about being created. A valid value on a created texture gets the second kind
// of message.
TEST_F(RenderTextureTest, SettersRefuseInvalidValuesAndCreatedTextures)
{
    const struct
    {
        const char* name;
        std::function<void(RenderTexture&)> set;
        // Whether the texture is created before the setter is called.
        bool created;
        const char* message;
        // False for the two format messages, which are logged with instance id 0 instead of the
        // texture's.
        bool objectNamed;
    } rows[] = {
        {"anti-aliasing 3", [](RenderTexture& t) { t.SetAntiAliasing(3); }, false,
         "Invalid antiAliasing value (must be 1, 2, 4 or 8)", true},
        {"anti-aliasing 3 when created", [](RenderTexture& t) { t.SetAntiAliasing(3); }, true,
         "Invalid antiAliasing value (must be 1, 2, 4 or 8)", true},
        {"depth format 3", [](RenderTexture& t) { t.SetDepthFormat(3); }, false, "Invalid DepthBufferFormat!", false},
        {"colour format 22", [](RenderTexture& t) { t.SetColorFormat(22); }, true, "Invalid RenderTextureFormat!",
         false},
        {"dimension 5", [](RenderTexture& t) { t.SetDimension(5); }, false, "Invalid RenderTexture dimension!", true},
        {"width", [](RenderTexture& t) { t.SetWidth(8); }, true,
         "Setting width of already created render texture is not supported!", true},
        {"height", [](RenderTexture& t) { t.SetHeight(8); }, true,
         "Setting height of already created render texture is not supported!", true},
        {"anti-aliasing", [](RenderTexture& t) { t.SetAntiAliasing(2); }, true,
         "Setting anti-aliasing of already created render texture is not supported!", true},
        {"depth format", [](RenderTexture& t) { t.SetDepthFormat(0); }, true,
         "Setting depth format of already created render texture is not supported!", true},
        {"colour format", [](RenderTexture& t) { t.SetColorFormat(2); }, true,
         "Setting color format of already created render texture is not supported!", true},
        {"dimension", [](RenderTexture& t) { t.SetDimension(4); }, true,
         "Setting dimension of already created render texture is not supported!", true},
        {"mip map", [](RenderTexture& t) { t.SetMipMap(true); }, true,
         "Setting mipmap mode of already created render texture is not supported!", true},
        {"mip generation", [](RenderTexture& t) { t.SetGenerateMips(false); }, true,
         "Setting mipmap generation of already created render texture is not supported!", true},
        {"sRGB", [](RenderTexture& t) { t.SetSRGB(true); }, true,
         "Setting sRGB mode of already created render texture is not supported!", true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A size that differs from the 8 used by the width and height rows, so an accepted change
        // would show.
        RenderTexture& texture = MakeRenderTexture(64, 32);
        if (row.created)
        {
            ASSERT_TRUE(texture.Create());
        }
        // Taken before the call, so that the comparison below does not depend on the defaults of a
        // new texture.
        const int32_t antiAliasing = texture.GetAntiAliasing();
        const int32_t depthFormat = texture.GetDepthFormat();
        const int32_t colorFormat = texture.GetColorFormat();
        const int32_t dimension = texture.GetDimension();
        LogRecorder log;
        row.set(texture);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, row.message);
        EXPECT_EQ(log.Entries()[0].instanceID, row.objectNamed ? texture.GetInstanceID() : 0);
        EXPECT_EQ(texture.GetDataWidth(), 64);
        EXPECT_EQ(texture.GetDataHeight(), 32);
        EXPECT_EQ(texture.GetAntiAliasing(), antiAliasing);
        EXPECT_EQ(texture.GetDepthFormat(), depthFormat);
        EXPECT_EQ(texture.GetColorFormat(), colorFormat);
        EXPECT_EQ(texture.GetDimension(), dimension);
        // The mip, generation and sRGB rows each ask for the opposite of these three values, so a
        // setter that refused but still stored its argument would fail here.
        EXPECT_FALSE(texture.GetMipMap());
        EXPECT_TRUE(texture.GetGenerateMips());
        EXPECT_FALSE(texture.GetSRGB());
        texture.Release();
    }
}

// With mips on, automatic generation can be switched off just when there is no depth buffer. The
// first call is refused with one message because a new texture has one; after the depth format is
// set to 0 the same call is accepted.
TEST_F(RenderTextureTest, ManualMipGenerationKeepsGeneratingWhenADepthBufferExists)
{
    RenderTexture& texture = MakeRenderTexture();
    // Comes first, since the refusal concerns a texture that has mips.
    texture.SetMipMap(true);
    LogRecorder log;
    texture.SetGenerateMips(false);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Mipmapped RenderTextures with manual mip generation can't have depth buffer");
    EXPECT_EQ(log.Entries()[0].mode & 0x200, 0x200);
    EXPECT_TRUE(texture.GetGenerateMips());
    texture.SetDepthFormat(0);
    texture.SetGenerateMips(false);
    EXPECT_FALSE(texture.GetGenerateMips());
}

// Create does not refuse a depth texture that has no depth buffer. It reports the problem, picks
// 16 bits and carries on, so the result is true although there is a log entry.
TEST_F(RenderTextureTest, DepthTexturesWithoutADepthBufferGetSixteenBits)
{
    RenderTexture& texture = MakeRenderTexture();
    texture.SetColorFormat(kRTFormatDepth);
    texture.SetDepthFormat(kRTDepthNone);
    LogRecorder log;
    ASSERT_TRUE(texture.Create());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a "
                                        "depth buffer. Changing to a 16 bit depth buffer.");
    EXPECT_EQ(log.Entries()[0].mode & 0x200, 0x200);
    // The change is written back to the texture's description, so later reads of the format see 16
    // bits and not the value that was set.
    EXPECT_EQ(texture.GetDepthFormat(), kRTDepth16);
    // The depth surface carries the texture; the colour surface has no storage.
    EXPECT_EQ(texture.GetDepthSurface()->textureID, texture.GetTextureID());
    EXPECT_NE(texture.GetColorSurface()->flags & 0x40u, 0u);
    // No colour bytes are counted for a native depth texture.
    EXPECT_EQ(texture.GetRegisteredMemorySize(), 256 * 256 * 2);
}

// A shadow map starts with sampling mode 0 and takes a new one even after it is created. A texture
// of another format reports 2 and still does so after 0 is set.
TEST_F(RenderTextureTest, ShadowMapsCompareAndSampleWithoutTheLeaveMode)
{
    RenderTexture& texture = MakeRenderTexture();
    texture.SetColorFormat(kRTFormatShadowMap);
    ASSERT_TRUE(texture.Create());
    EXPECT_NE(texture.GetDepthSurface()->flags & 0x8u, 0u);
    EXPECT_EQ(texture.GetShadowSamplingMode(), 0);
    texture.SetShadowSamplingMode(2);
    EXPECT_EQ(texture.GetShadowSamplingMode(), 2);
    // Other formats ignore the mode.
    RenderTexture& plain = MakeRenderTexture();
    plain.SetShadowSamplingMode(0);
    EXPECT_EQ(plain.GetShadowSamplingMode(), 2);
}

// The size is computed from the description alone, without Create, so a texture larger than the
// fixture's maximum of 2048 can be measured. Each pixel costs its colour bytes plus its depth
// bytes, times the samples. For the 8-sample row that is 4 + 2 bytes over 16384 pixels, times 8,
// or 786432. Mips add a third, as each level has a quarter of the pixels of the one before.
TEST_F(RenderTextureTest, MemorySizesAreComputedIn64Bits)
{
    const struct
    {
        const char* name;
        int32_t width, height, colorFormat, depthFormat, dimension, antiAliasing;
        bool mipMap;
        // In the largest row the first factor is cast to 64 bits, which keeps the whole product,
        // 42949672960, from overflowing an int on the test's side as well.
        int64_t bytes;
    } rows[] = {
        {"ARGB32 with 24-bit depth", 256, 256, 0, 2, 2, 1, false, 256 * 256 * 8},
        {"half float without depth", 64, 32, 2, 0, 2, 1, false, 64 * 32 * 8},
        {"a cube with mips", 64, 64, 0, 0, 4, 1, true, 64 * 64 * 4 * 6 + 64 * 64 * 4 * 6 / 3},
        {"8 samples", 128, 128, 0, 1, 2, 8, false, (128 * 128 * 6) * 8},
        // 16384 x 16384 x 16 bytes x 8 samples: far beyond 32 bits.
        {"a float texture beyond 32 bits", 16384, 16384, 11, 2, 2, 8, false, int64_t(16384) * 16384 * (16 + 4) * 8},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        RenderTexture& texture = MakeRenderTexture(row.width, row.height);
        texture.SetColorFormat(row.colorFormat);
        texture.SetDepthFormat(row.depthFormat);
        texture.SetDimension(row.dimension);
        texture.SetAntiAliasing(row.antiAliasing);
        texture.SetMipMap(row.mipMap);
        EXPECT_EQ(texture.ComputeMemorySize(), row.bytes);
    }
}

// Follows one texture from Create to Release and checks the places where it is registered: the
// surface map, the texture id map, the device's hints and the frame statistics. Release has to
// undo the registrations and make the description changeable again.
TEST_F(RenderTextureTest, CreatedTexturesAreKnownByTheirSurfacesUntilReleased)
{
    RenderTexture& texture = MakeRenderTexture(128, 64);
    texture.SetName("Target");
    // Set before Create, which is where the hint is passed on to the device.
    texture.SetTransientHint(true);
    ASSERT_TRUE(texture.Create());
    // Kept so that the lookups after Release can use the same addresses, when the texture no
    // longer hands them out.
    RenderSurfaceBase* color = texture.GetColorSurface();
    RenderSurfaceBase* depth = texture.GetDepthSurface();
    EXPECT_EQ(RenderSurfaceTextureMap::Get(color), &texture);
    EXPECT_EQ(RenderSurfaceTextureMap::Get(depth), &texture);
    EXPECT_EQ(TextureIDObjectMap::Find(texture.GetTextureID()), &texture);
    // The depth surface can be sampled too and has its own texture id; both ids lead back to the
    // one texture.
    EXPECT_TRUE(texture.IsDepthTexture());
    EXPECT_EQ(TextureIDObjectMap::Find(texture.GetDepthTextureID()), &texture);
    EXPECT_EQ(depth->textureID, texture.GetDepthTextureID());
    // The transient hint goes to both surfaces as 2 under the mask -4, with the flags they were made
    // with kept under the mask.
    ASSERT_EQ(m_Device.hints.size(), 2u);
    EXPECT_EQ(m_Device.hints[0].surface, color);
    EXPECT_EQ(m_Device.hints[1].surface, depth);
    for (const RenderTargetRecordingDevice::Hint& hint : m_Device.hints)
    {
        EXPECT_EQ(static_cast<int32_t>(hint.mask), -4);
        // The mask -4 is 0xFFFFFFFC, so the two lowest bits lie outside it and hold the hint,
        // while the bits inside it must equal the surface's flags.
        EXPECT_EQ(hint.value & 3u, 2u);
        EXPECT_EQ(hint.value & hint.mask, hint.surface->flags & hint.mask);
    }
    EXPECT_NE(m_Device.hints[0].value & 0x80u, 0u) << "mip generation stays";
    // 128 x 64 pixels with 4 colour and 4 depth bytes: 65536.
    EXPECT_EQ(m_Device.GetFrameStats().renderTextureBytes, 128 * 64 * 8);
    // Creating again does nothing.
    EXPECT_TRUE(texture.Create());
    EXPECT_EQ(texture.GetColorSurface(), color);

    texture.Release();
    EXPECT_FALSE(texture.IsCreated());
    // The address serves just as a key here; the surface behind it has been destroyed and must not
    // be read.
    EXPECT_EQ(RenderSurfaceTextureMap::Get(color), nullptr);
    EXPECT_EQ(m_Device.GetFrameStats().renderTextureBytes, 0);
    // One call for the colour surface and one for the depth surface.
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kDestroyRenderSurface), 2u);
    // Released, the description may change again.
    LogRecorder log;
    texture.SetWidth(32);
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(texture.GetDataWidth(), 32);
}

// Binding creates the texture if needed, sets the viewport to the size of the chosen mip level and
// inverts the projection. Binding null goes back to the back buffer and ends the inversion.
TEST_F(RenderTextureTest, SetActiveBindsTheTextureOrTheBackBuffer)
{
    RenderTexture& texture = MakeRenderTexture(128, 64);
    texture.SetMipMap(true);
    // Level 1 of a 128 x 64 texture, hence the viewport of 64 x 32 below.
    ASSERT_TRUE(RenderTexture::SetActive(&texture, 1, -1, kRTActivateDontLoadColor));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), texture.GetColorSurface());
    EXPECT_EQ(m_Device.GetActiveRenderDepthSurface(), texture.GetDepthSurface());
    EXPECT_EQ(RenderTexture::GetActive(0), &texture);
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{0, 0, 64, 32}));
    EXPECT_TRUE(m_Device.GetInvertProjectionMatrix());

    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), m_Device.GetBackBufferColorSurface());
    EXPECT_EQ(RenderTexture::GetActive(0), nullptr);
    EXPECT_FALSE(m_Device.GetInvertProjectionMatrix());

    // Keeping the viewport leaves it alone; a device that never flips never inverts.
    GetGraphicsCaps().noTargetProjectionFlip = true;
    m_Device.SetViewport(RectInt{1, 2, 3, 4});
    ASSERT_TRUE(RenderTexture::SetActive(&texture, 0, -1, kRTActivateKeepViewport));
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{1, 2, 3, 4}));
    EXPECT_FALSE(m_Device.GetInvertProjectionMatrix());
    // Unbound before TearDown deletes the texture, as releasing an active texture logs a message.
    RenderTexture::SetActive(nullptr);
}

// Each attempt is refused and leaves the volume unbound, but the message is logged for the first
// one alone, so a caller that tries every frame does not fill the log.
TEST_F(RenderTextureTest, AVolumeTextureCannotBeTheTargetAndSaysSoOnce)
{
    RenderTexture& volume = MakeRenderTexture(32, 32);
    volume.SetDimension(3);
    LogRecorder log;
    EXPECT_FALSE(RenderTexture::SetActive(&volume));
    EXPECT_FALSE(RenderTexture::SetActive(&volume));
    EXPECT_EQ(log.Count("3D RenderTexture cannot be set as active render target"), 1);
    EXPECT_NE(RenderTexture::GetActive(0), &volume);
}

// The device must not go on drawing into destroyed surfaces, so Release first binds the back
// buffer. It still logs the case, because the caller released a target that was in use.
TEST_F(RenderTextureTest, ReleasingTheActiveTextureBindsTheBackBuffer)
{
    RenderTexture& texture = MakeRenderTexture();
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    LogRecorder log;
    texture.Release();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Releasing render texture that is set to be RenderTexture.active!");
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), m_Device.GetBackBufferColorSurface());
    EXPECT_FALSE(texture.IsCreated());
}

// Drawing goes to the multisampled surface, while sampling reads the resolve surface, so the
// samples have to be copied across once drawing is over. Binding another target is what triggers
// this, not Release or the first use as a texture.
TEST_F(RenderTextureTest, AMultisampledTargetIsResolvedWhenItStopsBeingBound)
{
    RenderTexture& multisampled = MakeRenderTexture();
    // Set before the first SetActive, which creates the texture and with it the resolve surface.
    multisampled.SetAntiAliasing(4);
    RenderTexture& plain = MakeRenderTexture();
    ASSERT_TRUE(RenderTexture::SetActive(&multisampled));
    ASSERT_NE(multisampled.GetResolveSurface(), nullptr);
    EXPECT_TRUE(m_Device.resolves.empty());
    // Binding it again resolves nothing; binding another target resolves it once.
    ASSERT_TRUE(RenderTexture::SetActive(&multisampled));
    EXPECT_TRUE(m_Device.resolves.empty());
    ASSERT_TRUE(RenderTexture::SetActive(&plain));
    ASSERT_EQ(m_Device.resolves.size(), 1u);
    EXPECT_EQ(m_Device.resolves[0].first, multisampled.GetColorSurface());
    EXPECT_EQ(m_Device.resolves[0].second, multisampled.GetResolveSurface());
    RenderTexture::SetActive(nullptr);
}

// A negative origin is moved to 0 and the size shrinks by the same amount: from -10, -4 a grab of
// 64 x 32 keeps 54 x 28. A size beyond the texture is cut to the texture's own size, without
// taking off the origin, so 500 x 500 at 5, 6 gives 64 x 32. A rectangle that ends left of or
// above 0 grabs nothing, and the row with the extreme integers checks that this also holds at the
// limits of the type.
TEST_F(RenderTextureTest, GrabsAreCutToTheTexture)
{
    const struct
    {
        int32_t x, y, width, height;
        // What the device is expected to receive; not read for rows that grab nothing.
        int32_t grabX, grabY, grabWidth, grabHeight;
        bool grabbed;
    } rows[] = {
        {0, 0, 64, 32, 0, 0, 64, 32, true},
        {-10, -4, 64, 32, 0, 0, 54, 28, true},
        {5, 6, 500, 500, 5, 6, 64, 32, true},
        {-100, 0, 50, 10, 0, 0, 0, 0, false},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 0, 0, false},
    };
    RenderTexture& texture = MakeRenderTexture(64, 32);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y << ", " << row.width << " x " << row.height);
        // The device collects grabs across the rows, so the list is emptied to leave at most this
        // row's.
        m_Device.grabs.clear();
        texture.GrabPixels(row.x, row.y, row.width, row.height);
        ASSERT_EQ(m_Device.grabs.size(), row.grabbed ? 1u : 0u);
        if (!row.grabbed)
            continue;
        const RenderTargetRecordingDevice::Grab& grab = m_Device.grabs[0];
        EXPECT_EQ(grab.color, texture.GetColorSurface());
        EXPECT_EQ(grab.x, row.grabX);
        EXPECT_EQ(grab.y, row.grabY);
        EXPECT_EQ(grab.width, row.grabWidth);
        EXPECT_EQ(grab.height, row.grabHeight);
    }
}

// The list has the texture that awoke last at its front. Awaking a listed texture again moves its
// entry and does not add a second one, so the count stays the same, and deleting a texture takes
// its entry out.
TEST_F(RenderTextureTest, AwakingAgainMovesTheTextureToTheFrontOfTheListOnce)
{
    RenderTexture& older = MakeRenderTexture();
    RenderTexture& newer = MakeRenderTexture();
    const size_t count = GetRenderTextureList().size();
    EXPECT_EQ(GetRenderTextureList().front().GetData(), &newer);
    newer.AwakeFromLoad(0);
    older.AwakeFromLoad(0);
    EXPECT_EQ(GetRenderTextureList().size(), count);
    EXPECT_EQ(GetRenderTextureList().front().GetData(), &older);
    DeleteObjectImmediately(&older);
    // The deleted texture must leave m_Textures as well, or TearDown would delete it a second
    // time. older was made just before newer, so it is the last but one: index 0 of 2.
    m_Textures.erase(m_Textures.begin() + static_cast<ptrdiff_t>(m_Textures.size() - 2));
    EXPECT_EQ(GetRenderTextureList().size(), count - 1);
}

// At file level because the callback is a plain function and has nowhere to carry a list of its
// own.
std::vector<RenderSurfaceBase*> s_LostSurfaces;

void KeepLostSurface(RenderSurfaceBase& surface)
{
    s_LostSurfaces.push_back(&surface);
}

// The device-lost event is given a function to be called with each surface that exists. A texture
// that was not created has none to hand over.
TEST_F(RenderTextureTest, ALostDeviceIsHandedEverySurfaceOfTheCreatedTextures)
{
    RenderTexture& created = MakeRenderTexture(64, 32);
    // Listed but not created, so that the comparison below fails if textures without surfaces are
    // reported.
    MakeRenderTexture(16, 16);
    ASSERT_TRUE(created.Create());
    // The list outlives a single test, so entries of an earlier run are dropped first.
    s_LostSurfaces.clear();
    GetDeviceEventCallbacks().deviceLost.Invoke(&KeepLostSurface);
    // Compares whole vectors, so the order counts too: colour before depth.
    EXPECT_EQ(s_LostSurfaces, (std::vector<RenderSurfaceBase*>{created.GetColorSurface(), created.GetDepthSurface()}))
        << "the colour and depth surfaces of the created texture; none of the other";
    EXPECT_TRUE(created.IsCreated()) << "the texture itself stays until the device is restored";
}

// Releases active and inactive textures alike. Unlike Release on a single active texture, this
// logs nothing, but the back buffer is bound afterwards in the same way.
TEST_F(RenderTextureTest, ReleaseAllReleasesEveryListedTexture)
{
    RenderTexture& first = MakeRenderTexture();
    RenderTexture& second = MakeRenderTexture();
    ASSERT_TRUE(RenderTexture::SetActive(&first));
    ASSERT_TRUE(second.Create());
    LogRecorder log;
    RenderTexture::ReleaseAll();
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_FALSE(first.IsCreated());
    EXPECT_FALSE(second.IsCreated());
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), m_Device.GetBackBufferColorSurface());
}
}

namespace
{
// The camera fixture with a screen of 800 x 600 and one camera, which starts out not being the
// current one.
class RenderTextureCameraTest : public RenderTextureCameraTestBase
{
protected:
    RenderTextureCameraTest() : RenderTextureCameraTestBase(800, 600) {}
    void SetUp() override
    {
        // Has to come first: the scene, the screen and the camera manager must exist before a
        // camera is added.
        RenderTextureCameraTestBase::SetUp();
        m_Camera = &NewCamera();
    }

    // Belongs to the game object in m_Roots, not to this fixture, and is no longer valid once that
    // object is destroyed.
    Camera* m_Camera = nullptr;
};

// Without a current camera the viewport is the whole screen. With one, its normalized rectangle is
// scaled by the screen: 0.5 x 800 gives 400 for both left edge and width, and 0.5 x 600 gives a
// height of 300.
TEST_F(RenderTextureCameraTest, TheBackBufferViewportIsTheCurrentCamerasRectangleElseTheScreen)
{
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{0, 0, 800, 600}));
    m_Camera->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    GetCameraManager()->SetCurrentCamera(m_Camera);
    // The viewport is worked out when a target is bound, so the back buffer is bound again,
    // although it already is the target, for the new camera to take effect.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{400, 0, 400, 300}));
}

// Deleting a texture clears it from the camera that renders into it, so the camera is not left
// with a dangling pointer, and logs that it was still in use.
TEST_F(RenderTextureCameraTest, ACameraLetsGoOfAReleasedTargetTexture)
{
    ASSERT_TRUE(GetCameraManager()->IsRegistered(*m_Camera));
    RenderTexture& target = MakeRenderTexture(128, 64);
    m_Camera->SetTargetTexture(&target);
    ASSERT_EQ(m_Camera->GetTargetTexture(), &target);
    LogRecorder log;
    DeleteObjectImmediately(&target);
    // The target is the last texture made, so this takes it out of the list and keeps TearDown
    // from deleting it again.
    m_Textures.pop_back();
    EXPECT_EQ(m_Camera->GetTargetTexture(), nullptr);
    EXPECT_EQ(log.Count("Releasing render texture that is set as Camera.targetTexture!"), 1);
}
}

namespace
{
// Destroying the camera releases the surfaces of its target but not the texture object, which
// remains in m_Textures. Binding the texture later creates the surfaces anew.
TEST_F(RenderTextureCameraTest, DestroyingACameraReleasesItsTargetTextureUntilTheTextureIsUsedAgain)
{
    RenderTexture& target = MakeRenderTexture(128, 64);
    ASSERT_TRUE(target.Create());
    m_Camera->SetTargetTexture(&target);
    LogRecorder log;
    DestroyObjectHighLevel(m_Camera->GetGameObjectPtr());
    // The camera's object is the one root here and is gone, so it must not be left for TearDown to
    // destroy again. From this line on m_Camera must not be used.
    m_Roots.clear();
    EXPECT_FALSE(target.IsCreated()) << "the surfaces go with the camera";
    EXPECT_TRUE(log.Entries().empty()) << "a texture the camera held alone is no error to release";
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    EXPECT_TRUE(target.IsCreated());
    // Binds the back buffer, so that TearDown does not delete a texture that is still active.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
}
}

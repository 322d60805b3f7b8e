/*
 * Exercises the texture and render texture natives by registered name: creation, pixel access,
 * encoding and loading, screen read-back, temporary targets and sampler settings. Calls start from
 * script wrappers, and the tests follow the cached pointer to the native texture to check its
 * state. Uploads and other device work land on a recording device, whose call list several tests
 * clear and then count. Textures noted in the fixture's list of instance IDs are deleted in
 * TearDown, while that device is still installed. Errors appear in two forms, raised script
 * exceptions and log entries, and the tests tell them apart.
 */
#include "Bindings/ScreenReadPermission.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;
typedef RecordingGfxDevice::CallKind CallKind;
// The natives are looked up by string, so these signatures are a contract the compiler cannot
// check. Each must follow its native's parameter list.
typedef void (*CreateFunction)(ScriptingObjectPtr, int32_t, int32_t, int32_t, bool, bool, void*);
typedef void (*SetPixelFunction)(ScriptingObjectPtr, int32_t, int32_t, const ColorRGBAf*);
typedef void (*GetPixelBilinearFunction)(ScriptingObjectPtr, float, float, ColorRGBAf*);
typedef void (*SetPixelsFunction)(ScriptingObjectPtr, int32_t, int32_t, int32_t, int32_t, ScriptingArrayPtr, int32_t);
typedef ScriptingArrayPtr (*GetPixelsFunction)(ScriptingObjectPtr, int32_t, int32_t, int32_t, int32_t, int32_t);
typedef void (*ApplyFunction)(ScriptingObjectPtr, bool, bool);
typedef bool (*ResizeFunction)(ScriptingObjectPtr, int32_t, int32_t);
typedef void (*ReadPixelsFunction)(ScriptingObjectPtr, const Rectf*, int32_t, int32_t, bool);
typedef ScriptingArrayPtr (*EncodeFunction)(ScriptingObjectPtr);
typedef bool (*LoadImageFunction)(ScriptingObjectPtr, ScriptingArrayPtr, bool);
typedef ScriptingObjectPtr (*GetTemporaryFunction)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
typedef void (*ReleaseTemporaryFunction)(ScriptingObjectPtr);
typedef int32_t (*IntQueryFunction)(ScriptingObjectPtr);
typedef void (*SetActiveFunction)(ScriptingObjectPtr);

// The recording device, whose read-backs write each row's number into every byte of its pixels.
class RowNumberingDevice : public RecordingGfxDevice
{
public:
    // Ignores the source position and fills the destination with generated data. Row 2 of the read
    // gets the byte 2 in every channel, so a pixel's value tells which row it came from. The
    // number is stored in one byte, so rows are distinct up to 256 of them.
    bool ReadbackImage(ImageReference& image, int32_t, int32_t, int32_t width, int32_t height, int32_t destX,
                       int32_t destY) override
    {
        const int32_t bytes = GetBytesPerPixel(image.GetFormat());
        for (int32_t row = 0; row < height; ++row)
            memset(image.GetRowPtr(destY + row) + destX * bytes, row, static_cast<size_t>(width * bytes));
        return true;
    }
    void EnterFrame() { SetInsideFrame(true); }
};

// Script-made textures on the texture tests' recording device; the textures made are deleted
// after the test.
class TextureNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Setup.Install(m_Device);
    }
    // Goes through instance IDs, so each object is looked up afresh instead of through a pointer
    // kept since its creation. The device is restored after the deletes, since the textures were
    // made on it.
    void TearDown() override
    {
        for (int32_t id : m_Made)
            DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
        m_Setup.Restore();
        ObjectNativesTest::TearDown();
    }
    // Calls the creation native on a new wrapper; the texture it bound, or null.
    Texture2D* Create(ScriptingObjectPtr made, int32_t width, int32_t height, int32_t format, bool mipChain,
                      bool linear)
    {
        // The native returns nothing; its result is the texture it binds to the wrapper passed in.
        // When creation fails the wrapper stays empty, and nothing is noted for deletion.
        RegisteredNative<CreateFunction>("KestrumEngine.Texture2D::Internal_Create")(made, width, height, format,
                                                                                     mipChain, linear, nullptr);
        auto* texture = static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(made));
        if (texture != nullptr)
            m_Made.push_back(texture->GetInstanceID());
        return texture;
    }
    // Makes a bare script object with no native side, which is the state the creation native
    // expects to fill.
    static ScriptingObjectPtr NewWrapper() { return ScriptingObjectNew(GetCoreScriptingClasses()->object); }
    // A readable RGBA32 texture of the size, named, and its wrapper.
    ScriptingObjectPtr NewTexture(int32_t width, int32_t height, const char* name)
    {
        ScriptingObjectPtr made = NewWrapper();
        // One mip level and linear storage, so tests read back the channel values they wrote
        // without a chain of smaller levels.
        Texture2D* texture = Create(made, width, height, kTexFormatRGBA32, false, true);
        EXPECT_NE(texture, nullptr);
        texture->SetName(name);
        return made;
    }
    // The wrapper must have a live texture, because the cached pointer is dereferenced without a
    // check.
    static Texture2D& TextureOf(ScriptingObjectPtr made)
    {
        return *static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(made));
    }
    static ScriptingArrayPtr ColourArray(const std::vector<ColorRGBAf>& colours)
    {
        ScriptingArrayPtr array = ScriptingArrayNew(GetCoreScriptingClasses()->color, colours.size());
        // An empty array has no element 0 to take an address of, so the copy is skipped. Otherwise
        // the bytes are copied whole, which relies on the script colour having the same layout as
        // `ColorRGBAf`.
        if (!colours.empty())
            memcpy(ScriptingArrayElementAddress(array, 0, sizeof(ColorRGBAf)), colours.data(),
                   colours.size() * sizeof(ColorRGBAf));
        return array;
    }
    // The reverse of `ColourArray`: copies the script array into a vector that can be compared
    // after further native calls.
    static std::vector<ColorRGBAf> Colours(ScriptingArrayPtr array)
    {
        std::vector<ColorRGBAf> colours(ScriptingArrayLength(array));
        if (!colours.empty())
            memcpy(colours.data(), ScriptingArrayElementAddress(array, 0, sizeof(ColorRGBAf)),
                   colours.size() * sizeof(ColorRGBAf));
        return colours;
    }

    // Declared before `m_Setup`, so the device is destroyed after it.
    RowNumberingDevice m_Device;
    kestrum::test::TextureDeviceSetup m_Setup;
    // Tests that get a texture by another route than `Create` add its ID here themselves, so that
    // TearDown deletes it too.
    std::vector<int32_t> m_Made;
};

TEST_F(TextureNativesTest, ACreatedTextureHasItsStorageColourSpaceAndUploadedImage)
{
    // A full chain halves the larger side down to 1: 64, 32, 16, 8, 4, 2, 1 gives 7 levels, and 4,
    // 2, 1 gives 3. Without a chain the count is 1. The stored colour space is the opposite of the
    // linear flag: linear gives 0, otherwise 1.
    const struct
    {
        int32_t width, height, format;
        bool mipChain, linear;
        int32_t mipCount, colorSpace;
    } cases[] = {
        {64, 32, kTexFormatARGB32, true, false, 7, 1},
        {100, 60, kTexFormatRGBA32, false, true, 1, 0},
        {4, 4, kTexFormatAlpha8, true, true, 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Calls pile up on the device, so they are cleared for each case; otherwise the count of
        // one upload would include the previous cases.
        m_Device.ClearCalls();
        ScriptingObjectPtr made = NewWrapper();
        Texture2D* texture = Create(made, c.width, c.height, c.format, c.mipChain, c.linear);
        ASSERT_NE(texture, nullptr);
        // The binding works in both directions: the wrapper leads to the texture, and the texture
        // knows its wrapper.
        EXPECT_EQ(GetScriptingWrapper(texture), made);
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        EXPECT_EQ(texture->GetDataHeight(), c.height);
        EXPECT_EQ(texture->GetTextureFormat(), c.format);
        EXPECT_EQ(texture->GetMipMapCount(), c.mipCount);
        EXPECT_EQ(texture->GetStoredColorSpace(), c.colorSpace);
        // The fresh image went to the device once, as it was filled.
        ASSERT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 1u);
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        {
            if (call.kind != CallKind::kUploadTexture2D)
                continue;
            EXPECT_EQ(call.upload.width, c.width);
            EXPECT_EQ(call.upload.mipCount, c.mipCount);
            EXPECT_EQ(call.upload.format, c.format);
            // Stops the test before `front()` is called, which is undefined on an empty vector.
            ASSERT_FALSE(call.data.empty());
            EXPECT_EQ(call.data.front(), 0xCD);
        }
    }
}

TEST_F(TextureNativesTest, InvalidParametersDestroyTheTextureAndRaise)
{
    // The cases cover both sides and both kinds of bad format. Size and format problems raise the
    // same exception, so the log entry is what tells them apart.
    const struct
    {
        const char* name;
        int32_t width, height, format;
        const char* logged;
    } cases[] = {
        {"too wide", 16385, 1, kTexFormatARGB32, "Texture has out of range width / height"},
        {"negative height", 8, -1, kTexFormatARGB32, "Texture has out of range width / height"},
        {"no such format", 8, 8, 999, "TextureFormat is invalid!"},
        {"no format", 8, 8, kTexFormatNone, "TextureFormat is invalid!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Counted before the call, so that an equal count afterwards shows no half-made texture is
        // left registered.
        const size_t liveBefore = GetInstanceIDMap()->size();
        m_Device.ClearCalls();
        kestrum::test::LogEntryRecorder log;
        ScriptingObjectPtr made = NewWrapper();
        const kestrum::test::RaisedException raised =
            CatchScriptException([&] { Create(made, c.width, c.height, c.format, true, false); });
        EXPECT_EQ(raised.className, "KestrumEngine.KestrumException");
        EXPECT_EQ(raised.message, "Failed to create texture because of invalid parameters.");
        EXPECT_EQ(ScriptingObjectGetCachedPtr(made), nullptr);
        EXPECT_EQ(GetInstanceIDMap()->size(), liveBefore);
        EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 0u);
        // At least one entry is required and just the first is compared, so further log entries do
        // not fail the test.
        ASSERT_GE(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, c.logged);
    }
}

TEST_F(TextureNativesTest, PixelAccessOfAnUnreadableTextureRaisesNamingIt)
{
    ScriptingObjectPtr made = NewTexture(4, 4, "Bricks");
    // Readability is switched off after creation, so the size and the name are valid and the flag
    // is the sole reason for the refusals.
    TextureOf(made).SetIsReadable(false);
    const ColorRGBAf red(1, 0, 0, 1);
    ColorRGBAf read;
    const Rectf source(0, 0, 2, 2);
    const struct
    {
        const char* native;
        // The natives have different signatures, so each call is wrapped in a function without
        // arguments. The lambdas capture by reference, so `made`, `red`, `read` and `source` are
        // declared before the table and outlive it.
        std::function<void()> call;
    } cases[] = {
        {"SetPixel",
         [&] {
             RegisteredNative<SetPixelFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_SetPixel")(made, 0, 0, &red);
         }},
        {"GetPixelBilinear",
         [&] {
             RegisteredNative<GetPixelBilinearFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear")(
                 made, 0.5f, 0.5f, &read);
         }},
        {"SetPixels",
         [&] {
             RegisteredNative<SetPixelsFunction>("KestrumEngine.Texture2D::SetPixels")(made, 0, 0, 1, 1,
                                                                                       ColourArray({red}), 0);
         }},
        {"GetPixels",
         [&] { RegisteredNative<GetPixelsFunction>("KestrumEngine.Texture2D::GetPixels")(made, 0, 0, 1, 1, 0); }},
        {"Apply", [&] { RegisteredNative<ApplyFunction>("KestrumEngine.Texture2D::Apply")(made, true, false); }},
        {"Internal_ResizeWH",
         [&] { RegisteredNative<ResizeFunction>("KestrumEngine.Texture2D::Internal_ResizeWH")(made, 8, 8); }},
        {"ReadPixels",
         [&] {
             RegisteredNative<ReadPixelsFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_ReadPixels")(made, &source, 0,
                                                                                                       0, false);
         }},
        {"EncodeToPNG", [&] { RegisteredNative<EncodeFunction>("KestrumEngine.Texture2D::EncodeToPNG")(made); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.native);
        const kestrum::test::RaisedException raised = CatchScriptException(c.call);
        EXPECT_EQ(raised.className, "KestrumEngine.KestrumException");
        EXPECT_EQ(raised.message, "Texture 'Bricks' is not readable, the texture memory can not be accessed from "
                                  "scripts. You can make the texture readable in the Texture Import Settings.");
    }
    // The refused resize asked for 8 by 8, so a width still at 4 shows that the check comes before
    // any change.
    EXPECT_EQ(TextureOf(made).GetDataWidth(), 4);
}

TEST_F(TextureNativesTest, ABlockWrittenIsReadBackAndTheArrayMustHoldTheWholeBlock)
{
    ScriptingObjectPtr made = NewTexture(4, 4, "Canvas");
    auto setPixels = RegisteredNative<SetPixelsFunction>("KestrumEngine.Texture2D::SetPixels");
    auto getPixels = RegisteredNative<GetPixelsFunction>("KestrumEngine.Texture2D::GetPixels");
    // Channels are 0 or 1, which survive 8-bit storage exactly, so plain equality is enough. Four
    // different colours also reveal swapped rows or columns.
    const std::vector<ColorRGBAf> block = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1), ColorRGBAf(0, 0, 1, 1),
                                           ColorRGBAf(1, 1, 1, 0)};
    // The block covers columns 1 to 2 and rows 2 to 3, so it is away from the origin and touches
    // the last row.
    setPixels(made, 1, 2, 2, 2, ColourArray(block), 0);
    const std::vector<ColorRGBAf> back = Colours(getPixels(made, 1, 2, 2, 2, 0));
    ASSERT_EQ(back.size(), block.size());
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_TRUE(back[i] == block[i]) << i;

    // Too short an array, and sides whose product wraps in 32 bits, are refused before a write.
    const struct
    {
        const char* name;
        int32_t width, height;
        // 65536 * 65536 is 2 to the power 32, which is 0 in 32-bit arithmetic. An array of one
        // element would then look long enough, so the product has to be taken in a wider type.
        size_t length;
    } shortArrays[] = {{"three for four", 2, 2, 3}, {"empty", 1, 1, 0}, {"wrapping product", 65536, 65536, 1}};
    for (const auto& c : shortArrays)
    {
        SCOPED_TRACE(c.name);
        const std::vector<ColorRGBAf> colours(c.length, ColorRGBAf(0, 0, 0, 0));
        const kestrum::test::RaisedException raised =
            CatchScriptException([&] { setPixels(made, 0, 0, c.width, c.height, ColourArray(colours), 0); });
        EXPECT_EQ(raised.className, "System.ArgumentException");
        EXPECT_EQ(raised.message, "Array size must be at least width*height");
    }
    // A null array raises the same exception class as one that is too short.
    EXPECT_EQ(CatchScriptException([&] { setPixels(made, 0, 0, 1, 1, nullptr, 0); }).className,
              "System.ArgumentException");
    const std::vector<ColorRGBAf> after = Colours(getPixels(made, 1, 2, 2, 2, 0));
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_TRUE(after[i] == block[i]) << i;

    // A block larger than the texture is refused without an array of its size.
    const struct
    {
        const char* name;
        int32_t width, height;
        const char* logged;
    } badBlocks[] = {{"huge", 65536, 65536, "Texture rectangle is out of bounds"},
                     {"negative", -2, 3, "Width and height must be positive"}};
    for (const auto& c : badBlocks)
    {
        SCOPED_TRACE(c.name);
        kestrum::test::LogEntryRecorder log;
        ScriptingArrayPtr result = getPixels(made, 0, 0, c.width, c.height, 0);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(ScriptingArrayLength(result), 0u);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, c.logged);
    }
}

TEST_F(TextureNativesTest, LevelsAndCoordinatesFromScriptCodeOutsideEveryRangeAreRefusedOrWrapped)
{
    ScriptingObjectPtr made = NewTexture(4, 4, "Far");
    auto setPixels = RegisteredNative<SetPixelsFunction>("KestrumEngine.Texture2D::SetPixels");
    auto getPixels = RegisteredNative<GetPixelsFunction>("KestrumEngine.Texture2D::GetPixels");
    const std::vector<ColorRGBAf> one = {ColorRGBAf(1, 0, 0, 1)};
    // Puts a known red into texel 0, which serves both the check that no write got through and the
    // sampling below.
    setPixels(made, 0, 0, 1, 1, ColourArray(one), 0);
    // The texture has a single level, so 1 is the first index past the end. The two extremes would
    // overflow if the native did arithmetic on them before the range check.
    for (const int32_t mip : {1, -1, INT32_MAX, INT32_MIN})
    {
        SCOPED_TRACE(mip);
        kestrum::test::LogEntryRecorder log;
        setPixels(made, 0, 0, 1, 1, ColourArray({ColorRGBAf(0, 1, 0, 1)}), mip);
        EXPECT_EQ(ScriptingArrayLength(getPixels(made, 0, 0, 1, 1, mip)), 1u);
        // One entry comes from the refused write and one from the refused read. The read still
        // returns an array of the requested length, 1.
        ASSERT_EQ(log.Count(), 2);
        EXPECT_EQ(log.Entries()[0].message, "Invalid mip level");
        EXPECT_EQ(log.Entries()[1].message, "Invalid mip level");
    }
    EXPECT_TRUE(Colours(getPixels(made, 0, 0, 1, 1, 0))[0] == one[0]) << "no level was written";

    // Far coordinates wrap (the default addressing) to the texel they stand for; NaN samples texel 0.
    auto bilinear =
        RegisteredNative<GetPixelBilinearFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear");
    // Floats this large have no fractional part, so wrapping takes them to exactly 0 and the
    // sample lands on texel 0. Converting them straight to an integer would be undefined, as it
    // would for NaN.
    for (const float u : {8e30f, -8e30f, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(u);
        ColorRGBAf sampled;
        bilinear(made, u, 0.0f, &sampled);
        EXPECT_TRUE(sampled == one[0]);
    }

    // A read-back rectangle beyond the int range saturates and clips to nothing.
    ScriptingObjectPtr target = NewWrapper();
    ASSERT_NE(Create(target, 4, 4, kTexFormatARGB32, false, true), nullptr);
    auto readPixels = RegisteredNative<ReadPixelsFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_ReadPixels");
    // The left edge is -2.5e38 and the right edge -2.5e38 + 3e38 = 5e37. Both are finite floats,
    // but they lie beyond the int range on opposite sides, and the height is not a number at all.
    const Rectf far(-2.5e38f, 0.0f, 3e38f, std::numeric_limits<float>::quiet_NaN());
    // Just the absence of an exception is checked, not the pixels.
    EXPECT_EQ(CatchScriptException([&] { readPixels(target, &far, 0, 0, false); }).className, "none");
}

TEST_F(TextureNativesTest, AnEncodedTextureLoadsIntoAnother)
{
    // Sides of 3 and 5 reveal a swap of width and height, and the texel set below at (2, 4) is the
    // last one of both, so a flipped image would not match.
    ScriptingObjectPtr source = NewTexture(3, 5, "Source");
    const ColorRGBAf green(0, 1, 0, 1);
    RegisteredNative<SetPixelFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_SetPixel")(source, 2, 4, &green);
    // No `Apply` comes between the write and the encoding, so the encoder has to see the pixel as
    // it was set.
    ScriptingArrayPtr png = RegisteredNative<EncodeFunction>("KestrumEngine.Texture2D::EncodeToPNG")(source);
    // A PNG file starts with an 8-byte signature, so anything useful is longer than that. The next
    // check compares its first four bytes.
    ASSERT_GT(ScriptingArrayLength(png), 8u);
    EXPECT_EQ(memcmp(ScriptingArrayElementAddress8(png, 0), "\x89PNG", 4), 0);

    // The target starts at 1 by 1, so the sizes checked below show that loading resizes the
    // texture to the image.
    ScriptingObjectPtr target = NewTexture(1, 1, "Target");
    EXPECT_TRUE(RegisteredNative<LoadImageFunction>("KestrumEngine.Texture2D::LoadImage")(target, png, false));
    EXPECT_EQ(TextureOf(target).GetDataWidth(), 3);
    EXPECT_EQ(TextureOf(target).GetDataHeight(), 5);
    const std::vector<ColorRGBAf> pixel =
        Colours(RegisteredNative<GetPixelsFunction>("KestrumEngine.Texture2D::GetPixels")(target, 2, 4, 1, 1, 0));
    ASSERT_EQ(pixel.size(), 1u);
    EXPECT_TRUE(pixel[0] == green);
}

TEST_F(TextureNativesTest, LoadImageAnswersFalseWhenTheBytesDidNotLoad)
{
    ScriptingObjectPtr target = NewTexture(1, 1, "Target");
    auto loadImage = RegisteredNative<LoadImageFunction>("KestrumEngine.Texture2D::LoadImage");
    // Covers no data, a signature cut off after four bytes, and bytes that are no image. Their
    // lengths 0, 4 and 5 differ, so the trace identifies the case.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{0x89, 'P', 'N', 'G'}, std::vector<uint8_t>{1, 2, 3, 4, 5}})
    {
        SCOPED_TRACE(bytes.size());
        ScriptingArrayPtr array = ScriptingArrayNew(GetScriptingManager().GetCommonClasses().byteClass, bytes.size());
        if (!bytes.empty())
            memcpy(ScriptingArrayElementAddress(array, 0, 1), bytes.data(), bytes.size());
        EXPECT_FALSE(loadImage(target, array, false));
        // A failed load still changes the target: it goes from 1 to 8 wide in the first round and
        // has to stay 8 in the later ones. Callers cannot count on the old content after a false
        // result.
        EXPECT_EQ(TextureOf(target).GetDataWidth(), 8) << "the placeholder";
    }
}

TEST_F(TextureNativesTest, TheWhiteTextureIsOneEngineTextureWithOneWrapper)
{
    typedef ScriptingObjectPtr (*StaticGetter)();
    const auto white = RegisteredNative<StaticGetter>("KestrumEngine.Texture2D::get_whiteTexture");
    ScriptingObjectPtr first = white();
    ASSERT_NE(first, nullptr);
    Texture2D& texture = TextureOf(first);
    // This texture did not come from `Create`, so its ID is added by hand for TearDown to delete.
    m_Made.push_back(texture.GetInstanceID());
    EXPECT_STREQ(texture.GetName(), "KestrumWhite");
    EXPECT_EQ(RegisteredNative<IntQueryFunction>("KestrumEngine.Texture::Internal_GetWidth")(first), 4);
    // Asking again must return the same wrapper, so the getter does not build a new texture or
    // script object for each call.
    EXPECT_EQ(white(), first);
    const std::vector<ColorRGBAf> pixels =
        Colours(RegisteredNative<GetPixelsFunction>("KestrumEngine.Texture2D::GetPixels")(first, 0, 0, 4, 4, 0));
    ASSERT_EQ(pixels.size(), 16u);
    // Index 5 is column 1 of row 1 in a 4 by 4 image, so a texel away from the edges is checked.
    EXPECT_TRUE(pixels[5] == ColorRGBAf(1, 1, 1, 1));
}

TEST_F(TextureNativesTest, ReadPixelsKeepsTheReadRowsInOrderUnlessTheDeviceInvertsItsProjection)
{
    m_Device.EnterFrame();
    auto readPixels = RegisteredNative<ReadPixelsFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_ReadPixels");
    auto getPixels = RegisteredNative<GetPixelsFunction>("KestrumEngine.Texture2D::GetPixels");
    const struct
    {
        bool inverted;
        // Rows are numbered 0 to 3 by the device. In the normal case the bottom row reads 0 and
        // the top 3; with an inverted projection the image is flipped, so the bottom reads 3 and
        // the top 3 - 3 = 0.
        int32_t bottomRow;
    } cases[] = {{false, 0}, {true, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inverted);
        m_Device.SetInvertProjectionMatrix(c.inverted);
        // Each case gets its own target, so rows left over from the first read cannot pass for
        // those of the second.
        ScriptingObjectPtr target = NewWrapper();
        ASSERT_NE(Create(target, 4, 4, kTexFormatARGB32, false, true), nullptr);
        const Rectf source(0, 0, 4, 4);
        kestrum::test::LogEntryRecorder log;
        readPixels(target, &source, 0, 0, false);
        EXPECT_EQ(log.Count(), 0);
        const std::vector<ColorRGBAf> column = Colours(getPixels(target, 0, 0, 1, 4, 0));
        ASSERT_EQ(column.size(), 4u);
        // The channel comes back as a fraction of 255, so multiplying and rounding recovers the
        // row number. All bytes of a pixel are equal, so the channel order of the format does not
        // matter.
        EXPECT_EQ(std::lround(column[0].r * 255.0f), c.bottomRow);
        EXPECT_EQ(std::lround(column[3].r * 255.0f), 3 - c.bottomRow);
    }
    m_Device.SetInvertProjectionMatrix(false);
}

// The permission is process-wide and never comes back, so this is the only test that clears it.
TEST_F(TextureNativesTest, ReadPixelsAfterAnUnauthorisedDownloadKeepsRaising)
{
    ScriptingObjectPtr made = NewTexture(4, 4, "Readable");
    // By default gtest runs the tests of a suite in the order they are defined, and those that
    // expect `ReadPixels` to work stand above this one. A new one added below it would raise in
    // the same process.
    RevokeScreenReadPermission();
    const Rectf source(0, 0, 2, 2);
    auto readPixels = RegisteredNative<ReadPixelsFunction>("KestrumEngine.Texture2D::INTERNAL_CALL_ReadPixels");
    // The second attempt shows that raising does not reset the state. The texture itself is
    // readable, so the refusal is about the permission.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const kestrum::test::RaisedException raised =
            CatchScriptException([&] { readPixels(made, &source, 0, 0, false); });
        EXPECT_EQ(raised.className, "System.Security.SecurityException");
        EXPECT_EQ(raised.message, "Reading from the screen is not allowed when you have used a downloaded texture "
                                  "without proper crossdomain.xml authorization");
    }
}

TEST_F(TextureNativesTest, TemporaryRenderTexturesTakeTheirDepthKindFromTheBits)
{
    auto getTemporary = RegisteredNative<GetTemporaryFunction>("KestrumEngine.RenderTexture::GetTemporary");
    auto release = RegisteredNative<ReleaseTemporaryFunction>("KestrumEngine.RenderTexture::ReleaseTemporary");
    const struct
    {
        // The bit count is rounded up to a supported depth: 1 to 16 becomes 16, and 17 to 24
        // becomes 24. The negative value gives no depth buffer instead of an error.
        int32_t bits, kind;
    } cases[] = {{24, kRTDepth24}, {16, kRTDepth16}, {-5, kRTDepthNone}, {1, kRTDepth16}, {17, kRTDepth24}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bits);
        ScriptingObjectPtr wrapper = getTemporary(32, 16, c.bits, kRTFormatARGB32, 0, 1);
        ASSERT_NE(wrapper, nullptr);
        auto* texture = static_cast<RenderTexture*>(ScriptingObjectGetCachedPtr(wrapper));
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDepthFormat(), c.kind);
        EXPECT_EQ(texture->GetDataWidth(), 32);
        EXPECT_EQ(texture->GetDataHeight(), 16);
        // The ID is read before the release, while the test still holds the texture as its own.
        m_Made.push_back(texture->GetInstanceID());
        release(wrapper);
        // The recorder starts after the first release, so the single entry belongs to the second
        // one. Releasing twice is logged, not raised.
        kestrum::test::LogEntryRecorder log;
        release(wrapper);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message,
                  "Attempting to release RenderTexture that were not gotten as a temp buffer");
    }
    // Nothing is checked after this call; it has to return without a crash or an exception.
    release(nullptr);
    // Samples the pool does not make give null.
    EXPECT_EQ(getTemporary(32, 16, 24, kRTFormatARGB32, 0, 3), nullptr);
}

TEST_F(TextureNativesTest, SizeAndFormatQueriesAnswerForLiveTexturesAndRaiseForMissingOnes)
{
    ScriptingObjectPtr texture = NewTexture(12, 6, "Sized");
    // The 2 in the fourth argument is the format, and `get_format` must answer with the same
    // number. Width and height differ for both textures, so a getter returning the wrong side is
    // noticed.
    ScriptingObjectPtr target =
        RegisteredNative<GetTemporaryFunction>("KestrumEngine.RenderTexture::GetTemporary")(20, 10, 0, 2, 0, 1);
    ASSERT_NE(target, nullptr);
    m_Made.push_back(static_cast<Object*>(ScriptingObjectGetCachedPtr(target))->GetInstanceID());
    const struct
    {
        const char* native;
        ScriptingObjectPtr receiver;
        int32_t value;
    } cases[] = {
        {"KestrumEngine.Texture::Internal_GetWidth", texture, 12},
        {"KestrumEngine.Texture::Internal_GetHeight", texture, 6},
        {"KestrumEngine.RenderTexture::Internal_GetWidth", target, 20},
        {"KestrumEngine.RenderTexture::Internal_GetHeight", target, 10},
        {"KestrumEngine.RenderTexture::get_format", target, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.native);
        auto query = RegisteredNative<IntQueryFunction>(c.native);
        EXPECT_EQ(query(c.receiver), c.value);
        // A null receiver raises here with an empty message, unlike the pixel natives, whose
        // exceptions carry a text.
        const kestrum::test::RaisedException raised = CatchScriptException([&] { query(nullptr); });
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
    RegisteredNative<ReleaseTemporaryFunction>("KestrumEngine.RenderTexture::ReleaseTemporary")(target);
}

TEST_F(TextureNativesTest, FilterModeChangesReapplyTheSamplerOnlyWhenTheyDiffer)
{
    ScriptingObjectPtr texture = NewTexture(8, 8, "Filtered");
    auto setFilterMode =
        RegisteredNative<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Texture::set_filterMode");
    // Brings the filter mode to a known value first, whatever the default was, so that the
    // repeated call below is certain to change nothing.
    setFilterMode(texture, 0);
    EXPECT_EQ(TextureOf(texture).GetSettings().m_FilterMode, 0);
    m_Device.ClearCalls();
    setFilterMode(texture, 0);
    // Taken before the next change, because the call list keeps growing; afterwards the two calls
    // could not be told apart.
    const size_t unchanged = m_Device.GetCalls().size();
    setFilterMode(texture, 2);
    EXPECT_EQ(TextureOf(texture).GetSettings().m_FilterMode, 2);
    EXPECT_EQ(unchanged, 0u);
    // Just the presence of device work is required, not a particular number or kind of calls.
    EXPECT_GT(m_Device.GetCalls().size(), 0u);

    Vector2f texel;
    RegisteredNative<void (*)(ScriptingObjectPtr, Vector2f*)>("KestrumEngine.Texture::INTERNAL_get_texelSize")(texture,
                                                                                                               &texel);
    // The texel size is one divided by the side, so 1/8 for this 8 by 8 texture.
    EXPECT_FLOAT_EQ(texel.x, 1.0f / 8);
    EXPECT_FLOAT_EQ(texel.y, 1.0f / 8);
}
}

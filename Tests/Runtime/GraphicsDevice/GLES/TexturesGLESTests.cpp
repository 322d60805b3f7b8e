/*
 * Runs the GLES device's texture calls against a scripted driver and compares the GL calls that
 * come out with expected lists. A test builds a ScriptedDevice from a driver profile and a level,
 * passes a step to CallsOf to get the calls made during it, narrows them with OnlyCalls and hands
 * them to ExpectCalls. State a step depends on, such as an earlier upload under the same ID, is
 * set up before it and stays out of its record. The upload descriptions point into vectors owned
 * by the test, which must outlive the step.
 */
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/SparseTexturesGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
// Borrows the vector's memory, so the vector must live until the device call returns. The size is
// the vector's real byte count and is not checked against the dimensions here, which lets a test
// describe more levels than it has data for.
GfxTextureUpload Upload(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t mipCount,
                        int32_t format)
{
    GfxTextureUpload upload;
    upload.data = pixels.data();
    upload.size = pixels.size();
    upload.width = width;
    upload.height = height;
    upload.mipCount = mipCount;
    upload.format = format;
    return upload;
}

// A 32-bit RGBA rectangle of a level.
GfxTextureSubUpload SubUpload(const std::vector<uint8_t>& pixels, int32_t mipLevel, int32_t x, int32_t y, int32_t width,
                              int32_t height)
{
    // As with Upload, the pointer is borrowed and the size is that of the whole vector, so the
    // rectangle may need fewer bytes than are given, or more.
    GfxTextureSubUpload upload;
    upload.data = pixels.data();
    upload.size = pixels.size();
    upload.mipLevel = mipLevel;
    upload.x = x;
    upload.y = y;
    upload.width = width;
    upload.height = height;
    upload.format = 4;
    return upload;
}

// Storage that is allocated by a call outside this list is filtered out, so the expected lists
// hold just the sub-image calls. A glTexImage2D or a compressed upload in their place would still
// show up and fail the comparison.
const std::vector<std::string> kUploadCalls = {"glTexImage2D", "glTexSubImage2D", "glTexImage3D", "glTexSubImage3D",
                                               "glCompressedTexImage2D"};

TEST(TexturesGLESTest, TrilinearFilteringWithoutMipMapsIsBilinear)
{
    // A minification filter that reads mip maps can leave a texture without them incomplete in GL,
    // and it then does not sample its image. The expected GL_TEXTURE_MIN_FILTER is therefore plain
    // GL_LINEAR. The wrap mode is expected for R as well, even though the target is 2D.
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    const std::vector<GLCall> calls = OnlyCalls(
        scripted.CallsOf([](GfxDeviceGLES& d) { d.SetTextureParams(TextureID{7}, 2, 2, 0, 0, false, 0, 0.0f, 2); }),
        {"glTexParameteri"});
    ExpectCalls(calls, {Call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT}),
                        Call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT}),
                        Call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_REPEAT}),
                        Call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}),
                        Call("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR})});
}

TEST(TexturesGLESTest, UploadsSendEveryLevelOfEveryFaceInOrder)
{
    struct Case
    {
        const char* name;
        int32_t width;
        int32_t height;
        int32_t mipCount;
        int32_t format;
        // 2 plain, 3 volume (depth 2), 4 cube.
        int32_t dimension;
        // An expectation may stop short of the call's full argument list. The cube row gives the
        // face target alone, so it checks which faces are sent and in what order, not their sizes.
        std::vector<GLCall> uploads;
    };
    // Each level halves the one before and stops at 1 in every direction: 4 x 2 is followed by 2 x
    // 1, a 4 x 4 x 2 volume by 2 x 2 x 1, and a 1 x 1 texture stays 1 x 1 for all three levels.
    const Case cases[] = {
        {"a 1 x 1 texture with three levels uploads three 1 x 1 levels",
         1,
         1,
         3,
         4,
         2,
         {Call("glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 1, 1}),
          Call("glTexSubImage2D", {GL_TEXTURE_2D, 1, 0, 0, 1, 1}),
          Call("glTexSubImage2D", {GL_TEXTURE_2D, 2, 0, 0, 1, 1})}},
        {"a 4 x 2 RGB565 texture with two levels",
         4,
         2,
         2,
         7,
         2,
         {Call("glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 4, 2}),
          Call("glTexSubImage2D", {GL_TEXTURE_2D, 1, 0, 0, 2, 1})}},
        {"ARGB32 is converted and uploaded as RGBA32",
         2,
         2,
         1,
         5,
         2,
         {Call("glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE})}},
        {"half-float RGBA", 2, 2, 1, 17, 2, {Call("glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA})}},
        {"a volume uploads each level with its depth",
         4,
         4,
         2,
         4,
         3,
         {Call("glTexSubImage3D", {GL_TEXTURE_3D, 0, 0, 0, 0, 4, 4, 2}),
          Call("glTexSubImage3D", {GL_TEXTURE_3D, 1, 0, 0, 0, 2, 2, 1})}},
        {"an ARGB32 volume is converted slice by slice and uploaded as RGBA32",
         4,
         4,
         2,
         5,
         3,
         {Call("glTexSubImage3D", {GL_TEXTURE_3D, 0, 0, 0, 0, 4, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE}),
          Call("glTexSubImage3D", {GL_TEXTURE_3D, 1, 0, 0, 0, 2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE})}},
        {"a cube map uploads its faces +X, -X, +Y, -Y, +Z, -Z",
         2,
         2,
         1,
         4,
         4,
         {Call("glTexSubImage2D", {GL_TEXTURE_CUBE_MAP_POSITIVE_X}),
          Call("glTexSubImage2D", {GL_TEXTURE_CUBE_MAP_NEGATIVE_X}),
          Call("glTexSubImage2D", {GL_TEXTURE_CUBE_MAP_POSITIVE_Y}),
          Call("glTexSubImage2D", {GL_TEXTURE_CUBE_MAP_NEGATIVE_Y}),
          Call("glTexSubImage2D", {GL_TEXTURE_CUBE_MAP_POSITIVE_Z}),
          Call("glTexSubImage2D", {GL_TEXTURE_CUBE_MAP_NEGATIVE_Z})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new device for each case lets ID 3 be a plain texture, a volume or a cube map without
        // meeting the previous case's texture.
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        // More than any case needs: the largest, the 4 x 4 x 2 volume with two levels, takes 128 +
        // 16 = 144 bytes. Spare bytes at the end must not make an upload fail.
        std::vector<uint8_t> pixels(4096, 0x5A);
        const GfxTextureUpload upload = Upload(pixels, c.width, c.height, c.mipCount, c.format);
        // The volume's depth of 2 is passed beside the description, which has no field set for it.
        // The 2D upload is the one whose result is checked.
        const std::vector<GLCall> calls = scripted.CallsOf([&](GfxDeviceGLES& d) {
            if (c.dimension == 4)
                d.UploadTextureCube(TextureID{3}, upload);
            else if (c.dimension == 3)
                d.UploadTexture3D(TextureID{3}, upload, 2);
            else
                EXPECT_TRUE(d.UploadTexture2D(TextureID{3}, upload));
        });
        ExpectCalls(OnlyCalls(calls, kUploadCalls), c.uploads);
    }
}

TEST(TexturesGLESTest, DataThatEndsInsideALevelStopsTheUploadThere)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    // Level 0 of 4 x 4 RGBA32 takes 64 bytes, level 1 16 more: 70 bytes end inside level 1.
    std::vector<uint8_t> pixels(70, 1);
    LogEntryRecorder log;
    // Starts as true so that the check below passes only if the device really returned false.
    bool uploaded = true;
    const std::vector<GLCall> calls = scripted.CallsOf(
        [&](GfxDeviceGLES& d) { uploaded = d.UploadTexture2D(TextureID{5}, Upload(pixels, 4, 4, 3, 4)); });
    EXPECT_FALSE(uploaded);
    // Levels are measured and sent one at a time, so level 0 has already reached GL when level 1
    // turns out to be short. A failed upload can therefore leave the first levels filled.
    ExpectCalls(OnlyCalls(calls, kUploadCalls), {Call("glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 4, 4})});
    // This has to be an ASSERT, because the next line reads entry 0.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].message.find("ends inside mip level 1"), std::string::npos) << log.Entries()[0].message;

    // A rectangle larger than its data is refused before GL sees it.
    const GfxTextureSubUpload sub = SubUpload(pixels, 0, 0, 0, 8, 8);
    // At 4 bytes a pixel, 8 x 8 needs 256 bytes and the vector has 70.
    EXPECT_TRUE(OnlyCalls(scripted.CallsOf([&](GfxDeviceGLES& d) { d.UploadTextureSubData2D(TextureID{5}, sub); }),
                          kUploadCalls)
                    .empty());
}

TEST(TexturesGLESTest, SubRectanglesMustLieInsideTheirLevel)
{
    struct Case
    {
        const char* name;
        int32_t mipLevel;
        int32_t x;
        int32_t y;
        // Used for both width and height.
        int32_t size;
        bool uploaded;
    };
    // The texture is 8 x 4: level 1 is 4 x 2, level 3 is 1 x 1.
    const Case cases[] = {
        {"inside level 0", 0, 4, 2, 2, true},
        {"past the right edge of level 0", 0, 7, 0, 2, false},
        {"past the top of level 0", 0, 0, 3, 2, false},
        {"the whole of level 1", 1, 2, 0, 2, true},
        {"past the top of level 1", 1, 0, 1, 2, false},
        {"the single texel of level 3", 3, 0, 0, 1, true},
        {"a level that does not exist", 31, 0, 0, 1, false},
    };
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    const std::vector<uint8_t> level0(8 * 4 * 4, 1);
    // The device has to know the texture's size before it can check a rectangle. One level is
    // uploaded, yet rectangles of levels 1 and 3 are accepted below: the limits are worked out
    // from the 8 x 4 base size, not from the number of levels sent. At level 3 the height 4 would
    // shift down to 0 and is held at 1.
    ASSERT_TRUE(scripted.Device().UploadTexture2D(TextureID{6}, Upload(level0, 8, 4, 1, 4)));
    // Enough for the largest rectangle, 2 x 2 at 4 bytes a pixel, so a refusal comes from the
    // position or the level and not from short data.
    const std::vector<uint8_t> pixels(2 * 2 * 4, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GfxTextureSubUpload sub = SubUpload(pixels, c.mipLevel, c.x, c.y, c.size, c.size);
        // Made anew for each case, so the count covers this case's step alone.
        LogEntryRecorder log;
        const std::vector<GLCall> uploads = OnlyCalls(
            scripted.CallsOf([&](GfxDeviceGLES& d) { d.UploadTextureSubData2D(TextureID{6}, sub); }), kUploadCalls);
        if (c.uploaded)
        {
            // The call's arguments are doubles, and a braced list does not accept a run-time
            // integer as a double without a cast.
            ExpectCalls(uploads, {Call("glTexSubImage2D", {GL_TEXTURE_2D, static_cast<double>(c.mipLevel),
                                                           static_cast<double>(c.x), static_cast<double>(c.y),
                                                           static_cast<double>(c.size), static_cast<double>(c.size)})});
            EXPECT_EQ(log.Count(), 0);
        }
        else
        {
            // A refused rectangle must make no upload call and leave exactly one log entry. An
            // accepted one leaves the log empty.
            EXPECT_TRUE(uploads.empty()) << CallNames(uploads);
            EXPECT_EQ(log.Count(), 1);
        }
    }

    // A texture made elsewhere has no size here: its rectangles are GL's to check.
    scripted.Device().RegisterNativeTexture(TextureID{6}, reinterpret_cast<void*>(uintptr_t{900}), 2);
    // An x of 100 is far outside the 8 x 4 size recorded for ID 6 by the upload above. That the
    // call still goes through shows that registering a native texture replaces that record.
    const GfxTextureSubUpload outside = SubUpload(pixels, 0, 100, 0, 2, 2);
    EXPECT_EQ(OnlyCalls(scripted.CallsOf([&](GfxDeviceGLES& d) { d.UploadTextureSubData2D(TextureID{6}, outside); }),
                        kUploadCalls)
                  .size(),
              1u);
    scripted.Device().UnregisterNativeTexture(TextureID{6});
}

TEST(TexturesGLESTest, CompressedFormatsTheDeviceCannotSampleAreDecodedAndSentAsRGBA)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GraphicsCapabilities& caps = GetGraphicsCaps();
    // The caps are shared state that outlives this test, so the old value is kept and put back as
    // soon as the upload is done.
    const bool etcSupported = caps.textureFormatSupport[kTexFormatETC_RGB4];
    caps.textureFormatSupport[kTexFormatETC_RGB4] = false;
    // 8 x 8 and 4 x 4 levels: four blocks and one.
    std::vector<uint8_t> blocks(40, 0);
    // Must exist before the upload, since the warning is printed during it.
    ConsoleCapture console;
    bool uploaded = false;
    // ETC RGB4 takes 8 bytes for each 4 x 4 block, so the five blocks fill the 40 bytes exactly:
    // 32 for level 0 and 8 for level 1.
    const std::vector<GLCall> calls = scripted.CallsOf([&](GfxDeviceGLES& d) {
        uploaded = d.UploadTexture2D(TextureID{6}, Upload(blocks, 8, 8, 2, kTexFormatETC_RGB4));
    });
    caps.textureFormatSupport[kTexFormatETC_RGB4] = etcSupported;
    EXPECT_TRUE(uploaded);
    // The decoded levels go through the uncompressed call with their full pixel sizes. A
    // glCompressedTexImage2D would also pass the filter and fail here.
    ExpectCalls(OnlyCalls(calls, kUploadCalls),
                {Call("glTexSubImage2D", {GL_TEXTURE_2D, 0, 0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE}),
                 Call("glTexSubImage2D", {GL_TEXTURE_2D, 1, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE})});
    // The whole text is compared, so two decoded levels must give one warning, not two.
    EXPECT_EQ(console.Text(), "WARNING: ETC texture format is not supported, decompressing texture\n");
}

TEST(TexturesGLESTest, ATextureNeverUploadedBindsNameZeroAndADeletedOneReachesGLAgain)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    std::vector<uint8_t> pixels(16, 0);
    // Uploading leaves this texture bound on unit 0. The bind of name 0 below is then a real
    // change; a bind that repeats what the unit already holds is not sent.
    scripted.Device().UploadTexture2D(TextureID{4}, Upload(pixels, 2, 2, 1, 4));
    const GfxTextureBinding never{0, 0, TextureID{99}};
    ExpectCalls(OnlyCalls(scripted.CallsOf([&](GfxDeviceGLES& d) { d.SetTextures(kShaderStageFragment, 1, &never); }),
                          {"glBindTexture"}),
                {Call("glBindTexture", {GL_TEXTURE_2D, 0})});

    // Puts the texture on two units, so that deleting it has to clear the device's record of both.
    const GfxTextureBinding bindings[2] = {{0, 0, TextureID{4}}, {5, 0, TextureID{4}}};
    scripted.Device().SetTextures(kShaderStageFragment, 2, bindings);
    // GL unbinds a deleted texture and may give its name to the next one created. If the device
    // still remembered the old name on unit 5, the new texture could look as if it were already
    // bound there and its bind would be skipped.
    scripted.Device().DeleteTexture(TextureID{4});
    scripted.Device().UploadTexture2D(TextureID{8}, Upload(pixels, 2, 2, 1, 4));
    const GfxTextureBinding again[2] = {{0, 0, TextureID{8}}, {5, 0, TextureID{8}}};
    const std::vector<GLCall> binds = OnlyCalls(
        scripted.CallsOf([&](GfxDeviceGLES& d) { d.SetTextures(kShaderStageFragment, 2, again); }), {"glBindTexture"});
    // Unit 0 already holds the new texture from its upload; unit 5 must be bound again.
    ASSERT_EQ(binds.size(), 1u) << CallNames(binds);
    // A deleted ID no longer leads to a GL name.
    EXPECT_EQ(scripted.Device().GetNativeTexturePointer(TextureID{4}), nullptr);
}

TEST(TexturesGLESTest, ARegisteredNativeTextureIsBoundAsTheKindItWasGiven)
{
    const struct
    {
        int32_t dimension;
        double target;
    } rows[] = {{2, GL_TEXTURE_2D}, {3, GL_TEXTURE_3D}, {4, GL_TEXTURE_CUBE_MAP}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.dimension);
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        // The pointer is not an address: its value is the GL texture name, 900, and that number is
        // expected in the bind. The last argument is the kind, which picks the bind target.
        scripted.Device().RegisterNativeTexture(TextureID{12}, reinterpret_cast<void*>(uintptr_t{900}), row.dimension);
        const GfxTextureBinding binding{3, 0, TextureID{12}};
        ExpectCalls(
            OnlyCalls(scripted.CallsOf([&](GfxDeviceGLES& d) { d.SetTextures(kShaderStageFragment, 1, &binding); }),
                      {"glBindTexture"}),
            {Call("glBindTexture", {row.target, 900})});
        scripted.Device().UnregisterNativeTexture(TextureID{12});
    }
}

// A desktop driver with sparse textures, whose pages are 128 x 64 and whose levels 0 and 1 are
// sparse. The extension string and the exported entry point are both added. The export carries the
// ARB suffix, while the recorded call is named glTexPageCommitment.
ScriptedGLProfile SparseProfile()
{
    ScriptedGLProfile profile = NvidiaGL43Profile();
    profile.extensions.push_back("GL_ARB_sparse_texture");
    profile.exported.insert("glTexPageCommitmentARB");
    profile.virtualPageSize[0] = 128;
    profile.virtualPageSize[1] = 64;
    profile.sparseLevels = 2;
    return profile;
}

TEST(TexturesGLESTest, SparseTexturesCommitTilesAndRefuseShortData)
{
    ScriptedDevice scripted(SparseProfile(), kGfxLevelCore43);
    GfxDeviceGLES& device = scripted.Device();
    // The tile size handed back is the driver's page size, not something derived from the 256 x
    // 128 texture.
    SparseTextureTileSize tile = device.CreateSparseTexture(TextureID{6}, 256, 128, 4, 3);
    EXPECT_EQ(tile.width, 128);
    EXPECT_EQ(tile.height, 64);
    // Created again under the same ID: one entry, replaced.
    tile = device.CreateSparseTexture(TextureID{6}, 512, 128, 4, 3);
    // Stops the test before the width is read through a null pointer. A width of 512 shows that
    // the second creation's entry is the one found.
    ASSERT_NE(FindSparseTextureGLES(TextureID{6}), nullptr);
    EXPECT_EQ(FindSparseTextureGLES(TextureID{6})->width, 512);

    // One full tile of 128 x 64 at 4 bytes a pixel.
    std::vector<uint8_t> pixels(128 * 64 * 4, 9);
    std::vector<GLCall> calls = scripted.CallsOf([&](GfxDeviceGLES& d) {
        d.UploadSparseTextureTile(TextureID{6}, 1, 0, 0, pixels.data(), pixels.size(), 128 * 4);
    });
    // Tile (1, 0) starts at pixel 1 * 128 = 128. The commitment has to come before the pixels,
    // because a write to a page without memory behind it stores nothing.
    ExpectCalls(OnlyCalls(calls, {"glTexPageCommitment", "glTexSubImage2D"}),
                {Call("glTexPageCommitment", {GL_TEXTURE_2D, 0, 128, 0, 0, 128, 64, 1, GL_TRUE}),
                 Call("glTexSubImage2D", {GL_TEXTURE_2D, 0, 128, 0, 128, 64})});

    // A level at or past the sparse levels uploads without a commitment; the level is 64 x 16.
    calls = scripted.CallsOf([&](GfxDeviceGLES& d) {
        // Level 3 of 512 x 128 is 64 x 16, smaller than one tile, so the upload is cut to the
        // level. The row pitch still describes the source, whose rows are 128 pixels wide.
        d.UploadSparseTextureTile(TextureID{6}, 0, 0, 3, pixels.data(), pixels.size(), 128 * 4);
    });
    ExpectCalls(OnlyCalls(calls, {"glTexPageCommitment", "glTexSubImage2D"}),
                {Call("glTexSubImage2D", {GL_TEXTURE_2D, 3, 0, 0, 64, 16})});

    // No data releases the page; data shorter than the tile's rows is refused.
    LogEntryRecorder log;
    calls = scripted.CallsOf([&](GfxDeviceGLES& d) {
        d.UploadSparseTextureTile(TextureID{6}, 0, 0, 0, nullptr, 0, 0);
        d.UploadSparseTextureTile(TextureID{6}, 0, 0, 0, pixels.data(), 100, 128 * 4);
    });
    // One call for two requests: the release gives GL_FALSE, and the short upload is turned away
    // before it commits the page, so no page is left committed without its pixels.
    ExpectCalls(OnlyCalls(calls, {"glTexPageCommitment", "glTexSubImage2D"}),
                {Call("glTexPageCommitment", {GL_TEXTURE_2D, 0, 0, 0, 0, 128, 64, 1, GL_FALSE})});
    EXPECT_EQ(log.Count(), 1);
}

TEST(TexturesGLESTest, AFailedSparseAllocationGivesOneByOneTilesAndIgnoresUploads)
{
    ScriptedDevice scripted(SparseProfile(), kGfxLevelCore43);
    LogEntryRecorder log;
    // 100 is no multiple of the 128-pixel page.
    const SparseTextureTileSize tile = scripted.Device().CreateSparseTexture(TextureID{2}, 100, 64, 4, 1);
    // A 1 x 1 tile is how the caller learns that the allocation failed.
    EXPECT_EQ(tile.width, 1);
    EXPECT_EQ(tile.height, 1);
    // Room for 4 x 4 pixels at a pitch of 16, so lack of data is not what makes the upload below
    // do nothing.
    std::vector<uint8_t> pixels(64, 0);
    const std::vector<GLCall> calls = scripted.CallsOf(
        [&](GfxDeviceGLES& d) { d.UploadSparseTextureTile(TextureID{2}, 0, 0, 0, pixels.data(), pixels.size(), 16); });
    EXPECT_TRUE(OnlyCalls(calls, {"glTexPageCommitment", "glTexSubImage2D"}).empty());
}
}

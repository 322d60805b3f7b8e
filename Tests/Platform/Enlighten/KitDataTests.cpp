/*
 * Feeds hand-built byte streams to the kit's readers and checks the objects that come out, or that
 * none does. Streams are written field by field with the header and byte writers, then cut short
 * or patched at a byte offset to make corrupt variants. The fixture installs a counting allocator
 * around each of its tests, so a block that a reader leaves behind fails the test even when the
 * returned pointer is right. Two further tests run without the fixture, to cover a missing
 * allocator and the allocator itself.
 */
#include "Platform/Enlighten/KitData.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gikit::test
{
namespace
{
class KitDataTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallAllocator(&m_Allocator); }
    // The test body's KitPtr locals are gone by now, so any block still listed was leaked.
    // Uninstalling must follow, because m_Allocator dies with the fixture and later tests expect
    // none to be installed.
    void TearDown() override
    {
        EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
        UninstallAllocator();
    }

    Allocator m_Allocator;
};

constexpr Guid kKitDataGuid{0x0102030405060708ull, 0x1112131415161718ull};

// A well-formed core in stream order: header, guid, platform, output width and height, albedo
// width and height. The values differ where a swap of neighbouring fields should show. The corrupt
// cases patch this layout by offset, so a field added or moved here changes what they hit.
std::vector<uint8_t> RadiosityCoreBytes()
{
    return KitDataHeader(kRadiosityCoreVersion)
        .Put(kKitDataGuid)
        .Put(int32_t(5))
        .Put(int32_t(32))
        .Put(int32_t(16))
        .Put(int32_t(64))
        .Put(int32_t(32))
        .Bytes();
}

// The count must not exceed the size, or the unsigned subtraction wraps round to a huge length.
std::vector<uint8_t> TruncatedBy(std::vector<uint8_t> bytes, size_t count)
{
    bytes.resize(bytes.size() - count);
    return bytes;
}

// Overwrites four bytes in place with no bounds check, so offset + 4 must lie within the bytes.
std::vector<uint8_t> WithWord(std::vector<uint8_t> bytes, size_t offset, uint32_t word)
{
    std::memcpy(bytes.data() + offset, &word, sizeof(word));
    return bytes;
}
}

TEST_F(KitDataTest, EachReaderBuildsItsObjectFromAWellFormedStream)
{
    MemoryStream coreStream(RadiosityCoreBytes());
    KitPtr<RadiosityCore> core = ReadRadiosityCore(coreStream);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->systemGuid, kKitDataGuid);
    EXPECT_EQ(core->platform, 5);
    EXPECT_EQ(core->outputWidth, 32);
    EXPECT_EQ(core->outputHeight, 16);
    EXPECT_EQ(core->albedoWidth, 64);
    EXPECT_EQ(core->albedoHeight, 32);
    // Checked before the next reader runs, while the core should be the one live block; it also
    // fixes the name under which the object is allocated.
    EXPECT_EQ(m_Allocator.LiveAllocationTexts(), std::vector<std::string>{"RadiosityCore"});

    MemoryStream workspaceStream(
        KitDataHeader(kInputWorkspaceVersion).Put(kKitDataGuid).Put(int32_t(5)).Put(int32_t(12)).Bytes());
    KitPtr<InputWorkspace> workspace = ReadInputWorkspace(workspaceStream);
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->clusterCount, 12);

    // Two materials take 64 identity bytes, 32 for each; the count before them, 12, does not
    // affect that length.
    MemoryStream materialStream(KitDataHeader(kAlbedoMaterialDataVersion)
                                    .Put(kKitDataGuid)
                                    .Put(int32_t(12))
                                    .Put(int32_t(2))
                                    .Fill(64, 0xAB)
                                    .Bytes());
    KitPtr<AlbedoMaterialData> materials = ReadAlbedoMaterialData(materialStream);
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->materialIdentities, std::vector<uint8_t>(64, 0xAB));

    MemoryStream probeStream(
        KitDataHeader(kProbeSetCoreVersion).Put(kKitDataGuid).Put(int32_t(5)).Put(int32_t(9)).Bytes());
    KitPtr<ProbeSetCore> probes = ReadProbeSetCore(probeStream);
    ASSERT_NE(probes, nullptr);
    EXPECT_EQ(probes->probeSetGuid, kKitDataGuid);
    EXPECT_EQ(probes->probeCount, 9);

    // Visibility data and textures carry no kit header: the stream starts directly with the
    // length, or with the width and height.
    MemoryStream visibilityStream(
        ByteWriter().Put(uint32_t(3)).Put(uint8_t(7)).Put(uint8_t(8)).Put(uint8_t(9)).Bytes());
    KitPtr<VisibilityData> visibility = ReadVisibilityData(visibilityStream);
    ASSERT_NE(visibility, nullptr);
    EXPECT_EQ(visibility->bytes, (std::vector<uint8_t>{7, 8, 9}));

    MemoryStream textureStream(ByteWriter().Put(int32_t(2)).Put(int32_t(1)).Fill(8, 0x40).Bytes());
    KitPtr<RGBXTexture> texture = ReadRGBXTexture(textureStream);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 1);
    // 2 x 1 texels at four bytes each.
    EXPECT_EQ(texture->texels.size(), 8u);
}

// Corrupt files: each yields null and leaves no block behind (the fixture checks the allocator),
// and a size field far beyond the stream allocates no more than the stream held.
TEST_F(KitDataTest, ABadHeaderAShortBodyOrAnOversizedCountYieldsNoObject)
{
    struct Case
    {
        const char* name;
        // Reduces the different readers to one signature. The object a reader returns is destroyed
        // inside the lambda, so nothing it owned should be live when the row checks the allocator.
        std::function<bool(Stream&)> read;
        std::vector<uint8_t> bytes;
    };
    auto core = [](Stream& s) { return ReadRadiosityCore(s) != nullptr; };
    auto materials = [](Stream& s) { return ReadAlbedoMaterialData(s) != nullptr; };
    auto visibility = [](Stream& s) { return ReadVisibilityData(s) != nullptr; };
    auto texture = [](Stream& s) { return ReadRGBXTexture(s) != nullptr; };
    auto workspace = [](Stream& s) { return ReadInputWorkspace(s) != nullptr; };
    // Offsets follow RadiosityCoreBytes: magic at 0, version at 4, guid at 8, platform at 24, so
    // the width sits at 28. The oversized counts also probe arithmetic: 0x7FFFFFFF x 0x7FFFFFFF x
    // 4 wraps to 4 in 32 bits, which the 16 bytes supplied would satisfy, so the size has to be
    // worked out in a wider type or checked before multiplying.
    std::vector<Case> cases = {
        {"bad magic", core, WithWord(RadiosityCoreBytes(), 0, 0xAD105175)},
        {"another kind's version", core, WithWord(RadiosityCoreBytes(), 4, kProbeSetCoreVersion)},
        {"short body", core, TruncatedBy(RadiosityCoreBytes(), 1)},
        {"header only", workspace, KitDataHeader(kInputWorkspaceVersion).Bytes()},
        {"empty", workspace, {}},
        {"negative width", core, WithWord(RadiosityCoreBytes(), 28, 0xFFFFFFFF)},
        {"huge material count", materials,
         KitDataHeader(kAlbedoMaterialDataVersion)
             .Put(kKitDataGuid)
             .Put(int32_t(1))
             .Put(int32_t(0x7FFFFFFF))
             .Fill(40, 1)
             .Bytes()},
        {"visibility longer than the stream", visibility, ByteWriter().Put(uint32_t(0xFFFFFFF0)).Fill(10, 1).Bytes()},
        {"texture larger than the stream", texture,
         ByteWriter().Put(int32_t(0x7FFFFFFF)).Put(int32_t(0x7FFFFFFF)).Fill(16, 1).Bytes()},
        {"negative texture height", texture, ByteWriter().Put(int32_t(1)).Put(int32_t(-1)).Fill(16, 1).Bytes()},
    };
    for (Case& c : cases)
    {
        MemoryStream stream(c.bytes);
        EXPECT_FALSE(c.read(stream)) << c.name;
        // Checked per row, so that a leak is reported against the input that caused it.
        EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty()) << c.name;
    }
}

TEST_F(KitDataTest, AFailedTextureReadLeavesTheTextureAsItWas)
{
    RGBXTexture texture;
    MemoryStream good(ByteWriter().Put(int32_t(1)).Put(int32_t(1)).Put(uint32_t(0x11223344)).Bytes());
    ASSERT_TRUE(texture.ReadFromStream(good));
    // Announces 4 x 4 texels, 64 bytes, but supplies 8. The dimensions read successfully, so they
    // must not be stored until the texels have arrived too.
    MemoryStream bad(ByteWriter().Put(int32_t(4)).Put(int32_t(4)).Fill(8, 0).Bytes());
    EXPECT_FALSE(texture.ReadFromStream(bad));
    EXPECT_EQ(texture.width, 1);
    // The word 0x11223344 lies in the stream with its lowest byte first.
    EXPECT_EQ(texture.texels, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
}

TEST(KitMemoryTest, WithoutAnInstalledAllocatorNothingIsAllocatedAndReadersFail)
{
    // A precondition: the test uses no fixture and relies on earlier tests having uninstalled
    // their allocators.
    ASSERT_EQ(GetInstalledAllocator(), nullptr);
    EXPECT_EQ(KitAllocate(16, 16, "anything"), nullptr);
    MemoryStream stream(RadiosityCoreBytes());
    // The stream itself is well formed, so the missing allocator is the sole reason for the null.
    EXPECT_EQ(ReadRadiosityCore(stream), nullptr);
}

TEST(KitMemoryTest, TheAllocatorAlignsItsBlocksAndNamesTheLiveOnes)
{
    Allocator allocator;
    void* a = allocator.Allocate(24, 64, "albedo buffer");
    // A request for zero bytes still yields a real block, which is tracked and has to be freed.
    void* b = allocator.Allocate(0, 16, "empty");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
    allocator.Free(b);
    EXPECT_EQ(allocator.LiveAllocationTexts(), std::vector<std::string>{"albedo buffer"});
    // The address of a local was never handed out by this allocator; Free has to ignore it and
    // still release the real block afterwards.
    int notOurs = 0;
    allocator.Free(&notOurs);
    allocator.Free(a);
    EXPECT_TRUE(allocator.LiveAllocationTexts().empty());
}
}

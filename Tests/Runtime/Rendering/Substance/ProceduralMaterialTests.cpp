// Procedural materials and textures in a player without a generating system: their stored forms
// (old layouts, the flags rules, byte-swapped UIDs), the placeholder and baked uploads, the input
// rules, the "$time" rate, the copy a renderer gets and what a rebuild request does with and
// without a system.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Substance/ProceduralTexture.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/PersistentManagerTestSupport.h"
#include "Tests/Support/SubstanceTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Counts the generations posted to it.
class RecordingSubstanceSystem : public ISubstanceSystem
{
public:
    void Update(bool) override {}
    bool IsProcessing() override { return false; }
    void WaitForProcessing() override {}
    void IntegrateGeneratedTextures() override {}
    // Only the posting is kept, as an instance ID: nothing is generated or integrated, so a
    // material's pending count stays at 1 after one rebuild.
    void QueueSubstance(ProceduralMaterial& material, bool) override { queued.push_back(material.GetInstanceID()); }
    bool QueueLink(ProceduralMaterial&) override { return false; }
    void RegisterAnimated(ProceduralMaterial&) override {}
    void UnregisterAnimated(int32_t) override {}
    void UnregisterMaterialFromHandle(void*, int32_t) override {}
    std::vector<int32_t> queued;
};

// The procedural material fields a stored layout of the given version holds.
struct StoredProceduralMaterial
{
    int32_t version = 6;
    CoreString name{"Rock"};
    // Chooses between two forms of the size: one m_MaximumSize used for both sides, or m_Width and
    // m_Height. A stream holds one form or the other.
    bool writeMaximumSize = false;
    int32_t maximumSize = 0;
    int32_t width = 16;
    int32_t height = 32;
    bool writeMipmaps = true;
    bool generateMipmaps = false;
    uint32_t flags = 0;
    // When false, the field is left out and the reader has to find the behaviour in the flags: bit
    // 0x1 gives 1, its absence gives 0.
    bool writeLoadingBehavior = true;
    int32_t loadingBehavior = 2;
    CoreString prototypeName;

    static const char* GetTypeString() { return "ProceduralMaterial"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(name, "m_Name");
        if (writeMaximumSize)
            transfer.Transfer(maximumSize, "m_MaximumSize");
        else
        {
            transfer.Transfer(width, "m_Width");
            transfer.Transfer(height, "m_Height");
        }
        if (writeMipmaps)
            transfer.Transfer(generateMipmaps, "m_GenerateMipmaps");
        // m_GenerateMipmaps takes one byte; the padding brings the flags word back to a four-byte
        // boundary.
        transfer.Align();
        transfer.Transfer(flags, "m_Flags");
        if (writeLoadingBehavior)
            transfer.Transfer(loadingBehavior, "m_LoadingBehavior");
        transfer.Transfer(prototypeName, "m_PrototypeName");
    }
};

// Only the output UID of a procedural texture, its halves as a byte-swapped stream stores them.
struct StoredTextureUID
{
    // Both UIDs travel as one 64-bit number: the low half is the linked UID, the high half the
    // package UID.
    uint64_t uid = 0;
    static const char* GetTypeString() { return "ProceduralTexture"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(uid, "m_SubstanceTextureUID");
    }
};

// A procedural texture's stored form with the given baked pixels.
kestrum::test::ProceduralTextureFields BakedTextureFields(std::vector<uint8_t> baked, TextureParameters parameters)
{
    kestrum::test::ProceduralTextureFields fields;
    fields.name = "Rock_Diffuse";
    fields.baked = std::move(baked);
    fields.parameters = parameters;
    return fields;
}

// A material's stored form with one output texture (a reference of the given kind), the behaviour
// and one input.
template<class TextureReference>
struct ProceduralMaterialLayout
{
    // A PPtr for a stream read in memory, where a reference is an instance ID, or a file and path
    // pair for a stored file; the rest of the layout is the same for both.
    TextureReference texture;
    int32_t loadingBehavior;
    SubstanceInput input;
    // The streamed reader gets bytes without a type tree and takes the fields by position. An
    // added, dropped or moved line here would shift the fields after it, so order, types and
    // alignment have to match the material's own transfer.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Lends its defaults: name "Rock", 16 by 32, no mipmaps and flags 0. Its own Transfer is
        // not used, because this stream also holds the shader, keywords and properties in between.
        StoredProceduralMaterial fields;
        fields.loadingBehavior = loadingBehavior;
        PPtr<Shader> shader;
        CoreString keywords;
        uint32_t lightmapFlags = 5;
        int32_t queue = -1;
        std::map<CoreString, CoreString> tags;
        KestrumPropertySheet properties;
        transfer.Transfer(fields.name, "m_Name");
        transfer.Transfer(shader, "m_Shader");
        transfer.Transfer(keywords, "m_ShaderKeywords");
        transfer.Transfer(lightmapFlags, "m_LightmapFlags");
        transfer.Transfer(queue, "m_CustomRenderQueue");
        transfer.Transfer(tags, "stringTagMap");
        transfer.Transfer(properties, "m_SavedProperties");
        transfer.Transfer(fields.width, "m_Width");
        transfer.Transfer(fields.height, "m_Height");
        transfer.Transfer(fields.generateMipmaps, "m_GenerateMipmaps");
        transfer.Align();
        std::vector<TextureReference> textures{texture};
        transfer.Transfer(textures, "m_Textures");
        transfer.Transfer(fields.flags, "m_Flags");
        transfer.Transfer(fields.loadingBehavior, "m_LoadingBehavior");
        // The package reference stays null. A material read from this layout therefore cannot be
        // generated, which leaves it broken after awaking unless its behaviour is
        // kProceduralBakeAndDiscard.
        PPtr<SubstanceArchive> package;
        transfer.Transfer(package, "m_SubstancePackage");
        std::vector<SubstanceInput> inputs{input};
        transfer.Transfer(inputs, "m_Inputs");
        CoreString prototype("Rock_graph");
        transfer.Transfer(prototype, "m_PrototypeName");
        // Milliseconds between updates that follow the time: the time test needs more than 0.042 s
        // to pass before a rebuild.
        int32_t rate = 42;
        transfer.Transfer(rate, "m_AnimationUpdateRate");
        Hash128 hash;
        transfer.Transfer(hash, "m_Hash");
    }
};

// Objects from Make are listed in m_Objects and deleted in TearDown, so tests hold plain
// references and leave the deleting to the fixture. The recording device takes the uploads, and no
// substance system is set unless a test sets one.
class ProceduralMaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        m_Setup.Install(m_Device);
    }
    void TearDown() override
    {
        // A test's system lives on its stack and is gone by now. The pointer is cleared first, so
        // that deleting the materials cannot reach it.
        SetSubstanceSystem(nullptr);
        // Latest first: a material or a copy of it goes before the texture it refers to, which was
        // made earlier.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObjectImmediately(*it);
        // Last, because deleting a texture can still release its device texture.
        m_Setup.Restore();
    }
    template<class T>
    T& Make()
    {
        auto* object = KS_NEW(T, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(object);
        object->Reset();
        m_Objects.push_back(object);
        return *object;
    }
    // A material with one baked output texture, read from a stream so its references are set.
    ProceduralMaterial& MakeMaterialWithTexture(ProceduralTexture& texture, int32_t loadingBehavior)
    {
        // A texture straight from Make has no baked pixels, so awaking it here uploads the
        // placeholder and puts it on the device before the material refers to it.
        texture.AwakeFromLoad(0);
        ProceduralMaterial& material = Make<ProceduralMaterial>();
        material.SetName("Rock");
        SubstanceInput seed;
        seed.name = "$randomseed";
        seed.internalType = kSubstanceInteger1;
        ProceduralMaterialLayout<PPtr<ProceduralTexture>> layout{PPtr<ProceduralTexture>(texture.GetInstanceID()),
                                                                 loadingBehavior, seed};
        // The material is read but not awakened. Tests that need its outputs connected or its
        // broken state worked out call AwakeFromLoad themselves.
        kestrum::test::ReadStreamed<StreamedReader>(material, kestrum::test::WriteStreamed(layout));
        return material;
    }
    kestrum::test::SubstanceRecordingDevice m_Device;
    kestrum::test::TextureDeviceSetup m_Setup;
    std::vector<Object*> m_Objects;
};

TEST_F(ProceduralMaterialTest, StoredLayoutsGiveSizesLoadingBehaviourAndFlagsByTheReadingRules)
{
    // In the first row 0x1 turns into behaviour 1 and leaves the flags, 0x20000 is dropped, 0x4
    // stays and 0x80000 is added. In the second 0x1 is missing, so the behaviour is 0. With a
    // stored behaviour, as in the third, the field's 2 wins and 0x1 is only removed.
    const struct
    {
        const char* what;
        int32_t version;
        bool writeMaximumSize;
        bool writeMipmaps;
        bool writeLoadingBehavior;
        uint32_t storedFlags;
        int32_t width, height;
        bool generateMipmaps;
        int32_t loadingBehavior;
        uint32_t flags;
    } rows[] = {
        {"old size, old generate flag", 2, true, true, false, 0x1 | 0x20000 | 0x4, 10, 10, false, 1, 0x4 | 0x80000},
        {"old data without the flag", 2, true, false, false, 0x1000, 10, 10, true, 0, 0x1000 | 0x80000},
        {"behaviour read over the flag", 6, false, true, true, 0x1 | 0x80000, 16, 32, false, 2, 0x80000},
        {"cache bypass never survives", 6, false, true, true, 0x20000 | 0x800, 16, 32, false, 2, 0x800 | 0x80000},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        StoredProceduralMaterial stored;
        stored.version = row.version;
        stored.writeMaximumSize = row.writeMaximumSize;
        // Set for each row but written only with writeMaximumSize: those rows read 10 by 10, the
        // others the stored defaults 16 by 32.
        stored.maximumSize = 10;
        stored.writeMipmaps = row.writeMipmaps;
        stored.writeLoadingBehavior = row.writeLoadingBehavior;
        stored.flags = row.storedFlags;
        ProceduralMaterial& material = Make<ProceduralMaterial>();
        kestrum::test::ReadConvertingSlot(material, kestrum::test::BuildTypeTree(stored, "ProceduralMaterial"),
                                          kestrum::test::WriteStreamed(stored));
        EXPECT_EQ(material.GetWidth(), row.width);
        EXPECT_EQ(material.GetHeight(), row.height);
        EXPECT_EQ(material.GetLoadingBehavior(), row.loadingBehavior);
        EXPECT_EQ(material.GetFlags(), row.flags);
        // An empty prototype name takes the material's own.
        EXPECT_EQ(material.GetData().prototypeName, CoreString("Rock"));
    }
}

TEST_F(ProceduralMaterialTest, TextureOutputFormatsAboveThreeLoadAsZeroAndUIDHalvesSwapApart)
{
    // Only 1, 2 and 3 keep their stored value. 7 and -1 fall back to 0 and so share its engine
    // format, 33; 1 and 3 both give 4.
    const struct
    {
        int32_t stored;
        int32_t loaded;
        int32_t engineFormat;
    } formats[] = {{0, 0, 33}, {1, 1, 4}, {2, 2, 32}, {3, 3, 4}, {7, 0, 33}, {-1, 0, 33}};
    for (const auto& row : formats)
    {
        SCOPED_TRACE(row.stored);
        ProceduralTexture& source = Make<ProceduralTexture>();
        source.GetOutputInfo().format = row.stored;
        source.GetOutputInfo().linkedUID = 0x11223344u;
        source.GetOutputInfo().packageUID = 0x55667788u;
        const kestrum::test::Bytes bytes = kestrum::test::WriteStreamed(source);
        ProceduralTexture& copy = Make<ProceduralTexture>();
        kestrum::test::ReadStreamed<StreamedReader>(copy, bytes);
        copy.UpdateFormat();
        EXPECT_EQ(copy.GetOutputInfo().format, row.loaded);
        EXPECT_EQ(copy.GetOutputInfo().engineFormat, row.engineFormat);
        EXPECT_EQ(copy.GetOutputInfo().linkedUID, 0x11223344u);
        EXPECT_EQ(copy.GetOutputInfo().packageUID, 0x55667788u);
    }

    // A byte-swapped stream swaps each 32-bit half in place.
    StoredTextureUID stored;
    // The number is 0x8877665544332211. Swapping each half alone gives 0x11223344 in the low half
    // and 0x55667788 in the high one; swapping all eight bytes would give 0x1122334455667788 and
    // exchange the two UIDs.
    stored.uid = (uint64_t(__builtin_bswap32(0x55667788u)) << 32) | __builtin_bswap32(0x11223344u);
    ProceduralTexture& swapped = Make<ProceduralTexture>();
    kestrum::test::ReadConvertingSlot(swapped, kestrum::test::BuildTypeTree(stored, "ProceduralTexture"),
                                      kestrum::test::WriteStreamed(stored), kSwapByteOrder);
    EXPECT_EQ(swapped.GetOutputInfo().linkedUID, 0x11223344u);
    EXPECT_EQ(swapped.GetOutputInfo().packageUID, 0x55667788u);
}

TEST_F(ProceduralMaterialTest, LoadedTexturesShowTheirBakedPixelsOrTheBluePlaceholder)
{
    // A chain is the sum of its levels, at four bytes a pixel for RGBA32: 4x2, 2x1 and 1x1 give 32
    // + 8 + 4 = 44. The 4x4 row needs 64 bytes and has 16, and a 2x2 image has two levels, not
    // five.
    const struct
    {
        const char* what;
        TextureParameters parameters;
        size_t bytes;
        int32_t uploadState;
        int32_t format;
        int32_t width;
        int errors;
    } rows[] = {
        {"no baked pixels", {0, 0, 0, 62}, 0, 1, kTexFormatARGB32, 1, 0},
        {"baked 2x2 RGBA", {2, 2, 1, kTexFormatRGBA32}, 16, 3, kTexFormatRGBA32, 2, 0},
        {"baked with its mips", {4, 2, 3, kTexFormatRGBA32}, 32 + 8 + 4, 3, kTexFormatRGBA32, 4, 0},
        {"fewer bytes than the size says", {4, 4, 1, kTexFormatRGBA32}, 16, 1, kTexFormatARGB32, 1, 1},
        {"more mips than the size has", {2, 2, 5, kTexFormatRGBA32}, 64, 1, kTexFormatARGB32, 1, 1},
        {"no such format", {2, 2, 1, 27}, 64, 1, kTexFormatARGB32, 1, 1},
        {"side too large", {1 << 20, 1, 1, kTexFormatAlpha8}, 64, 1, kTexFormatARGB32, 1, 1},
        // 5 GiB for the chain, counted without wrapping.
        {"chain beyond 32 bits", {16384, 16384, 2, kTexFormatRGBAFloat}, 1 << 20, 1, kTexFormatARGB32, 1, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ProceduralTexture& texture = Make<ProceduralTexture>();
        // The fill byte 0x5A does not occur in the placeholder, so the first uploaded byte tells
        // which of the two was sent.
        auto layout = BakedTextureFields(std::vector<uint8_t>(row.bytes, 0x5A), row.parameters);
        kestrum::test::ReadStreamed<StreamedReader>(texture, kestrum::test::WriteStreamed(layout));
        // Calls from making and reading the texture are dropped, so uploads[0] below is the first
        // one AwakeFromLoad makes.
        m_Device.ClearCalls();
        kestrum::test::LogEntryRecorder log;
        texture.AwakeFromLoad(0);
        EXPECT_EQ(log.Count(), row.errors);
        EXPECT_EQ(texture.GetOutputInfo().uploadState, row.uploadState);
        EXPECT_NE(texture.GetOutputInfo().textureFlags & ProceduralOutputInfo::kOnDevice, 0u);
        const auto uploads = m_Device.GetCallsOfKind(RecordingGfxDevice::CallKind::kUploadTexture2D);
        ASSERT_FALSE(uploads.empty());
        EXPECT_EQ(uploads[0].upload.format, row.format);
        EXPECT_EQ(uploads[0].upload.width, row.width);
        if (row.uploadState == ProceduralOutputInfo::kPlaceholder)
        {
            // One ARGB32 pixel, alpha first: FF alpha, 00 red, 00 green, FF blue.
            EXPECT_EQ(uploads[0].data, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
            EXPECT_EQ(texture.GetDataWidth(), 0);
        }
        else
        {
            EXPECT_EQ(uploads[0].data[0], 0x5A);
            EXPECT_EQ(texture.GetDataWidth(), row.width);
            // Uploaded pixels are let go.
            EXPECT_TRUE(texture.GetBakedData().empty());
        }
    }
}

TEST_F(ProceduralMaterialTest, InputValuesFollowClampRoundingEnumerationAndTextureRules)
{
    ProceduralMaterial& material = Make<ProceduralMaterial>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Integers fit adding a half and dropping the fraction: 12.6 gives 13.1 and then 13, -1.7
    // gives -1.2 and then -1. 1e20 stops at the largest int, 2147483647, which as a float is
    // 2147483648. NaN becomes 0, and 4, not in the list of 3 and 5, becomes 3.
    const struct
    {
        const char* what;
        int32_t type;
        int32_t internalType;
        uint32_t flags;
        float value;
        float stored;
    } rows[] = {
        {"clamped integer above the maximum", 0, kSubstanceInteger1, 0x10, 12.6f, 10.0f},
        {"integer without clamping rounds", 0, kSubstanceInteger1, 0, 12.6f, 13.0f},
        {"negative integer truncates toward zero", 0, kSubstanceInteger1, 0, -1.7f, -1.0f},
        {"clamped integer below the minimum", 0, kSubstanceInteger1, 0x10, -3.0f, 0.0f},
        {"clamped float", 0, kSubstanceFloat1, 0x10, 10.5f, 10.0f},
        {"float without clamping", 0, kSubstanceFloat1, 0, 10.5f, 10.5f},
        {"NaN integer", 0, kSubstanceInteger1, 0, nan, 0.0f},
        {"huge integer saturates", 0, kSubstanceInteger1, 0, 1e20f, 2147483648.0f},
        {"listed enumeration item", kSubstanceInputEnumeration, kSubstanceInteger1, 0, 5.0f, 5.0f},
        {"unlisted enumeration item", kSubstanceInputEnumeration, kSubstanceInteger1, 0, 4.0f, 3.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        SubstanceInput input;
        input.type = row.type;
        input.internalType = row.internalType;
        input.flags = row.flags;
        // The range is set for each row, but only flag 0x10 applies it: 12.6 ends at 10 with the
        // flag and at 13 without.
        input.minimum = 0.0f;
        input.maximum = 10.0f;
        input.enumValues = {{3, CoreString("three")}, {5, CoreString("five")}};
        // No row expects -50, so the first call is a change in each of them.
        input.value.scalar[0] = -50.0f;
        const float value[4] = {row.value, 0, 0, 0};
        material.ApplyInputValue(input, value, 0);
        EXPECT_EQ(input.value.scalar[0], row.stored);
        EXPECT_NE(input.flags & kSubstanceInputChanged, 0u);
        // The same value again changes nothing.
        input.flags &= ~kSubstanceInputChanged;
        // The converted value is what gets compared. 12.6 gives 13 again, and NaN, which is
        // unequal even to itself, gives 0 again, so neither counts as a change.
        material.ApplyInputValue(input, value, 0);
        EXPECT_EQ(input.flags & kSubstanceInputChanged, 0u);
    }

    // A texture input counts as changed every time.
    SubstanceInput image;
    image.type = kSubstanceInputTexture;
    image.internalType = kSubstanceImage;
    const float none[4] = {};
    for (int round = 0; round < 2; ++round)
    {
        // The mark is cleared before each round, and the second round passes the same texture ID
        // 77 as the first, yet the mark returns.
        image.flags = 0;
        material.ApplyInputValue(image, none, 77);
        EXPECT_EQ(image.value.texture.GetInstanceID(), 77);
        EXPECT_NE(image.flags & kSubstanceInputChanged, 0u);
    }
}

TEST_F(ProceduralMaterialTest, ConstantBuiltInsAndCachedBehavioursAskForEveryOutput)
{
    ProceduralMaterial& material = Make<ProceduralMaterial>();
    const float seed[4] = {7, 0, 0, 0};
    SubstanceInput input;
    input.name = "$randomseed";
    input.internalType = kSubstanceInteger1;

    // SetFlags replaces the whole set, so the exact comparison below also shows that the constant
    // bit is gone and that no other was added.
    material.SetFlags(kProceduralConstantBuiltIns);
    // The seed goes from its default 0 to 7. Constant built-ins are fixed into the linked graph,
    // so a new value for one drops the constant flag and requests all outputs.
    material.ApplyInputValue(input, seed, 0);
    EXPECT_EQ(material.GetFlags(), uint32_t(kProceduralRequestAllOutputs));

    // Other inputs leave the constants alone.
    SubstanceInput other;
    other.name = "roughness";
    material.SetFlags(kProceduralConstantBuiltIns);
    material.ApplyInputValue(other, seed, 0);
    EXPECT_EQ(material.GetFlags(), uint32_t(kProceduralConstantBuiltIns));
}

TEST_F(ProceduralMaterialTest, WithoutASystemARebuildWarnsOnceAndCountsNothing)
{
    ProceduralTexture& texture = Make<ProceduralTexture>();
    ProceduralMaterial& material = MakeMaterialWithTexture(texture, kProceduralBakeAndKeep);
    material.AwakeFromLoad(0);
    // Without its package anything but a discarded bake cannot be generated.
    EXPECT_TRUE(material.IsBroken());

    // Started after awaking, so the count covers only the two rebuild requests.
    kestrum::test::LogEntryRecorder log;
    material.RebuildTextures();
    material.RebuildTextures();
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "ProceduralMaterial Rock cannot be generated in this player; it keeps its baked textures.");
    // A request that nobody can serve must not be counted, or the material would look busy with a
    // generation that never arrives.
    EXPECT_EQ(material.GetPendingGenerations(), 0);

    RecordingSubstanceSystem system;
    SetSubstanceSystem(&system);
    material.RebuildTextures();
    EXPECT_EQ(material.GetPendingGenerations(), 1);
    EXPECT_EQ(system.queued, std::vector<int32_t>{material.GetInstanceID()});
}

TEST_F(ProceduralMaterialTest, TimeUpdatesAtTheAnimationRateAndAtOnceWhenTimeGoesBack)
{
    ProceduralTexture& texture = Make<ProceduralTexture>();
    // The material is not awakened here, so the time steps are the only thing that can post a
    // generation.
    ProceduralMaterial& material = MakeMaterialWithTexture(texture, kProceduralBakeAndKeep);
    RecordingSubstanceSystem system;
    SetSubstanceSystem(&system);
    // The rate is 42 ms and the time starts at 0. 0.042 is not yet past it, 0.043 is. From 0.043,
    // 0.08 is 37 ms on and 0.09 is 47 ms on; the last time moves only with a rebuild, or 0.09
    // would be just 10 ms after 0.08. Going back to 0.05 rebuilds at once.
    const struct
    {
        float time;
        bool rebuilds;
    } steps[] = {{0.01f, false}, {0.042f, false}, {0.043f, true}, {0.08f, false}, {0.09f, true}, {0.05f, true}};
    size_t expected = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.time);
        material.UpdateTime(step.time);
        expected += step.rebuilds ? 1 : 0;
        EXPECT_EQ(system.queued.size(), expected);
    }
    EXPECT_EQ(material.GetLastTime(), 0.05f);
}

TEST_F(ProceduralMaterialTest, DiscardedBakesRefuseInputsAndRebuilds)
{
    ProceduralTexture& texture = Make<ProceduralTexture>();
    ProceduralMaterial& material = MakeMaterialWithTexture(texture, kProceduralBakeAndDiscard);
    RecordingSubstanceSystem system;
    SetSubstanceSystem(&system);
    // A system is set, but awaking a discarded bake posts nothing to it, and the null package does
    // not break the material.
    material.AwakeFromLoad(0);
    EXPECT_FALSE(material.IsBroken());
    EXPECT_TRUE(system.queued.empty());
    EXPECT_EQ(texture.GetOwnerMaterial(), &material);
    ASSERT_EQ(material.GetData().outputs.size(), 1u);
    EXPECT_EQ(material.GetData().outputs[0].textureID, texture.GetInstanceID());

    kestrum::test::LogEntryRecorder log;
    const float seed[4] = {9, 0, 0, 0};
    // The message comes from this call. RebuildTextures after it is refused silently, so one entry
    // is all the log holds.
    material.SetInputValueByName("$randomseed", seed);
    material.RebuildTextures();
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "ProceduralMaterial Rock is in 'BakeAndDiscard' mode and its inputs cannot be set.");
    // Still the default from the stored layout: the 9 was refused before it reached the input.
    EXPECT_EQ(material.GetData().inputs[0].value.scalar[0], 0.0f);
    EXPECT_TRUE(system.queued.empty());
}

TEST_F(ProceduralMaterialTest, ARenderersCopyIsAProceduralCloneSharingTheTextures)
{
    ProceduralTexture& texture = Make<ProceduralTexture>();
    ProceduralMaterial& material = MakeMaterialWithTexture(texture, kProceduralBakeAndDiscard);
    material.AwakeFromLoad(0);
    // Two flags are added to show both outcomes: the constant one must be dropped from the copy,
    // the readable one carried over.
    material.SetFlags(material.GetFlags() | kProceduralConstantBuiltIns | kProceduralReadable);
    // The texture takes the renderer's place here; the owner is compared below by instance ID
    // alone.
    Material* copy = Material::GetInstantiatedMaterial(&material, texture);
    ASSERT_NE(copy, nullptr);
    // The copy did not come from Make, so it is listed by hand. Being last, it is deleted before
    // its source and the shared texture.
    m_Objects.push_back(copy);
    ASSERT_EQ(copy->GetClassID(), ProceduralMaterial::kClassID);
    auto& clone = static_cast<ProceduralMaterial&>(*copy);
    EXPECT_STREQ(clone.GetName(), "Rock (Instance)");
    EXPECT_EQ(clone.GetOwnerRendererID(), texture.GetInstanceID());
    // The copy points at the very same textures as its source, while its flags already carry
    // kProceduralRecreateTextures.
    EXPECT_EQ(clone.GetTextures(), material.GetTextures());
    EXPECT_EQ(clone.GetFlags(), (material.GetFlags() & ~uint32_t(kProceduralConstantBuiltIns)) | kProceduralClone |
                                    kProceduralRecreateTextures);
    EXPECT_EQ(clone.GetData().outputs.size(), 1u);
    EXPECT_EQ(clone.GetData().prototypeName, CoreString("Rock_graph"));
    EXPECT_EQ(clone.GetLoadingBehavior(), kProceduralBakeAndDiscard);
}
}

namespace
{
TEST_F(ProceduralMaterialTest, PixelReadsNeedARawOutputOfAReadableMaterial)
{
    // All three reads fail, so the log tells the cases apart: format 0 is refused even when the
    // material is readable, format 1 needs the readable flag, and with both in place there is no
    // warning.
    const struct
    {
        const char* what;
        int32_t format;
        bool readable;
        const char* warning;
    } rows[] = {
        {"compressed output", 0, true,
         "Substance Rock should be set to RAW in order to use GetPixels32 on its texture outputs."},
        {"material not readable", 1, false,
         "The isReadable property of Substance Rock should be set to true in order to use GetPixels32 on its texture "
         "outputs."},
        // Uploaded baked pixels are let go: nothing is left to read.
        {"raw and readable", 1, true, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ProceduralTexture& texture = Make<ProceduralTexture>();
        ProceduralMaterial& material = MakeMaterialWithTexture(texture, kProceduralBakeAndDiscard);
        material.AwakeFromLoad(0);
        material.SetFlags(row.readable ? material.GetFlags() | kProceduralReadable
                                       : material.GetFlags() & ~uint32_t(kProceduralReadable));
        texture.GetOutputInfo().format = row.format;
        kestrum::test::LogEntryRecorder log;
        uint8_t pixels[4] = {};
        EXPECT_FALSE(texture.GetPixels32Baked(pixels));
        ASSERT_EQ(log.Count(), row.warning != nullptr ? 1 : 0);
        if (row.warning != nullptr)
            EXPECT_EQ(log.Entries()[0].message, row.warning);

        Image image(1, 1, kTexFormatRGBA32);
        EXPECT_FALSE(texture.CopyToImage(image, kBlitCopy, false, 0));
        // The same recorder still holds the warning from the read above, so the last entry is the
        // one to look at.
        const auto entries = log.Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.back().message, "Texture data not accessible.");
        EXPECT_EQ(entries.back().instanceID, texture.GetInstanceID());
    }
}

TEST_F(ProceduralMaterialTest, ATextureLimitChangeUnloadsGeneratedAndBakedTexturesButNotPlaceholders)
{
    ProceduralTexture& texture = Make<ProceduralTexture>();
    ProceduralMaterial& material = MakeMaterialWithTexture(texture, kProceduralBakeAndDiscard);
    material.AwakeFromLoad(0);
    ASSERT_EQ(texture.GetOutputInfo().uploadState, ProceduralOutputInfo::kPlaceholder);
    m_Device.deletions = 0;
    SetMasterTextureLimit(1, true);
    EXPECT_EQ(m_Device.deletions, 0);
    EXPECT_EQ(texture.GetOutputInfo().uploadState, ProceduralOutputInfo::kPlaceholder);

    // The state alone is switched: the unload goes by it, so no baked pixels have to be uploaded
    // for this half.
    texture.GetOutputInfo().uploadState = ProceduralOutputInfo::kBaked;
    // Back to 0, which is again a change, and leaves the limit there for the tests that follow.
    SetMasterTextureLimit(0, true);
    EXPECT_EQ(m_Device.deletions, 1);
    EXPECT_EQ(texture.GetOutputInfo().uploadState, ProceduralOutputInfo::kNothing);
    EXPECT_EQ(texture.GetUploadedFormat(), ProceduralTexture::kNoFormat);
}
}

namespace
{
// A reference to an object of the same file, as a data file stores it.
struct StoredProceduralTextureReference
{
    int32_t fileID = 0;
    int64_t pathID = 0;
    static const char* GetTypeString() { return "PPtr<ProceduralTexture>"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
};

TEST(ProceduralMaterialFileTest, AFileOfAProceduralMaterialLoadsWithItsTexturesAsBakedWithoutASystem)
{
    kestrum::test::PersistentManagerScope scope;
    kestrum::test::SubstanceRecordingDevice device;
    kestrum::test::TextureDeviceSetup setup;
    setup.Install(device);
    // The behaviour and not the pixels decides whether the material is broken; the pixels alone
    // decide what the texture shows. The last row is broken and still shows its bake.
    const struct
    {
        const char* what;
        int32_t loadingBehavior;
        size_t bakedBytes;
        bool broken;
        int32_t uploadState;
    } rows[] = {
        {"discarded bake with pixels", kProceduralBakeAndDiscard, 16, false, ProceduralOutputInfo::kBaked},
        {"discarded bake without pixels", kProceduralBakeAndDiscard, 0, false, ProceduralOutputInfo::kPlaceholder},
        // Generating needs the package, which no file of this player can hold.
        {"generated at load", kProceduralGenerate, 16, true, ProceduralOutputInfo::kBaked},
    };
    int fileNumber = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // 2x2 pixels of four bytes make the 16. With no bytes the parameters stay at their
        // defaults, which loads as no bake and without an error.
        auto textureLayout = BakedTextureFields(std::vector<uint8_t>(row.bakedBytes, 0x33),
                                                row.bakedBytes != 0 ? TextureParameters{2, 2, 1, kTexFormatRGBA32}
                                                                    : TextureParameters{});
        SubstanceInput seed;
        seed.name = "$randomseed";
        seed.internalType = kSubstanceInteger1;
        // {0, 1} is path ID 1 in the same file, the texture's entry below.
        ProceduralMaterialLayout<StoredProceduralTextureReference> materialLayout{{0, 1}, row.loadingBehavior, seed};
        kestrum::test::StoredEntry texture{1};
        texture.classID = ProceduralTexture::kClassID;
        texture.data = kestrum::test::WriteStreamed(textureLayout);
        kestrum::test::StoredEntry material{2};
        material.classID = ProceduralMaterial::kClassID;
        material.data = kestrum::test::WriteStreamed(materialLayout);
        // A new name for each row: loading is asked for by path and ID, and a repeated path could
        // give back the objects of the row before.
        const std::string path = scope.WriteStored("procedural" + std::to_string(fileNumber++), {texture, material});

        kestrum::test::LogEntryRecorder log;
        auto* loaded = dynamic_cast<ProceduralMaterial*>(
            InstanceIDToObject(scope.manager->GetInstanceIDFromPathAndFileID(path.c_str(), 2)));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->IsBroken(), row.broken);
        EXPECT_EQ(loaded->GetPendingGenerations(), 0);
        EXPECT_EQ(log.Count(), 0);
        auto* output = dynamic_cast<ProceduralTexture*>(
            InstanceIDToObject(scope.manager->GetInstanceIDFromPathAndFileID(path.c_str(), 1)));
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetOutputInfo().uploadState, row.uploadState);
        EXPECT_NE(output->GetOutputInfo().textureFlags & ProceduralOutputInfo::kOnDevice, 0u);
        ASSERT_EQ(loaded->GetTextures().size(), 1u);
        // Both ways to the texture, the file's ID and the material's reference, end at one object
        // and not at two copies.
        EXPECT_EQ(loaded->GetTextures()[0].GetInstanceID(), output->GetInstanceID());
    }
    setup.Restore();
}
}

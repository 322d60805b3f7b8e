/*
 * Builds sub-programs from hand-made binary blobs with BuildSubProgram and whole programs from
 * parser records with BuildStageProgram, then checks code, keywords, parameters and warnings.
 * CompiledEntry writes one entry, Blob packs entries behind an index table, and BuildWithBlob runs
 * the build and collects what was logged. The blobIndex of a record picks the entry; if that entry
 * can't be used, the code text in the same record takes its place and one warning is logged. Tests
 * destroy the sub-programs they get and release the programs.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/Building/ShaderAssetView.h"
#include "Runtime/Shaders/Building/StageProgramBuilder.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderSubProgram.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tests/Runtime/Shaders/GpuProgramImageBuilder.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace Vellumor;
using kestrum::test::Bytes;
using kestrum::test::ImageBuilder;

// Logged when no entry can be located: the index, the table or the entry's range does not fit the
// blob. The quoted name is the one BuildWithBlob gives its asset.
constexpr char kNotFound[] = "Failed to find expected binary shader data in 'Blobbed'.";
// Logged when the entry was located but its content can't be read.
constexpr char kNotLoaded[] = "Failed to load GpuProgram from binary shader data in 'Blobbed'.";

// A compiled entry: code "compiled", one texture without a sampler, one constant buffer of 20 bytes.
Bytes CompiledEntry()
{
    ImageBuilder image;
    image.Header(0);
    // A count followed by that many keywords.
    image.Word(1).String("_ENTRY_KEYWORD");
    image.String("compiled");
    // Source-channel mask, one binding: normal (1) to the normal slot (2).
    image.Word(0).Word(1).Word(1).Word(2);
    // Two groups of values follow, each as name, byte size, parameter count and parameters. The
    // first has no name and size 0 and holds the loose value; it does not become a constant
    // buffer.
    image.Word(2);
    image.String("").Word(0).Word(1).Parameter("_Loose", 0, 1, 4, false, 0);
    image.String("Block").Word(20).Word(1).Parameter("_Inside", 0, 1, 4, false, 0);
    // The last word of _Tex packs two values: the low byte 05 reads back as dimension 5, and the
    // bits above it, all ones, as sampler index -1. For Block the 3 is the bind index.
    image.Word(2).Resource("_Tex", 0, 1, 0xFFFFFF05).Resource("Block", 1, 3, 0);
    return image.Image();
}

// A blob: entry count, the index table, then the entries.
Bytes Blob(const std::vector<Bytes>& entries)
{
    Bytes blob;
    // Copies the value in the host's byte order and needs no alignment of the buffer.
    auto word = [&blob](uint32_t value) {
        const size_t at = blob.size();
        blob.resize(at + 4);
        std::memcpy(blob.data() + at, &value, 4);
    };
    word(static_cast<uint32_t>(entries.size()));
    // Offsets count from the start of the blob: 4 bytes for the entry count and 8 for each table
    // row. With two entries the first begins at 4 + 16 = 20.
    uint32_t offset = static_cast<uint32_t>(4 + 8 * entries.size());
    for (const Bytes& entry : entries)
    {
        word(offset);
        word(static_cast<uint32_t>(entry.size()));
        offset += static_cast<uint32_t>(entry.size());
    }
    // Entries follow in table order without padding, as the running offset above assumes.
    for (const Bytes& entry : entries)
        blob.insert(blob.end(), entry.begin(), entry.end());
    return blob;
}

class StageProgramBuilderTests : public kestrum::test::ShaderRuntimeTest
{
protected:
    // Builds the record against the blob; answers the sub-program (owned by the test) and the
    // warnings logged.
    SubProgram* BuildWithBlob(const SubProgramData& record, const Bytes& blob, std::vector<std::string>& warnings)
    {
        // The view only points into the caller's blob, which has to stay alive until the build is
        // done.
        ShaderAssetView asset;
        asset.name = "Blobbed";
        asset.instanceID = 42;
        asset.compiledBlob = blob.data();
        asset.compiledBlobSize = blob.size();
        // Must exist before the build so that it catches what the build logs.
        kestrum::test::LogEntryRecorder recorder;
        SubProgram* subProgram = BuildSubProgram(record, &m_Names, &asset);
        for (const auto& entry : recorder.Entries())
        {
            // Checked here for every entry, so callers need to compare only the message texts. The
            // 42 is the asset's instance ID, which ties a warning to its shader.
            EXPECT_EQ(entry.mode & kLogModeWarning, kLogModeWarning);
            EXPECT_EQ(entry.instanceID, 42);
            warnings.push_back(entry.message);
        }
        return subProgram;
    }

    static SubProgramData TextRecord(int32_t blobIndex)
    {
        SubProgramData record;
        const char code[] = "from text";
        // Copies the 9 characters without the terminator. The tests expect a source size of 9 + 1
        // = 10 for this text and 8 + 1 = 9 for "compiled", which tells them which code was used.
        record.code.assign(reinterpret_cast<const uint8_t*>(code), reinterpret_cast<const uint8_t*>(code) + 9);
        record.blobIndex = blobIndex;
        return record;
    }

    static std::string Source(SubProgram* subProgram)
    {
        return subProgram->GetGpuProgram() != nullptr ? "created" : std::string();
    }

    dynamic_array<int32_t> m_Names{MemoryLabel::Shader};
};

TEST_F(StageProgramBuilderTests, ACompiledEntryBuildsTheVariantWithItsParameters)
{
    // The four bytes at index 0 are no valid entry. Building index 1 without a warning shows that
    // the table is followed, here to offset 20 + 4 = 24, and that the other entry is not read.
    const Bytes blob = Blob({Bytes{1, 2, 3, 4}, CompiledEntry()});
    std::vector<std::string> warnings;
    SubProgram* subProgram = BuildWithBlob(TextRecord(1), blob, warnings);
    ASSERT_NE(subProgram, nullptr);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(subProgram->GetSourceSize(), std::strlen("compiled") + 1);
    EXPECT_TRUE(subProgram->GetKeywordMask().IsEnabled(GetShaderKeywordIndex("_ENTRY_KEYWORD")));
    EXPECT_EQ(subProgram->GetVertexChannels().channels[2], 1);

    GpuProgramParameters& parameters = subProgram->GetParameters();
    ASSERT_EQ(parameters.GetTextureParams().size(), 1u);
    EXPECT_EQ(parameters.GetTextureParams()[0].dimension, 5);
    EXPECT_EQ(parameters.GetTextureParams()[0].samplerIndex, -1);
    ASSERT_EQ(parameters.GetConstantBufferCount(), 1u);
    // The declared 20 bytes are rounded up to 32, the next multiple of 16, and the device is told
    // the rounded size as well.
    EXPECT_EQ(parameters.GetConstantBuffer(0).size, 32u);
    EXPECT_EQ(parameters.GetConstantBuffer(0).bindIndex, 3);
    // One size only: the unnamed group of the entry asks for no buffer.
    ASSERT_EQ(m_Device.constantBufferSizes.size(), 1u);
    EXPECT_EQ(m_Device.constantBufferSizes[0].first, FastPropertyName::LookupOrRegister("Block"));
    EXPECT_EQ(m_Device.constantBufferSizes[0].second, 32);
    DestroySubProgram(subProgram);
}

// The text's "Keywords" block names the variant a compiled entry is: an entry of no keywords of its
// own (a described shader's program) keeps them, an entry with its own adds them to its own.
TEST_F(StageProgramBuilderTests, TheTextsKeywordsStayWithACompiledEntry)
{
    ImageBuilder bare;
    bare.Header(0);
    bare.Word(0);
    bare.String("compiled");
    // No channel mask, no bindings, no value groups and no resources.
    bare.Word(0).Word(0).Word(0).Word(0);
    const Bytes blob = Blob({bare.Image(), CompiledEntry()});
    const int depth = GetShaderKeywordIndex("SHADOWS_DEPTH");
    const int own = GetShaderKeywordIndex("_ENTRY_KEYWORD");
    for (const int32_t entry : {0, 1})
    {
        SCOPED_TRACE(entry);
        SubProgramData record = TextRecord(entry);
        record.keywords.Enable(depth);
        std::vector<std::string> warnings;
        SubProgram* subProgram = BuildWithBlob(record, blob, warnings);
        ASSERT_NE(subProgram, nullptr);
        EXPECT_TRUE(warnings.empty());
        EXPECT_TRUE(subProgram->GetKeywordMask().IsEnabled(depth));
        EXPECT_EQ(subProgram->GetKeywordMask().IsEnabled(own), entry == 1);
        // The count rules out stray keywords: one from the text for the bare entry, two when the
        // entry adds its own.
        EXPECT_EQ(subProgram->GetKeywordMask().Count(), entry == 1 ? 2 : 1);
        DestroySubProgram(subProgram);
    }
}

TEST_F(StageProgramBuilderTests, BadBlobsAreWarnedAboutAndTheTextRecordIsUsed)
{
    Bytes wrongMagic = CompiledEntry();
    // Flipping all bits of a byte is sure to change it, whatever the header holds.
    wrongMagic[0] ^= 0xFF;
    Bytes outOfRange = Blob({CompiledEntry()});
    // Byte 4 is the lowest byte of the first entry's offset on a little-endian host. It turns 12
    // into 240, so the entry, its size unchanged, ends 228 bytes past the blob.
    outOfRange[4] = 0xF0;
    Bytes tableBeyondBlob = Blob({CompiledEntry()});
    // Turns the entry count from 1 into 65535 on a little-endian host; such a table would need 4 +
    // 8 * 65535 = 524284 bytes.
    tableBeyondBlob[0] = 0xFF;
    tableBeyondBlob[1] = 0xFF;
    const struct
    {
        const char* name;
        Bytes blob;
        // Valid indices run from 0 to one less than the count, so 3 is the first bad one for three
        // entries.
        int32_t index;
        const char* warning;
    } cases[] = {
        {"index past the entries", Blob({CompiledEntry(), CompiledEntry(), CompiledEntry()}), 3, kNotFound},
        {"no blob", Bytes(), 0, kNotFound},
        {"entry outside the blob", outOfRange, 0, kNotFound},
        {"index table outside the blob", tableBeyondBlob, 0, kNotFound},
        {"wrong magic", Blob({wrongMagic}), 0, kNotLoaded},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> warnings;
        SubProgram* subProgram = BuildWithBlob(TextRecord(c.index), c.blob, warnings);
        ASSERT_NE(subProgram, nullptr);
        // The size of the text's code, not of "compiled", proves that the record took over.
        EXPECT_EQ(subProgram->GetSourceSize(), std::strlen("from text") + 1);
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        DestroySubProgram(subProgram);
    }
}

TEST_F(StageProgramBuilderTests, AnEntryCutAnywhereIsRejectedWhole)
{
    const Bytes entry = CompiledEntry();
    // Starts with an empty entry and stops one byte short of the whole one, which would load.
    for (size_t length = 0; length < entry.size(); ++length)
    {
        SCOPED_TRACE(length);
        // The table records the shortened size, so the entry itself is found and lies inside the
        // blob. That is why the warning is kNotLoaded at every length, even 0.
        const Bytes blob = Blob({Bytes(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(length))});
        std::vector<std::string> warnings;
        SubProgram* subProgram = BuildWithBlob(TextRecord(0), blob, warnings);
        ASSERT_NE(subProgram, nullptr);
        EXPECT_EQ(warnings, std::vector<std::string>{kNotLoaded});
        // Late cuts fall after the texture has been read; nothing read so far may leak into the
        // sub-program built from the text.
        EXPECT_EQ(subProgram->GetParameters().GetTextureParams().size(), 0u);
        DestroySubProgram(subProgram);
    }
}

TEST_F(StageProgramBuilderTests, ShadowsNativeVariantsNeedNativeShadowMaps)
{
    ParserProgram record;
    // SHADOWS_OFF comes first, so a variant 0 exists in both runs below. Only SHADOWS_NATIVE
    // depends on the capability, which gives 1 or 2 variants.
    for (const char* keyword : {"SHADOWS_OFF", "SHADOWS_NATIVE"})
    {
        auto subProgram = std::make_unique<SubProgramData>();
        subProgram->keywords.Enable(GetShaderKeywordIndex(keyword));
        record.subPrograms.push_back(std::move(subProgram));
    }
    for (const bool native : {false, true})
    {
        SCOPED_TRACE(native);
        // Has to be set before the build, where the variants are filtered.
        GetGraphicsCaps().hasShadowCompare = native;
        Program* program = BuildStageProgram(record, kShaderStageFragment, 7, &m_Names, nullptr);
        EXPECT_EQ(program->GetSubProgramCount(), native ? 2 : 1);
        EXPECT_EQ(program->GetGpuProgramID(), 7);
        // The first variant's program is made at once.
        EXPECT_NE(program->GetSubProgram(0)->GetGpuProgram(), nullptr);
        program->Release();
    }
}

TEST_F(StageProgramBuilderTests, VariantsWithMoreTexturesThanUnitsAreNotSupported)
{
    // Only devices that create programs while building judge the texture count then.
    kestrum::test::ShaderTestDevice earlyDevice(13);
    // Installed before the build, because the moment of program creation depends on the current
    // device.
    SetGfxDevice(&earlyDevice);
    // With one unit, the run with one texture just fits and the run with two is one over.
    GetGraphicsCaps().maxTextureImageUnits = 1;
    for (const size_t textures : {1u, 2u})
    {
        SCOPED_TRACE(textures);
        ParserProgram record;
        auto subProgram = std::make_unique<SubProgramData>();
        for (size_t i = 0; i < textures; ++i)
            subProgram->textureParameters.push_back({CoreString(i == 0 ? "_A" : "_B"), int32_t(i), int32_t(i), 2});
        record.subPrograms.push_back(std::move(subProgram));
        Program* program = BuildStageProgram(record, kShaderStageFragment, -1, &m_Names, nullptr);
        // The program is judged when made: a variant needing too many units never joins.
        EXPECT_EQ(program->GetSubProgramCount(), textures == 1 ? 1 : 0);
        // A rejected variant is not forgotten: its keyword mask is kept among the broken ones.
        EXPECT_EQ(program->GetBrokenMasks().size(), textures == 1 ? 0u : 1u);
        if (program->GetSubProgramCount() == 1)
        {
            // Without bindings of its own a variant reads the vertex position.
            EXPECT_EQ(program->GetSubProgram(0)->GetVertexChannels().channels[0], 0);
        }
        program->Release();
    }
    // Put back before earlyDevice goes out of scope, or the current device would dangle.
    SetGfxDevice(&m_Device);
}
}

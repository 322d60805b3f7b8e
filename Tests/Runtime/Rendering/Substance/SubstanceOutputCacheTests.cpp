// The output cache of procedural materials in the bundle cache: the folder and file forms, a
// second run that computes nothing, and corrupted files that are deleted and computed again.

#include "Runtime/Rendering/Substance/SubstanceOutputCache.h"
#include "Tests/Runtime/Rendering/Substance/SubstanceSystemTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::ReadWholeFile;
using kestrum::test::SubstanceSystemTest;
using kestrum::test::WriteWholeFile;

// Copies four bytes out in the machine's own byte order. The caller must know that offset + 4 lies
// within the string, since nothing is checked here.
uint32_t CacheFileUInt32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Overwrites four bytes in place and never lengthens the string, so a test that changes a size
// field has to resize the file itself.
void PutCacheFileUInt32(std::string& bytes, size_t offset, uint32_t value)
{
    memcpy(&bytes[offset], &value, 4);
}

class SubstanceOutputCacheTest : public SubstanceSystemTest
{
protected:
    // The hash is set after the base SetUp, which starts the system but makes no material.
    // AddMaterial copies m_Hash into the fields, so materials made from here on use this folder.
    void SetUp() override
    {
        SubstanceSystemTest::SetUp();
        // Bytes 0x0A, 0xFF, then zeros: the folder is named "10255" and fourteen zeros.
        m_Hash.first = 0xFF0A;
        m_Hash.second = 0;
    }
    std::string Folder() const { return Shared() + "/1025500000000000000"; }
    // For UID 100 this gives the folder path followed by "/100.cache".
    std::string FileOf(uint32_t uid) const { return Folder() + "/" + std::to_string(uid) + ".cache"; }
    // A caching material generated and written once, then a fresh system and material to read it.
    ProceduralMaterial& WriteThenReload()
    {
        // Draining before the objects are deleted lets the first generation finish and its files
        // be written. The package goes with the objects, so m_Package is cleared and the next
        // AddMaterial builds another. StartSystem makes a new kit whose counts begin again, and
        // the returned material is not drained yet: the caller does that.
        AddMaterial(kProceduralCache);
        Drain();
        m_Objects.DeleteAll();
        m_Package = nullptr;
        StopSystem();
        StartSystem();
        return AddMaterial(kProceduralCache);
    }
};

TEST_F(SubstanceOutputCacheTest, GeneratedOutputsAreWrittenAsHeaderAndLZ4BlockUnderTheHashFolder)
{
    // The hash is the one field filled in here, and it is enough to name the folder.
    ProceduralMaterialData data;
    data.hash = m_Hash;
    EXPECT_EQ(GetCacheFolderName(data), "1025500000000000000");
    ProceduralMaterial& material = AddMaterial(kProceduralCache);
    Drain();
    EXPECT_NE(material.GetFlags() & kProceduralCacheWritten, 0u);
    const std::string file = ReadWholeFile(FileOf(kDiffuseUID));
    ASSERT_GE(file.size(), kSubstanceCacheHeaderSize);
    EXPECT_EQ(CacheFileUInt32At(file, 0), kSubstanceCacheMagic);
    // The magic is checked again as bytes in file order. The length 4 is passed because the third
    // byte is zero and would otherwise end the literal.
    EXPECT_EQ(file.substr(0, 4), std::string("\x01\x0D\x00\xF0", 4));
    // Two 16-bit halves, both 4, for the 4x4 output.
    EXPECT_EQ(CacheFileUInt32At(file, 4), 4u | (4u << 16));
    EXPECT_EQ(file[8], 0);
    // The field at offset 12 is the size of the compressed block, so header and block together
    // must make up the whole file.
    EXPECT_EQ(CacheFileUInt32At(file, 12) + kSubstanceCacheHeaderSize, file.size());
    // The uncompressed size: 4 x 4 pixels of 4 bytes are 64.
    EXPECT_EQ(CacheFileUInt32At(file, 16), 64u);
    std::vector<std::string> listed;
    ASSERT_TRUE(m_Folders.ReadFolderIndex(Folder(), listed));
    // Compared as sets, so the order in which the folder lists its files does not matter.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              (std::set<std::string>{FileOf(kDiffuseUID), FileOf(kNormalUID)}));
}

TEST_F(SubstanceOutputCacheTest, AMaterialWhoseOutputsAreAllCachedRunsNoComputation)
{
    ProceduralMaterial& material = WriteThenReload();
    Drain();
    // The kit was made by the restart inside WriteThenReload, so the generation that wrote the
    // files is not in this count.
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 0);
    EXPECT_TRUE(m_Kit->GetPushedOutputs().empty());
    EXPECT_EQ(material.GetFlags() & kProceduralRequestAllOutputs, 0u);
    // The graph's diffuse colour reaches the device although this kit computed nothing, so the
    // pixels came from the file.
    EXPECT_EQ(LastUploadedPixel(OutputTexture(material, 0)), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(OutputTexture(material, 1).GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
}

TEST_F(SubstanceOutputCacheTest, ACorruptedFileIsDeletedAndItsOutputComputedAgain)
{
    // Each row spoils one property of a valid diffuse file. The lambdas capture nothing, which
    // lets them convert to the plain function pointer.
    const struct
    {
        const char* what;
        void (*corrupt)(std::string& file);
    } rows[] = {
        {"wrong magic", [](std::string& file) { file[0] = 0x02; }},
        {"one byte longer", [](std::string& file) { file.push_back('x'); }},
        {"compressed size 0",
         [](std::string& file) {
             // The file is cut back to its header as well, so its length still agrees with the
             // block size of 0 and the row tests the zero itself.
             PutCacheFileUInt32(file, 12, 0);
             file.resize(kSubstanceCacheHeaderSize);
         }},
        {"uncompressed size 0", [](std::string& file) { PutCacheFileUInt32(file, 16, 0); }},
        {"uncompressed size beyond the header's pixels", [](std::string& file) { PutCacheFileUInt32(file, 16, 4096); }},
        {"header larger than the pixels", [](std::string& file) { file[4] = 64; }},
        {"truncated block",
         [](std::string& file) {
             // The size field and the file are halved together. They still agree, so this differs
             // from the row with one byte too many: here the block itself is incomplete.
             const uint32_t compressed = CacheFileUInt32At(file, 12) / 2;
             PutCacheFileUInt32(file, 12, compressed);
             file.resize(kSubstanceCacheHeaderSize + compressed);
         }},
    };
    // A row begins with valid files on disk: the normal file is never touched, and the diffuse
    // file was written again by the row before.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        AddMaterial(kProceduralCache);
        Drain();
        m_Objects.DeleteAll();
        m_Package = nullptr;
        // The system is stopped before the file is edited, so its worker cannot be using the file
        // at the same time.
        StopSystem();
        std::string file = ReadWholeFile(FileOf(kDiffuseUID));
        // The corruptions index straight into the header, so an absent file has to end the test
        // here.
        ASSERT_FALSE(file.empty());
        row.corrupt(file);
        WriteWholeFile(FileOf(kDiffuseUID), file);

        // A new kit starts counting from zero, so the count below covers the reload alone.
        StartSystem();
        ProceduralMaterial& material = AddMaterial(kProceduralCache);
        Drain();
        // Only the corrupted output is computed; its file is written again whole.
        EXPECT_EQ(m_Kit->GetComputedOutputs(), 1);
        EXPECT_EQ(LastUploadedPixel(OutputTexture(material, 0)), (std::vector<uint8_t>{10, 20, 30, 255}));
        const std::string rewritten = ReadWholeFile(FileOf(kDiffuseUID));
        ASSERT_GE(rewritten.size(), kSubstanceCacheHeaderSize);
        // Size field and length agree again, also after the rows that changed the length.
        EXPECT_EQ(CacheFileUInt32At(rewritten, 12) + kSubstanceCacheHeaderSize, rewritten.size());
        m_Objects.DeleteAll();
        m_Package = nullptr;
        StopSystem();
        StartSystem();
    }
}

TEST_F(SubstanceOutputCacheTest, AFolderWhoseListedFilesAreAllInvalidIsDeleted)
{
    AddMaterial(kProceduralCache);
    Drain();
    m_Objects.DeleteAll();
    m_Package = nullptr;
    StopSystem();
    // Three bytes cannot even hold the four-byte magic.
    WriteWholeFile(FileOf(kDiffuseUID), "bad");
    WriteWholeFile(FileOf(kNormalUID), "bad");
    // This file belongs to no output. Its disappearance shows that the folder goes as a whole, not
    // just the files that were looked up.
    WriteWholeFile(Folder() + "/stray", "x");

    StartSystem();
    // The loader is called directly with hand-built data, so no material is needed and its return
    // value and set can be checked.
    std::set<uint32_t> cached;
    ProceduralMaterialData data;
    data.hash = m_Hash;
    data.loadingBehavior = kProceduralCache;
    for (uint32_t uid : {kDiffuseUID, kNormalUID})
    {
        ProceduralOutputInfo output;
        // The UID doubles as the texture ID; no texture is made for it in the new system.
        output.textureID = static_cast<int32_t>(uid);
        output.packageUID = uid;
        data.outputs.push_back(output);
    }
    EXPECT_FALSE(LoadOutputsFromCache(*m_System, data, cached));
    EXPECT_TRUE(cached.empty());
    EXPECT_FALSE(kestrum::test::PathExists(Folder() + "/stray"));
}

TEST_F(SubstanceOutputCacheTest, AnInputChangeTurnsTheCacheOffForTheMaterial)
{
    ProceduralMaterial& material = WriteThenReload();
    Drain();
    // Both outputs came from the cache, so the computations counted further down follow from the
    // input change.
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 0);
    const float roughness[4] = {0.5f, 0, 0, 0};
    material.SetInputValueByName("roughness", roughness);
    // The flag is set by the input change itself, before a rebuild is asked for.
    EXPECT_NE(material.GetFlags() & kProceduralCacheBypassed, 0u);
    material.RebuildTextures();
    Drain();
    // Roughness changes output 100 alone, yet both outputs are computed: until now this kit had
    // computed neither.
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 2);
    // 0.5 x 255 is 127.5, cut to 127, and with the base red of 10 the expected value is 137.
    const uint8_t raised = static_cast<uint8_t>(kDiffuseColor[0] + static_cast<int>(0.5f * 255.0f));
    EXPECT_EQ(LastUploadedPixel(OutputTexture(material, 0))[0], raised);
}

TEST_F(SubstanceOutputCacheTest, WriteFailuresAreReportedAndLeaveNoFile)
{
    ProceduralOutputInfo output;
    output.packageUID = 7;
    // The size and format are valid but the pixel pointer is null, which makes the compression
    // step fail.
    substance::OutputTexture pixels{nullptr, 4, 4, substance::kFormatRGBA8, 0, 1, 0};
    std::string path;
    LogEntryRecorder log;
    EXPECT_FALSE(WriteCacheFile(m_Folders, path, m_Folder.Path(), output, pixels));
    EXPECT_EQ(Messages(log), std::vector<std::string>{"LZ4 compression failure during cache data compression"});
    // A folder that cannot be opened fails without a message.
    EXPECT_FALSE(WriteCacheFile(m_Folders, path, PathIn("missing"), output, pixels));
    // The count is still 1 from the first call, so the missing folder added nothing to the log.
    EXPECT_EQ(log.Count(), 1);
    // A format the cache cannot size is never written.
    std::vector<uint8_t> bytes(64, 1);
    // The buffer holds the full 64 bytes, so the format number 3 is the one thing that differs
    // from a writable output.
    const substance::OutputTexture unknown{bytes.data(), 4, 4, 3, 0, 1, 0};
    EXPECT_FALSE(WriteCacheFile(m_Folders, path, m_Folder.Path(), output, unknown));
    EXPECT_EQ(Messages(log).back(), "LZ4 compression failure during cache data compression");
}
}

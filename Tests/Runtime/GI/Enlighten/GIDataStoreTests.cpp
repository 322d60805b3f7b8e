/*
 * Runs GIDataStore through loading, committing, unloading and first use of surface inputs, on
 * small files written into a fake archive. The loaders fill one record per hash, which can be
 * found at once, while CommitLoaded is what adds complete records to the loaded sets that the
 * unload step compares with a required list. Tests share the fixture's store and kit allocator,
 * and the allocator's list of live blocks shows whether records gave back their memory.
 */
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/GI/Enlighten/GIDataStore.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Platform/Enlighten/ScopedKitAllocator.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using gikit::test::ByteWriter;
using gikit::test::KitDataHeader;

constexpr const char* kStoreFolder = "archive:/Scenes/GI/Level";

// Hashes differ in first alone, so a test can number its systems and look one up again later by
// that number.
Hash128 StoreHash(uint64_t first)
{
    Hash128 hash;
    hash.first = first;
    hash.second = 0x5151;
    return hash;
}

// A scene's GI folder in an archive, with the kit's allocator for what the store loads.
class GIDataStoreTest : public ::testing::Test
{
protected:
    GIDataStoreTest() { GetFileSystem()->Mount(&m_Archive); }
    ~GIDataStoreTest() override
    {
        m_Store = GIDataStore(); // its kit blocks go back while the allocator is installed
        // Emptying the store first makes this a leak check for each test: a block still live here
        // was not given back by its record.
        EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
        GetFileSystem()->Unmount(&m_Archive);
    }

    void AddFile(const Hash128& hash, const char* kind, const ByteWriter& contents)
    {
        // Lets AddSystemFiles write a system that lacks exactly one file, without a second list of
        // the kinds.
        if (m_SkippedKind != nullptr && std::string(kind) == m_SkippedKind)
            return;
        m_Archive.AddFile(std::string(kStoreFolder) + "/" + GIDataFileName(hash, kind), contents.Text());
    }

    // Every file of a whole system.
    void AddSystemFiles(const Hash128& hash)
    {
        // The guid follows the hash, so two systems in one store get different guids. Probe sets
        // use 2 as the second half, which keeps them apart from a system with the same first half.
        gikit::Guid guid{hash.first, 1};
        // After the header and guid, the closing 3 is the cluster count, which also sets the size
        // of the albedo and emissive buffers made later.
        AddFile(hash, "iws.neo",
                KitDataHeader(gikit::kInputWorkspaceVersion).Put(guid).Put(int32_t(5)).Put(int32_t(3)));
        // A byte count followed by that many bytes: 2, then the two bytes of 0xBEEF.
        AddFile(hash, "vis", ByteWriter().Put(uint32_t(2)).Put(uint16_t(0xBEEF)));
        AddFile(hash, "caw",
                KitDataHeader(gikit::kAlbedoMaterialDataVersion).Put(guid).Put(int32_t(3)).Put(int32_t(0)));
        // The albedo width and height come from the 8s at the end, so a surface image of this
        // system takes 8 * 8 * 4 = 256 bytes.
        AddFile(hash, "rsc.neo",
                KitDataHeader(gikit::kRadiosityCoreVersion)
                    .Put(guid)
                    .Put(int32_t(5))
                    .Put(int32_t(4))
                    .Put(int32_t(4))
                    .Put(int32_t(8))
                    .Put(int32_t(8)));
        AddFile(hash, "rgb", ByteWriter().Put(int32_t(1)).Put(int32_t(1)).Put(uint32_t(0xFF00FF00)));
        AddFile(hash, "ecm", ByteWriter().Put(int32_t(1)).Put(int32_t(2)).Put(7).Put(7));
    }

    bool LoadWholeSystem(const Hash128& hash)
    {
        // The chain stops at the first failure. The core comes last, and its load also reads the
        // rgb and ecm files, so those two have no call of their own.
        return m_Store.LoadInputWorkspace(kStoreFolder, hash) && m_Store.LoadVisibilityData(kStoreFolder, hash) &&
               m_Store.LoadMaterialData(kStoreFolder, hash) && m_Store.LoadSystemCore(kStoreFolder, hash);
    }

    // A kind AddFile leaves out.
    const char* m_SkippedKind = nullptr;
    kestrum::test::ScopedFileSystem m_FileSystem;
    kestrum::test::FakeFileSystemHandler m_Archive{"archive:/"};
    gikit::Allocator m_Allocator;
    // Declaration order matters: members die in reverse, so the store goes first, then the
    // installation, and the allocator last, after the blocks that came from it.
    gikit::test::ScopedKitAllocator m_Installed{&m_Allocator};
    GIDataStore m_Store;
};
}

TEST_F(GIDataStoreTest, AWholeSystemLoadsEveryKindAndJoinsTheLoadedSetWhenCommitted)
{
    Hash128 hash = StoreHash(1);
    AddSystemFiles(hash);
    ASSERT_TRUE(LoadWholeSystem(hash));
    RadiosityData* data = m_Store.FindRadiosityData(hash);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->inputWorkspace, nullptr);
    EXPECT_EQ(data->inputWorkspace->clusterCount, 3);
    ASSERT_NE(data->visibilityData, nullptr);
    EXPECT_EQ(data->visibilityData->bytes.size(), 2u);
    EXPECT_NE(data->materialData, nullptr);
    ASSERT_NE(data->system, nullptr);
    EXPECT_EQ(data->system->albedoWidth, 8);
    ASSERT_NE(data->texture, nullptr);
    ASSERT_NE(data->chartMap, nullptr);
    EXPECT_EQ(data->chartMap->GetTexels(), (std::vector<int32_t>{7, 7}));
    // The record is already found by its hash at this point, yet the loaded set stays empty until
    // the commit.
    EXPECT_TRUE(m_Store.GetLoadedSystems().Empty());
    m_Store.CommitLoaded();
    EXPECT_EQ(m_Store.GetLoadedSystems().Elements(), std::vector<Hash128>{hash});
}

// A missing core keeps what loaded before it but is never committed; a missing texture or chart
// map takes the whole record with it; a corrupt core is reported by its file name.
TEST_F(GIDataStoreTest, AFailedCoreLoadKeepsOrDropsTheRecordByWhatFailed)
{
    struct Case
    {
        const char* name;
        const char* failingKind;
        bool corrupt;
        bool recordKept;
    };
    std::vector<Case> cases = {
        {"no core", "rsc.neo", false, true},       {"no texture", "rgb", false, false},
        {"no chart map", "ecm", false, false},     {"corrupt core", "rsc.neo", true, true},
        {"corrupt chart map", "ecm", true, false},
    };
    // The cases take hashes 10 to 14 in order, so hash 11, looked up at the end, is the one
    // without a texture.
    uint64_t next = 10;
    for (Case& c : cases)
    {
        Hash128 hash = StoreHash(next++);
        m_SkippedKind = c.failingKind;
        AddSystemFiles(hash);
        // The skip has to be cleared before the corrupt file is added, or AddFile would leave that
        // one out too and the case would turn into a missing file.
        m_SkippedKind = nullptr;
        // The leading -1 spoils both formats: it is a negative width for the chart map and no
        // valid header for the core.
        if (c.corrupt)
            AddFile(hash, c.failingKind, ByteWriter().Put(int32_t(-1)).Fill(40, 0));
        kestrum::test::LogEntryRecorder log;
        ASSERT_TRUE(m_Store.LoadInputWorkspace(kStoreFolder, hash)) << c.name;
        ASSERT_TRUE(m_Store.LoadVisibilityData(kStoreFolder, hash)) << c.name;
        EXPECT_FALSE(m_Store.LoadSystemCore(kStoreFolder, hash)) << c.name;
        RadiosityData* data = m_Store.FindRadiosityData(hash);
        EXPECT_EQ(data != nullptr, c.recordKept) << c.name;
        if (data != nullptr)
        {
            EXPECT_NE(data->inputWorkspace, nullptr) << c.name;
            EXPECT_NE(data->visibilityData, nullptr) << c.name;
            EXPECT_EQ(data->system, nullptr) << c.name;
        }
        std::string name = GIDataFileName(hash, c.failingKind);
        std::string message =
            c.corrupt ? "Failed reading from: '" + name + "'.\n" : "Failed opening GI file: '" + name + "'.\n";
        // One entry means that the workspace and visibility loads were silent and that the failing
        // file was reported once.
        ASSERT_EQ(log.Count(), 1) << c.name;
        EXPECT_EQ(log.Entries()[0].message, message) << c.name;
    }
    // Hashes 10 and 13 still have records here, but without a system, so the commit must pass them
    // over.
    m_Store.CommitLoaded();
    EXPECT_TRUE(m_Store.GetLoadedSystems().Empty());
    EXPECT_EQ(m_Store.FindRadiosityData(StoreHash(11)), nullptr);
}

TEST_F(GIDataStoreTest, AProbeSetLoadsWithNoProbesAndLosesItsCoreWithoutPositions)
{
    struct Case
    {
        const char* name;
        ByteWriter positions;
        bool loads;
    };
    // A probe position takes 16 bytes, so two probes fill the 32 given. A count of 0xFFFFFFFF
    // would need nearly 64 GiB and has to be refused against the file's size before anything is
    // allocated. Zero probes is valid, whereas a missing count is an error.
    std::vector<Case> cases = {
        {"no probes", ByteWriter().Put(uint32_t(0)), true},
        {"two probes", ByteWriter().Put(uint32_t(2)).Fill(32, 0), true},
        {"count beyond the file", ByteWriter().Put(uint32_t(0xFFFFFFFF)).Fill(32, 0), false},
        {"no count", ByteWriter(), false},
    };
    uint64_t next = 20;
    for (Case& c : cases)
    {
        Hash128 hash = StoreHash(next++);
        // The core file is good in each case, so a failed load can be blamed on the positions, and
        // it must take the core's record with it.
        AddFile(
            hash, "rpc.neo",
            KitDataHeader(gikit::kProbeSetCoreVersion).Put(gikit::Guid{hash.first, 2}).Put(int32_t(5)).Put(int32_t(2)));
        AddFile(hash, "pos", c.positions);
        kestrum::test::LogEntryRecorder log;
        EXPECT_EQ(m_Store.LoadProbeSetData(kStoreFolder, hash), c.loads) << c.name;
        EXPECT_EQ(m_Store.FindProbeSetData(hash) != nullptr, c.loads) << c.name;
        EXPECT_EQ(log.Count(), c.loads ? 0 : 1) << c.name;
    }
    m_Store.CommitLoaded();
    // Of hashes 20 to 23 the first two loaded, and 21 is the one with two probes.
    EXPECT_EQ(m_Store.GetLoadedProbeSets().Size(), 2u);
    EXPECT_EQ(m_Store.FindProbeSetData(StoreHash(21))->positions->GetPositions().size(), 2u);
}

// Items no required set holds are freed, kit blocks and all; the others stay.
TEST_F(GIDataStoreTest, UnloadingUnrequiredItemsFreesOnlyThose)
{
    Hash128 kept = StoreHash(30);
    Hash128 dropped = StoreHash(31);
    AddSystemFiles(kept);
    AddSystemFiles(dropped);
    ASSERT_TRUE(LoadWholeSystem(kept));
    ASSERT_TRUE(LoadWholeSystem(dropped));
    m_Store.CommitLoaded();
    size_t liveWithBoth = m_Allocator.LiveAllocationTexts().size();
    KeyedList<Hash128> required;
    required.Append(kept);
    m_Store.UnloadUnrequiredSystems(required);
    EXPECT_EQ(m_Store.GetLoadedSystems().Elements(), std::vector<Hash128>{kept});
    EXPECT_EQ(m_Store.FindRadiosityData(dropped), nullptr);
    EXPECT_NE(m_Store.FindRadiosityData(kept), nullptr);
    // Both systems were built from the same file contents and hold equally many blocks, so freeing
    // one must leave exactly half.
    EXPECT_EQ(m_Allocator.LiveAllocationTexts().size(), liveWithBoth / 2);
    KeyedList<Hash128> none;
    m_Store.UnloadUnrequiredSystems(none);
    EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
}

// A system's surface inputs are made together on first request, the images zeroed at the core's
// albedo resolution; a resolution no sane system has is refused with a message instead of an
// allocation of that size, and a system without its material data gets none.
TEST_F(GIDataStoreTest, SurfaceInputsAreMadeOnFirstUseWithinBounds)
{
    Hash128 hash = StoreHash(40);
    AddSystemFiles(hash);
    ASSERT_TRUE(LoadWholeSystem(hash));
    RadiosityData* data = m_Store.FindRadiosityData(hash);
    EXPECT_EQ(data->PeekAlbedoTextureData(), nullptr);
    // Asking for one input makes the whole group, which is why the peek that gave null before this
    // call finds an image after it. The three clusters come from the input workspace.
    gikit::AlbedoBuffer* albedo = data->GetAlbedoBuffer();
    ASSERT_NE(albedo, nullptr);
    EXPECT_EQ(albedo->clusters.size(), 3u);
    ASSERT_NE(data->PeekAlbedoTextureData(), nullptr);
    EXPECT_EQ(data->GetEmissiveBuffer()->clusters.size(), 3u);
    EXPECT_NE(data->GetDynamicMaterialWorkspace(), nullptr);
    const uint8_t* image = data->GetEmissiveTextureData();
    EXPECT_EQ(std::vector<uint8_t>(image, image + 8 * 8 * 4), std::vector<uint8_t>(8 * 8 * 4, 0));
    EXPECT_EQ(data->GetAlbedoBuffer(), albedo); // made once
    // One block of this text belongs to the albedo image and one to the emissive image; a higher
    // count would mean that a later getter had allocated again.
    std::vector<std::string> texts = m_Allocator.LiveAllocationTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "width*height*4 16"), 2);

    struct Case
    {
        const char* name;
        int32_t width;
        int32_t height;
        bool withMaterials;
        bool logged;
    };
    // The first two cases fail on size: 0x7FFFFFFF squared times 4 keeps just 4 in its low 32
    // bits, and -4 * 8 * 4 is -128, a huge number once unsigned. The third has good sides and gets
    // null without a message, since lacking materials is not an error.
    const std::vector<Case> cases = {
        {"huge", 0x7FFFFFFF, 0x7FFFFFFF, true, true},
        {"negative", -4, 8, true, true},
        {"no materials", 8, 8, false, false},
    };
    uint64_t next = 41;
    for (const Case& c : cases)
    {
        Hash128 other = StoreHash(next++);
        AddSystemFiles(other);
        ASSERT_TRUE(LoadWholeSystem(other)) << c.name;
        RadiosityData* broken = m_Store.FindRadiosityData(other);
        // The sides are changed in the core after a successful load, so it is the first request,
        // not the loader, that has to catch them.
        broken->system->albedoWidth = c.width;
        broken->system->albedoHeight = c.height;
        if (!c.withMaterials)
            broken->materialData.reset();
        kestrum::test::LogEntryRecorder log;
        EXPECT_EQ(broken->GetAlbedoTextureData(), nullptr) << c.name;
        // The second getter must give null as well: a refused request leaves no half-made group
        // behind.
        EXPECT_EQ(broken->GetAlbedoBuffer(), nullptr) << c.name;
        EXPECT_EQ(log.Count() > 0, c.logged) << c.name;
    }
}

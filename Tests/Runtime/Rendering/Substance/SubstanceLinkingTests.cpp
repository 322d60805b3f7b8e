// Linking procedural materials on the fake kit: batches of one or two prototypes, clones sharing
// their package's linked data, old data without input UIDs, the shuffle records and each failure.

#include "Runtime/Rendering/Substance/SubstanceLinking.h"
#include "Runtime/Rendering/Substance/SubstancePackageData.h"
#include "Tests/Runtime/Rendering/Substance/SubstanceSystemTestFixture.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::FakeSubstanceKit;
using kestrum::test::LogEntryRecorder;
using kestrum::test::SubstanceSystemTest;

std::vector<uint32_t> OutputLinkedUIDs(const ProceduralMaterial& material)
{
    std::vector<uint32_t> uids;
    for (const ProceduralOutputInfo& output : material.GetData().outputs)
        uids.push_back(output.linkedUID);
    return uids;
}

TEST_F(SubstanceSystemTest, TwoMaterialsOfOnePrototypePushTheGraphTwiceAndGetDistinctUIDs)
{
    ProceduralMaterial& first = AddMaterial(kProceduralGenerate);
    ProceduralMaterial& second = AddMaterial(kProceduralGenerate);
    Drain();

    // Both materials were added before the drain, so they are linked in one batch: one link for
    // two pushes.
    EXPECT_EQ(m_Kit->GetAssemblyPushes(), 2);
    EXPECT_EQ(m_Kit->GetLinks(), 1);
    // One batch has one linked assembly, so both materials point at the same linked data although
    // their graph was pushed twice.
    ASSERT_NE(first.GetData().linkedData, nullptr);
    EXPECT_EQ(first.GetData().linkedData, second.GetData().linkedData);
    std::vector<uint32_t> all = OutputLinkedUIDs(first);
    const std::vector<uint32_t> others = OutputLinkedUIDs(second);
    all.insert(all.end(), others.begin(), others.end());
    // The set drops repeats, so four different values must remain: renaming keeps the second
    // copy's outputs apart from the first's.
    EXPECT_EQ(std::set<uint32_t>(all.begin(), all.end()).size(), 4u);
    // The second copy's inputs were renamed too, and each material finds its own.
    EXPECT_NE(first.FindInput("roughness")->internalIndex, second.FindInput("roughness")->internalIndex);
    for (ProceduralMaterial* material : {&first, &second})
        EXPECT_EQ(OutputTexture(*material, 0).GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
    // The linker is needed only while linking; a count above zero here would mean that a context
    // or handle was left behind.
    EXPECT_EQ(m_Kit->GetLiveLinkerObjects(), 0);
}

TEST_F(SubstanceSystemTest, TwoPrototypesOfOnePackagePushItOnce)
{
    ProceduralMaterial& rock = AddMaterial(kProceduralGenerate, 0, "Rock_graph");
    ProceduralMaterial& moss = AddMaterial(kProceduralGenerate, 0, "Moss_graph");
    Drain();
    // Two different graphs come with a single push of their package, because no output UID is
    // needed twice.
    EXPECT_EQ(m_Kit->GetAssemblyPushes(), 1);
    EXPECT_FALSE(rock.IsBroken());
    EXPECT_FALSE(moss.IsBroken());
    // The push marks belong to one batch. Left set, they would make the next batch take the
    // package as pushed already.
    EXPECT_FALSE(rock.GetData().packageData->pushed);
    EXPECT_TRUE(rock.GetData().packageData->pushedPrototypes.empty());
}

TEST_F(SubstanceSystemTest, ALoneCloneSharesThePackagesLinkedAssembly)
{
    ProceduralMaterial& source = AddMaterial(kProceduralGenerate);
    Drain();
    ProceduralMaterial* firstClone = source.Clone();
    ASSERT_NE(firstClone, nullptr);
    // A clone that is linked alone leaves its linked assembly with the package under the
    // prototype's name, which is what the second clone finds.
    firstClone->RebuildTextures();
    Drain();
    SubstancePackageData& package = *Package().GetPackageData();
    ASSERT_TRUE(package.HasLinkedData("Rock_graph"));
    const int links = m_Kit->GetLinks();

    ProceduralMaterial* secondClone = source.Clone();
    secondClone->RebuildTextures();
    Drain();
    EXPECT_EQ(m_Kit->GetLinks(), links);
    const SubstanceLinkedData* linked = secondClone->GetData().linkedData;
    ASSERT_NE(linked, nullptr);
    // The assembly belongs to the package and other clones may use it, so this linked data must
    // not free it.
    EXPECT_TRUE(linked->assemblyNotOwned);
    EXPECT_EQ(linked->linkedAssembly, package.GetLinkedData("Rock_graph"));
    // Each clone has textures of its own, generated.
    for (ProceduralMaterial* clone : {firstClone, secondClone})
    {
        EXPECT_NE(clone->GetTextures()[0].GetInstanceID(), source.GetTextures()[0].GetInstanceID());
        EXPECT_EQ(OutputTexture(*clone, 0).GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
    }
    // The clones came from Clone and not from the fixture, so they are deleted here. The list of
    // textures is copied first, because it goes away with its clone.
    for (ProceduralMaterial* clone : {firstClone, secondClone})
    {
        const std::vector<PPtr<ProceduralTexture>> textures = clone->GetTextures();
        DeleteObjectImmediately(clone);
        for (const PPtr<ProceduralTexture>& texture : textures)
            DeleteObjectImmediately(texture.Deref());
    }
}

TEST_F(SubstanceSystemTest, OldDataWithoutInputUIDsTakesThemFromAPrivateLink)
{
    SubstanceInput old = kestrum::test::MakeSubstanceInput("roughness", 0, 0, {kDiffuseUID});
    // The input has no UID, only its index 0 in the graph, from which the UID 10 has to be found.
    old.internalIndex = 0;
    ProceduralMaterialFields fields;
    fields.package = PPtr<SubstanceArchive>(Package().GetInstanceID());
    kestrum::test::ProceduralTextureFields texture;
    texture.packageUID = kDiffuseUID;
    fields.textures = {PPtr<ProceduralTexture>(m_Objects.AddTexture(texture).GetInstanceID())};
    fields.inputs = {old};
    ProceduralMaterial& material = m_Objects.AddMaterial(fields);
    Drain();
    EXPECT_FALSE(material.IsBroken());
    EXPECT_EQ(material.FindInput("roughness")->internalIdentifier, 10u);
    EXPECT_EQ(m_Kit->GetLinks(), 2);
}

TEST_F(SubstanceSystemTest, ConstantBuiltInsAreFixedAndSettingOneRelinksWithout)
{
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate, kProceduralConstantBuiltIns);
    Drain();
    EXPECT_FALSE(material.IsBroken());
    EXPECT_EQ(m_Kit->GetFixedInputs(), std::vector<uint32_t>{11});
    const float seed[4] = {3, 0, 0, 0};
    // The seed's value is part of the linked graph by now, so a new one cannot simply be set: the
    // linked data and the flag are dropped, and the rebuild links again with the seed as a real
    // input.
    material.SetInputValueByName("$randomseed", seed);
    EXPECT_EQ(material.GetData().linkedData, nullptr);
    EXPECT_EQ(material.GetFlags() & kProceduralConstantBuiltIns, 0u);
    material.RebuildTextures();
    Drain();
    EXPECT_EQ(m_Kit->GetLinks(), 2);
    ASSERT_NE(material.GetData().linkedData, nullptr);
    EXPECT_NE(material.FindInput("$randomseed")->internalIndex, uint32_t(-1));
}

TEST_F(SubstanceSystemTest, EachLinkFailureMarksTheMaterialBrokenWithItsMessage)
{
    // The kit is told to fail one operation at a time with the code 7, which turns up only in the
    // messages for shuffling and for selecting outputs.
    const struct
    {
        FakeSubstanceKit::Operation operation;
        const char* message;
    } rows[] = {
        {FakeSubstanceKit::Operation::kCreateLinkerContext, "Failed to initialize substance linker"},
        {FakeSubstanceKit::Operation::kCreateLinkerHandle, "Failed to initialize substance linker"},
        {FakeSubstanceKit::Operation::kPushAssembly,
         "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"},
        {FakeSubstanceKit::Operation::kShuffleOutput, "Failed to pack substance (ShuffleOutputs, 7)"},
        {FakeSubstanceKit::Operation::kUnselectAll, "Failed to pack substances (substanceLinkerHandleSelectOutputs)"},
        {FakeSubstanceKit::Operation::kSelectOutputs, "Failed to pack substance (Substance_Linker_Select_Select, 7)"},
        {FakeSubstanceKit::Operation::kLink, "Failed to pack substances (substanceLinkerHandleLink)"},
        {FakeSubstanceKit::Operation::kInitHandle, "Failed to pack substances (substanceHandleInit)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.message);
        m_Kit->FailOperation(row.operation, 7);
        LogEntryRecorder log;
        ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
        Drain();
        EXPECT_TRUE(material.IsBroken());
        EXPECT_EQ(material.GetData().linkedData, nullptr);
        EXPECT_EQ(Messages(log), std::vector<std::string>{row.message});
        // A failure at a late step, such as kInitHandle, has more to give back than one at the
        // first, so both counts are checked for each row.
        EXPECT_EQ(m_Kit->GetLiveLinkerObjects(), 0);
        EXPECT_EQ(m_Kit->GetLiveHandles(), 0);
        // Objects go before the system that serves them. The package pointer is cleared so that no
        // later row uses a deleted object, and the restarted system begins the next row with
        // nothing left of this one.
        m_Objects.DeleteAll();
        m_Package = nullptr;
        StopSystem();
        StartSystem();
    }
}

TEST_F(SubstanceSystemTest, AnInputTheLinkedGraphLacksBreaksOnlyItsMaterial)
{
    // Extra inputs go into materials added while the list is set, so only the first material has
    // the input with UID 99, which the graph lacks.
    m_ExtraInputs = {kestrum::test::MakeSubstanceInput("missing", 0, 99)};
    LogEntryRecorder log;
    ProceduralMaterial& lacking = AddMaterial(kProceduralGenerate);
    m_ExtraInputs.clear();
    ProceduralMaterial& whole = AddMaterial(kProceduralGenerate);
    Drain();
    // Both are in one batch. The link itself succeeds; the missing input shows up when each
    // material looks up its inputs afterwards, so the other one is still generated.
    EXPECT_TRUE(lacking.IsBroken());
    EXPECT_FALSE(whole.IsBroken());
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Failed to pack substances (SubstanceInputDesc)"});
    EXPECT_EQ(OutputTexture(whole, 0).GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
}

TEST(SubstanceShuffleTest, ChannelsFollowTheUsageModeAlphaSourceAndByteOrder)
{
    struct Channel
    {
        uint32_t uid;
        uint32_t channel;
        float atZero;
        float atOne;
    };
    // Each channel names the source UID, the source channel and its levels at 0 and 1; 1 then 0
    // inverts. The two-channel normal map in RGBA32 fills the first three bytes with inverted
    // green and the alpha byte with red.
    const struct
    {
        const char* what;
        int32_t usageMode;
        int32_t engineFormat;
        int32_t alphaSource;
        bool grayscale;
        bool inverted;
        uint32_t levels;
        Channel channels[4];
    } rows[] = {
        {"plain", 0, kTexFormatRGBA32, 0, false, false, 0, {{5, 0, 0, 1}, {5, 1, 0, 1}, {5, 2, 0, 1}, {5, 3, 0, 1}}},
        {"alpha from a grey source",
         0,
         kTexFormatRGBA32,
         2,
         true,
         false,
         0,
         {{5, 0, 0, 1}, {5, 1, 0, 1}, {5, 2, 0, 1}, {8, 0, 0, 1}}},
        {"inverted", 0, kTexFormatRGBA32, 0, false, true, 1, {{5, 0, 0, 1}, {5, 1, 0, 1}, {5, 2, 0, 1}, {5, 3, 1, 0}}},
        {"plain normal map",
         4,
         kTexFormatRGBA32,
         0,
         false,
         false,
         1,
         {{5, 0, 0, 1}, {5, 1, 1, 0}, {5, 2, 0, 1}, {5, 3, 0, 1}}},
        {"two-channel normal map",
         3,
         kTexFormatRGBA32,
         0,
         false,
         false,
         1,
         {{5, 1, 1, 0}, {5, 1, 1, 0}, {5, 1, 1, 0}, {5, 0, 0, 1}}},
        // Alpha first: the source's red goes to byte 0, the inverted green to the other three.
        {"two-channel normal map in ARGB",
         3,
         kTexFormatARGB32,
         0,
         false,
         false,
         1,
         {{5, 0, 0, 1}, {5, 1, 1, 0}, {5, 1, 1, 0}, {5, 1, 1, 0}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ProceduralOutputInfo output;
        output.linkedUID = 5;
        // Set in each row, though only the row with alphaSource 2 may use it; the others must keep
        // taking alpha from UID 5.
        output.alphaLinkedUID = 8;
        output.usageMode = row.usageMode;
        output.engineFormat = row.engineFormat;
        output.alphaSource = row.alphaSource;
        output.alphaSourceIsGrayscale = row.grayscale;
        output.alphaSourceIsInverted = row.inverted;
        const substance::ShuffleRecord record = MakeShuffleRecord(output);
        EXPECT_EQ(record.useLevels, row.levels);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(record.channels[i].sourceUID, row.channels[i].uid);
            EXPECT_EQ(record.channels[i].sourceChannel, row.channels[i].channel);
            // The level values are compared only where the record uses them; the expected 0 and 1
            // in the other rows are just filler.
            if (row.levels != 0)
            {
                EXPECT_EQ(record.channels[i].levelAtZero, row.channels[i].atZero);
                EXPECT_EQ(record.channels[i].levelAtOne, row.channels[i].atOne);
            }
        }
    }
    // The uncompressed formats both give 0 and so tell nothing of the byte order, which the
    // shuffle record handles; the two PVRTC formats share 7.
    const struct
    {
        int32_t engine;
        uint32_t kit;
    } formats[] = {{kTexFormatDXT1, 1},        {kTexFormatDXT5, 17},     {kTexFormatPVRTC_RGB4, 7},
                   {kTexFormatPVRTC_RGBA4, 7}, {kTexFormatETC_RGB4, 11}, {kTexFormatRGBA32, 0},
                   {kTexFormatARGB32, 0}};
    for (const auto& row : formats)
        EXPECT_EQ(GetKitOutputFormat(row.engine), row.kit) << row.engine;
}
}

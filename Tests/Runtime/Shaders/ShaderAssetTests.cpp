/*
 * Tests the Shader asset from its text to its runtime shader: support, the error shader that
 * stands in for unsupported ones, scheduled changes, the compiled program blob and the stored
 * form. The fixture restarts the Shader class around each test, and a fake persistent manager
 * supplies the error shader only where a test installs it. Material pass caches and the last
 * set-pass record are global state, so several tests plant a cached object or a record and check
 * that a shader change clears it. The blob tests build, compress and damage small blobs by hand.
 */
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/FileSystems/Compression/Lz4Compressor.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Must stay above the texts below: they are built from it during static initialization, which
// follows the order of definition within a file.
const std::string kPrograms = "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";
const std::string kErrorShaderText =
    "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { " + kPrograms + " } } }";
const std::string kSupportedText = "Shader \"Test/Supported\" { SubShader { Pass { " + kPrograms + " } } }";
// Parses, but no subshader can draw and there is no fallback.
const std::string kUnsupportedText =
    "Shader \"Test/Unsupported\" { SubShader { Pass { Tags { \"LightMode\"=\"Deferred\" } " + kPrograms + " } } }";

// Counts its releases so that a test sees a material's cached device objects go.
class CountedDeviceObject : public ThreadSharedObject
{
public:
    explicit CountedDeviceObject(int& destroyed) : m_Destroyed(destroyed) {}
    ~CountedDeviceObject() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

class ShaderAssetTest : public ShaderObjectsTest
{
protected:
    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        // The class may already be initialized, since TearDown ends with InitializeClass, so it is
        // cleaned up before it starts afresh.
        Shader::CleanupClass();
        Shader::InitializeClass();
        InitGlobalMaximumLOD();
    }
    void TearDown() override
    {
        // The test's own shaders go before the built-in resources, because an unsupported one may
        // still be using the error shader's runtime shader.
        ShaderObjectsTest::TearDown();
        Material::ClearAllPassCaches();
        GetBuiltinResourceManager().UnloadBuiltinResources();
        // A test may already have cleaned the class up itself, as the one for the frame's deferred
        // step does, so this can be the second CleanupClass in a row.
        Shader::CleanupClass();
        Shader::InitializeClass();
        // The record is global and would otherwise carry a shader of this test into the next.
        RememberMaterialSetPass(0, false);
    }

    // The built-in error shader, stored in the built-in resources and given its text.
    Shader* InstallErrorShader()
    {
        const int32_t id =
            m_Persistent.AddStoredObjectAtPath(BuiltinResourceManager::kResourceFilePath, 17, Shader::kClassID);
        // The error shader is already in the fake storage at this point, so the built-in resources
        // can refer to it.
        GetBuiltinResourceManager().InitializeDefaultResources();
        auto* stored = static_cast<Shader*>(InstanceIDToObject(id));
        // An EXPECT with a separate null check, because gtest's ASSERT macros return void and
        // cannot be used in a function that returns a value.
        EXPECT_NE(stored, nullptr);
        if (stored == nullptr)
            return nullptr;
        stored->SetScript(CoreString(kErrorShaderText.c_str()));
        return GetErrorShader();
    }

    // A material holding one cached device object.
    Material* MakeCachedMaterial(int& destroyed)
    {
        Material* material = Make<Material>();
        MaterialPassCacheEntry entry = {};
        // The test keeps no reference of its own, so the object is destroyed as soon as the cache
        // lets go of it.
        entry.slots[0].object = KS_NEW(CountedDeviceObject, MemoryLabel::GfxDevice)(destroyed);
        // A nonzero value, so that a test can see the clearing set it back to 0.
        entry.slots[0].word = 7;
        material->AddPassCacheEntry(entry);
        return material;
    }

    // Holds no error shader until InstallErrorShader adds one, which lets a test run without it.
    FakePersistentManager m_Persistent;
};

TEST_F(ShaderAssetTest, TheClassIsShaderDerivedFromTextAsset)
{
    EXPECT_EQ(Shader::kClassID, 48);
    // The shader's text is the text asset's script, and the text asset's fields come before the
    // shader's own in the stored form.
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(Shader::kClassID, TextAsset::kClassID));
    EXPECT_STREQ(ClassRegistry::FindClass(Shader::kClassID)->name, "Shader");
}

TEST_F(ShaderAssetTest, SupportedAndUnsupportedTextsAndTheErrorShaderStandIn)
{
    Shader* error = InstallErrorShader();
    ASSERT_NE(error, nullptr);
    Vellumor::RuntimeShader* shared = error->GetRuntimeShader();
    ASSERT_NE(shared, nullptr);

    Shader* supported = MakeShader(kSupportedText);
    EXPECT_TRUE(supported->IsSupported());
    EXPECT_STREQ(supported->GetName(), "Test/Supported");
    // A supported shader has a runtime shader of its own. Only unsupported ones share the error
    // shader's.
    EXPECT_NE(supported->GetRuntimeShader(), shared);
    EXPECT_EQ(supported->GetActiveSubShaderIndex(), 0);

    ConsoleCapture console;
    Shader* unsupported = MakeShader(kUnsupportedText);
    EXPECT_FALSE(unsupported->IsSupported());
    // Unsupported does not mean without a runtime shader: callers still get something to draw
    // with, while the name stays the one from the shader's own text.
    EXPECT_EQ(unsupported->GetRuntimeShader(), shared);
    EXPECT_STREQ(unsupported->GetName(), "Test/Unsupported");
    EXPECT_NE(console.Text().find("WARNING: Shader Unsupported: 'Test/Unsupported' - Setting to default shader.\n"),
              std::string::npos)
        << console.Text();

    // Destroying a shader on the shared runtime shader leaves it to the others.
    Destroy(unsupported);
    EXPECT_EQ(error->GetRuntimeShader(), shared);
    EXPECT_GT(shared->GetSubShaderCount(), 0);
}

TEST_F(ShaderAssetTest, ReplacingTheTextClearsPassCachesAndCanEndUnsupported)
{
    ASSERT_NE(InstallErrorShader(), nullptr);
    Shader* shader = MakeShader(kSupportedText);
    int destroyed = 0;
    Material* material = MakeCachedMaterial(destroyed);
    RememberMaterialSetPass(shader->GetInstanceID(), true);

    // SetScript reports whether the shader ended supported, not merely whether the text parsed:
    // this text parses and still gives false.
    EXPECT_FALSE(shader->SetScript(CoreString(kUnsupportedText.c_str())));
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(destroyed, 1);
    // The entry is reset in place and not removed: its slot is emptied and its use order goes back
    // to the starting one, with 3 in front and 0 at the end.
    EXPECT_EQ(material->GetPassCache()[0].slots[0].object, nullptr);
    EXPECT_EQ(material->GetPassCache()[0].slots[0].word, 0u);
    EXPECT_EQ(material->GetPassCache()[0].useOrder[0], 3);
    EXPECT_EQ(material->GetPassCache()[0].useOrder[3], 0);
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, 0);

    // Being unsupported is not final: a good text takes the shader off the error shader again.
    EXPECT_TRUE(shader->SetScript(CoreString(kSupportedText.c_str())));
    EXPECT_TRUE(shader->IsSupported());
}

TEST_F(ShaderAssetTest, WithoutTheErrorShaderAnUnsupportedShaderHasNoRuntimeShader)
{
    EXPECT_EQ(GetErrorShader(), nullptr);
    Shader* shader = MakeShader(kUnsupportedText);
    EXPECT_FALSE(shader->IsSupported());
    // There is nothing to stand in, so the pointer is null and each query below has to answer
    // without a runtime shader: -1 for an index, null for a pass, false for batching.
    EXPECT_EQ(shader->GetRuntimeShader(), nullptr);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), -1);
    // Starts at 5 to show that the output is set to 0 even when no pass is found.
    int32_t pass = 5;
    EXPECT_EQ(shader->GetShadowCasterPass(0, pass), nullptr);
    EXPECT_EQ(pass, 0);
    EXPECT_FALSE(shader->IsBatchingDisabled(true));
    EXPECT_EQ(shader->FindSubShaderWithTagValue(0, 0), -1);
}

TEST_F(ShaderAssetTest, TheShadowCasterPassIsFoundInALaterSubShaderWhateverItsCase)
{
    const std::string text = "Shader \"Test/Casters\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { " +
                             kPrograms + " } } SubShader { Pass { Name \"A\" " + kPrograms +
                             " } Pass { Name \"B\" Tags { \"LightMode\"=\"shadowcaster\" } " + kPrograms + " } } }";
    Shader* shader = MakeShader(text);
    ASSERT_TRUE(shader->IsSupported());
    // Without arguments the search covers all subshaders, not just the active one. Pass B is the
    // second pass of the second subshader, which gives index 1.
    ASSERT_NE(shader->GetShadowCasterPass(), nullptr);
    EXPECT_EQ(shader->GetShadowCasterPass()->name, "B");
    EXPECT_EQ(shader->GetShadowCasterPassIndex(), 1);

    int32_t pass = -1;
    // With an index only that subshader is searched: 0 has no caster, 1 holds pass B.
    EXPECT_EQ(shader->GetShadowCasterPass(0, pass), nullptr);
    EXPECT_EQ(pass, 0);
    EXPECT_EQ(shader->GetShadowCasterPass(1, pass), shader->GetShadowCasterPass());
    EXPECT_EQ(pass, 1);

    const int32_t queue = ShaderTagRegistry::GetTagID("Queue");
    EXPECT_EQ(shader->FindSubShaderWithTagValue(queue, ShaderTagRegistry::GetTagID("transparent")), 0);
    // The second subshader sets no Queue tag and is not treated as if it had a default one, so the
    // search finds nothing.
    EXPECT_EQ(shader->FindSubShaderWithTagValue(queue, ShaderTagRegistry::GetTagID("Geometry")), -1);
}

TEST_F(ShaderAssetTest, BatchingFollowsTheDisableBatchingTag)
{
    // The argument of IsBatchingDisabled tells whether LOD fading is going on. "True" disables
    // batching either way, "LodFading" only during a fade, and without the tag batching stays on.
    const struct
    {
        const char* tag;
        bool withoutFading;
        bool whileFading;
    } cases[] = {{"", false, false},
                 {"\"DisableBatching\"=\"True\"", true, true},
                 {"\"DisableBatching\"=\"LodFading\"", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tag);
        Shader* shader = MakeShader(std::string("Shader \"Test/Batching\" { SubShader { Tags { ") + c.tag +
                                    " } Pass { " + kPrograms + " } } }");
        ASSERT_TRUE(shader->IsSupported());
        EXPECT_EQ(shader->IsBatchingDisabled(false), c.withoutFading);
        EXPECT_EQ(shader->IsBatchingDisabled(true), c.whileFading);
    }
}

TEST_F(ShaderAssetTest, ScheduledChangesRefreshThenMoveToTheErrorShaderThenClearCaches)
{
    Shader* error = InstallErrorShader();
    ASSERT_NE(error, nullptr);
    // A grab pass needs render textures, so they are switched on for the parse and off again
    // before the refresh. The base fixture restores the saved capabilities.
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().renderTextureLevel = 1;
    // The grab pass is all this shader has, and Fallback Off leaves nothing to replace it once it
    // is gone.
    Shader* grabbing = MakeShader("Shader \"Test/Grab\" { SubShader { GrabPass { } } Fallback Off }");
    ASSERT_TRUE(grabbing->IsSupported());
    Shader* kept = MakeShader(kSupportedText);
    Shader* moved = MakeShader(kSupportedText);
    int destroyed = 0;
    MakeCachedMaterial(destroyed);
    RememberMaterialSetPass(moved->GetInstanceID(), true);

    // The device can no longer grab: the refresh removes the only subshader.
    GetGraphicsCaps().hasRenderToTexture = false;
    Shader::ScheduleRefresh(grabbing);
    Shader::ScheduleRefresh(kept);
    // A null shader can be scheduled and has no effect.
    Shader::ScheduleRefresh(nullptr);
    Shader::ScheduleUnsupported(moved);
    // The error shader cannot be moved onto itself: the request is ignored, and its runtime shader
    // must still have its subshaders at the end.
    Shader::ScheduleUnsupported(error);
    Shader::ApplyScheduledChanges();

    EXPECT_FALSE(grabbing->IsSupported());
    EXPECT_EQ(grabbing->GetRuntimeShader(), error->GetRuntimeShader());
    EXPECT_TRUE(kept->IsSupported());
    EXPECT_FALSE(moved->IsSupported());
    // The answer now comes from the error shader, which has no shadow caster pass.
    EXPECT_EQ(moved->GetShadowCasterPass(), nullptr);
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, 0);
    EXPECT_EQ(destroyed, 1);
    EXPECT_GT(error->GetRuntimeShader()->GetSubShaderCount(), 0);

    // Both lists were emptied: nothing more happens.
    MakeCachedMaterial(destroyed);
    Shader::ApplyScheduledChanges();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ShaderAssetTest, APassLeftWithoutVariantsMovesItsShaderToTheErrorShaderAtTheNextChanges)
{
    Shader* error = InstallErrorShader();
    ASSERT_NE(error, nullptr);
    Vellumor::RuntimeShader* shared = error->GetRuntimeShader();
    Shader* shader = MakeShader(kSupportedText);
    Vellumor::RuntimeShader* runtime = shader->GetRuntimeShader();
    Vellumor::Pass* pass = runtime->GetSubShader(0).GetPass(0);
    // Replaces only the vertex program. The fragment program still works, but a pass needs both,
    // so losing each vertex variant is enough to make it unusable.
    InstallProgram(*pass, kShaderStageVertex, MakeStageProgram(kShaderStageVertex, {"broken", "broken too"}));
    GlobalShaderState global;

    // The draw removes both variants and schedules a refresh, which finds the pass unusable and
    // the subshader with it; the error shader's own passes schedule nothing.
    pass->Apply(0, nullptr, global, runtime);
    shared->GetSubShader(0).GetPass(0)->Apply(0, nullptr, global, shared);
    // The draw only schedules. The shader keeps its runtime shader until the changes are applied,
    // so nothing is swapped out in the middle of a draw. After that, pass and runtime are no
    // longer used here, because the shader has moved to another runtime shader.
    EXPECT_TRUE(shader->IsSupported());
    Shader::ApplyScheduledChanges();
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(shader->GetRuntimeShader(), shared);
    EXPECT_EQ(error->GetRuntimeShader(), shared);
}

TEST_F(ShaderAssetTest, TheFramesDeferredShaderStepWorksOffTheScheduledChanges)
{
    Shader* error = InstallErrorShader();
    ASSERT_NE(error, nullptr);
    Shader* moved = MakeShader(kSupportedText);
    Shader::ScheduleUnsupported(moved);
    // InitializeClass in SetUp has installed the step, and CleanupClass takes it out again, so the
    // player loop is not left calling into a class that has been shut down.
    const PlayerLoopHooks::Step step = GetPlayerLoopHooks().applyDeferredShaderChanges;
    ASSERT_NE(step, nullptr);
    step();
    EXPECT_FALSE(moved->IsSupported());
    EXPECT_EQ(moved->GetRuntimeShader(), error->GetRuntimeShader());

    Shader::CleanupClass();
    EXPECT_EQ(GetPlayerLoopHooks().applyDeferredShaderChanges, nullptr);
}

TEST_F(ShaderAssetTest, DestroyingAShaderClearsEveryPassCache)
{
    Shader* shader = MakeShader(kSupportedText);
    int destroyed = 0;
    MakeCachedMaterial(destroyed);
    MakeCachedMaterial(destroyed);
    Destroy(shader);
    // Neither material was tied to the shader. The clearing is global and does not look for the
    // materials that used it.
    EXPECT_EQ(destroyed, 2);
}

// Entry count, then (offset, size) pairs, then the entries' bytes.
std::vector<uint8_t> MakeBlob(const std::vector<std::string>& entries, uint32_t countOverride = 0,
                              uint32_t lastOffsetShift = 0)
{
    // For "first" and "second" the words are 2, 20, 5, 25, 6: the entries start at 4 + 8 * 2 = 20
    // and the blob is 31 bytes long. An override of 0 keeps the real count.
    std::vector<uint32_t> words = {countOverride != 0 ? countOverride : static_cast<uint32_t>(entries.size())};
    uint32_t offset = static_cast<uint32_t>(4 + 8 * entries.size());
    for (const std::string& entry : entries)
    {
        words.push_back(offset);
        words.push_back(static_cast<uint32_t>(entry.size()));
        offset += static_cast<uint32_t>(entry.size());
    }
    if (!entries.empty())
        words[words.size() - 2] += lastOffsetShift;
    std::vector<uint8_t> blob(words.size() * 4);
    std::memcpy(blob.data(), words.data(), blob.size());
    for (const std::string& entry : entries)
        blob.insert(blob.end(), entry.begin(), entry.end());
    return blob;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes)
{
    Lz4Compressor compressor;
    std::vector<uint8_t> compressed(compressor.GetMaxCompressedSize(static_cast<uint32_t>(bytes.size())));
    // Passed in as the capacity of the buffer and handed back as the number of bytes used, to
    // which the buffer is then cut.
    uint32_t size = static_cast<uint32_t>(compressed.size());
    EXPECT_TRUE(compressor.Compress(bytes.data(), static_cast<uint32_t>(bytes.size()), compressed.data(), size, 1));
    compressed.resize(size);
    return compressed;
}

TEST_F(ShaderAssetTest, SubProgramEntriesAreReadOnlyInsideTheBlob)
{
    // A blob is refused as a whole only when its stored size is wrong. A bad count or offset is
    // caught when an entry is read, so the good entries beside it stay readable. The huge count is
    // chosen to overflow: 0x40000000 * 8 wraps to 0 in 32 bits, so a table size computed that way
    // would seem to fit, although the pair for index 5 would start at byte 44 of a 17-byte blob.
    const struct
    {
        const char* name;
        std::vector<uint8_t> blob;
        int64_t sizeDelta;
        bool kept;
        int32_t index;
        const char* entry;
    } cases[] = {
        {"second entry", MakeBlob({"first", "second"}), 0, true, 1, "second"},
        {"one past the last", MakeBlob({"first", "second"}), 0, true, 2, nullptr},
        {"negative index", MakeBlob({"first"}), 0, true, -1, nullptr},
        {"huge entry count", MakeBlob({"first"}, 0x40000000u), 0, true, 5, nullptr},
        {"entry past the end", MakeBlob({"first", "second"}, 0, 3), 0, true, 1, nullptr},
        {"entry before the end", MakeBlob({"first", "second"}, 0, 3), 0, true, 0, "first"},
        {"stored size too small", MakeBlob({"first"}), -1, false, 0, nullptr},
        {"stored size too large", MakeBlob({"first"}), 1, false, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shader* shader = Make<Shader>();
        const std::vector<uint8_t> compressed = Compress(c.blob);
        LogEntryRecorder log;
        // The delta changes only the claimed size. The compressed bytes are the same as for a good
        // blob.
        const bool kept = shader->DecompressSubProgramBlob(compressed.data(), compressed.size(),
                                                           static_cast<uint32_t>(c.blob.size() + c.sizeDelta));
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(log.Count(), c.kept ? 0 : 1);
        EXPECT_EQ(shader->GetSubProgramBlobSize(), c.kept ? c.blob.size() : 0u);
        // Values that no successful read would give, so the last check proves that a failed read
        // resets both outputs.
        const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
        size_t size = 99;
        EXPECT_EQ(shader->GetSubProgramData(c.index, data, size), c.entry != nullptr);
        if (c.entry != nullptr)
        {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), c.entry);
        }
        else
            EXPECT_TRUE(data == nullptr && size == 0);
    }
}

TEST_F(ShaderAssetTest, ABlobClaimingMoreThanTheLimitIsRefusedUnread)
{
    Shader* shader = Make<Shader>();
    // The data is a well-formed blob of 4 + 8 + 5 = 17 bytes. Only the size claimed for it is over
    // the limit, by one byte.
    const std::vector<uint8_t> compressed = Compress(MakeBlob({"first"}));
    LogEntryRecorder log;
    EXPECT_FALSE(
        shader->DecompressSubProgramBlob(compressed.data(), compressed.size(), Shader::kMaxSubProgramBlobSize + 1));
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(shader->GetSubProgramBlobSize(), 0u);
}

TEST_F(ShaderAssetTest, AStoredShaderIsWrittenBakedWithoutProgramsAndReadsItsBlob)
{
    Shader* shader = MakeShader(kSupportedText);
    ASSERT_FALSE(shader->IsBaked());
    const Bytes written = WriteStreamed(*static_cast<Object*>(shader));

    Shader* read = Make<Shader>();
    ReadStreamed<StreamedReader>(*static_cast<Object*>(read), written);
    // The flag is set by writing, not copied: the source was built from text and is not baked, yet
    // its copy is.
    EXPECT_TRUE(read->IsBaked());
    EXPECT_EQ(read->GetSubProgramBlobSize(), 0u);
    EXPECT_EQ(std::string(read->GetScript().c_str()), kSupportedText);

    // The stored form after the text asset's fields: size 0, an empty blob, no dependencies, baked.
    const uint8_t tail[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // Checked first, because the comparison below counts back from the end of the written bytes.
    ASSERT_GE(written.size(), sizeof(tail));
    EXPECT_EQ(std::memcmp(written.data() + written.size() - sizeof(tail), tail, sizeof(tail)), 0);
}

// The data builder's case: a shader given its programs and its text but never parsed writes the
// programs, and the copy read back holds every entry.
TEST_F(ShaderAssetTest, AShaderNotParsedYetWritesItsProgramsAndTheCopyReadsThem)
{
    Shader* shader = Make<Shader>();
    const std::vector<uint8_t> blob = MakeBlob({"vertex", "fragment"});
    const std::vector<uint8_t> compressed = Compress(blob);
    ASSERT_TRUE(
        shader->DecompressSubProgramBlob(compressed.data(), compressed.size(), static_cast<uint32_t>(blob.size())));
    // SetScript would parse the text here, and this test needs a shader that still holds its
    // programs unparsed.
    shader->SetScriptText(CoreString(kSupportedText.c_str()));
    const Bytes written = WriteStreamed(*static_cast<Object*>(shader));

    Shader* read = Make<Shader>();
    ReadStreamed<StreamedReader>(*static_cast<Object*>(read), written);
    // The size is that of the unpacked blob, 4 + 8 * 2 + 6 + 8 = 34 bytes, not of its compressed
    // form.
    EXPECT_EQ(read->GetSubProgramBlobSize(), blob.size());
    for (const auto& [index, entry] : {std::pair<int32_t, const char*>{0, "vertex"}, {1, "fragment"}})
    {
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(read->GetSubProgramData(index, data, size)) << index;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), entry);
    }
    EXPECT_EQ(std::string(read->GetScript().c_str()), kSupportedText);
}

// A variant that names a missing entry of the compiled blob is warned about under the shader's
// stored name, or, for a shader without one, under the name its text gave it at an earlier parse.
TEST_F(ShaderAssetTest, BlobWarningsNameTheShaderByItsStoredOrParsedName)
{
    // These shaders are given no blob at all, so entry 3 cannot exist. The variant also carries
    // its source, "ok".
    const std::string text = "Shader \"Test/Blobbed\" { SubShader { Pass { Program \"vp\" { SubProgram { "
                             "GpuProgramIndex 3 \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } } }";
    // Records only what this one SetScript logs, so warnings from an earlier parse are left out.
    const auto warningsOf = [&text](Shader* shader) {
        LogEntryRecorder log;
        shader->SetScript(CoreString(text.c_str()));
        std::vector<std::string> messages;
        for (const LogEntryRecorder::Entry& entry : log.Entries())
            messages.push_back(entry.message);
        return messages;
    };
    Shader* stored = Make<Shader>();
    // Named before the first parse, so the stored name is there when the warning is made and wins
    // over the one in the text.
    stored->SetName("Shaders/Blobbed Asset");
    EXPECT_EQ(warningsOf(stored),
              std::vector<std::string>{"Failed to find expected binary shader data in 'Shaders/Blobbed Asset'."});
    // The missing entry costs a warning only: the shader is still supported.
    EXPECT_TRUE(stored->IsSupported());

    // MakeShader has already parsed the text once, outside the recorder, and so the shader knows
    // its name from the text when the second parse warns.
    Shader* unnamed = MakeShader(text);
    EXPECT_EQ(warningsOf(unnamed),
              std::vector<std::string>{"Failed to find expected binary shader data in 'Test/Blobbed'."});
}
}

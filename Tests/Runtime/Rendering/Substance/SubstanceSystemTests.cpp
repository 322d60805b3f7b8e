// The procedural-material system on the fake kit: linking batches, computing and uploading,
// merging requests, memory budgets, image inputs and what a missing system leaves alone.

#include "Runtime/Rendering/Substance/SubstanceLinking.h"
#include "Runtime/Rendering/Substance/SubstancePackageData.h"
#include "Tests/Runtime/Rendering/Substance/SubstanceSystemTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using kestrum::test::FakeSubstanceKit;
using kestrum::test::LogEntryRecorder;
using kestrum::test::SubstanceSystemTest;

// The budget lies inside a byte array, so it is copied out and not read through a cast pointer,
// which could be misaligned.
uint64_t MemoryBudgetOf(const substance::HardwareResources& resources)
{
    uint64_t budget = 0;
    memcpy(&budget, resources.bytes + substance::kMemoryBudgetOffset, sizeof(budget));
    return budget;
}

TEST_F(SubstanceSystemTest, AMaterialGeneratedAtLoadIsLinkedComputedAndUploaded)
{
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate, kProceduralReadable);
    // The request is counted as soon as the material is loaded, and once for the material, not
    // once per output.
    EXPECT_EQ(material.GetPendingGenerations(), 1);
    Drain();

    EXPECT_FALSE(material.IsBroken());
    ASSERT_NE(material.GetData().linkedData, nullptr);
    EXPECT_EQ(material.GetPendingGenerations(), 0);
    EXPECT_EQ(material.GetFlags() & kProceduralFirstGenerationPending, 0u);
    // Nobody is using the linked data any more once the results are uploaded.
    EXPECT_EQ(material.GetData().linkedData->users.load(), 0);
    EXPECT_EQ(m_Kit->GetLinks(), 1);
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 2);
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const ProceduralTexture& texture = OutputTexture(material, i);
        EXPECT_EQ(texture.GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
        EXPECT_EQ(texture.GetDataWidth(), 4);
        EXPECT_EQ(texture.GetUploadedFormat(), kTexFormatRGBA32);
    }
    EXPECT_EQ(LastUploadedPixel(OutputTexture(material, 0)), (std::vector<uint8_t>{10, 20, 30, 255}));
    // A readable material keeps the pixels it was given.
    std::vector<uint8_t> pixels(4 * 4 * 4);
    // Output 1 is read back from the texture's own pixels, so this does not depend on what the
    // device recorded.
    ASSERT_TRUE(OutputTexture(material, 1).GetPixels32Baked(pixels.data()));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{40, 50, 60, 70}));
    EXPECT_FALSE(m_System->IsProcessing());
    EXPECT_EQ(m_System->GetPendingResults(), 0);
}

TEST_F(SubstanceSystemTest, AMaterialQueuedTwiceBeforeTheWorkerRanComputesOnceWithTheNewestInputs)
{
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
    Drain();
    // Drops the records of the generation at load, which pushed inputs and computed both outputs.
    m_Kit->ClearRecords();

    const float first[4] = {0.2f, 0, 0, 0};
    const float newest[4] = {0.4f, 0, 0, 0};
    material.SetInputValueByName("roughness", first);
    material.RebuildTextures();
    material.SetInputValueByName("roughness", newest);
    material.RebuildTextures();
    // The second rebuild joined the request already waiting, so the count is 1 and not 2.
    EXPECT_EQ(material.GetPendingGenerations(), 1);
    Drain();

    EXPECT_EQ(material.GetPendingGenerations(), 0);
    std::vector<float> pushed;
    for (const auto& input : m_Kit->GetPushedInputs())
    {
        // Hints are skipped, and type 0 keeps the float input, leaving the values really pushed
        // for roughness.
        if (!input.hint && input.type == 0)
            pushed.push_back(input.floats[0]);
    }
    // The value 0.2 never reached the kit: inputs are read when the work runs, not when it is
    // queued.
    EXPECT_EQ(pushed, std::vector<float>{0.4f});
    // Only the output the input changes is computed again.
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 1);
    // 0.4 x 255 is 102, and with the base red of 10 this gives 112.
    const uint8_t raised = static_cast<uint8_t>(kDiffuseColor[0] + static_cast<int>(0.4f * 255.0f));
    EXPECT_EQ(LastUploadedPixel(OutputTexture(material, 0))[0], raised);
}

// Both rows rebuild without touching an input. The plain material skips the computation, while the
// readable one computes its two outputs again. In either case the request must still be counted
// off.
TEST_F(SubstanceSystemTest, AnUnchangedMaterialComputesNothingUnlessItIsReadable)
{
    const struct
    {
        uint32_t flags;
        int computed;
    } rows[] = {{0, 0}, {kProceduralReadable, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.flags);
        ProceduralMaterial& material = AddMaterial(kProceduralGenerate, row.flags);
        Drain();
        // Without this the two outputs computed at load would be counted as well.
        m_Kit->ClearRecords();
        material.RebuildTextures();
        Drain();
        EXPECT_EQ(m_Kit->GetComputedOutputs(), row.computed);
        EXPECT_EQ(material.GetPendingGenerations(), 0);
    }
}

TEST_F(SubstanceSystemTest, IntegerInputsArePushedTruncatedAndHintsFollowTheValues)
{
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
    Drain();
    m_Kit->ClearRecords();
    SubstanceInput& seed = *material.FindInput("$randomseed");
    seed.value.scalar[0] = 2.9f;
    // The value is written straight into the input, past SetInputValueByName, so the changed flag
    // has to be raised by hand. Without it the rebuild would find nothing to compute.
    seed.flags |= kSubstanceInputChanged;
    material.RebuildTextures();
    Drain();

    const auto inputs = m_Kit->GetPushedInputs();
    // One changed input is pushed twice: first as the value to compute with, then as a hint.
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_FALSE(inputs[0].hint);
    // 2.9 is cut to 2, not rounded to 3.
    EXPECT_EQ(inputs[0].integers[0], 2);
    EXPECT_TRUE(inputs[1].hint);
    const auto outputs = m_Kit->GetPushedOutputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].flags, substance::kPushOutputUIDs);
    // The outputs follow the same pattern as the inputs: a real push, then one marked as a hint.
    EXPECT_EQ(outputs[1].flags, substance::kPushOutputUIDs | substance::kPushHint);
    // The random seed changes both outputs, so both UIDs are in the push.
    EXPECT_EQ(outputs[0].uids.size(), 2u);
    // The flag is cleared once the value has been used, so a further rebuild would not count the
    // input as changed.
    EXPECT_EQ(material.FindInput("$randomseed")->flags & kSubstanceInputChanged, 0u);
}

TEST_F(SubstanceSystemTest, TheComputedHandleHoldsTheWorkingBudgetAndProcessorsByMode)
{
    AddMaterial(kProceduralGenerate);
    Drain();
    const auto records = m_Kit->GetHardwareResources();
    ASSERT_FALSE(records.empty());
    // 0x4000000 bytes are 64 MiB, the same as budget level 0 in the table below.
    EXPECT_EQ(MemoryBudgetOf(records.back()), 0x4000000u);

    // Levels 0 to 2 double from 64 to 256 MiB, and level 3 gives 0. The values outside that range,
    // 4 and -1, give one byte. The unsigned -1 becomes a signed -1 again in the cast to int32_t.
    const struct
    {
        uint64_t level;
        uint64_t budget;
    } levels[] = {{0, 0x4000000}, {1, 0x8000000}, {2, 0x10000000}, {3, 0}, {4, 1}, {uint64_t(-1), 1}};
    for (const auto& row : levels)
        EXPECT_EQ(SubstanceSystem::GetBudgetForLevel(static_cast<int32_t>(row.level)), row.budget) << row.level;

    // With four processors, mode 0 sets four of these bytes to 9, mode 1 sets one and mode 2 sets
    // two. With a single processor mode 2 still sets one, not zero.
    const struct
    {
        int32_t mode;
        int processors;
        std::vector<uint8_t> firstBytes;
    } modes[] = {{0, 4, {9, 9, 9, 9}}, {1, 4, {9, 1, 1, 1}}, {2, 4, {9, 9, 1, 1}}, {2, 1, {9, 1, 1, 1}}};
    for (const auto& row : modes)
    {
        SCOPED_TRACE(row.mode);
        const substance::HardwareResources resources =
            SubstanceSystem::MakeHardwareResources(row.mode, row.processors, 5);
        EXPECT_EQ(std::vector<uint8_t>(resources.bytes + 4, resources.bytes + 8), row.firstBytes);
        // This byte lies far beyond the four processors given, yet mode 0 fills it with 9 as well.
        EXPECT_EQ(resources.bytes[4 + 31], row.mode == 0 ? 9 : 1);
        // The third argument arrives unchanged as the budget.
        EXPECT_EQ(MemoryBudgetOf(resources), 5u);
    }
}

TEST_F(SubstanceSystemTest, AnImageInputReadsItsTextureAndARemovedTextureGivesOpaqueRed)
{
    const uint8_t green[4] = {0, 200, 100, 255};
    Texture2D& source = m_Objects.AddReadableTexture(2, 2, green);
    SubstanceInput image = kestrum::test::MakeSubstanceInput("pattern", kSubstanceImage, 12, {kDiffuseUID});
    image.type = kSubstanceInputTexture;
    image.value.texture = PPtr<Texture2D>(source.GetInstanceID());
    // Set before AddMaterial, which copies the extra inputs into the material's fields.
    m_ExtraInputs = {image};
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
    Drain();
    // The fake puts the image's first red and green into bytes 1 and 2.
    std::vector<uint8_t> pixel = LastUploadedPixel(OutputTexture(material, 0));
    EXPECT_EQ(std::vector<uint8_t>(pixel.begin() + 1, pixel.begin() + 3), (std::vector<uint8_t>{0, 200}));

    // The input still holds the ID of the deleted texture, so the next computation finds no image
    // behind it.
    m_Objects.Delete(source);
    LogEntryRecorder log;
    // A texture input counts as changed whenever it is set.
    const float none[4] = {0, 0, 0, 0};
    material.SetInputValueByName("pattern", none);
    material.RebuildTextures();
    Drain();
    pixel = LastUploadedPixel(OutputTexture(material, 0));
    // Opaque red starts with 255 and 0, where the green source gave 0 and 200.
    EXPECT_EQ(std::vector<uint8_t>(pixel.begin() + 1, pixel.begin() + 3), (std::vector<uint8_t>{255, 0}));
    // The missing texture is replaced without a message.
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(SubstanceSystemTest, AnimatedMaterialsAreListedOnceAndLeaveTheListWhenDestroyed)
{
    ProceduralMaterial& animated = AddMaterial(kProceduralBakeAndKeep, kProceduralAnimated);
    AddMaterial(kProceduralBakeAndKeep);
    // The flag already put the material on the list at load, so this second registration must not
    // add it again. The other material has no animated flag and stays off.
    m_System->RegisterAnimated(animated);
    EXPECT_EQ(m_System->GetAnimatedMaterials(), std::vector<int32_t>{animated.GetInstanceID()});
    m_Objects.Delete(animated);
    EXPECT_TRUE(m_System->GetAnimatedMaterials().empty());
}

TEST_F(SubstanceSystemTest, WithoutASystemAMaterialGeneratedAtLoadKeepsItsTexturesAndWarnsOnce)
{
    // The system goes before the material is made, so loading already runs without one. TearDown
    // calls StopSystem again, which then returns at once.
    StopSystem();
    LogEntryRecorder log;
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
    material.RebuildTextures();
    material.RecreateTextures();
    EXPECT_FALSE(material.IsBroken());
    // No request may be counted here, since no system exists that could count it off again.
    EXPECT_EQ(material.GetPendingGenerations(), 0);
    // The load, the rebuild and the recreation all need a system, but the whole log is this one
    // warning.
    EXPECT_EQ(Messages(log),
              std::vector<std::string>{
                  "ProceduralMaterial Rock cannot be generated in this player; it keeps its baked textures."});
    EXPECT_EQ(OutputTexture(material, 0).GetOutputInfo().uploadState, ProceduralOutputInfo::kPlaceholder);
    // Nothing is checked after these two calls: they only have to return when no system is
    // registered.
    ProceduralMaterial::ReloadAll(true, true);
    UpdateSubstanceSystem();
}

TEST_F(SubstanceSystemTest, KitFailuresDuringAComputationAreReportedNamingTheMaterial)
{
    // The first two messages carry the code 7 that the fake is told to fail with, while the one
    // for a failed input push shows 0.
    const struct
    {
        FakeSubstanceKit::Operation operation;
        const char* message;
    } rows[] = {
        {FakeSubstanceKit::Operation::kStart, "Failed to start substance computation Material(Rock) Error Code (7)"},
        {FakeSubstanceKit::Operation::kPushOutputs,
         "Failed to apply substance texture outputs Material(Rock) Error Code (7)"},
        {FakeSubstanceKit::Operation::kPushInput, "Failed to apply substance input Material(Rock) Error Code (0)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.message);
        ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
        // The first generation must succeed, so the failure is armed only after it has finished.
        Drain();
        m_Kit->FailOperation(row.operation, 7);
        LogEntryRecorder log;
        const float roughness[4] = {0.3f, 0, 0, 0};
        // The input has to change, or the rebuild would compute nothing and never reach the
        // failing operation.
        material.SetInputValueByName("roughness", roughness);
        material.RebuildTextures();
        Drain();
        const std::vector<std::string> messages = Messages(log);
        // The message is searched for, so further messages from the same failure are allowed.
        EXPECT_NE(std::find(messages.begin(), messages.end(), row.message), messages.end());
        // The queues go on: nothing is left pending.
        EXPECT_FALSE(m_System->IsProcessing());
        EXPECT_EQ(material.GetPendingGenerations(), 0);
        EXPECT_FALSE(material.IsBroken());
        // The armed failure belongs to this kit. Replacing the kit and the system keeps it out of
        // the next row.
        m_Objects.DeleteAll();
        m_Package = nullptr;
        StopSystem();
        StartSystem();
    }
}

TEST_F(SubstanceSystemTest, AFrozenMaterialIsNotGeneratedAndSaysWhy)
{
    LogEntryRecorder log;
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate, kProceduralFrozen);
    Drain();
    // A frozen material is turned away before linking, so it has no linked data and the kit sees
    // no link.
    EXPECT_EQ(material.GetData().linkedData, nullptr);
    EXPECT_EQ(m_Kit->GetLinks(), 0);
    // The log is compared as a whole, so the refusal must be reported exactly once.
    EXPECT_EQ(Messages(log), std::vector<std::string>{"ProceduralMaterial Rock has been frozen with "
                                                      "FreezeAndReleaseSourceData() and QueueSubstance() cannot be "
                                                      "used anymore."});
}

TEST_F(SubstanceSystemTest, AMaterialGeneratedOnRequestWaitsForARebuild)
{
    ProceduralMaterial& material = AddMaterial(kProceduralDoNothing);
    Drain();
    // Loading queues nothing with this behaviour, so the drain before it had no work for the
    // material.
    EXPECT_EQ(material.GetPendingGenerations(), 0);
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 0);
    material.RebuildTextures();
    Drain();
    // The rebuild sets this flag, and both outputs are then computed as they would be for a
    // material generated at load.
    EXPECT_NE(material.GetFlags() & kProceduralGenerateWhenRequested, 0u);
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 2);
    EXPECT_EQ(material.GetPendingGenerations(), 0);
    EXPECT_EQ(OutputTexture(material, 0).GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
}

TEST_F(SubstanceSystemTest, ReleasingAHandlesMemoryGivesItTheOneByteBudget)
{
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
    Drain();
    // Removes the record made when the material was generated, so what remains comes from the two
    // calls below.
    m_Kit->ClearRecords();
    // Two requests before the worker gets its turn are merged, which is why a single record is
    // expected.
    m_System->QueueSubstance(material, true);
    m_System->QueueSubstance(material, true);
    Drain();
    const auto records = m_Kit->GetHardwareResources();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(MemoryBudgetOf(records[0]), 1u);
}

TEST_F(SubstanceSystemTest, AnOutputIsUploadedOnlyWhenItsBufferHoldsWhatItsSizeAndFormatNeed)
{
    // This behaviour starts no computation at load, so the uploads below are the first the texture
    // receives.
    ProceduralMaterial& material = AddMaterial(kProceduralBakeAndKeep);
    ProceduralTexture& texture = OutputTexture(material, 0);
    std::vector<uint8_t> pixels(4 * 4 * 4, 0x5A);
    const substance::OutputTexture output{pixels.data(), 4, 4, substance::kFormatRGBA8, 0, 1, 0};

    LogEntryRecorder log;
    // 4 x 4 pixels of 4 bytes need 64 bytes. With 63 the upload is refused with one message, and
    // the state does not become generated.
    texture.UploadSubstanceOutput(output, pixels.size() - 1);
    EXPECT_NE(texture.GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
    EXPECT_EQ(log.Count(), 1);

    texture.UploadSubstanceOutput(output, pixels.size());
    EXPECT_EQ(texture.GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
    // Remembered so that the second upload can be shown to delete no texture on the device.
    const int deletions = m_Device.deletions;
    // The same size, mips and format: the pixels are replaced in the texture on the device.
    pixels.assign(pixels.size(), 0x21);
    texture.UploadSubstanceOutput(output, pixels.size());
    EXPECT_EQ(m_Device.deletions, deletions);
    EXPECT_EQ(LastUploadedPixel(texture), (std::vector<uint8_t>(4, 0x21)));

    // Kit format numbers and the texture formats they map to. The last row, 3, is not a format the
    // engine should produce: it falls back to RGBA32 and logs the message checked below.
    const struct
    {
        int32_t kit;
        int32_t texture;
    } formats[] = {{0, kTexFormatRGBA32},    {1, kTexFormatDXT1},  {7, kTexFormatPVRTC_RGBA4},
                   {11, kTexFormatETC_RGB4}, {17, kTexFormatDXT5}, {3, kTexFormatRGBA32}};
    for (const auto& row : formats)
        EXPECT_EQ(GetTextureFormatForKitFormat(row.kit), row.texture) << row.kit;
    // Format 3 is the last row, so its message is the newest in the log.
    EXPECT_EQ(Messages(log).back(),
              "Substance output format 3 is not supposed to be generated by the Substance engine");
}

// Needs no system or device, so it is a plain test without the fixture. The rows cover truncation
// towards zero in both directions, NaN as 0, and values beyond 32 bits held at the nearest limit:
// 3e9 becomes 2147483647. A bare cast would be undefined for NaN and for the values out of range.
TEST(SubstanceInputConversionTest, ComponentsSaturateToThirtyTwoBits)
{
    const struct
    {
        float value;
        // The lowest value is written as -2147483647 - 1 in the table, because 2147483648 does not
        // fit an int before the minus sign is applied.
        int32_t expected;
    } rows[] = {{2.9f, 2},
                {-2.9f, -2},
                {std::nanf(""), 0},
                {3e9f, 2147483647},
                {-3e9f, -2147483647 - 1},
                {INFINITY, 2147483647}};
    for (const auto& row : rows)
        EXPECT_EQ(SaturateSubstanceComponent(row.value), row.expected) << row.value;
}
}

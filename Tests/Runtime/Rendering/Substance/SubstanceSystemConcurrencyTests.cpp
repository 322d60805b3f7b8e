// The procedural-material system's two threads: waiting from a third thread, results whose
// material went meanwhile, and the upload limit per update.

#include "Tests/Runtime/Rendering/Substance/SubstanceSystemTestFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using kestrum::test::SubstanceSystemTest;

// Polls the kit's count without calling Update, so finished results stay queued for the test to
// upload. After 20 seconds it returns without an error, and the caller's own expectations then
// fail.
void WaitForComputedOutputs(const kestrum::test::FakeSubstanceKit& kit, int count)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (kit.GetComputedOutputs() < count && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(SubstanceSystemTest, WaitingFromAnotherThreadPollsUntilTheMainThreadDrainedTheWork)
{
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate);
    // Written by the waiter and read by the main thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        m_System->WaitForProcessing();
        done.store(true);
    });
    while (!done.load())
    {
        // The main thread has to keep updating: the waiter only polls, and would not return if
        // nobody took the results.
        m_System->Update(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiter.join();
    EXPECT_FALSE(m_System->IsProcessing());
    EXPECT_EQ(OutputTexture(material, 0).GetOutputInfo().uploadState, ProceduralOutputInfo::kGenerated);
}

TEST_F(SubstanceSystemTest, ResultsOfAMaterialDestroyedMeanwhileAreFreedAndCountedOff)
{
    ProceduralMaterial& material = AddMaterial(kProceduralGenerate, kProceduralReadable);
    ProceduralMaterial& kept = AddMaterial(kProceduralGenerate, kProceduralReadable);
    // The generation at load is finished and its records dropped, so the counts below cover the
    // rebuilds alone. The materials are readable because an unchanged one is otherwise not
    // computed again.
    Drain();
    m_Kit->ClearRecords();
    material.RebuildTextures();
    kept.RebuildTextures();
    // Handed to the worker; the material goes while it computes.
    m_System->Update(false);
    m_Objects.Delete(material);
    Drain();
    // Results for the deleted material must still be counted off, or waiting for the system would
    // never end.
    EXPECT_EQ(m_System->GetPendingResults(), 0);
    EXPECT_FALSE(m_System->IsProcessing());
    // Two materials with two outputs each: the deleted one was computed too.
    EXPECT_EQ(m_Kit->GetComputedOutputs(), 4);
    EXPECT_EQ(kept.GetPendingGenerations(), 0);
}

TEST_F(SubstanceSystemTest, AnUpdateUploadsAtMostFortyMaterials)
{
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 45; ++i)
        materials.push_back(&AddMaterial(kProceduralGenerate, kProceduralReadable));
    Drain();
    m_Kit->ClearRecords();
    for (ProceduralMaterial* material : materials)
        material->RebuildTextures();
    m_System->Update(false);
    // 45 materials with two outputs each make 90.
    WaitForComputedOutputs(*m_Kit, 90);
    // The worker posts each material's results right after computing it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m_System->Update(false);
    // Results are counted per output: 40 of the 45 materials are uploaded, and the other 5 leave 5
    // x 2 = 10.
    EXPECT_EQ(m_System->GetPendingResults(), 10);
    Drain();
    EXPECT_EQ(m_System->GetPendingResults(), 0);
    for (ProceduralMaterial* material : materials)
        EXPECT_EQ(material->GetPendingGenerations(), 0);
}
}

/*
 * Checks the creation, handed-out values and lifetime of a GPU texture and its updater, both
 * allocated through the kit allocator that the fixture installs. A fixture test must release what
 * it creates, directly or through the owning texture, because teardown fails on live allocations.
 * The last test runs outside the fixture so that it can install no allocator at all.
 */
#include "Platform/Enlighten/KitMemory.h"
#include "Runtime/GI/Enlighten/KestrumGPUTexture.h"
#include "Runtime/GI/Enlighten/KestrumGPUTextureUpdater.h"

#include "Tests/Platform/Enlighten/ScopedKitAllocator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class KestrumGPUTextureTest : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty()); }

    gikit::Allocator m_Allocator;
    // Declared after m_Allocator because members are destroyed in reverse order, so this holder of
    // its address goes first.
    gikit::test::ScopedKitAllocator m_Installed{&m_Allocator};
};
}

TEST_F(KestrumGPUTextureTest, TheUpdaterHandsOutThePixelsAndPitchAndMatchesOnlyItsOwnFormat)
{
    // One row of 64 four-byte pixels fills exactly the 256-byte pitch passed below.
    std::vector<uint8_t> pixels(64 * 4);
    KestrumGPUTextureUpdater* updater = KestrumGPUTextureUpdater::Create(gikit::kFormatRGBM8, 256, pixels.data());
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->GetTextureData(0), pixels.data());
    EXPECT_EQ(updater->GetRowPitch(), 256);
    EXPECT_TRUE(updater->HasFormat(gikit::kFormatRGBM8));
    EXPECT_FALSE(updater->HasFormat(gikit::kFormatRGBA8));
    EXPECT_FALSE(updater->HasFormat(gikit::kFormatRGBM8 + 1));
    updater->Release();
}

// Releasing the texture frees its updater once; the pixel memory stays its owner's.
TEST_F(KestrumGPUTextureTest, ATextureOwnsItsUpdaterAndRefusesNone)
{
    EXPECT_EQ(KestrumGPUTexture::Create(nullptr), nullptr);
    std::vector<uint8_t> pixels(16, 0x5A);
    KestrumGPUTexture* texture =
        KestrumGPUTexture::Create(KestrumGPUTextureUpdater::Create(gikit::kFormatRGBA8, 16, pixels.data()));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetUpdater(), nullptr);
    // The two are the texture and its updater; the pixel vector does not allocate through the kit.
    EXPECT_EQ(m_Allocator.LiveAllocationTexts().size(), 2u);
    texture->Release();
    EXPECT_TRUE(m_Allocator.LiveAllocationTexts().empty());
    EXPECT_EQ(pixels, std::vector<uint8_t>(16, 0x5A));
}

TEST(KestrumGPUTextureNoAllocatorTest, WithoutTheKitsAllocatorNothingIsMade)
{
    gikit::test::ScopedKitAllocator none(nullptr);
    uint8_t pixels[4];
    EXPECT_EQ(KestrumGPUTextureUpdater::Create(gikit::kFormatRGBA8, 4, pixels), nullptr);
}

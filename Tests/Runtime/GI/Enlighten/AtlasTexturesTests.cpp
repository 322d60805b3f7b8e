/*
 * Checks how AtlasTextures hands out writable output memory inside textures that several lighting
 * systems share. Each test builds a placement with AtlasPlacementAt, passes it to AcquireOutput,
 * and then inspects the returned pointer, the record and its textures. The record is the shared
 * state: it is found by atlas hash, counts its users and holds the textures. Release depends on
 * that count, so a test has to drop its user before the record can go.
 */
#include "Runtime/GI/Enlighten/AtlasTextures.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using AtlasTexturesTest = kestrum::test::TextureTestFixture<RecordingGfxDevice>;

// Every placement gets the same hash and a size of 16, so all calls within one AtlasTextures name
// the same atlas and differ only in their rectangle.
AtlasPlacement AtlasPlacementAt(int32_t x, int32_t y, int32_t width, int32_t height)
{
    AtlasPlacement placement;
    placement.atlasHash.first = 0xA7;
    placement.atlasSize = 16;
    placement.offsetX = x;
    placement.offsetY = y;
    placement.outputWidth = width;
    placement.outputHeight = height;
    return placement;
}

// Each texel takes four bytes, all set to the value, so a copied texel can be recognised by any
// one byte. An 8x2 image holds 64 bytes.
gikit::RGBXTexture AtlasImage(int32_t width, int32_t height, uint8_t value)
{
    gikit::RGBXTexture image;
    image.width = width;
    image.height = height;
    image.texels.assign(size_t(width) * height * 4, value);
    return image;
}
}

// Two systems of one atlas write into one record's textures, each at its own offset.
TEST_F(AtlasTexturesTest, SystemsOfOneAtlasShareItsRecordAndWriteAtTheirOffsets)
{
    AtlasTextures atlases;
    AtlasTextureRecord* first = nullptr;
    AtlasTextureRecord* second = nullptr;
    uint8_t* a = atlases.AcquireOutput(AtlasPlacementAt(0, 0, 8, 8), 0, nullptr, first);
    uint8_t* b = atlases.AcquireOutput(AtlasPlacementAt(8, 4, 8, 8), 0, nullptr, second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->userCount.load(), 2);
    // The first output starts at the atlas origin, so the distance is the second one's offset
    // alone: four full rows down, then eight texels of four bytes, or 32 bytes, to the right.
    EXPECT_EQ(b - a, 4 * AtlasTextures::RowBytes(16) + 8 * 4);
    Texture2D* irradiance = atlases.GetTexture(*first, 0);
    ASSERT_NE(irradiance, nullptr);
    EXPECT_EQ(std::string(irradiance->GetName()), "Kestrum GI SystemTex RGBM");
    EXPECT_EQ(irradiance->GetDataWidth(), 16);
    EXPECT_TRUE(first->dirty[0]);
    EXPECT_EQ(atlases.GetTexture(*first, 2), nullptr); // irradiance only: no directionality
}

TEST_F(AtlasTexturesTest, TheDirectionalityOutputCopiesTheSystemsImageInAtItsOffset)
{
    AtlasTextures atlases;
    AtlasTextureRecord* record = nullptr;
    gikit::RGBXTexture image = AtlasImage(2, 2, 0x7E);
    ASSERT_NE(atlases.AcquireOutput(AtlasPlacementAt(3, 5, 2, 2), 1, &image, record), nullptr);
    Texture2D* directionality = atlases.GetTexture(*record, 2);
    ASSERT_NE(directionality, nullptr);
    EXPECT_EQ(std::string(directionality->GetName()), "Kestrum GI SystemTex Directionality");
    EXPECT_NE(atlases.GetTexture(*record, 1), nullptr);
    const uint8_t* pixels = directionality->GetWritableTextureData()->GetPixels();
    // Reads the first byte of a texel, assuming rows of 16 texels without padding. Texel (3, 5)
    // lies at (5 * 16 + 3) * 4 = 332.
    auto texel = [&](int x, int y) { return pixels[(size_t(y) * 16 + x) * 4]; };
    EXPECT_EQ(texel(3, 5), 0x7E);
    EXPECT_EQ(texel(4, 6), 0x7E);
    // The 2x2 image covers x 3 to 4 and y 5 to 6, so the neighbours to its right, below and left
    // must still be zero.
    EXPECT_EQ(texel(5, 5), 0);
    EXPECT_EQ(texel(3, 7), 0);
    EXPECT_EQ(texel(2, 5), 0);
}

// A placement or image that does not fit the atlas fails the output and counts no user; the
// image is copied only inside the atlas (the address sanitizer sees any write past it).
TEST_F(AtlasTexturesTest, AnOutputOrImageOutsideTheAtlasFailsAndWritesNothingPastIt)
{
    struct Case
    {
        const char* name;
        AtlasPlacement placement;
        int outputIndex;
        gikit::RGBXTexture image;
    };
    // The first three placements leave the 16 texel atlas themselves, for instance 14 + 4 = 18.
    // The last two end exactly at 12 + 4 = 16 and fit, so there only the image is at fault,
    // reaching 12 + 8 = 20 across or 12 + 40 = 52 down.
    std::vector<Case> cases = {
        {"negative offset", AtlasPlacementAt(-1, 0, 4, 4), 0, {}},
        {"past the right edge", AtlasPlacementAt(14, 0, 4, 4), 0, {}},
        {"past the bottom edge", AtlasPlacementAt(0, 13, 4, 4), 1, AtlasImage(4, 4, 1)},
        {"image wider than the atlas there", AtlasPlacementAt(12, 12, 4, 4), 1, AtlasImage(8, 2, 1)},
        {"image taller than the atlas there", AtlasPlacementAt(12, 12, 4, 4), 1, AtlasImage(2, 40, 1)},
    };
    for (Case& c : cases)
    {
        AtlasTextures atlases;
        kestrum::test::LogEntryRecorder log;
        // A non-null start value shows that the failing call itself clears the pointer. It is
        // never dereferenced.
        AtlasTextureRecord* record = reinterpret_cast<AtlasTextureRecord*>(1);
        EXPECT_EQ(atlases.AcquireOutput(c.placement, c.outputIndex, &c.image, record), nullptr) << c.name;
        EXPECT_EQ(record, nullptr) << c.name;
        EXPECT_EQ(log.Count(), 1) << c.name;
        // A failed call may or may not leave a record behind; if it does, that record must have no
        // user.
        AtlasTextureRecord* kept = atlases.Find(c.placement.atlasHash);
        if (kept != nullptr)
            EXPECT_EQ(kept->userCount.load(), 0) << c.name;
    }
}

TEST_F(AtlasTexturesTest, ARecordInUseIsNotReleasedAndAnUnusedOneTakesItsTexturesWithIt)
{
    AtlasTextures atlases;
    AtlasPlacement placement = AtlasPlacementAt(0, 0, 1, 1);
    AtlasTextureRecord* record = nullptr;
    gikit::RGBXTexture image = AtlasImage(1, 1, 9);
    ASSERT_NE(atlases.AcquireOutput(placement, 1, &image, record), nullptr);
    // Instance IDs are kept instead of pointers, because an ID can still be looked up after its
    // texture is destroyed.
    int32_t irradiance = record->textures[1];
    int32_t directionality = record->textures[2];
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(atlases.Release(placement.atlasHash));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Attempting to release atlas texture that is in use. Cannot release texture.");
    EXPECT_NE(InstanceIDToObject(irradiance), nullptr);
    // AcquireOutput counted one user, which is dropped by hand here so that the second Release
    // succeeds.
    record->userCount.fetch_sub(1);
    EXPECT_TRUE(atlases.Release(placement.atlasHash));
    EXPECT_EQ(atlases.Find(placement.atlasHash), nullptr);
    EXPECT_EQ(InstanceIDToObject(irradiance), nullptr);
    EXPECT_EQ(InstanceIDToObject(directionality), nullptr);
}

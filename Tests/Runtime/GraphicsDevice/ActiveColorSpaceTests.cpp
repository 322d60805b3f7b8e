/*
 * Checks how the active colour space is found: each read asks an installed source function, which
 * by default consults the player settings and what the device can render, and a usable answer is
 * remembered in a cache. Source, cache, manager table and graphics capabilities are shared by the
 * whole process, so the tests put back what they change or set up the cache value they rely on.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/PlayerSettings.h"

#include <gtest/gtest.h>

namespace
{
class ActiveColorSpaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearManagerTable();
        m_Settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    }
    void TearDown() override
    {
        // The slot is emptied before the settings are deleted, so the table does not point at
        // freed memory.
        ClearManagerTable();
        KS_DELETE(m_Settings, MemoryLabel::BaseObject);
        // The capabilities outlive the fixture, and the first test expects a device that cannot
        // render linear when it starts.
        GetGraphicsCaps().supportsLinearRendering = false;
    }

    PlayerSettings* m_Settings = nullptr;
};

TEST_F(ActiveColorSpaceTest, FollowsThePlayerSettingsWhereTheDeviceRendersLinear)
{
    m_Settings->m_ActiveColorSpace = 1;
    SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
    EXPECT_EQ(&GetPlayerSettings(), m_Settings);

    // The settings ask for linear (1), but the device's limit wins.
    EXPECT_EQ(GetActiveColorSpace(), ColorSpace::kGamma) << "the device cannot render linear";
    EXPECT_EQ(GetCachedColorSpace(), ColorSpace::kGamma);

    GetGraphicsCaps().supportsLinearRendering = true;
    EXPECT_EQ(GetActiveColorSpace(), ColorSpace::kLinear);
    EXPECT_EQ(GetCachedColorSpace(), ColorSpace::kLinear);

    // Changing the field is enough, without setting the slot again, because the next read goes
    // back to the settings.
    m_Settings->m_ActiveColorSpace = 0;
    EXPECT_EQ(GetActiveColorSpace(), ColorSpace::kGamma);
}

TEST_F(ActiveColorSpaceTest, WithoutPlayerSettingsNothingIsRemembered)
{
    GetGraphicsCaps().supportsLinearRendering = true;
    m_Settings->m_ActiveColorSpace = 1;
    SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
    // Puts linear into the cache; the last check of this test depends on it.
    ASSERT_EQ(GetActiveColorSpace(), ColorSpace::kLinear);

    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    EXPECT_EQ(GetPlayerSettingsIfAny(), nullptr);
    EXPECT_EQ(GetActiveColorSpace(), ColorSpace::kUninitialized);
    EXPECT_EQ(static_cast<int>(GetActiveColorSpace()), -1);
    EXPECT_EQ(GetCachedColorSpace(), ColorSpace::kLinear) << "the previous value stays";
}

// The colour space a test source answers with.
ColorSpace s_SourcedColorSpace = ColorSpace::kUninitialized;
ColorSpace ReadTestColorSpace()
{
    return s_SourcedColorSpace;
}

TEST(ActiveColorSpaceSourceTest, EveryReadAsksTheInstalledSourceAndRemembersWhatItFound)
{
    // The settings' source is installed before main; the test puts it back.
    const ColorSpaceSource settingsSource = SetColorSpaceSource(&ReadTestColorSpace);
    ASSERT_NE(settingsSource, nullptr);
    // The order of the rows matters: in the third the source has no answer, so the cache keeps the
    // gamma left by the second. The fourth leaves linear behind, which the check without a source
    // uses again.
    const ColorSpace rows[][2] = {
        // the source's answer, cached afterwards
        {ColorSpace::kLinear, ColorSpace::kLinear},
        {ColorSpace::kGamma, ColorSpace::kGamma},
        {ColorSpace::kUninitialized, ColorSpace::kGamma},
        {ColorSpace::kLinear, ColorSpace::kLinear},
    };
    for (const auto& row : rows)
    {
        s_SourcedColorSpace = row[0];
        EXPECT_EQ(GetActiveColorSpace(), row[0]);
        EXPECT_EQ(GetCachedColorSpace(), row[1]) << static_cast<int>(row[0]);
    }

    // Installing a source returns the one it replaces, here the test's own.
    EXPECT_EQ(SetColorSpaceSource(nullptr), &ReadTestColorSpace);
    EXPECT_EQ(GetActiveColorSpace(), ColorSpace::kUninitialized) << "no source";
    EXPECT_EQ(GetCachedColorSpace(), ColorSpace::kLinear);
    SetColorSpaceSource(settingsSource);
}

TEST_F(ActiveColorSpaceTest, StoredColourSpacesOutsideTheRangeAreClamped)
{
    // The valid values are 0 and 1; -3 rises to 0 and 7 falls to 1.
    const int32_t rows[][2] = {{-3, 0}, {0, 0}, {1, 1}, {7, 1}};
    for (const auto& row : rows)
    {
        m_Settings->m_ActiveColorSpace = row[0];
        m_Settings->CheckConsistency();
        EXPECT_EQ(m_Settings->m_ActiveColorSpace, row[1]) << row[0];
    }
}
}

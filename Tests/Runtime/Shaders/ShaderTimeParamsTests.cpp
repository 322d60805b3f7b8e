/*
 * Checks the time and colour space vectors that SetShaderTimeAndColorSpaceParams writes to the
 * current device. The fixture installs its own null device and, where a test needs them, puts a
 * time manager on a manual clock and player settings into the manager table; the results are then
 * read back from the device. Tests pass a time such as 8 as an override, or -1 to have it come
 * from the time manager. Device, manager table and graphics caps are process-wide, so TearDown has
 * to undo them.
 */
#include "Runtime/Shaders/ShaderTimeParams.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace kestrum::test;

namespace
{
class ShaderTimeParamsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        ClearManagerTable();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        // The slots are emptied before the objects go, so that the table does not point at freed
        // memory.
        ClearManagerTable();
        if (m_Time != nullptr)
            DeleteObjectImmediately(m_Time);
        if (m_Settings != nullptr)
            KS_DELETE(m_Settings, MemoryLabel::BaseObject);
        // The caps outlive the fixture; left on, the flag would reach tests that expect it off.
        GetGraphicsCaps().supportsLinearRendering = false;
    }

    // A time manager whose last frame lasted the given seconds at the given time scale.
    void StartTimeWithFrame(double seconds, float timeScale)
    {
        m_Time = ProduceManager<TimeManager>();
        m_Time->SetClock(&ManualClock::Read);
        // The clock is static and keeps the value of an earlier run, so it goes back to 0 before
        // ResetTime reads it.
        ManualClock::now = 0.0;
        m_Time->ResetTime();
        // Lies above the longest frame used here, 1 second, so the time manager's own cap does not
        // shorten a frame and hide the clamp under test.
        m_Time->SetMaximumAllowedTimestep(10.0f);
        m_Time->SetTimeScale(timeScale);
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // The first frame counts nothing and the second takes a fixed first step.
        for (int frame = 1; frame <= 2; ++frame)
        {
            ManualClock::now = frame;
            m_Time->Update();
        }
        // The clock stands at 2 here, so for 0.1 seconds the third update sees 2.1 and a frame of
        // 0.1.
        ManualClock::now += seconds;
        m_Time->Update();
    }

    void UseColorSpace(int32_t space)
    {
        // A test may call this several times to switch spaces; the settings object is made once
        // and then changed in place.
        if (m_Settings == nullptr)
        {
            m_Settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
            SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
        }
        GetGraphicsCaps().supportsLinearRendering = true;
        m_Settings->m_ActiveColorSpace = space;
    }

    // Reads the fixture's own device instead of the global one, so it still works after a test has
    // set the global device to null.
    const Vector4f& Vector(int index) const { return m_Device.GetBuiltinParamValues().GetVectorParam(index); }

    NullGfxDevice m_Device;
    TimeManager* m_Time = nullptr;
    PlayerSettings* m_Settings = nullptr;
};

void ExpectVector(const Vector4f& actual, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
    EXPECT_FLOAT_EQ(actual.w, w);
}

// Shaders find these vectors by name while the code writes them by index, so the two must stay in
// step.
TEST_F(ShaderTimeParamsTest, TheIndicesNameTheTimeAndColorSpaceVectors)
{
    InitBuiltinParamNames();
    const struct
    {
        int index;
        const char* name;
    } cases[] = {
        {kShaderVecTime, "_Time"},
        {kShaderVecSinTime, "_SinTime"},
        {kShaderVecCosTime, "_CosTime"},
        {kShaderVecPiTime, "_PiTime"},
        {kShaderVecDeltaTime, "kestrum_DeltaTime"},
        {kShaderVecColorSpaceGrey, "kestrum_ColorSpaceGrey"},
        {kShaderVecColorSpaceDouble, "kestrum_ColorSpaceDouble"},
        {kShaderVecColorSpaceLuminance, "kestrum_ColorSpaceLuminance"},
        {kShaderVecColorSpaceDielectricSpecular, "kestrum_ColorSpaceDielectricSpec"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetBuiltinVectorParamName(c.index), c.name);
}

TEST_F(ShaderTimeParamsTest, AnOverrideDrivesEveryTimeVector)
{
    SetShaderTimeAndColorSpaceParams(8.0f);

    // The components are t / 20, t, 2t and 3t. The sine and cosine vectors use t / 8, t / 4, t / 2
    // and t, which for 8 gives 1, 2, 4 and 8.
    ExpectVector(Vector(kShaderVecTime), 0.4f, 8.0f, 16.0f, 24.0f);
    ExpectVector(Vector(kShaderVecSinTime), std::sin(1.0f), std::sin(2.0f), std::sin(4.0f), std::sin(8.0f));
    ExpectVector(Vector(kShaderVecCosTime), std::cos(1.0f), std::cos(2.0f), std::cos(4.0f), std::cos(8.0f));
    const float pi = std::bit_cast<float>(0x40490FDBu);
    const Vector4f& piTime = Vector(kShaderVecPiTime);
    // These are multiples of the time with whole turns of pi taken off: 8 - 2 pi is about 1.717,
    // 16 - 5 pi about 0.292 and 32 - 10 pi about 0.584. The subtraction costs digits, hence a
    // tolerance instead of a float comparison.
    EXPECT_NEAR(piTime.x, 8.0f - 2.0f * pi, 1e-5f);
    EXPECT_NEAR(piTime.y, 16.0f - 5.0f * pi, 1e-5f);
    EXPECT_NEAR(piTime.w, 32.0f - 10.0f * pi, 1e-5f);
}

TEST_F(ShaderTimeParamsTest, DeltaTimesAreClampedSoTheirInversesStayBounded)
{
    // The delta is held between 0.005 and 0.2, so its inverse stays between 5 and 200. A time
    // scale of 0 gives a delta of 0, which would otherwise be divided by.
    const struct
    {
        double frameSeconds;
        float timeScale;
        float expectedDelta;
    } cases[] = {
        {1.0, 0.0f, 0.005f}, // a paused frame
        {1.0, 1.0f, 0.2f},
        {0.1, 1.0f, 0.1f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expectedDelta);
        // The manager of the previous row leaves the table before it is deleted;
        // StartTimeWithFrame then replaces m_Time, so TearDown deletes just the last one.
        ClearManagerTable();
        if (m_Time != nullptr)
            DeleteObjectImmediately(m_Time);
        StartTimeWithFrame(c.frameSeconds, c.timeScale);
        SetShaderTimeAndColorSpaceParams(-1.0f);
        const Vector4f& delta = Vector(kShaderVecDeltaTime);
        EXPECT_FLOAT_EQ(delta.x, c.expectedDelta);
        EXPECT_FLOAT_EQ(delta.y, 1.0f / c.expectedDelta);
        EXPECT_FLOAT_EQ(delta.z, c.expectedDelta) << "the smoothing restarts after the first step";
        EXPECT_FLOAT_EQ(delta.w, 1.0f / c.expectedDelta);
    }
}

TEST_F(ShaderTimeParamsTest, WithoutAnOverrideTheTimeIsTheTimeSinceTheSceneLoaded)
{
    StartTimeWithFrame(0.1, 1.0f);
    SetShaderTimeAndColorSpaceParams(-1.0f);
    const float t = static_cast<float>(m_Time->GetCurTime() + m_Time->GetSceneLoadOffset());
    // With a time of 0 the next check would also pass on a vector that was never written.
    EXPECT_GT(t, 0.0f);
    ExpectVector(Vector(kShaderVecTime), t * 0.05f, t, 2.0f * t, 3.0f * t);
}

TEST_F(ShaderTimeParamsTest, TheColorSpaceVectorsFollowTheActiveColorSpaceAtTheNextCall)
{
    // Bit patterns state the exact expected float, without rounding from a decimal text.
    const auto bits = [](uint32_t value) { return std::bit_cast<float>(value); };
    UseColorSpace(0);
    SetShaderTimeAndColorSpaceParams(0.0f);
    ExpectVector(Vector(kShaderVecColorSpaceGrey), 0.5f, 0.5f, 0.5f, 0.5f);
    ExpectVector(Vector(kShaderVecColorSpaceDouble), 2.0f, 2.0f, 2.0f, 2.0f);
    const float gammaSpecular = bits(0x3E6237E2u);
    ExpectVector(Vector(kShaderVecColorSpaceDielectricSpecular), gammaSpecular, gammaSpecular, gammaSpecular,
                 1.0f - gammaSpecular);
    ExpectVector(Vector(kShaderVecColorSpaceLuminance), 0.22f, 0.707f, 0.071f, 0.0f);

    // Changing the setting alone leaves the device's values as they were; they follow at the next
    // call.
    UseColorSpace(1);
    SCOPED_TRACE("nothing changes before the call");
    ExpectVector(Vector(kShaderVecColorSpaceGrey), 0.5f, 0.5f, 0.5f, 0.5f);
    SetShaderTimeAndColorSpaceParams(0.0f);
    const float grey = bits(0x3E5B2D9Au);
    const float twice = bits(0x4093088Du);
    const float linearSpecular = bits(0x3D23D706u);
    // Only the first three components follow the colour space here, while w keeps 0.5, and 2 in
    // the vector after it. The w of the luminance vector goes from 0 to 1, so it tells the two
    // spaces apart.
    ExpectVector(Vector(kShaderVecColorSpaceGrey), grey, grey, grey, 0.5f);
    ExpectVector(Vector(kShaderVecColorSpaceDouble), twice, twice, twice, 2.0f);
    ExpectVector(Vector(kShaderVecColorSpaceDielectricSpecular), linearSpecular, linearSpecular, linearSpecular,
                 1.0f - linearSpecular);
    ExpectVector(Vector(kShaderVecColorSpaceLuminance), bits(0x3D228981u), bits(0x3EEA81D5u), bits(0x3BC7C57Bu), 1.0f);
}

TEST_F(ShaderTimeParamsTest, WithoutADeviceNothingIsWritten)
{
    SetGfxDevice(nullptr);
    SetShaderTimeAndColorSpaceParams(8.0f);
    // Had the call still reached the fixture's device, y would be 8.
    EXPECT_FLOAT_EQ(Vector(kShaderVecTime).y, 0.0f);
}
}

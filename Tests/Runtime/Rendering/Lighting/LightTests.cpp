/*
 * Checks how a light stores its settings, reads them back from current and older data, and keeps
 * them valid. Most settings live in a reference-counted record that several holders may share, so
 * whatever changes a light must first give it a record of its own; several tests hold an extra
 * reference to prove that. Direct writes to the record take effect on derived values only after a
 * refresh, while the setters do this themselves. SetDistinctValues fills a light with settings
 * unlike the defaults, which the layout, reading, remapping and reset tests build on.
 */
#include "Runtime/Rendering/Lighting/Light.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Support/EveryReaderTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Provides the player settings, whose colour space decides how older intensities are converted.
class LightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Settings = KS_NEW(PlayerSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        SetManagerInSlot(kPlayerSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        // The slot is cleared before the settings are deleted, so nothing can find them
        // afterwards.
        SetManagerInSlot(kPlayerSettingsSlot, nullptr);
        KS_DELETE(m_Settings, MemoryLabel::BaseObject);
        // The graphics capabilities are global, so a test that switched linear rendering on must
        // not leave it on for the next one.
        GetGraphicsCaps().supportsLinearRendering = false;
    }
    // Sets both the device capability and the player setting, so the chosen space is requested and
    // supported at the same time.
    void UseColorSpace(bool linear)
    {
        GetGraphicsCaps().supportsLinearRendering = linear;
        m_Settings->m_ActiveColorSpace = linear ? 1 : 0;
    }

    PlayerSettings* m_Settings = nullptr;
};

// The values set here differ from those Reset gives, so a setting that is skipped on the way shows
// up. Callers compare against these numbers, so a change here has to be carried into their
// expectations.
void SetDistinctValues(Light& light)
{
    light.UnshareLightData();
    SharedLightData& data = light.GetLightData();
    data.m_Type = 0;
    data.m_Color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    data.m_Intensity = 1.5f;
    data.m_Range = 12.0f;
    data.m_SpotAngle = 45.0f;
    data.m_CookieSize = 3.0f;
    data.m_Shadows.m_Type = 2;
    data.m_Shadows.m_Resolution = 3;
    data.m_Shadows.m_NearPlane = 0.3f;
    data.m_Cookie.SetInstanceID(-12);
    data.m_DrawHalo = 1;
    data.m_ActuallyLightmapped = 1;
    data.m_Flare.SetInstanceID(-14);
    data.m_RenderMode = 2;
    data.m_CullingMask.m_Bits = 0x00FF00FFu;
    data.m_Lightmapping = 1;
    // The bounce intensity belongs to the light and not to the shared record, so it has its own
    // setter.
    light.SetBounceIntensity(0.8f);
}

TEST_F(LightTest, StoredLayout)
{
    Produced<Light> light;
    // The exact description of the stored format: names, types, sizes, order and flags. Data
    // written earlier is read by it, so a difference here means that the format has changed.
    const std::vector<std::string> expected = {
        "0 Base Light size=115 index=0 flags=0x8000 version=6 array=0",
        "1 m_GameObject PPtr<GameObject> size=12 index=1 flags=0x10041 version=1 array=0",
        "2 m_FileID int size=4 index=2 flags=0x10041 version=1 array=0",
        "2 m_PathID SInt64 size=8 index=3 flags=0x10041 version=1 array=0",
        "1 m_Enabled UInt8 size=1 index=4 flags=0x4101 version=1 array=0",
        "1 m_Type int size=4 index=5 flags=0x800 version=1 array=0",
        "1 m_Color ColorRGBA size=16 index=6 flags=0x200800 version=1 array=0",
        "2 r float size=4 index=7 flags=0x200801 version=1 array=0",
        "2 g float size=4 index=8 flags=0x200801 version=1 array=0",
        "2 b float size=4 index=9 flags=0x200801 version=1 array=0",
        "2 a float size=4 index=10 flags=0x200801 version=1 array=0",
        "1 m_Intensity float size=4 index=11 flags=0x0 version=1 array=0",
        "1 m_Range float size=4 index=12 flags=0x800 version=1 array=0",
        "1 m_SpotAngle float size=4 index=13 flags=0x800 version=1 array=0",
        "1 m_CookieSize float size=4 index=14 flags=0x0 version=1 array=0",
        "1 m_Shadows ShadowSettings size=24 index=15 flags=0x0 version=1 array=0",
        "2 m_Type int size=4 index=16 flags=0x800 version=1 array=0",
        "2 m_Resolution int size=4 index=17 flags=0x0 version=1 array=0",
        "2 m_Strength float size=4 index=18 flags=0x0 version=1 array=0",
        "2 m_Bias float size=4 index=19 flags=0x0 version=1 array=0",
        "2 m_NormalBias float size=4 index=20 flags=0x0 version=1 array=0",
        "2 m_NearPlane float size=4 index=21 flags=0x0 version=1 array=0",
        "1 m_Cookie PPtr<Texture> size=12 index=22 flags=0x0 version=1 array=0",
        "2 m_FileID int size=4 index=23 flags=0x1 version=1 array=0",
        "2 m_PathID SInt64 size=8 index=24 flags=0x1 version=1 array=0",
        "1 m_DrawHalo bool size=1 index=25 flags=0x800 version=1 array=0",
        "1 m_ActuallyLightmapped bool size=1 index=26 flags=0x804001 version=1 array=0",
        "1 m_Flare PPtr<Flare> size=12 index=27 flags=0x0 version=1 array=0",
        "2 m_FileID int size=4 index=28 flags=0x1 version=1 array=0",
        "2 m_PathID SInt64 size=8 index=29 flags=0x1 version=1 array=0",
        "1 m_RenderMode int size=4 index=30 flags=0x0 version=1 array=0",
        "1 m_CullingMask BitField size=4 index=31 flags=0x0 version=2 array=0",
        "2 m_Bits unsigned int size=4 index=32 flags=0x400001 version=1 array=0",
        "1 m_Lightmapping int size=4 index=33 flags=0x0 version=1 array=0",
        "1 m_BounceIntensity float size=4 index=34 flags=0x0 version=1 array=0",
    };
    EXPECT_EQ(DescribeTree(TreeOf(*light)), expected);

    SetDistinctValues(*light);
    const Bytes bytes = StreamedDataOf(*light);
    // The tree counts 115 bytes of values. The stream adds 3 bytes of padding after m_Enabled and
    // 2 after the pair of bools, which makes 120.
    ASSERT_EQ(bytes.size(), 120u);
    // The two bools, then zero padding, then the flare's file ID.
    EXPECT_EQ(Bytes(bytes.begin() + 88, bytes.begin() + 96), (Bytes{1, 1, 0, 0, 0xF2, 0xFF, 0xFF, 0xFF}));
}

TEST_F(LightTest, EveryReaderReadsWhatTheWriterWrote)
{
    Produced<Light> written;
    SetDistinctValues(*written);
    ExpectEveryReaderReadsBack<Light>(StreamedDataOf(*written), [](Light& read) {
        // The values picked come from both places: the cookie and the culling mask from the
        // record, the bounce intensity from the light itself.
        EXPECT_EQ(read.GetLightData().m_Cookie.GetInstanceID(), -12);
        EXPECT_EQ(read.GetLightData().m_CullingMask.m_Bits, 0x00FF00FFu);
        EXPECT_EQ(read.GetBounceIntensity(), 0.8f);
    });
}

// A light as an older version stored it: the fields the conversions look at.
struct StoredLight
{
    int32_t version = 6;
    float intensity = 1.0f;
    // When false, the field is missing from both the type tree and the bytes, as if the data had
    // never contained it.
    bool storesIntensity = true;
    float spotAngle = 30.0f;
    float cookieSize = 5.0f;

    // The data has to present itself as a Light, so that it is read as one.
    static const char* GetTypeString() { return "Light"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is announced before the fields, so that it becomes part of the type tree the
        // reader decides by.
        transfer.SetVersion(version);
        if (storesIntensity)
            transfer.Transfer(intensity, "m_Intensity");
        transfer.Transfer(spotAngle, "m_SpotAngle");
        transfer.Transfer(cookieSize, "m_CookieSize");
    }
};

TEST_F(LightTest, OlderVersionsAreConverted)
{
    struct Case
    {
        const char* name;
        int32_t version;
        float intensity;
        bool storesIntensity;
        bool linear;
        float expectedIntensity;
        float expectedCookieSize;
    };
    // Below version 6 the intensity is doubled, and in linear space the result is then converted
    // to gamma: 0.25 becomes 0.5 and then 0.7353569, and 2 becomes 4 and then 1.8778618. 1 is a
    // fixed point of the conversion, so 0.5 gives 1 in both spaces. Version 2 ignores the stored
    // cookie size of 5 and takes twice the spot angle of 30.
    const Case cases[] = {
        {"version 2 takes its cookie size from the spot angle", 2, 0.5f, true, false, 1.0f, 60.0f},
        {"version 3 reads its cookie size", 3, 0.5f, true, false, 1.0f, 5.0f},
        {"version 5, gamma: doubled", 5, 0.5f, true, false, 1.0f, 5.0f},
        {"version 5, linear: doubled, 1 stays 1", 5, 0.5f, true, true, 1.0f, 5.0f},
        {"version 5, gamma: 0.25", 5, 0.25f, true, false, 0.5f, 5.0f},
        {"version 5, linear: 0.25 to gamma space", 5, 0.25f, true, true, 0.7353569f, 5.0f},
        {"version 5, linear: above 1", 5, 2.0f, true, true, 1.8778618f, 5.0f},
        {"version 5 without an intensity doubles the current one", 5, 0.0f, false, false, 2.0f, 5.0f},
        {"version 6 keeps its intensity", 6, 0.25f, true, true, 0.25f, 5.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Set before the read, since the conversion happens while the light is being read.
        UseColorSpace(test.linear);
        StoredLight stored;
        stored.version = test.version;
        stored.intensity = test.intensity;
        stored.storesIntensity = test.storesIntensity;
        // The tree is built from the old layout, so the reader has to match fields by name and
        // leave those the data lacks at their current value. That is why the case without an
        // intensity doubles the new light's 1 to 2.
        const TypeTree tree = BuildTypeTree(stored, "Light");
        Produced<Light> light;
        ReadConvertingSlot(*light, tree, WriteStreamed(stored));
        EXPECT_NEAR(light->GetLightData().m_Intensity, test.expectedIntensity, 1e-5f);
        EXPECT_EQ(light->GetLightData().m_CookieSize, test.expectedCookieSize);
        EXPECT_EQ(light->GetLightData().m_SpotAngle, 30.0f);
    }
}

TEST_F(LightTest, ReadingNeverChangesARecordThatAnotherHolderKeeps)
{
    Produced<Light> source;
    SetDistinctValues(*source);
    const Bytes bytes = StreamedDataOf(*source);
    const TypeTree tree = TreeOf(*source);
    // Goes through three ways of overwriting a light: the streamed reader, the converting reader
    // and Reset.
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        Produced<Light> light;
        SharedLightData* held = &light->GetLightData();
        // The extra reference makes the record shared, so the light may no longer write to it in
        // place.
        held->AddRef();
        if (kind == 0)
            ReadStreamed<StreamedReader>(*light, bytes);
        else if (kind == 1)
            ReadConvertingSlot(*light, tree, bytes);
        else
            light->Reset();
        EXPECT_NE(&light->GetLightData(), held);
        // One reference each: the light has moved to a new record and given up its share of the
        // old one, which only the test still holds.
        EXPECT_EQ(light->GetLightData().GetRefCount(), 1);
        EXPECT_EQ(held->GetRefCount(), 1);
        // The held record keeps the values of a new light, although the data read carries
        // intensity 1.5 and cookie -12.
        EXPECT_EQ(held->m_Intensity, 1.0f);
        EXPECT_EQ(held->m_Cookie.GetInstanceID(), 0);
        // The test's reference was the last one, so this frees the record, using the memory label
        // of the light it came from.
        held->Release(light->GetMemoryLabel());
    }

    // Writing and describing leave a shared record shared.
    SharedLightData* held = &source->GetLightData();
    // The reverse of the loop above: operations that only read must not split a shared record, or
    // every save would cost a copy.
    held->AddRef();
    StreamedDataOf(*source);
    TreeOf(*source);
    EXPECT_EQ(&source->GetLightData(), held);
    held->Release(source->GetMemoryLabel());
}

// Returns every visited instance ID negated.
class NegatingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        visited.push_back(instanceID);
        return -instanceID;
    }
    // The IDs in the order of the visits, which shows both which references were reached and in
    // what sequence.
    std::vector<int32_t> visited;
};

TEST_F(LightTest, TheRemapperVisitsTheCookieThenTheFlare)
{
    Produced<Light> light;
    SetDistinctValues(*light);
    SharedLightData* held = &light->GetLightData();
    held->AddRef();

    NegatingFunctor functor;
    // The functor still returns negated IDs in this mode, but the remapper must not store them.
    PPtrRemapper visit(&functor, ReferenceWriteBack::kVisitOnly);
    light->Transfer(visit);
    // The leading 0 is the reference to the game object, the first field of the layout; this light
    // belongs to none.
    EXPECT_EQ(functor.visited, (std::vector<int32_t>{0, -12, -14}));
    EXPECT_EQ(&light->GetLightData(), held) << "a visit that stores nothing keeps the record";

    PPtrRemapper remap(&functor, ReferenceWriteBack::kWriteBack);
    light->Transfer(remap);
    // Storing new IDs changes the record, so the light has to leave the shared one first. The held
    // record keeps -12 while the light's own gets 12.
    EXPECT_NE(&light->GetLightData(), held);
    EXPECT_EQ(light->GetLightData().m_Cookie.GetInstanceID(), 12);
    EXPECT_EQ(light->GetLightData().m_Flare.GetInstanceID(), 14);
    EXPECT_EQ(held->m_Cookie.GetInstanceID(), -12);
    held->Release(light->GetMemoryLabel());
}

TEST_F(LightTest, ResetGivesTheSettingsOfANewLight)
{
    Produced<Light> light;
    // Starts from other values, so the defaults below must come from the reset and not from the
    // light's creation.
    SetDistinctValues(*light);
    light->Reset();
    const SharedLightData& data = light->GetLightData();
    EXPECT_EQ(data.m_Type, 2);
    EXPECT_EQ(data.m_Intensity, 1.0f);
    EXPECT_EQ(data.m_Range, 10.0f);
    EXPECT_EQ(data.m_SpotAngle, 30.0f);
    EXPECT_EQ(data.m_CookieSize, 10.0f);
    EXPECT_EQ(data.m_Color, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(data.m_CullingMask.m_Bits, 0xFFFFFFFFu);
    EXPECT_EQ(data.m_Lightmapping, 4);
    EXPECT_EQ(data.m_RenderMode, 0);
    EXPECT_EQ(data.m_Shadows.m_Type, 0);
    EXPECT_EQ(data.m_Shadows.m_Resolution, -1);
    EXPECT_EQ(data.m_Shadows.m_Strength, 1.0f);
    EXPECT_EQ(data.m_Shadows.m_Bias, 0.05f);
    EXPECT_EQ(data.m_Shadows.m_NormalBias, 0.4f);
    EXPECT_EQ(data.m_Shadows.m_NearPlane, 0.2f);
    EXPECT_EQ(light->GetBounceIntensity(), 1.0f);
    // Kept by a reset.
    EXPECT_EQ(data.m_Cookie.GetInstanceID(), -12);
    EXPECT_EQ(data.m_Flare.GetInstanceID(), -14);
    EXPECT_EQ(data.m_ActuallyLightmapped, 1);
}

TEST_F(LightTest, EnabledLightsAreInTheLightList)
{
    kestrum::test::ScopedLightManager lightList;
    LightManager& manager = *GetLightManager();
    {
        // The scope ends while the manager still exists, which lets the destroyed lights take
        // themselves off the list.
        Produced<Light> first;
        Produced<Light> second;
        second->ApplyEnabledState(true);
        first->ApplyEnabledState(true);
        ASSERT_EQ(manager.GetAllLights().size(), 2u);
        // The light enabled first is at the front although it was created second: the list follows
        // the order of enabling.
        EXPECT_EQ(manager.GetAllLights().front().GetData(), second.object);
        EXPECT_TRUE(first->IsInLightManager());

        first->SetEnabled(false);
        // The argument alone does not decide: a light that is switched off itself stays out of the
        // list even when told to apply an enabled state.
        first->ApplyEnabledState(true);
        EXPECT_FALSE(first->IsInLightManager());
        EXPECT_EQ(manager.GetAllLights().size(), 1u);
    }
    EXPECT_TRUE(manager.GetAllLights().empty()) << "a destroyed light leaves the list";
    DestroyLightManager();
    EXPECT_EQ(GetLightManager(), nullptr);

    // Without a list a light still switches on and off.
    Produced<Light> light;
    // With no manager there is nothing to join, so the call must neither fail nor mark the light
    // as listed.
    light->ApplyEnabledState(true);
    EXPECT_FALSE(light->IsInLightManager());
    light->ApplyEnabledState(false);
}

TEST_F(LightTest, ResetAlsoGivesTheDerivedValuesOfAThirtyDegreeWhiteLight)
{
    Produced<Light> light;
    light->Reset();
    const SharedLightData& data = light->GetLightData();
    // Derived from half the spot angle: the cotangent of 15 degrees is 3.7320509 and 1 / cos 15
    // degrees is 1.0352762. At 90 degrees the half angle is 45, which gives 1 and the square root
    // of 2.
    EXPECT_FLOAT_EQ(data.GetSpotCotangent(), 3.7320509f);
    EXPECT_FLOAT_EQ(data.GetSpotInverseCosine(), 1.0352762f);
    EXPECT_EQ(data.GetFinalColor(), ColorRGBAf(1, 1, 1, 1));
    EXPECT_FALSE(data.HasCookie());

    light->GetLightData().m_SpotAngle = 90.0f;
    // The angle was written directly to the record, so the derived values stay those of 30 degrees
    // until this refresh.
    light->RefreshRenderData();
    EXPECT_NEAR(light->GetLightData().GetSpotCotangent(), 1.0f, 1e-6f);
    EXPECT_NEAR(light->GetLightData().GetSpotInverseCosine(), 1.4142135f, 1e-6f);
}

TEST_F(LightTest, IntensityIsClampedAndTheFinalColourIsLinearColourTimesIntensity)
{
    struct Case
    {
        float set;
        float stored;
    };
    // One value above the range of 0 to 8, one below it and one inside, which must pass unchanged.
    for (const Case& c : {Case{9.0f, 8.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}})
    {
        SCOPED_TRACE(c.set);
        Produced<Light> light;
        light->Reset();
        light->SetIntensity(c.set);
        EXPECT_EQ(light->GetLightData().m_Intensity, c.stored);
    }
    Produced<Light> light;
    light->Reset();
    light->SetColor(ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f));
    light->SetIntensity(0.5f);
    const ColorRGBAf& finalColor = light->GetLightData().GetFinalColor();
    // Colour and intensity are multiplied first and the product is then converted to linear: 0.5 *
    // 0.5 = 0.25 becomes 0.0508761, and 1 * 0.5 = 0.5 becomes 0.2140411. Alpha is multiplied but
    // not converted, so it stays at 0.25.
    EXPECT_NEAR(finalColor.r, 0.0508761f, 1e-5f);
    EXPECT_NEAR(finalColor.g, 0.2140411f, 1e-5f);
    EXPECT_EQ(finalColor.b, 0.0f);
    EXPECT_EQ(finalColor.a, 0.25f);
}

TEST_F(LightTest, ChangingTheColourNeverChangesARecordAnotherHolderKeeps)
{
    Produced<Light> light;
    light->Reset();
    SharedLightData* held = &light->GetLightData();
    // With a second holder in place, SetColor has to write to a new record. The held one must stay
    // white.
    held->AddRef();
    light->SetColor(ColorRGBAf(1, 0, 0, 1));
    EXPECT_NE(&light->GetLightData(), held);
    EXPECT_EQ(held->m_Color, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(light->GetColor(), ColorRGBAf(1, 0, 0, 1));
    held->Release(light->GetMemoryLabel());
}

TEST_F(LightTest, TheConsistencyCheckClampsEverySettingIntoItsRange)
{
    struct Case
    {
        const char* name;
        void (*set)(SharedLightData&);
        bool (*holds)(const SharedLightData&);
    };
    // Every entry sets a value and states what the check has to make of it. The lower limit of the
    // near plane depends on the range: a hundredth of it, but at most 0.1. Range 5 gives 0.05,
    // while range 100 would give 1 and is capped at 0.1. Lightmapping is not clamped like a
    // number: 0, 3 and 8 are not accepted and fall back to 4, the default, while 2 is kept.
    const Case cases[] = {
        {"spot angle 0.5", [](SharedLightData& d) { d.m_SpotAngle = 0.5f; },
         [](const SharedLightData& d) { return d.m_SpotAngle == 1.0f; }},
        {"spot angle 200", [](SharedLightData& d) { d.m_SpotAngle = 200.0f; },
         [](const SharedLightData& d) { return d.m_SpotAngle == 179.0f; }},
        {"lightmapping 0", [](SharedLightData& d) { d.m_Lightmapping = 0; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 3", [](SharedLightData& d) { d.m_Lightmapping = 3; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 8", [](SharedLightData& d) { d.m_Lightmapping = 8; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 2 kept", [](SharedLightData& d) { d.m_Lightmapping = 2; },
         [](const SharedLightData& d) { return d.m_Lightmapping == 2; }},
        {"type -1", [](SharedLightData& d) { d.m_Type = -1; }, [](const SharedLightData& d) { return d.m_Type == 0; }},
        {"type 7", [](SharedLightData& d) { d.m_Type = 7; }, [](const SharedLightData& d) { return d.m_Type == 3; }},
        {"range -5", [](SharedLightData& d) { d.m_Range = -5.0f; },
         [](const SharedLightData& d) { return d.m_Range == 0.0f; }},
        {"cookie size -1", [](SharedLightData& d) { d.m_CookieSize = -1.0f; },
         [](const SharedLightData& d) { return d.m_CookieSize == 0.0f; }},
        {"near plane 0.01 at range 5",
         [](SharedLightData& d) {
             d.m_Range = 5.0f;
             d.m_Shadows.m_NearPlane = 0.01f;
         },
         [](const SharedLightData& d) { return std::abs(d.m_Shadows.m_NearPlane - 0.05f) < 1e-6f; }},
        {"near plane 0.01 at range 100",
         [](SharedLightData& d) {
             d.m_Range = 100.0f;
             d.m_Shadows.m_NearPlane = 0.01f;
         },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 0.1f; }},
        {"near plane 12", [](SharedLightData& d) { d.m_Shadows.m_NearPlane = 12.0f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 10.0f; }},
        {"bias 11", [](SharedLightData& d) { d.m_Shadows.m_Bias = 11.0f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_Bias == 10.0f; }},
        {"normal bias -1", [](SharedLightData& d) { d.m_Shadows.m_NormalBias = -1.0f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NormalBias == 0.0f; }},
        {"normal bias 4", [](SharedLightData& d) { d.m_Shadows.m_NormalBias = 4.0f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NormalBias == 3.0f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Produced<Light> light;
        // Starting from the defaults leaves the case's own value as the only one out of range.
        light->Reset();
        c.set(light->GetLightData());
        // The value was written past the setters, so this call alone has to bring it back into
        // range.
        light->CheckConsistency();
        EXPECT_TRUE(c.holds(light->GetLightData()));
    }
}
}

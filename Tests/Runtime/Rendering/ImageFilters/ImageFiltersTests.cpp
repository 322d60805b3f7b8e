// A camera's image filter chains over the temporary pool: the order of the filters, what each reads
// and writes, HDR chains that turn LDR, and temporaries back in the pool on every path.

#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// What one filter call saw.
struct FilterCall
{
    std::string name;
    RenderTexture* source;
    RenderTexture* destination;
    // Taken on entry to the filter, so a texture released after one filter shows up in the count
    // of the next call.
    size_t temporariesInUse;
};

// A filter is a plain function pointer without user data, so the recordings live at file level and
// SetUp empties them for each test.
std::vector<FilterCall> s_Calls;
// Maps a component's instance ID to the filter name, the one link RecordFilter has from the object
// it is given to the test's naming.
std::map<int32_t, std::string> s_Names;
// Runs inside the named filter's call, once.
std::map<std::string, std::function<void()>> s_Hooks;

// Writes no pixels: the tests follow a chain through the texture pointers it passes along, not
// through image contents.
void RecordFilter(Object* object, RenderTexture* source, RenderTexture* destination)
{
    const std::string& name = s_Names[object->GetInstanceID()];
    s_Calls.push_back({name, source, destination, GetTempRenderTexturePool().GetInUseCount()});
    auto hook = s_Hooks.find(name);
    if (hook != s_Hooks.end())
    {
        // The hook is moved out and erased before it runs, so it fires once and the map is no
        // longer being touched if the hook changes it.
        std::function<void()> run = std::move(hook->second);
        s_Hooks.erase(hook);
        run();
    }
}

class ImageFiltersTest : public RenderTextureCameraTestBase
{
protected:
    // The size given here comes back in the expectations: the first temporary is 64 wide and the
    // render rectangle is 64 by 32.
    ImageFiltersTest() : RenderTextureCameraTestBase(64, 32) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        CreateGlobalShaderState();
        s_Calls.clear();
        s_Names.clear();
        s_Hooks.clear();
        m_Camera = &NewCamera();
        // Prepare takes the size of the temporaries from the current camera, so one has to be set
        // before a chain is prepared.
        GetCameraManager()->SetCurrentCamera(m_Camera);
        m_GameObject = m_Camera->GetGameObjectPtr();
    }
    void TearDown() override
    {
        // The pool is reached through a global getter and outlives the fixture, so its textures
        // are released while the base fixture is still up.
        GetTempRenderTexturePool().ReleaseAll();
        RenderTextureCameraTestBase::TearDown();
    }

    // A component on the camera's game object standing for a filter behaviour (after the transform
    // and the camera, so the first is component 2).
    ImageFilter NewFilter(const std::string& name, bool transformsToLDR = false, bool afterOpaque = false)
    {
        // Each call adds a component whether or not the filter is later added to a chain, and the
        // component's position on the game object decides when the filter runs.
        Kestrum::Component* component = AddNewComponent<RecordingComponent>(*m_GameObject);
        s_Names[component->GetInstanceID()] = name;
        ImageFilter filter;
        filter.objectInstanceID = component->GetInstanceID();
        filter.function = &RecordFilter;
        filter.transformsToLDR = transformsToLDR;
        filter.afterOpaque = afterOpaque;
        return filter;
    }
    std::vector<std::string> CalledNames() const
    {
        std::vector<std::string> names;
        for (const FilterCall& call : s_Calls)
            names.push_back(call.name);
        return names;
    }
    size_t InUse() const { return GetTempRenderTexturePool().GetInUseCount(); }

    Camera* m_Camera = nullptr;
    Kestrum::GameObject* m_GameObject = nullptr;
};

// Components A, C, unused and B sit at indices 2 to 5. The filters are added as A, B, C but run as
// A, C, B, so the component index decides, not the order of the Add calls.
TEST_F(ImageFiltersTest, FiltersRunInTheOrderOfTheirComponentsEachReadingWhatThePreviousWrote)
{
    const ImageFilter a = NewFilter("A");
    const ImageFilter c = NewFilter("C");
    // Never added to the chain; it leaves a gap in the indices, which must not disturb the order.
    NewFilter("unused");
    const ImageFilter b = NewFilter("B");
    ASSERT_EQ(ImageFilters::GetComponentIndex(a.objectInstanceID), 2);
    ASSERT_EQ(ImageFilters::GetComponentIndex(b.objectInstanceID), 5);
    ImageFilters& filters = m_Camera->GetImageFilters();
    filters.Add(a);
    filters.Add(b);
    filters.Add(c);

    RenderTexture& destination = MakeRenderTexture(64, 32);
    filters.Prepare(false, false, 1);
    RenderTexture* first = filters.GetFirstTemporary();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), std::string("ImageEffects Temp"));
    EXPECT_EQ(first->GetDataWidth(), 64) << "the current camera's size";
    EXPECT_LT(first->GetTexelSizeY(), 0.0f) << "marked as flipped";
    filters.Render(&destination, false, false, false, false);

    ASSERT_EQ(CalledNames(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(s_Calls[0].source, first) << "the final chain reads what the camera drew";
    EXPECT_EQ(s_Calls[1].source, s_Calls[0].destination);
    EXPECT_EQ(s_Calls[2].source, s_Calls[1].destination);
    // The last filter writes straight into the destination, without a temporary and a copy in
    // between.
    EXPECT_EQ(s_Calls[2].destination, &destination);
    EXPECT_EQ(filters.GetLastTarget(), &destination);
    EXPECT_EQ(InUse(), 0u) << "every temporary is back in the pool after the final chain";
    EXPECT_EQ(filters.GetFirstTemporary(), nullptr);

    // A filter is removed by its instance ID together with its function; the remaining two keep
    // their order.
    filters.Remove(c.objectInstanceID, &RecordFilter);
    ASSERT_EQ(filters.GetFinalFilters().size(), 2u);
    EXPECT_EQ(filters.GetFinalFilters()[1].objectInstanceID, b.objectInstanceID);
}

TEST_F(ImageFiltersTest, ChainsGiveEveryTemporaryBackWhateverHappens)
{
    struct Case
    {
        const char* name;
        int filterCount;
        // The filter (by position) whose behaviour the first filter destroys; -1 for none.
        int destroyed;
        // When set, the device refuses new textures from before Prepare until after Render, so
        // neither the first temporary nor those between the filters can be had.
        bool refuseTargets;
        std::vector<std::string> called;
    };
    const Case cases[] = {
        {"no filter", 0, -1, false, {}},
        {"one filter", 1, -1, false, {"F0"}},
        {"three filters", 3, -1, false, {"F0", "F1", "F2"}},
        {"a filter destroyed by an earlier one is passed over", 3, 1, false, {"F0", "F2"}},
        {"temporaries that cannot be made skip the filters that need one", 3, -1, true, {"F2"}},
    };
    // All cases share one camera. Components from earlier cases stay on the game object, so later
    // filters get higher indices, but their order among themselves is unchanged.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        s_Calls.clear();
        ImageFilters& filters = m_Camera->GetImageFilters();
        std::vector<ImageFilter> added;
        for (int i = 0; i < test.filterCount; ++i)
        {
            added.push_back(NewFilter("F" + std::to_string(i)));
            filters.Add(added.back());
        }
        if (test.destroyed >= 0)
        {
            // The hook keeps the instance ID and looks the object up when it runs, inside F0's
            // call. F1 is then gone by its turn, and the chain has to go from F0 to F2.
            const int32_t victim = added[static_cast<size_t>(test.destroyed)].objectInstanceID;
            s_Hooks["F0"] = [victim] { DestroyObjectHighLevel(InstanceIDToObject(victim)); };
        }
        if (test.refuseTargets)
        {
            // No texture can be made and none is free to reuse.
            m_Device.refuseEverySize = true;
            GetTempRenderTexturePool().Collect(-1);
        }
        filters.Prepare(true, false, 1);
        // The null destination is the back buffer. That is why F2 still runs when textures are
        // refused: as the last filter it needs no temporary to write to, while F0 and F1 do.
        filters.Render(nullptr, true, false, false, false);
        // Reset before the checks, so the refusal does not reach the next case.
        m_Device.refuseEverySize = false;
        EXPECT_EQ(CalledNames(), test.called);
        EXPECT_EQ(InUse(), 0u);
        // Takes out the destroyed filter as well; one left behind would join the next case's
        // chain.
        for (const ImageFilter& filter : added)
            filters.Remove(filter.objectInstanceID, &RecordFilter);
    }
}

// The first filter goes from HDR to HDR, the second from HDR to LDR, and the last reads LDR and
// writes the destination. From the second filter on nothing needs its HDR source any more, so
// holding it until the end would only cost memory.
TEST_F(ImageFiltersTest, AnHDRChainTurningLDRReleasesItsHDRSourceAtOnce)
{
    ImageFilters& filters = m_Camera->GetImageFilters();
    filters.Add(NewFilter("first"));
    filters.Add(NewFilter("toLDR", true));
    filters.Add(NewFilter("last"));
    RenderTexture& destination = MakeRenderTexture(64, 32);
    filters.Prepare(false, true, 1);
    ASSERT_NE(filters.GetFirstTemporary(), nullptr);
    EXPECT_EQ(filters.GetFirstTemporary()->GetColorFormat(), kRTFormatARGBHalf);
    // Baseline for the limit below: the chain may hold at most one temporary more than Prepare
    // made by the time the last filter runs.
    const size_t prepared = InUse();
    filters.Render(&destination, false, false, false, true);

    ASSERT_EQ(s_Calls.size(), 3u);
    EXPECT_EQ(s_Calls[0].destination->GetColorFormat(), kRTFormatARGBHalf) << "the first writes HDR";
    EXPECT_EQ(s_Calls[1].destination->GetColorFormat(), kRTFormatARGB32) << "the second writes LDR";
    EXPECT_EQ(s_Calls[2].source, s_Calls[1].destination);
    // While the last filter runs, the HDR texture the LDR filter read is back in the pool.
    EXPECT_EQ(s_Calls[2].temporariesInUse, s_Calls[1].temporariesInUse - 1);
    EXPECT_LE(s_Calls[2].temporariesInUse, prepared + 1);
    EXPECT_EQ(InUse(), 0u);
}

// The camera's picture is in the first temporary. The after-opaque filter moves it to the second,
// which then becomes the source, and the final chain reads from there. Both have to survive the
// first Render call, and the second call gives them back.
TEST_F(ImageFiltersTest, AnAfterOpaqueChainWritesIntoTheSecondTemporaryForTheFinalOne)
{
    ImageFilters& filters = m_Camera->GetImageFilters();
    filters.Add(NewFilter("opaque", false, true));
    filters.Add(NewFilter("final"));
    filters.Prepare(false, false, 1);
    RenderTexture* first = filters.GetFirstTemporary();
    RenderTexture* second = filters.GetSecondTemporary();
    ASSERT_NE(second, nullptr);
    // The third argument picks the after-opaque chain, so the filter named final does not run yet.
    filters.Render(nullptr, false, true, false, false);
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_EQ(s_Calls[0].source, first);
    EXPECT_EQ(s_Calls[0].destination, second);
    // After the switch this is also the target that later drawing has to go to, or the final chain
    // would miss it.
    EXPECT_EQ(filters.GetSourceTarget(false, false), second);
    EXPECT_EQ(InUse(), 2u) << "both temporaries stay for the final chain";

    filters.Render(nullptr, false, false, false, false);
    ASSERT_EQ(s_Calls.size(), 2u);
    EXPECT_EQ(s_Calls[1].source, second);
    EXPECT_EQ(s_Calls[1].destination, nullptr) << "the back buffer";
    EXPECT_EQ(InUse(), 0u);
}

TEST_F(ImageFiltersTest, ACameraWithAFilterDrawsIntoTheFirstTemporaryAndGivesItBack)
{
    m_Camera->AddImageFilter(NewFilter("final"));
    m_Camera->SetClearFlags(Camera::kClearSolidColor);
    // With these flags the camera prepares its chain itself and redirects its drawing, so Prepare
    // is not called here. No filter runs in this test.
    m_Camera->SetupRender(GetGlobalShaderState(), m_Camera->GetRenderState(),
                          Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagPrepareImageFilters);
    RenderTexture* first = m_Camera->GetImageFilters().GetFirstTemporary();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_Camera->GetCurrentTargetTexture(), first);
    EXPECT_EQ(RenderTexture::GetActive(), first);
    EXPECT_EQ(m_Camera->GetRenderRectangle(), Rectf(0, 0, 64, 32));
    // Two temporaries are taken even though the single filter belongs to the final chain.
    EXPECT_EQ(InUse(), 2u);
    // A render that never reaches its final chain still gives the temporaries back.
    m_Camera->ClearPerFrameData(nullptr);
    EXPECT_EQ(InUse(), 0u);
}

// Both ends are covered: 5 is too high and -2 too low. The pass is checked before anything is
// drawn, so a refusal leaves no draw call on the device.
TEST_F(ImageFiltersTest, ABlitWithAPassOutOfRangeIsRefused)
{
    Material* material = Material::CreateMaterial(nullptr, 61);
    ASSERT_NE(material, nullptr);
    material->SetName("Twirl");
    RenderTexture& source = MakeRenderTexture(64, 32);
    LogRecorder log;
    EXPECT_FALSE(Graphics::BlitMaterial(&source, nullptr, *material, 5, true, -1, Vector2f(1, 1), Vector2f(0, 0)));
    EXPECT_EQ(log.Count("Invalid pass number (5) for Graphics.Blit. Material=Twirl, npasses=" +
                        std::to_string(material->GetPassCount())),
              1);
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kDrawBuffers), 0u);
    // Cleared so that the next count cannot include the first message.
    log.Clear();
    EXPECT_FALSE(Graphics::BlitMaterial(&source, nullptr, *material, -2, true, -1, Vector2f(1, 1), Vector2f(0, 0)));
    EXPECT_EQ(log.Count("Invalid pass number (-2)"), 1);
    // The material was not handed to the fixture, so the test deletes it.
    DeleteObjectImmediately(material);
}

TEST_F(ImageFiltersTest, ABlitWithoutACopyShaderReportsIt)
{
    RenderTexture& source = MakeRenderTexture(64, 32);
    // Neither the project's shader table nor the engine has one.
    SetEngineShadersWithheld(true);
    // A copy material kept from an earlier blit would let this one succeed, so it is dropped once
    // the shaders are withheld.
    ForgetBlitCopyMaterial();
    LogRecorder log;
    Graphics::Blit(&source, nullptr);
    // Undone before the check, as the setting is global and would carry over to the tests that
    // follow.
    SetEngineShadersWithheld(false);
    EXPECT_EQ(log.Count("Unable to use Blit. Shader is not yet initialized!"), 1);
}
}

namespace
{
// Uses the shader fixture because the passes must come from a parsed shader; the tests above
// create their material without one.
class BlitPassTest : public kestrum::test::ShaderObjectsTest
{
};

TEST_F(BlitPassTest, APassBeyondTheMaterialsPassesNamesTheirCount)
{
    // Both passes share this text, and each needs a vertex and a fragment program.
    const std::string programs = "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";
    Shader* shader =
        MakeShader("Shader \"Test/TwoPasses\" { SubShader { Pass { " + programs + " } Pass { " + programs + " } } }");
    Material* material = Material::CreateMaterial(shader, 61);
    m_Objects.push_back(material);
    material->SetName("Twirl");
    ASSERT_EQ(material->GetPassCount(), 2);
    LogRecorder log;
    EXPECT_FALSE(Graphics::BlitMaterial(nullptr, nullptr, *material, 5, false, -1, Vector2f(1, 1), Vector2f(0, 0)));
    EXPECT_EQ(log.Count("Invalid pass number (5) for Graphics.Blit. Material=Twirl, npasses=2"), 1);
    log.Clear();
    // Pass indices start at 0, so 1 is the last valid one of two. It has to succeed and log
    // nothing.
    EXPECT_TRUE(Graphics::BlitMaterial(nullptr, nullptr, *material, 1, false, -1, Vector2f(1, 1), Vector2f(0, 0)));
    EXPECT_TRUE(log.Entries().empty());
}
}

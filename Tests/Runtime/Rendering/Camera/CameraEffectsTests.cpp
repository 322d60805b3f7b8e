// The camera's own render draws its flares and then its GUI layer, and the
// camera manager keeps the renderables the render loops draw.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Flares/FlareLayer.h"
#include "Runtime/Rendering/Flares/FlareManager.h"
#include "Runtime/Rendering/GUI/GUIElementRegistry.h"
#include "Runtime/Rendering/GUI/GUILayer.h"
#include "Runtime/Rendering/Halos/HaloManager.h"
#include "Runtime/Rendering/Renderable.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Runtime/Rendering/GUI/GUITestElement.h"
#include "Tests/Runtime/Rendering/Halos/ScreenEffectsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Draws nothing, because the tests that use it look only at the list the manager keeps.
class NamedRenderable : public Renderable
{
public:
    void Render(const CullingOutput&, const ShaderPropertySheet*) override {}
};

TEST(CameraManagerRenderablesTest, EqualQueuesKeepTheirOrderAndRemovalTakesEveryEntry)
{
    CameraManager manager;
    NamedRenderable a, b, c;
    manager.AddRenderable(3000, &a);
    manager.AddRenderable(2000, &b);
    manager.AddRenderable(3000, &c);
    // The same renderable is added a second time under another queue; this makes a second entry
    // and does not move the first.
    manager.AddRenderable(1000, &a);
    manager.AddRenderable(3000, &b);
    // Builds plain pairs afresh on each call, so the list can be compared before and after the
    // removal.
    auto order = [&manager] {
        std::vector<std::pair<int32_t, Renderable*>> entries;
        for (const CameraManager::RenderableEntry& entry : manager.GetRenderables())
            entries.emplace_back(entry.queue, entry.renderable);
        return entries;
    };
    // Sorted by queue, with ties in the order they were added: the three entries at 3000 stay a,
    // c, b although others were added in between.
    EXPECT_EQ(order(), (std::vector<std::pair<int32_t, Renderable*>>{
                           {1000, &a}, {2000, &b}, {3000, &a}, {3000, &c}, {3000, &b}}));
    // One call removes both entries of a, the one at 1000 and the one at 3000, and the rest keep
    // their order.
    manager.RemoveRenderable(&a);
    EXPECT_EQ(order(), (std::vector<std::pair<int32_t, Renderable*>>{{2000, &b}, {3000, &c}, {3000, &b}}));
}

TEST(CameraManagerRenderablesTest, TheHaloManagerLivesWithTheCameraManagerAtQueue3000)
{
    // Starts from no camera manager at all, so that the halo manager found below must come from
    // the CreateCameraManager call.
    DestroyCameraManager();
    EXPECT_EQ(GetHaloManager(), nullptr);
    CreateCameraManager();
    ASSERT_NE(GetHaloManager(), nullptr);
    // The reference points into the current camera manager and is dead once that manager is
    // destroyed below.
    const dynamic_array<CameraManager::RenderableEntry>& renderables = GetCameraManager()->GetRenderables();
    ASSERT_EQ(renderables.size(), 1u);
    EXPECT_EQ(renderables[0].queue, 3000);
    EXPECT_EQ(renderables[0].renderable, GetHaloManager());
    // A halo manager destroyed on its own leaves the camera manager's list.
    HaloManager::Destroy();
    EXPECT_TRUE(GetCameraManager()->GetRenderables().empty());
    // The halo manager is already gone here, so this also covers destroying a camera manager that
    // has outlived it.
    DestroyCameraManager();
    EXPECT_EQ(GetHaloManager(), nullptr);
    // Leaves a camera manager in place for the tests that run next in this process.
    CreateCameraManager();
}

// Notes, at every flare job, how many GUI elements were drawn before it.
class FlareOrderDevice : public JobCountingGfxDevice
{
public:
    void ScheduleGfxJobsWithDependency(GfxJobFunction function, const GfxChunkJobRequest* requests, int32_t count,
                                       int32_t primitiveType, DynamicVBOChunkHandle* chunk) override
    {
        // Read before the call is passed on, so the number is that of the GUI draws which came
        // earlier than this flare job.
        guiDrawsAtFlares.push_back(TestGUIElement::drawn.size());
        JobCountingGfxDevice::ScheduleGfxJobsWithDependency(function, requests, count, primitiveType, chunk);
    }
    std::vector<size_t> guiDrawsAtFlares;
};

// Puts one flare and one GUI element in front of a camera that has both layers, so each enabled
// layer has exactly one thing to draw.
class CameraEffectsTest : public ScreenEffectsTest
{
protected:
    void SetUp() override
    {
        ScreenEffectsTest::SetUp();
        EnsureTestGUIElementRegistered();
        CreateGUIElementRegistry();
        // The list of drawn elements is static and would otherwise still hold names from an
        // earlier test.
        TestGUIElement::drawn.clear();
        // Comes after the base set-up, so that this device is the one in use for the rest of the
        // test.
        SetGfxDevice(&m_OrderDevice);
        Kestrum::GameObject& cameraObject = *m_Camera->GetGameObjectPtr();
        m_FlareLayer = AddNewComponent<FlareLayer>(cameraObject);
        m_GUILayer = AddNewComponent<GUILayer>(cameraObject);

        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        ASSERT_TRUE(texture->InitTextureStorage(8, 8, kTexFormatRGBA32, 0, 1, 1, nullptr));
        m_Objects.push_back(texture);
        auto* flare = KS_NEW(Flare, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(flare);
        m_Objects.push_back(flare);
        FlareElement element;
        flare->SetElements(&element, 1);
        flare->SetTexture(texture);
        flare->SetUseFog(false);
        FlareManager& flares = GetFlareManager();
        // AddFlare hands out the handle and UpdateFlare fills in its data, including the position
        // 10 units along +z.
        flares.UpdateFlare(flares.AddFlare(), flare, Vector3f(0.0f, 0.0f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1, 6,
                           1.0f, 1000.0f);

        Kestrum::GameObject* elementObject = NewGameObject("Label");
        m_Roots.push_back(elementObject);
        AddNewComponent<TestGUIElement>(*elementObject)->rect = Rectf(0.0f, 0.0f, 10.0f, 10.0f);
    }
    void TearDown() override
    {
        DestroyFlareManager();
        // Flare jobs may still be running. They have to finish before the base tear-down and
        // before the flare and its texture are deleted.
        m_OrderDevice.WaitForAllGfxJobs();
        DropScreenEffectShaders();
        ScreenEffectsTest::TearDown();
        // Runs after the base tear-down, so registry changes left pending by it are applied too.
        GetGUIElementRegistry()->ApplyPendingChanges();
        for (Object* object : m_Objects)
            DeleteObjectImmediately(object);
    }
    // The camera manager's render of the camera, or a standalone one (which also renders a
    // disabled camera).
    void RenderCamera(bool standalone)
    {
        // All three records are emptied, so the counts a test reads belong to this one render even
        // when it renders in a loop.
        m_OrderDevice.scheduledJobVertices.clear();
        m_OrderDevice.guiDrawsAtFlares.clear();
        TestGUIElement::drawn.clear();
        if (standalone)
        {
            // Takes the camera through its own entry point, so the explicit cull below is skipped.
            m_Camera->StandaloneRender(Camera::kRenderFlagSetRenderTarget);
            return;
        }
        CullingOutput results;
        m_Camera->Cull(results);
        m_Camera->Render(results, Camera::kRenderFlagSetRenderTarget);
        // results is a local variable, so the culling jobs that use it have to be done before it
        // goes out of scope.
        WaitForCullingJobs(results);
    }

    FlareLayer* m_FlareLayer = nullptr;
    GUILayer* m_GUILayer = nullptr;
    std::vector<Object*> m_Objects;
    FlareOrderDevice m_OrderDevice;
};

TEST_F(CameraEffectsTest, FlaresAreDrawnBeforeTheGUILayerOncePerRender)
{
    RenderCamera(false);
    // The braces make a vector with one element of value 0, not an empty one: one flare job, with
    // zero GUI draws before it.
    EXPECT_EQ(m_OrderDevice.guiDrawsAtFlares, std::vector<size_t>{0}) << "one flare job, before any GUI draw";
    EXPECT_EQ(TestGUIElement::drawn, std::vector<std::string>{"Label"});
}

TEST_F(CameraEffectsTest, DisabledEffectsAndDisabledCamerasDrawNothingUnlessStandalone)
{
    struct Case
    {
        const char* name;
        bool flareLayer;
        bool guiLayer;
        bool camera;
        bool standalone;
        size_t flareJobs;
        size_t guiDraws;
    };
    // Either layer can be switched off without affecting the other. A disabled camera suppresses
    // both, although both layers are enabled, unless the render is standalone.
    const Case cases[] = {
        {"both enabled", true, true, true, false, 1, 1},
        {"flare layer disabled", false, true, true, false, 0, 1},
        {"GUI layer disabled", true, false, true, false, 1, 0},
        {"camera disabled", true, true, false, false, 0, 0},
        {"camera disabled, standalone", true, true, false, true, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_FlareLayer->SetEnabled(c.flareLayer);
        m_GUILayer->SetEnabled(c.guiLayer);
        m_Camera->SetEnabled(c.camera);
        // Set again after SetEnabled in each round, so every row renders with the same current
        // camera.
        GetCameraManager()->SetCurrentCamera(m_Camera);
        RenderCamera(c.standalone);
        EXPECT_EQ(m_OrderDevice.scheduledJobVertices.size(), c.flareJobs);
        EXPECT_EQ(TestGUIElement::drawn.size(), c.guiDraws);
    }
}
}

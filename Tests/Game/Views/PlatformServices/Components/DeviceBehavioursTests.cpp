// The active mirror, the one-shot render-queue setter, the particle workaround, the scene link
// button and the UI graphic alpha tween.

#include "Game/Model/Screens/PopupSceneLoader.h"
#include "Game/Views/PlatformServices/Components/DeviceBehaviours.h"
#include "Game/Views/PlatformServices/Components/GraphicAlphaTween.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Rendering/Sprites/SpriteDefaultShader.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "UISystem/Images/Image.h"
#include "WidgetKit/Input/UICamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace device_behaviours_fixture
{
using KestrumEngine::GameObject;

// The tests build their objects in code, attach the component under test and read the result from
// public state. Components that work per frame or destroy themselves need frames of the fixture's
// loop, while static calls, tween steps and clicks are checked straight after the call. Some of
// the classes keep an instance in a static field that outlives a test, so the tests touching those
// fields clear or restore them.
class DeviceBehavioursTest : public kestrum::test::GameFixture
{
protected:
    // Each call makes a new material, so a queue changed in one test does not carry over to
    // another.
    static KestrumEngine::Material* QueueMaterial()
    {
        return KestrumEngine::Material::New(
            static_cast<KestrumEngine::Shader*>(GetScriptingWrapper(GetBuiltinSpriteDefaultShader())));
    }
    // The material goes in as the shared one, so two renderers given the same pointer really use
    // one object. Both queue tests depend on that.
    static KestrumEngine::MeshRenderer* DrawnWith(const char* name, KestrumEngine::Material* material)
    {
        auto* renderer = GameObject::New(corvane::String::New(name))->AddComponent<KestrumEngine::MeshRenderer>();
        renderer->set_sharedMaterial(material);
        return renderer;
    }
};

TEST_F(DeviceBehavioursTest, TheMirrorFollowsTheWatchedBehavioursActiveAndEnabledState)
{
    GameObject* watchedObject = GameObject::New(corvane::String::New("Watched"));
    auto* watched = watchedObject->AddComponent<BehaviourActiveMirror>(); // any behaviour will do
    watched->set_enabled(false);
    GameObject* target = GameObject::New(corvane::String::New("Target"));
    // The mirror sits on a third object, so switching off the watched object or the target does
    // not stop the mirror itself.
    auto* mirror = GameObject::New(corvane::String::New("Mirror"))->AddComponent<BehaviourActiveMirror>();
    mirror->watched = watched;
    mirror->target = target;
    struct MirrorStep
    {
        bool enabled;
        bool objectActive;
        bool targetActive;
    };
    // The target is on only when the behaviour is enabled and its object active. The target starts
    // active, so the first step proves that the mirror switches it off, and the last step that it
    // can bring it back.
    const MirrorStep steps[] = {{false, true, false}, {true, true, true}, {true, false, false}, {true, true, true}};
    for (const MirrorStep& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.enabled << " " << step.objectActive);
        watched->set_enabled(step.enabled);
        watchedObject->SetActive(step.objectActive);
        m_Loop->RunFrame();
        EXPECT_EQ(target->get_activeSelf(), step.targetActive);
    }
}

TEST_F(DeviceBehavioursTest, TheSharedMaterialsQueueChangesForEveryRendererAndTheSetterLeaves)
{
    KestrumEngine::Material* shared = QueueMaterial();
    KestrumEngine::MeshRenderer* first = DrawnWith("First", shared);
    KestrumEngine::MeshRenderer* second = DrawnWith("Second", shared);
    auto* setter = first->get_gameObject()->AddComponent<RenderQueueSetter>();
    EXPECT_EQ(setter->renderQueue, 3000);
    // The queue has to be set before the first frame, because the setter applies it once and then
    // removes itself.
    setter->renderQueue = 3100;
    m_Loop->RunFrames(2);
    // The value is read through the renderer without a setter, which shows that the shared
    // material itself changed. The next check shows that no copy was made.
    EXPECT_EQ(second->get_sharedMaterial()->get_renderQueue(), 3100);
    EXPECT_EQ(first->get_sharedMaterial(), shared);
    EXPECT_TRUE(
        KestrumEngine::Object::op_Equality(first->get_gameObject()->GetComponent<RenderQueueSetter>(), nullptr));
}

TEST_F(DeviceBehavioursTest, TheOwnMaterialLeavesTheSharedOneAlone)
{
    KestrumEngine::Material* shared = QueueMaterial();
    // The starting queue comes from the shader, so it is read here rather than assumed, and the
    // other renderer must still have it at the end.
    const int32_t before = shared->get_renderQueue();
    KestrumEngine::MeshRenderer* first = DrawnWith("Own", shared);
    KestrumEngine::MeshRenderer* second = DrawnWith("Other", shared);
    auto* setter = first->get_gameObject()->AddComponent<RenderQueueSetter>();
    setter->useSharedMaterial = false;
    setter->renderQueue = 2500;
    m_Loop->RunFrame();
    EXPECT_EQ(first->get_sharedMaterial()->get_renderQueue(), 2500) << "its own instance";
    // After the change the first renderer's shared material is its own copy, so the pointer has to
    // differ as well as the number.
    EXPECT_NE(first->get_sharedMaterial(), shared);
    EXPECT_EQ(second->get_sharedMaterial()->get_renderQueue(), before);
}

TEST_F(DeviceBehavioursTest, TheParticleWorkaroundMatchesItsDeviceFamilyInAnyCaseFromVersionFive)
{
    // The family name is found with or without text around it. Version 4 is below the limit and 5
    // is on it, and -1 counts as below. An empty or null device name never matches, even with a
    // high version.
    const struct
    {
        const char* device;
        int32_t osMajor;
        bool affected;
    } rows[] = {
        {"PowerVR SGX 543", 5, true},  {"powervr sgx 535", 9, true},   {"SGX", 5, true},
        {"PowerVR SGX 543", 4, false}, {"Mali-400", 9, false},         {"", 9, false},
        {nullptr, 9, false},           {"PowerVR SGX 543", -1, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.device != nullptr ? row.device : "(null)");
        // Null is handed on as a null string, so the last but one row tests how IsAffected itself
        // treats null.
        corvane::String* device = row.device != nullptr ? corvane::String::New(row.device) : nullptr;
        EXPECT_EQ(DeviceParticleFix::IsAffected(device, row.osMajor), row.affected) << row.osMajor;
    }
}

TEST_F(DeviceBehavioursTest, StoppingAllParticlesStopsAndClearsEverySystemOfTheScene)
{
    // The leading :: picks the native class behind the script class of the same name. It can emit
    // an exact number of particles without running a frame.
    std::vector<::ParticleSystem*> natives;
    for (const char* name : {"Sparks", "Smoke"})
    {
        auto* particles = GameObject::New(corvane::String::New(name))->AddComponent<KestrumEngine::ParticleSystem>();
        particles->Play(true);
        auto* native = static_cast<::ParticleSystem*>(particles->GetNativePointer());
        native->Emit(7);
        // Seven live particles in a playing system make sure that the zero and the stopped state
        // below come from the call under test.
        ASSERT_EQ(native->GetParticleCount(), 7u);
        natives.push_back(native);
    }
    // No frame runs before the checks, so stopping and clearing must both take effect within the
    // call.
    DeviceParticleFix::StopAllParticles();
    for (::ParticleSystem* native : natives)
    {
        EXPECT_EQ(native->GetParticleCount(), 0u);
        EXPECT_FALSE(native->IsPlaying());
    }
}

TEST_F(DeviceBehavioursTest, ASecondParticleWorkaroundDestroysItsOwnObject)
{
    // An instance left by an earlier test would make FixA the surplus one.
    DeviceParticleFix::s_Instance = nullptr;
    auto* first = GameObject::New(corvane::String::New("FixA"))->AddComponent<DeviceParticleFix>();
    GameObject* secondObject = GameObject::New(corvane::String::New("FixB"));
    secondObject->AddComponent<DeviceParticleFix>();
    m_Loop->RunFrame();
    EXPECT_EQ(DeviceParticleFix::s_Instance, first);
    // The C++ pointer is still not null here. The engine's equality operator is what treats a
    // destroyed object as null.
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(secondObject, nullptr));
    KestrumEngine::Object::Destroy(first->get_gameObject());
    m_Loop->RunFrame();
    // The static field must not keep pointing at the object destroyed above when the next test
    // starts.
    DeviceParticleFix::s_Instance = nullptr;
}

TEST_F(DeviceBehavioursTest, GraphicAlphaTweenBeginsFromTheCurrentAlphaAndAZeroDurationSetsItAtOnce)
{
    auto* image = GameObject::New(corvane::String::New("Faded"))->AddComponent<KestrumEngine::UI::Image>();
    image->set_color(KestrumEngine::Color(0.2f, 0.4f, 0.6f, 0.8f));
    // With no duration, Begin itself takes the alpha from 0.8 to 0.25 and leaves the tween
    // disabled. No frame is needed.
    GraphicAlphaTween* instant = GraphicAlphaTween::Begin(image->get_gameObject(), 0.0f, 0.25f);
    ASSERT_NE(instant, nullptr);
    EXPECT_FLOAT_EQ(instant->fromAlpha, 0.8f);
    EXPECT_FLOAT_EQ(image->get_color().a, 0.25f);
    EXPECT_FLOAT_EQ(image->get_color().r, 0.2f) << "red, green and blue are kept";
    EXPECT_FLOAT_EQ(image->get_color().b, 0.6f);
    EXPECT_FALSE(instant->get_enabled());

    GraphicAlphaTween* tween = GraphicAlphaTween::Begin(image->get_gameObject(), 1.0f, 1.0f);
    EXPECT_EQ(tween, instant) << "the object's tween is reused";
    EXPECT_TRUE(tween->get_enabled());
    // The reused tween now runs from 0.25 to 1, so one half gives 0.25 + 0.5 * 0.75 = 0.625.
    // Factors outside 0 to 1 are clamped: -1 gives the start and 2 the end.
    const std::pair<float, float> rows[] = {{0.5f, 0.625f}, {-1.0f, 0.25f}, {2.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& [factor, alpha] : rows)
    {
        tween->ApplyProgress(factor, false);
        EXPECT_FLOAT_EQ(image->get_color().a, alpha) << factor;
    }
    tween->fromAlpha = 0.0f;
    tween->SetEndToCurrentValue();
    EXPECT_FLOAT_EQ(tween->toAlpha, 1.0f);

    auto* bare = GameObject::New(corvane::String::New("Bare"))->AddComponent<GraphicAlphaTween>();
    EXPECT_FLOAT_EQ(bare->get_value(), 1.0f) << "no graphic reads as opaque";
    // Without a graphic there is nowhere to store the value, so the write has no effect and the
    // alpha still reads 1.
    bare->set_value(0.1f);
    EXPECT_FLOAT_EQ(bare->get_value(), 1.0f);
}

// Loads the scene at once and notes its name.
class SceneLinkLoader : public kestrum::test::InstalledSceneLoader
{
public:
    // Gives back the one reference per operation that QueueSceneLoad took.
    ~SceneLinkLoader() override
    {
        for (AsyncOperation* load : m_Operations)
            load->Release();
    }
    AsyncOperation* QueueSceneLoad(Scene& scene, const char*, SceneLoadMode, bool) override
    {
        m_Names.push_back(scene.GetName().c_str());
        // The scene is marked loaded before the finished operation is returned, so the test needs
        // no frames to complete a load.
        scene.SetLoadState(SceneLoadState::kLoaded);
        auto* load = new SceneLinkDoneLoad;
        // This reference belongs to m_Operations and keeps the entry valid whatever the caller
        // does with its own pointer.
        load->Retain();
        m_Operations.push_back(load);
        return load;
    }
    // There is nothing to wait for, as every operation is done when it is handed out.
    void WaitForAllAsyncOperationsToComplete() override {}

    class SceneLinkDoneLoad : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 1.0f; }
    };
    std::vector<std::string> m_Names;
    std::vector<AsyncOperation*> m_Operations;
};

TEST_F(DeviceBehavioursTest, TheSceneLinkOpensTheSettingsSceneAndWithoutOneLogsAndLoadsNothing)
{
    kestrum::test::ScopedEmptySceneManager scenes;
    // The scene name "Shop" set further down is this path without its folder and extension.
    kestrum::test::TestSceneBuildList build{{"Assets/Scenes/Shop.scene"}};
    SceneLinkLoader loader;
    BusyOverlay::instance = nullptr;
    PopupSceneLoader::s_Instance = nullptr;
    AppSettings* previous = AppSettings::s_Instance;
    GameObject* settingsHost = GameObject::New(corvane::String::New("Settings"));
    AppSettings::s_Instance = settingsHost->AddComponent<AppSettings>();
    // The new settings data names no popup scene yet, which is the case the first click tests.
    AppSettings::s_Instance->data =
        static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
    auto* button = GameObject::New(corvane::String::New("Link"))->AddComponent<SceneLinkButton>();

    button->OnLinkClicked();
    EXPECT_TRUE(loader.m_Names.empty());
    EXPECT_EQ(EntriesContaining("no scene to open"), 1);

    AppSettings::s_Instance->data->popupSceneName = corvane::String::New("Shop");
    button->OnClick();
    button->OnLinkClicked();
    // Both entry points load the scene, and the earlier click without a name added nothing, so two
    // names are expected.
    ASSERT_EQ(loader.m_Names.size(), 2u);
    EXPECT_EQ(loader.m_Names[0], "Shop");
    // OnLinkClicked has run twice by now and OnClick once, so a single line means that only
    // OnClick writes it.
    EXPECT_EQ(EntriesContaining(SceneLinkButton::kClickedLine), 1) << "only the first entry point logs";

    AppSettings::s_Instance = previous;
    PopupSceneLoader::s_Instance = nullptr;
    BusyOverlay::instance = nullptr;
    // The flag is static like the fields above, so it is cleared for the tests that follow.
    UICamera::set_NotificationsBlocked(false);
}
}

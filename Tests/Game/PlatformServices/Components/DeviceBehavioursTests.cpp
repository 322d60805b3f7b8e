// The active mirror and the one-shot render-queue setter.

#include "Game/PlatformServices/Components/DeviceBehaviours.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Rendering/Sprites/SpriteDefaultShader.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace device_behaviours_fixture
{
using KestrumEngine::GameObject;

// Supplies materials and renderers for the queue tests. The components do their work inside the
// game loop, so the tests run at least one frame between a change and its check.
class DeviceBehavioursTest : public kestrum::test::GameFixture
{
protected:
    // Each call makes a new material on the built-in sprite shader, so a queue changed in one test
    // does not show up in another.
    static KestrumEngine::Material* QueueMaterial()
    {
        return KestrumEngine::Material::New(
            static_cast<KestrumEngine::Shader*>(GetScriptingWrapper(GetBuiltinSpriteDefaultShader())));
    }
    // The material is assigned as the shared one, without a copy. Two renderers given the same
    // pointer therefore both show a change made to it.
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
    // The mirror sits on an object of its own. On the watched object or on the target it would
    // stop receiving frames as soon as that object was switched off, and could not switch the
    // target on again.
    auto* mirror = GameObject::New(corvane::String::New("Mirror"))->AddComponent<BehaviourActiveMirror>();
    mirror->watched = watched;
    mirror->target = target;
    struct MirrorStep
    {
        bool enabled;
        bool objectActive;
        bool targetActive;
    };
    // The first step has a disabled behaviour on an active object, the third an enabled behaviour
    // on an inactive object. Both turn the target off, so both conditions are needed. The second
    // and fourth steps show that it comes back on.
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
    // The default differs from the 3100 set next, so the value found later can only come from the
    // changed field. useSharedMaterial is left at its default, which selects the shared material.
    EXPECT_EQ(setter->renderQueue, 3000);
    setter->renderQueue = 3100;
    // Two frames give the setter time to write the queue and to be gone afterwards. The test below
    // does not check its removal and runs one.
    m_Loop->RunFrames(2);
    EXPECT_EQ(second->get_sharedMaterial()->get_renderQueue(), 3100);
    EXPECT_EQ(first->get_sharedMaterial(), shared);
    // The engine's own equality also counts a destroyed object as null, which a plain pointer
    // comparison would not.
    EXPECT_TRUE(
        KestrumEngine::Object::op_Equality(first->get_gameObject()->GetComponent<RenderQueueSetter>(), nullptr));
}

TEST_F(DeviceBehavioursTest, TheOwnMaterialLeavesTheSharedOneAlone)
{
    KestrumEngine::Material* shared = QueueMaterial();
    // The queue is read from the material instead of being written here as a number, because its
    // starting value comes from the built-in shader.
    const int32_t before = shared->get_renderQueue();
    KestrumEngine::MeshRenderer* first = DrawnWith("Own", shared);
    KestrumEngine::MeshRenderer* second = DrawnWith("Other", shared);
    auto* setter = first->get_gameObject()->AddComponent<RenderQueueSetter>();
    setter->useSharedMaterial = false;
    setter->renderQueue = 2500;
    m_Loop->RunFrame();
    // The setter's copy has taken the place of the shared material on this renderer, so the copy
    // is what get_sharedMaterial now returns. The second renderer still holds the original with
    // its old queue.
    EXPECT_EQ(first->get_sharedMaterial()->get_renderQueue(), 2500) << "its own instance";
    EXPECT_NE(first->get_sharedMaterial(), shared);
    EXPECT_EQ(second->get_sharedMaterial()->get_renderQueue(), before);
}
}

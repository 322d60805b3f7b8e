// An animator whose clip animates material properties of renderers in its hierarchy: it keeps the
// renderers it writes to, and their overrides go when the animator's object goes inactive.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/RendererAnimationBinding.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Renderer.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace animator_material_renderer_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;

// The material property of the renderer on the child at the path.
GenericBinding MaterialBinding(const char* path, const char* property)
{
    GenericBinding binding;
    // Runs first, so that the path, class and custom type set below stand whatever it writes into
    // the binding.
    EXPECT_TRUE(RendererMaterialAnimationBinding().GenerateBinding(property, false, binding));
    binding.path = AnimationNameHash(path);
    binding.classID = Renderer::kClassID;
    binding.customType = RendererMaterialAnimationBinding::kCustomBindingType;
    return binding;
}

// SetUp builds a host with two child renderers and a clip that animates two properties of one and
// one of the other, then binds an animator to it. The test starts from that bound state, before a
// first update.
class AnimatorMaterialRendererTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Host = kestrum::test::NewGameObject("Host");
        m_Roots.push_back(m_Host);
        for (Renderer** renderer : {&m_Body, &m_Prop})
        {
            // The loop runs over the addresses of the two members, and the address decides the
            // name. The names are the paths the bindings below use.
            Kestrum::GameObject* child = kestrum::test::NewGameObject(renderer == &m_Body ? "Body" : "Prop");
            child->GetTransform()->SetParent(m_Host->GetTransform(), false);
            *renderer = kestrum::test::AddNewComponent<MeshRenderer>(*child);
        }
        ClipDescription tint;
        // One curve for each of the three bindings.
        tint.denseCurves = 3;
        tint.bindings = {MaterialBinding("Body", "material._Glossiness"), MaterialBinding("Body", "material._Metallic"),
                         MaterialBinding("Prop", "material._Glossiness")};
        AnimationClip& clip = m_Clips.New("Tint", tint);
        ControllerAssetPlan asset;
        asset.constant = &m_Plan;
        asset.controllerSize = 4000;
        asset.clipIDs = {clip.GetInstanceID()};
        m_Controller = std::make_unique<LoadedAsset<AnimatorController>>(WriteStoredAnimatorController(asset));
        m_Animator = kestrum::test::AddNewComponent<Animator>(*m_Host);
        m_Animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(m_Controller->GetInstanceID()));
        // Last, once the children, the clip and the controller exist. The renderer list the test
        // reads is already filled by this call, before an update has run.
        m_Animator->Rebind();
    }
    void TearDown() override
    {
        // The scene, and the animator with it, goes before the controller the animator refers to.
        SceneGraphTest::TearDown();
        m_Controller.reset();
    }

    const ControllerPlan m_Plan{{}, {StateMachinePlan{{StatePlan{"Tint", {SingleClipTree(0)}}}}}, {LayerPlan{0}}};
    BoundClips m_Clips;
    std::unique_ptr<LoadedAsset<AnimatorController>> m_Controller;
    Kestrum::GameObject* m_Host = nullptr;
    Renderer* m_Body = nullptr;
    Renderer* m_Prop = nullptr;
    Animator* m_Animator = nullptr;
};

TEST_F(AnimatorMaterialRendererTest, TheAnimatedRenderersAreKeptOnceEachAndLoseTheirOverridesOnDeactivation)
{
    ASSERT_TRUE(m_Animator->IsInitialized());
    // Holds instance IDs, not pointers. Three bindings lead to two entries, and their order is
    // left open, so the entries are searched for.
    const dynamic_array<int32_t>& renderers = m_Animator->GetMaterialAnimatedRenderers();
    ASSERT_EQ(renderers.size(), 2u) << "the body's two properties name it once";
    EXPECT_NE(std::find(renderers.begin(), renderers.end(), m_Body->GetInstanceID()), renderers.end());
    EXPECT_NE(std::find(renderers.begin(), renderers.end(), m_Prop->GetInstanceID()), renderers.end());

    m_Animator->Update(0.1f);
    // Needed for the checks after the deactivation: a sheet that had never been made would be null
    // there as well and prove nothing.
    ASSERT_NE(m_Body->GetCustomProperties(), nullptr) << "the animation wrote into the renderer's own sheet";
    ASSERT_NE(m_Prop->GetCustomProperties(), nullptr);

    // The one call has to clear both sheets and the animator's list, though it is made on the host
    // and the renderers sit on its children.
    m_Host->SetActive(false);
    EXPECT_EQ(m_Body->GetCustomProperties(), nullptr);
    EXPECT_EQ(m_Prop->GetCustomProperties(), nullptr);
    EXPECT_TRUE(m_Animator->GetMaterialAnimatedRenderers().empty());
}
}

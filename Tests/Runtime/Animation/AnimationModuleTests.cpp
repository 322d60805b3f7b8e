/*
 * Runs the animation module the way the scene graph starts it and checks what that start-up leaves
 * behind. The binding registry must answer for six custom binding types, and the animation
 * interface and the skin matrix source must be set. Both tests call EnsureSceneGraphStarted first,
 * so neither needs the other to have run. The second takes the module down and brings it up again,
 * which leaves it running for the tests that follow.
 */
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimatorSkinMatrices.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/BehaviourEnabledBinding.h"
#include "Runtime/Animation/Bindings/LightPropertyBinding.h"
#include "Runtime/Animation/Bindings/RendererAnimationBinding.h"
#include "Runtime/Animation/Bindings/SkinnedMeshBlendShapeBinding.h"
#include "Runtime/Rendering/Skinning/SkinMatrixSource.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace
{
TEST(AnimationModuleTest, TheModuleRegistersTheBindingsOfTheSubsystemsBelowIt)
{
    // Starts the modules, then the classes, as the player does.
    kestrum::test::EnsureSceneGraphStarted();
    ASSERT_NE(GetHalvornAnimation(), nullptr);
    const AnimationBindingRegistry* registry = GetAnimationBindingRegistry();
    ASSERT_NE(registry, nullptr);
    struct Row
    {
        const char* label;
        int32_t customType;
    };
    const Row rows[] = {
        {"blend-shape weights", SkinnedMeshBlendShapeBinding::kCustomBindingType},
        {"renderer material slots", RendererAnimationBinding::kCustomBindingType},
        {"renderer material properties", RendererMaterialAnimationBinding::kCustomBindingType},
        {"sprites", SpriteRendererAnimationBinding::kCustomBindingType},
        {"behaviours enabled", BehaviourEnabledBinding::kCustomBindingType},
        {"light properties", LightPropertyBinding::kCustomBindingType},
    };
    // A missing binding does not end the loop, so one run reports all the absent types by their
    // labels.
    for (const Row& row : rows)
        EXPECT_NE(registry->GetCustomBinding(row.customType), nullptr) << row.label;
}
}

namespace
{
TEST(AnimationModuleTest, ItsStartUpSetsTheSkinnedMeshesPoseHookAndItsShutdownClearsIt)
{
    kestrum::test::EnsureSceneGraphStarted();
    EXPECT_EQ(GetSkinMatrixSource(), &GetAnimatorSkinMatrixSource()) << "set by the running module";
    // The two checks after this are expectations, not assertions: a failing one still reaches
    // InitializeAnimationModule, so later tests find the module started.
    CleanupAnimationModule();
    EXPECT_EQ(GetSkinMatrixSource(), nullptr);
    EXPECT_EQ(GetHalvornAnimation(), nullptr);
    InitializeAnimationModule();
    EXPECT_EQ(GetSkinMatrixSource(), &GetAnimatorSkinMatrixSource());
    EXPECT_NE(GetHalvornAnimation(), nullptr);
}
}

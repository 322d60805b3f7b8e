#include "Tests/UISystem/EventSystem/Raycasters/RaycasterTestSupport.h"
#include "UISystem/EventSystem/Raycasters/PhysicsRaycaster.h"

#include <gtest/gtest.h>

namespace ui_component_base_tests
{
using KestrumEngine::GameObject;

// The component base's two tests, seen through a concrete UI component.
class UIComponentBaseTest : public kestrum::test::RaycasterTest
{
};

TEST_F(UIComponentBaseTest, ActiveOnlyWhenEnabledOnAnActiveObjectAndDestroyedOnceItsEngineHalfIsGone)
{
    GameObject* host = NewHost("Host");
    UIComponentBase* component = host->AddComponent<PhysicsRaycaster>();
    EXPECT_TRUE(component->IsActive());
    component->set_enabled(false);
    EXPECT_FALSE(component->IsActive()) << "disabled on an active object";
    component->set_enabled(true);
    host->SetActive(false);
    EXPECT_FALSE(component->IsActive()) << "enabled on an inactive object";
    host->SetActive(true);
    EXPECT_TRUE(component->IsActive());

    EXPECT_FALSE(component->IsDestroyed());
    KestrumEngine::Object::DestroyImmediate(component);
    EXPECT_TRUE(component->IsDestroyed()) << "the script object is still here";
}
}

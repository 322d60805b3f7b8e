#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "Tests/WidgetKit/Input/KitEventRecorder.h"
#include "WidgetKit/Input/KitKeyNavigation.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitKeyBinding.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace kit_key_navigation_tests
{
// Keys a test holds or moves for the next frame, answered through the event camera's key hooks.
class NavigationKeys : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NavigationKeys, KestrumEngine::CorvaneBehaviour)
    bool WentDown(int32_t key) { return down.count(key) != 0; }
    bool WentUp(int32_t key) { return up.count(key) != 0; }
    bool Held(int32_t key) { return held.count(key) != 0; }

    static inline std::set<int32_t> down;
    static inline std::set<int32_t> up;
    static inline std::set<int32_t> held;
};
}

CORVANE_DEFINE_CLASS(kit_key_navigation_tests::NavigationKeys, GameAssembly, "Tests.Kit", "NavigationKeys",
                     corvane::kClassPublic, CORVANE_METHOD(WentDown), CORVANE_METHOD(WentUp), CORVANE_METHOD(Held))

namespace kit_key_navigation_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using kit_input_tests::KitEventRecorder;
using ::testing::ElementsAre;

constexpr float kNavPi = 3.14159265f;

class KitKeyNavigationTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        NewEventCamera("Eye", 0.0f);
        m_Panel = NewPanel("Menu");
        auto* keys = NewHost("Keys")->AddComponent<NavigationKeys>();
        UICamera::keyDownQuery = Query<KeyStateQuery>(keys, "WentDown");
        UICamera::keyUpQuery = Query<KeyStateQuery>(keys, "WentUp");
        UICamera::keyHeldQuery = Query<KeyStateQuery>(keys, "Held");
        ClearNavigationKeys();
        KitEventRecorder::events.clear();
        m_Here = NewItem("Here", 160.0f, 240.0f);
        UICamera::SetSelectionTarget(m_Here->get_gameObject());
    }
    void TearDown() override
    {
        ClearNavigationKeys();
        KitTouchScene::TearDown();
    }
    template<class D>
    static D* Query(NavigationKeys* keys, const char* method)
    {
        return static_cast<D*>(System::MulticastDelegate::New(
            corvane::ClassOf<D>(), keys, *corvane::ClassOf<NavigationKeys>().FindMethod(method, 1)));
    }
    static void ClearNavigationKeys()
    {
        NavigationKeys::down.clear();
        NavigationKeys::up.clear();
        NavigationKeys::held.clear();
    }
    KitKeyNavigation* NewItem(const char* name, float x, float y)
    {
        KitTestQuad* quad = NewTarget(name, m_Panel, x, y, 10, 1);
        return quad->get_gameObject()->AddComponent<KitKeyNavigation>();
    }
    // An item at the distance from Here, the angle in degrees clockwise from straight up.
    KitKeyNavigation* NewItemAt(const char* name, float degrees, float distance)
    {
        const float radians = degrees * kNavPi / 180.0f;
        return NewItem(name, 160.0f + distance * std::sin(radians), 240.0f + distance * std::cos(radians));
    }
    static std::string Selected()
    {
        GameObject* selected = UICamera::get_selectionTarget();
        return KestrumEngine::Object::op_Implicit(selected) ? selected->get_name()->ToUtf8() : "(none)";
    }

    KitPanel* m_Panel = nullptr;
    KitKeyNavigation* m_Here = nullptr;
};

TEST_F(KitKeyNavigationTest, AnArrowSelectsTheNearestItemWithinFortyFiveDegreesOfIt)
{
    const struct
    {
        const char* name;
        float degrees;
        float distance;
        bool reached;
    } cases[] = {
        {"straight up", 0.0f, 80.0f, true},
        {"45 degrees off", 45.0f, 80.0f, true},
        {"46 degrees off", 46.0f, 80.0f, false},
        {"below", 180.0f, 80.0f, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        KitKeyNavigation* item = NewItemAt(row.name, row.degrees, row.distance);
        UICamera::SetSelectionTarget(m_Here->get_gameObject());
        m_Here->OnKeyPress(273);
        EXPECT_EQ(Selected(), row.reached ? row.name : "Here");
        KestrumEngine::Object::DestroyImmediate(item->get_gameObject());
    }
}

TEST_F(KitKeyNavigationTest, TheOtherAxisCountsDoubleAndAnUnusableButtonIsPassedOver)
{
    NewItem("Far above", 160.0f, 340.0f);
    KitKeyNavigation* aside = NewItem("Near aside", 190.0f, 300.0f);
    m_Here->OnKeyPress(273);
    EXPECT_EQ(Selected(), "Near aside") << "30 across counts 60: 60^2 + 60^2 < 100^2";
    auto* button = aside->get_gameObject()->AddComponent<KitButton>();
    button->set_interactive(false);
    UICamera::SetSelectionTarget(m_Here->get_gameObject());
    m_Here->OnKeyPress(273);
    EXPECT_EQ(Selected(), "Far above");
    button->set_interactive(true);
    UICamera::SetSelectionTarget(m_Here->get_gameObject());
    m_Here->OnKeyPress(273);
    EXPECT_EQ(Selected(), "Near aside") << "an interactive button is a target like any other";
}

TEST_F(KitKeyNavigationTest, LinksComeFirstUnlessInactiveAndTheConstraintLimitsTheSearch)
{
    NewItem("Above", 160.0f, 320.0f);
    NewItem("Right", 240.0f, 240.0f);
    KitKeyNavigation* linked = NewItem("Linked", 40.0f, 100.0f);
    const struct
    {
        const char* name;
        NavConstraint constraint;
        bool link;
        bool linkActive;
        int32_t key;
        const char* selected;
    } cases[] = {
        {"an active link", NavConstraint::AnyDirection, true, true, 273, "Linked"},
        {"an inactive link falls back to the search", NavConstraint::AnyDirection, true, false, 273, "Above"},
        {"links only without a link", NavConstraint::LinksOnly, false, true, 273, "Here"},
        {"links only, right, without a link", NavConstraint::LinksOnly, false, true, 275, "Here"},
        {"links only with a link", NavConstraint::LinksOnly, true, true, 273, "Linked"},
        {"horizontal only forbids up", NavConstraint::HorizontalOnly, false, true, 273, "Here"},
        {"horizontal only allows right", NavConstraint::HorizontalOnly, false, true, 275, "Right"},
        {"vertical only forbids right", NavConstraint::VerticalOnly, false, true, 275, "Here"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        linked->get_gameObject()->SetActive(row.linkActive);
        m_Here->navConstraint = row.constraint;
        m_Here->upTarget = row.link ? linked->get_gameObject() : nullptr;
        UICamera::SetSelectionTarget(m_Here->get_gameObject());
        m_Here->OnKeyPress(row.key);
        EXPECT_EQ(Selected(), row.selected);
    }
}

TEST_F(KitKeyNavigationTest, TabGoesRightFirstAndWithShiftLeftFirst)
{
    NewItem("Left", 80.0f, 240.0f);
    NewItem("Below", 160.0f, 160.0f);
    NewItem("Right", 240.0f, 240.0f);
    m_Here->OnKeyPress(9);
    EXPECT_EQ(Selected(), "Right");
    UICamera::SetSelectionTarget(m_Here->get_gameObject());
    NavigationKeys::held = {304};
    m_Here->OnKeyPress(9);
    EXPECT_EQ(Selected(), "Left");
    UICamera::SetSelectionTarget(m_Here->get_gameObject());
    m_Here->OnKeyPress('q');
    EXPECT_EQ(Selected(), "Here") << "other keys do nothing";
}

TEST_F(KitKeyNavigationTest, AClickSelectsTheClickTargetAndSelectAtStartTakesAnEmptySelection)
{
    KitKeyNavigation* next = NewItem("Next", 40.0f, 40.0f);
    m_Here->clickTarget = next->get_gameObject();
    m_Here->OnPointerClick();
    EXPECT_EQ(Selected(), "Next");
    UICamera::SetSelectionTarget(nullptr);
    KitKeyNavigation* first = NewItem("First", 300.0f, 40.0f);
    first->set_enabled(false);
    first->selectAtStart = true;
    first->set_enabled(true);
    EXPECT_EQ(Selected(), "First");
    EXPECT_EQ(UICamera::activeScheme, InputScheme::ControllerScheme);
    first->set_enabled(false);
    EXPECT_FALSE(KitKeyNavigation::get_navigators()->Contains(first));
}

TEST_F(KitKeyNavigationTest, ABoundKeyPressesAndClicksOrSelectsItsObject)
{
    KitTestQuad* quad = NewTarget("Bound", m_Panel, 40.0f, 400.0f, 20, 1);
    GameObject* object = quad->get_gameObject();
    object->AddComponent<KitEventRecorder>();
    auto* binding = object->AddComponent<KitKeyBinding>();
    binding->boundKey = 'p';
    Frame();
    NavigationKeys::down = {'p'};
    Frame();
    ClearNavigationKeys();
    NavigationKeys::up = {'p'};
    Frame();
    ClearNavigationKeys();
    EXPECT_THAT(KitEventRecorder::events, ElementsAre("Bound:press(true)", "Bound:press(false)", "Bound:click()"));
    EXPECT_EQ(Selected(), "Here") << "a press-and-click binding does not select";

    KitEventRecorder::events.clear();
    binding->bindingAction = static_cast<int32_t>(BindingAction::SelectTarget);
    NavigationKeys::down = {'p'};
    Frame();
    ClearNavigationKeys();
    NavigationKeys::up = {'p'};
    Frame();
    ClearNavigationKeys();
    EXPECT_EQ(Selected(), "Bound");
}

TEST_F(KitKeyNavigationTest, ModifiersGateTheBindingAndAnUnknownOneNeverFires)
{
    auto* binding = NewHost("Binding")->AddComponent<KitKeyBinding>();
    const struct
    {
        int32_t modifier;
        std::set<int32_t> held;
        bool fires;
    } cases[] = {
        {0, {}, true},
        {1, {}, false},
        {1, {303}, true},
        {2, {306}, true},
        {3, {307}, true},
        {3, {304}, false},
        {4, {303, 305, 307}, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.modifier);
        binding->modifierKey = row.modifier;
        NavigationKeys::held = row.held;
        EXPECT_EQ(binding->ModifierHeld(), row.fires);
    }
}

TEST_F(KitKeyNavigationTest, ASubmitByTheBoundKeyKeepsItsReleaseFromSelectingTheField)
{
    GameObject* field = NewTarget("Field", m_Panel, 40.0f, 400.0f, 20, 1)->get_gameObject();
    auto* binding = field->AddComponent<KitKeyBinding>();
    binding->boundKey = 13;
    binding->bindingAction = static_cast<int32_t>(BindingAction::SelectTarget);
    Frame();
    binding->boundToInput = true;
    NavigationKeys::down = {13};
    Frame();
    ClearNavigationKeys();
    UICamera::activeKey = 13;
    binding->OnInputSubmitted();
    UICamera::activeKey = 0;
    EXPECT_TRUE(binding->skipRelease);
    NavigationKeys::up = {13};
    Frame();
    ClearNavigationKeys();
    EXPECT_EQ(Selected(), "Here");
    EXPECT_FALSE(binding->skipRelease) << "only that one release";
}
}

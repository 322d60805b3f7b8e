/*
 * Exercises natives of Behaviour, Light and GUILayer on real components, each called through the
 * script wrapper of its component. The first test compares the enabled flag with the active state
 * of the game object. The second follows the shared record behind a light's colour, which is
 * copied on a change while someone else holds it and changed in place otherwise. The last covers a
 * hit test that finds nothing. Null wrappers are expected to raise a script exception.
 */
#include "NativeCallTestSupport.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/GUI/GUIElementRegistry.h"
#include "Runtime/Rendering/GUI/GUILayer.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Kestrum::GameObject;
using kestrum::test::CatchScriptException;
using kestrum::test::RecordingBehaviour;
using kestrum::test::RegisteredNative;

typedef bool (*FlagGetter)(ScriptingObjectPtr);
typedef void (*FlagSetter)(ScriptingObjectPtr, bool);
// Colours cross by pointer: the getter writes its result into the second argument instead of
// returning it.
typedef void (*ColorGetter)(ScriptingObjectPtr, ColorRGBAf*);
typedef void (*ColorSetter)(ScriptingObjectPtr, const ColorRGBAf*);
typedef ScriptingObjectPtr (*HitTestFunction)(ScriptingObjectPtr, const Vector3f*);

class BehaviourNativesTest : public kestrum::test::ObjectNativesTest
{
};

TEST_F(BehaviourNativesTest, EnablingFollowsTheFlagAndActiveAndEnabledAlsoTheGameObject)
{
    const auto getEnabled = RegisteredNative<FlagGetter>("KestrumEngine.Behaviour::get_enabled()");
    const auto setEnabled = RegisteredNative<FlagSetter>("KestrumEngine.Behaviour::set_enabled(System.Boolean)");
    const auto activeAndEnabled = RegisteredNative<FlagGetter>("KestrumEngine.Behaviour::get_isActiveAndEnabled()");
    struct Case
    {
        const char* name;
        bool activeObject;
        bool enabled;
        // True only when both flags before it are true. An enabled behaviour on an inactive object
        // keeps its flag but stays out of the manager.
        bool inManager;
    };
    const Case cases[] = {
        {"active, enabled", true, true, true},
        {"active, disabled", true, false, false},
        {"inactive, enabled", false, true, false},
        {"inactive, disabled", false, false, false},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        GameObject& gameObject = NewGameObject(item.name, nullptr, item.activeObject);
        auto* behaviour = kestrum::test::AddNewComponent<RecordingBehaviour>(gameObject);
        ScriptingObjectPtr wrapper = Wrap(*behaviour);
        // Setting the opposite value first makes the next call a real change, whatever state the
        // component started in. For an enabled case the flag goes to false and then to true.
        setEnabled(wrapper, !item.enabled);
        setEnabled(wrapper, item.enabled);
        EXPECT_EQ(getEnabled(wrapper), item.enabled);
        EXPECT_EQ(activeAndEnabled(wrapper), item.inManager);
        EXPECT_EQ(behaviour->IsInManager(), item.inManager);
    }
    EXPECT_EQ(CatchScriptException([&] { getEnabled(nullptr); }).className, "System.NullReferenceException");
}

TEST_F(BehaviourNativesTest, SettingALightsColourLeavesTheRecordRenderingHoldsUnchanged)
{
    GameObject& gameObject = NewGameObject("lamp");
    auto* light = kestrum::test::AddNewComponent<Light>(gameObject);
    ScriptingObjectPtr wrapper = Wrap(*light);
    const auto getColor = RegisteredNative<ColorGetter>("KestrumEngine.Light::INTERNAL_get_color");
    const auto setColor = RegisteredNative<ColorSetter>("KestrumEngine.Light::INTERNAL_set_color");

    // Rendering took the record before the change.
    SharedLightData& held = light->GetLightData();
    // This second reference makes the record shared, which is what forces the setter to copy it.
    held.AddRef();
    // A copy of the colour, not a reference, so it still shows the old value if the record is
    // written to.
    const ColorRGBAf before = held.m_Color;
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 0.5f);
    setColor(wrapper, &red);

    ColorRGBAf read;
    getColor(wrapper, &read);
    EXPECT_EQ(read, red);
    // Comparing addresses shows that the light moved to another record; the colour alone could not
    // tell.
    EXPECT_NE(&light->GetLightData(), &held) << "the light made the record its own";
    EXPECT_EQ(held.m_Color, before);
    // Gives back the reference taken above. The light has already moved to its own record, so this
    // may free the old one and held must not be used after it.
    held.Release(light->GetMemoryLabel());

    // A record the light alone holds is changed in place.
    SharedLightData* own = &light->GetLightData();
    const ColorRGBAf blue(0.0f, 0.0f, 1.0f, 1.0f);
    setColor(wrapper, &blue);
    // With no second holder there is nothing to protect, so the address stays the same and no copy
    // is made.
    EXPECT_EQ(&light->GetLightData(), own);
    getColor(wrapper, &read);
    EXPECT_EQ(read, blue);
}

TEST_F(BehaviourNativesTest, AGUILayerHitTestWithNothingUnderThePointGivesNull)
{
    // No element is ever added to the registry, so there is nothing under the point to hit.
    CreateGUIElementRegistry();
    GameObject& gameObject = NewGameObject("camera");
    kestrum::test::AddNewComponent<Camera>(gameObject);
    auto* layer = kestrum::test::AddNewComponent<GUILayer>(gameObject);
    const auto hitTest = RegisteredNative<HitTestFunction>("KestrumEngine.GUILayer::INTERNAL_CALL_HitTest");
    const Vector3f point(1.0f, 1.0f, 5.0f);
    EXPECT_EQ(hitTest(Wrap(*layer), &point), nullptr);
    EXPECT_EQ(CatchScriptException([&] { hitTest(nullptr, &point); }).className, "System.NullReferenceException");
}
}

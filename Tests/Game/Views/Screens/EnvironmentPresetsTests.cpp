/*
 * Tests two kinds of look-up: step tables, which turn a number into an index and a value, and
 * environment presets, which turn a name into render settings and a set of visible objects. The
 * preset tests build groups from snapshots of the current settings that differ in fog density,
 * call the component, and read the static fog density and the objects' active flags to see which
 * group took effect. The render settings must exist before a group is built, so the fixture opens
 * their scope before it creates the component.
 */
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Game/Model/Screens/StepTable.h"
#include "Game/Views/Screens/EnvironmentPresets.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace environment_presets_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

template<class T>
corvane::Array<T>* ArrayOf(std::initializer_list<T> items)
{
    auto* array = corvane::Array<T>::New(static_cast<int64_t>(items.size()));
    size_t i = 0;
    for (T item : items)
        (*array)[i++] = item;
    return array;
}

TEST(StepTable, FloorAndCeilingStepsOverAscendingThresholds)
{
    auto* table = static_cast<StepTable*>(corvane::NewObject(corvane::ClassOf<StepTable>()));
    table->thresholds = ArrayOf<double>({0.0, 10.0, 20.0});
    table->values = ArrayOf<double>({100.0, 200.0, 300.0});
    // The floor step is the last threshold not above x, the ceiling step the first one strictly
    // above it, and both are held within the table. For 10 the floor is 1, since the threshold
    // itself counts, and the ceiling is 2. For -5 both are 0, and for 25 both are 2.
    const struct
    {
        double x;
        int32_t floor;
        int32_t ceiling;
    } cases[] = {{-5.0, 0, 0}, {5.0, 0, 1}, {10.0, 1, 2}, {15.0, 1, 2}, {25.0, 2, 2}, {20.0, 2, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "x = " << c.x);
        table->useFloor = true;
        EXPECT_EQ(table->GetIndex(c.x), c.floor);
        // The values are 100, 200 and 300, so the value at an index is 100 times the index plus
        // one. Index 1 must give 200.
        EXPECT_EQ(table->Evaluate(c.x), 100.0 * (c.floor + 1));
        table->useFloor = false;
        EXPECT_EQ(table->GetIndex(c.x), c.ceiling);
    }
    // One threshold: every number is its step.
    table->thresholds = ArrayOf<double>({7.0});
    EXPECT_EQ(table->GetIndex(100.0), 0);
    EXPECT_EQ(table->GetIndex(-100.0), 0);
}

// The two arrays are not compared in length beforehand; the step alone decides which value is
// read. 0.5 falls on step 0, whose value is an unset object and so null. 1.5 falls on step 1,
// which is past the end of the one-element array and raises the exception.
TEST(StepTable, AValueArrayShorterThanTheThresholdsRaisesTheIndexException)
{
    auto* table = static_cast<ObjectStepTable*>(corvane::NewObject(corvane::ClassOf<ObjectStepTable>()));
    table->useFloor = true;
    table->thresholds = ArrayOf<double>({0.0, 1.0});
    table->values = corvane::Array<KestrumEngine::Object*>::New(1);
    EXPECT_EQ(table->Evaluate(0.5), nullptr);
    EXPECT_ANY_THROW(table->Evaluate(1.5));
}

// Gives each test its own render settings and a presets component without groups. The settings
// scope is closed before the base fixture is torn down, the reverse of how they were set up.
class EnvironmentPresetsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Settings = std::make_unique<kestrum::test::EngineManagerScope<::RenderSettings>>(kRenderSettingsSlot);
        m_Presets = DestroyedAtTearDown(GameObject::New(Str("Environment")))->AddComponent<EnvironmentPresets>();
        m_Presets->groups = EnvironmentPresets::GroupList::New();
    }
    void TearDown() override
    {
        m_Settings.reset();
        ScreenFixture::TearDown();
    }
    GameObject* Object(const char* name) { return DestroyedAtTearDown(GameObject::New(Str(name))); }
    EnvironmentGroup* Group(const char* name, float fogDensity, std::initializer_list<GameObject*> objects)
    {
        auto* group = static_cast<EnvironmentGroup*>(corvane::NewObject(corvane::ClassOf<EnvironmentGroup>()));
        group->name = Str(name);
        // The snapshot takes the settings as they are now, and only the fog density is changed
        // afterwards. Fog is therefore enough to tell the groups apart.
        group->settings = RenderSettingsSnapshot::Capture();
        group->settings->fogDensity = fogDensity;
        group->objects = ArrayOf<GameObject*>(objects);
        m_Presets->groups->Add(group);
        // A scene's groups are read before the component wakes; here they come later, so the
        // index is built again on the next look-up.
        m_Presets->index = nullptr;
        return group;
    }
    static float Fog() { return KestrumEngine::RenderSettings::get_fogDensity(); }

    std::unique_ptr<kestrum::test::EngineManagerScope<::RenderSettings>> m_Settings;
    EnvironmentPresets* m_Presets = nullptr;
};

// The tree belongs to both groups, so hiding the group that is left must not hide what the new
// group shows. Applying night and then day checks this in both directions.
TEST_F(EnvironmentPresetsTest, ApplyShowsTheGroupHidesTheOthersAndKeepsASharedObject)
{
    GameObject* sun = Object("Sun");
    GameObject* moon = Object("Moon");
    GameObject* tree = Object("Tree");
    Group("day", 0.1f, {sun, tree});
    Group("night", 0.4f, {moon, tree});
    // The moon starts hidden, so that Apply has to show it and not merely leave it alone.
    moon->SetActive(false);

    m_Presets->Apply(Str("night"));
    EXPECT_FLOAT_EQ(Fog(), 0.4f);
    EXPECT_FALSE(sun->get_activeSelf());
    EXPECT_TRUE(moon->get_activeSelf());
    EXPECT_TRUE(tree->get_activeSelf()) << "shared by both groups";

    m_Presets->Apply(Str("day"));
    EXPECT_FLOAT_EQ(Fog(), 0.1f);
    EXPECT_TRUE(sun->get_activeSelf());
    EXPECT_FALSE(moon->get_activeSelf());
    EXPECT_TRUE(tree->get_activeSelf());

    m_Presets->SetAllObjectsActive(false);
    EXPECT_FALSE(sun->get_activeSelf() || moon->get_activeSelf() || tree->get_activeSelf());
}

TEST_F(EnvironmentPresetsTest, AnUnknownNameIsLoggedAndChangesNothing)
{
    GameObject* sun = Object("Sun");
    Group("day", 0.1f, {sun});
    m_Presets->Apply(Str("day"));
    // Hiding the sun by hand makes a wrong fallback visible: applying day again would switch it
    // back on. The two calls with the same unknown name are expected to leave one error between
    // them.
    sun->SetActive(false);
    m_Presets->Apply(Str("dusk"));
    m_Presets->ApplySettings(Str("dusk"));
    EXPECT_EQ(ErrorsContaining("no group 'dusk'"), 1);
    EXPECT_FALSE(sun->get_activeSelf());
    EXPECT_FLOAT_EQ(Fog(), 0.1f);
}

TEST_F(EnvironmentPresetsTest, ADuplicateNameIsLoggedAndTheFirstGroupIsUsed)
{
    GameObject* first = Object("First");
    GameObject* second = Object("Second");
    Group("day", 0.1f, {first});
    Group("day", 0.9f, {second});
    // Building the index by hand logs the duplicate before any look-up. The second group is passed
    // over, not merged, so its fog of 0.9 never takes effect.
    m_Presets->BuildIndex();
    EXPECT_EQ(ErrorsContaining("'day' is used twice"), 1);
    m_Presets->Apply(Str("day"));
    EXPECT_FLOAT_EQ(Fog(), 0.1f);
    EXPECT_TRUE(first->get_activeSelf());
    EXPECT_EQ(m_Presets->Find(Str("day")), m_Presets->groups->get_Item(0));
}

// The mix runs from the first group to the second: 0.2 + 0.25 * (0.6 - 0.2) = 0.3. A factor of 7
// is held at 1 and gives 0.6, and -1 is held at 0 and gives 0.2. When only one name is found, the
// factor no longer matters and that group applies in full.
TEST_F(EnvironmentPresetsTest, BlendMixesTwoGroupsOrAppliesTheOneFound)
{
    Group("day", 0.2f, {});
    Group("night", 0.6f, {});
    const struct
    {
        const char* a;
        const char* b;
        float t;
        float fog;
    } cases[] = {
        {"day", "night", 0.25f, 0.3f}, {"day", "night", 7.0f, 0.6f},  {"day", "night", -1.0f, 0.2f},
        {"day", "dusk", 0.5f, 0.2f},   {"dusk", "night", 0.5f, 0.6f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.a << " to " << c.b << " at " << c.t);
        // The fog is cleared before each case, so a Blend that did nothing could not pass on the
        // result of the case before.
        KestrumEngine::RenderSettings::set_fogDensity(0.0f);
        m_Presets->Blend(Str(c.a), Str(c.b), c.t, 0.5f);
        EXPECT_NEAR(Fog(), c.fog, 1e-6f);
    }
    // The starting value 0.05 belongs to neither group, so finding it unchanged shows that two
    // unknown names apply nothing.
    KestrumEngine::RenderSettings::set_fogDensity(0.05f);
    m_Presets->Blend(Str("dusk"), Str("dawn"), 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(Fog(), 0.05f);
}
}

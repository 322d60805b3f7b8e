// The decoration props of a location: their random picks over the engine's random source.

#include "Game/Views/Screens/Locations/DecorationProps.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace DecorationPropsParts
{
using KestrumEngine::GameObject;

// A new object starts active, so a test that finds one inactive after a roll knows that the roll
// hid it.
GameObject* Made(const char* name)
{
    return GameObject::New(corvane::String::New(name));
}

// Weights are relative to the sum of the entries and need not add up to 1: 1 and 3 stand for a
// quarter and three quarters.
WeightedChoiceEntry* Entry(GameObject* object, float weight)
{
    auto* entry = static_cast<WeightedChoiceEntry*>(corvane::NewObject(corvane::ClassOf<WeightedChoiceEntry>()));
    entry->object = object;
    entry->weight = weight;
    return entry;
}

class DecorationPropsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // A fixed seed repeats the same draws in every run, so the statistical bounds below cannot
        // fail now and then.
        KestrumEngine::Random::set_seed(135);
    }
    static constexpr int kRolls = 200;
};

TEST_F(DecorationPropsTest, AToggleShowsItsObjectOnlyWithItsChance)
{
    auto* toggle = Made("toggle")->AddComponent<RandomToggleProp>();
    toggle->chance = 0.0f;
    for (int i = 0; i < kRolls; ++i)
    {
        // The component sits on the very object it hides. Roll is called directly, so it goes on
        // working after the first roll has made that object inactive.
        ASSERT_FALSE(toggle->Roll());
        ASSERT_FALSE(toggle->get_gameObject()->get_activeSelf());
    }
    toggle->chance = 0.5f;
    int shown = 0;
    for (int i = 0; i < kRolls; ++i)
    {
        const bool roll = toggle->Roll();
        EXPECT_EQ(toggle->get_gameObject()->get_activeSelf(), roll);
        shown += roll ? 1 : 0;
    }
    // With a chance of 0.5 about 100 of the 200 rolls show the object. The bounds of 50 and 150
    // lie some seven standard deviations away, so they catch a wrong chance and not an unlucky
    // seed.
    EXPECT_GT(shown, kRolls / 4);
    EXPECT_LT(shown, kRolls * 3 / 4);
}

TEST_F(DecorationPropsTest, AWeightedChoiceShowsExactlyTheChosenAlternative)
{
    auto* choice = Made("choice")->AddComponent<WeightedChoiceProp>();
    GameObject* light = Made("light");
    GameObject* heavy = Made("heavy");
    choice->entries = corvane::Array<WeightedChoiceEntry*>::New(2);
    (*choice->entries)[0] = Entry(light, 1.0f);
    (*choice->entries)[1] = Entry(heavy, 3.0f);
    int heavyChosen = 0;
    for (int i = 0; i < kRolls; ++i)
    {
        choice->Roll();
        // The two flags must differ after each roll, which rules out both objects shown as well as
        // neither.
        ASSERT_NE(light->get_activeSelf(), heavy->get_activeSelf()) << "one alternative at a time";
        heavyChosen += heavy->get_activeSelf() ? 1 : 0;
    }
    // The heavy entry has 3 of the 4 units of weight, so about 150 of 200 rolls are expected,
    // between the bounds of 100 and 180. An even pick that ignored the weights would hover around
    // the lower bound.
    EXPECT_GT(heavyChosen, kRolls / 2);
    EXPECT_LT(heavyChosen, kRolls * 9 / 10);
}

TEST_F(DecorationPropsTest, WeightsOfZeroHideEveryAlternativeAndNoEntriesChangeNothing)
{
    auto* choice = Made("choice")->AddComponent<WeightedChoiceProp>();
    GameObject* first = Made("first");
    GameObject* second = Made("second");
    choice->entries = corvane::Array<WeightedChoiceEntry*>::New(0);
    choice->Roll();
    EXPECT_TRUE(first->get_activeSelf());
    choice->entries = corvane::Array<WeightedChoiceEntry*>::New(2);
    (*choice->entries)[0] = Entry(first, 0.0f);
    (*choice->entries)[1] = Entry(second, 0.0f);
    // Both objects were active until now, so a total weight of zero has to hide them actively
    // rather than return early as for an empty array.
    choice->Roll();
    EXPECT_FALSE(first->get_activeSelf());
    EXPECT_FALSE(second->get_activeSelf());
}

// The destroyed alternative takes nearly all the weight: it is drawn and nothing is shown. Were its
// weight left out of the draw, the live one would be shown every time.
TEST_F(DecorationPropsTest, ADestroyedAlternativeIsPassedOverButItsWeightStillCounts)
{
    auto* choice = Made("choice")->AddComponent<WeightedChoiceProp>();
    GameObject* gone = Made("gone");
    GameObject* live = Made("live");
    choice->entries = corvane::Array<WeightedChoiceEntry*>::New(2);
    (*choice->entries)[0] = Entry(gone, 1000.0f);
    (*choice->entries)[1] = Entry(live, 0.001f);
    // Destroyed only after its entry was made, so the entry still refers to an object the engine
    // no longer has.
    KestrumEngine::Object::DestroyImmediate(gone);
    // The live entry would be drawn about once in a million rolls, so 20 rolls without it are as
    // good as certain. It starts active, so the first roll must also hide it.
    for (int i = 0; i < 20; ++i)
    {
        choice->Roll();
        ASSERT_FALSE(live->get_activeSelf());
    }
}

TEST_F(DecorationPropsTest, TheStartPicksStayInsideTheirRanges)
{
    auto* offset = Made("offset")->AddComponent<RandomOffsetProp>();
    offset->minX = 1.0f;
    offset->maxX = 2.0f;
    // Equal limits pin z to a single value, which shows that z is drawn from its own range and not
    // from that of x.
    offset->minZ = -3.0f;
    offset->maxZ = -3.0f;
    offset->Start();
    const KestrumEngine::Vector3 place = offset->get_transform()->get_localPosition();
    EXPECT_GE(place.x, 1.0f);
    EXPECT_LE(place.x, 2.0f);
    EXPECT_EQ(place.y, 0.0f);
    EXPECT_FLOAT_EQ(place.z, -3.0f);

    auto* scale = Made("scale")->AddComponent<RandomScaleProp>();
    // With this flag y takes the value drawn for x. A separate draw for y would almost never equal
    // it.
    scale->yFollowsX = true;
    scale->minX = 0.5f;
    scale->maxX = 0.8f;
    scale->minZ = 2.0f;
    scale->maxZ = 2.0f;
    scale->Start();
    const KestrumEngine::Vector3 size = scale->get_transform()->get_localScale();
    EXPECT_GE(size.x, 0.5f);
    EXPECT_LE(size.x, 0.8f);
    EXPECT_FLOAT_EQ(size.y, size.x);
    EXPECT_FLOAT_EQ(size.z, 2.0f);

    auto* spin = Made("spin")->AddComponent<RandomSpinProp>();
    // The angle is random, so only the x and z parts of the quaternion are checked: both are zero
    // for any turn about the y axis alone.
    spin->Start();
    const KestrumEngine::Quaternion turn = spin->get_transform()->get_rotation();
    EXPECT_NEAR(turn.x, 0.0f, 1e-6f) << "only the masked y axis turns";
    EXPECT_NEAR(turn.z, 0.0f, 1e-6f);
}
}

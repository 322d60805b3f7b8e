/*
 * Checks the gate component's value lookup and its switching of targets. Each test puts the
 * component on a fresh host object, hands it arrays built by GateValues, and reads back a result,
 * a raised exception's name or a target's active flag. Game objects are made through Target, which
 * records them so that TearDown can destroy them.
 */
#include "Game/Views/TapLoop/StateGatedActivator.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using GenericsFixtures::Colour;
using GenericsFixtures::Fruit;
using GateEntry = StateGateEntry<Fruit, Colour>;

// An empty vector gives an array of length zero, not null. The lookup test needs the difference:
// an empty array answers false while null raises an exception.
template<class T>
corvane::Array<T>* GateValues(std::vector<T> values)
{
    auto* array = corvane::Array<T>::New(static_cast<int64_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[i] = values[i];
    return array;
}

class StateGatedActivatorTest : public kestrum::test::GenericsTest
{
protected:
    // Destroys the recorded objects at once, and before the base fixture is torn down.
    void TearDown() override
    {
        for (KestrumEngine::GameObject* object : m_Targets)
            KestrumEngine::Object::DestroyImmediate(object);
        m_Targets.clear();
        GenericsTest::TearDown();
    }
    StateGatedActivator* Activator()
    {
        KestrumEngine::GameObject* host = Target("gate host");
        return host->AddComponent<StateGatedActivator>();
    }
    KestrumEngine::GameObject* Target(const char* name)
    {
        KestrumEngine::GameObject* object = KestrumEngine::GameObject::New(corvane::String::New(name));
        m_Targets.push_back(object);
        return object;
    }
    corvane::RootedVector<KestrumEngine::GameObject*> m_Targets;
};

TEST_F(StateGatedActivatorTest, ContainsValueComparesByTheElementsEquality)
{
    StateGatedActivator* gate = Activator();
    EXPECT_FALSE(gate->ContainsValue(GateValues<Fruit>({}), Fruit::Apple));
    EXPECT_TRUE(gate->ContainsValue(GateValues<Fruit>({Fruit::Cherry, Fruit::Banana}), Fruit::Banana));
    EXPECT_FALSE(gate->ContainsValue(GateValues<Fruit>({Fruit::Cherry}), Fruit::Apple));
    // The two strings come from separate calls with the same text, so a match means the contents
    // were compared.
    EXPECT_TRUE(
        gate->ContainsValue(GateValues<corvane::String*>({corvane::String::New("a")}), corvane::String::New("a")));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { gate->ContainsValue<Fruit>(nullptr, Fruit::Apple); }),
              "ArgumentNullException");
    // The value looked for is a real string and the array element is null. The exception shows
    // that equality is called on the element.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { gate->ContainsValue(GateValues<corvane::String*>({nullptr}), corvane::String::New("a")); }),
              "NullReferenceException");
    System::Predicate<Fruit>* isBanana = gate->EqualsPredicate(Fruit::Banana);
    EXPECT_TRUE(isBanana->Invoke(Fruit::Banana));
    EXPECT_FALSE(isBanana->Invoke(Fruit::Cherry));
}

TEST_F(StateGatedActivatorTest, ATargetIsActiveExactlyWhenBothCurrentValuesAreListed)
{
    StateGatedActivator* gate = Activator();
    struct GateCase
    {
        std::vector<Fruit> fruits;
        std::vector<Colour> colours;
        bool active;
    };
    // Measured against Banana and Green: both listed, only the fruit listed, only the colour
    // listed, and neither listed because both arrays are empty.
    const GateCase cases[] = {
        {{Fruit::Banana}, {Colour::Green}, true},
        {{Fruit::Banana, Fruit::Apple}, {Colour::Red}, false},
        {{Fruit::Apple}, {Colour::Green, Colour::Blue}, false},
        {{}, {}, false},
    };
    auto* entries = corvane::Array<GateEntry*>::New(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        GateEntry* entry = GateEntry::New();
        entry->firstValues = GateValues(cases[i].fruits);
        entry->secondValues = GateValues(cases[i].colours);
        entry->target = Target("gated");
        // Starts each target in the opposite state, so RefreshWith has to switch the first one on
        // and the other three off. A refresh that did nothing would fail on all four.
        entry->target->SetActive(!cases[i].active);
        (*entries)[i] = entry;
    }
    gate->RefreshWith(entries, Fruit::Banana, Colour::Green);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ((*entries)[i]->target->get_activeSelf(), cases[i].active) << "entry " << i;
}
}

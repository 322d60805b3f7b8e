/*
 * Checks a condition that is opened by a player's keyed counts, and a relay that shows named
 * groups of objects through a state switcher. The first test raises counts on one progress and
 * asks the condition after each step. The second wires relay, switcher and objects by hand and
 * reads which objects are active. No frame is run, so each call has to take effect at once.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/Relays/FirstKeyedCountCondition.h"
#include "Game/Views/Screens/Relays/StateSwitcher.h"
#include "Game/Views/Screens/Relays/TriggerRelay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace relay_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

class RelayTest : public kestrum::test::GameFixture
{
};

TEST_F(RelayTest, TheFirstKeyedCountOpensTheCondition)
{
    FirstKeyedCountCondition* condition = FirstKeyedCountCondition::New();
    EXPECT_FALSE(condition->IsMet(nullptr));
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    EXPECT_FALSE(condition->IsMet(progress));
    // Key 1 is a different key from kCountKey, so this proves that the condition looks at its own
    // key and not at the total.
    progress->get_KeyedCounts()->Increment(1);
    EXPECT_FALSE(condition->IsMet(progress)) << "another key's count does not open it";
    progress->get_KeyedCounts()->Increment(FirstKeyedCountCondition::kCountKey);
    EXPECT_TRUE(condition->IsMet(progress));
    EXPECT_TRUE(condition->QueryA());
    EXPECT_TRUE(condition->QueryB());
    kestrum::test::ReleaseProgressModels(progress);
}

TEST_F(RelayTest, TheRelaySelectsANamedStateAndAnUnknownNameChangesNothing)
{
    GameObject* host = GameObject::New(Str("Relay"));
    auto* switcher = host->AddComponent<StateSwitcher>();
    GameObject* idle = GameObject::New(Str("Idle"));
    GameObject* busy = GameObject::New(Str("Busy"));
    GameObject* shared = GameObject::New(Str("Shared"));
    // Builds one state from a name and its objects. An object may be listed in several states, as
    // "shared" is below.
    auto State = [](const char* name, std::initializer_list<GameObject*> objects) {
        auto* state = static_cast<SwitcherState*>(corvane::NewObject(corvane::ClassOf<SwitcherState>()));
        state->name = Str(name);
        state->objects = corvane::Array<GameObject*>::New(static_cast<int64_t>(objects.size()));
        std::copy(objects.begin(), objects.end(), state->objects->begin());
        return state;
    };
    switcher->states = corvane::Array<SwitcherState*>::New(2);
    (*switcher->states)[0] = State("idle", {idle, shared});
    (*switcher->states)[1] = State("busy", {busy, shared});
    auto* relay = host->AddComponent<TriggerRelay>();
    relay->stateSwitcher = switcher;

    // Objects of the other states have to be hidden before those of the chosen state are shown. In
    // the reverse order "shared", which also belongs to "idle", would end up hidden.
    relay->SelectState(Str("busy"));
    EXPECT_FALSE(idle->get_activeSelf());
    EXPECT_TRUE(busy->get_activeSelf());
    EXPECT_TRUE(shared->get_activeSelf()) << "an object of both states stays shown";
    // An unknown name is reported once and leaves the objects of the last state as they were.
    relay->SelectState(Str("missing"));
    EXPECT_EQ(ErrorsContaining(StateSwitcher::kUnknownStateMessage), 1);
    EXPECT_TRUE(busy->get_activeSelf());
    relay->SelectState(Str("idle"));
    EXPECT_TRUE(idle->get_activeSelf());
    EXPECT_FALSE(busy->get_activeSelf());

    // Only the switcher was assigned to the relay, so Fire meets a missing trigger and raises the
    // script exception.
    EXPECT_EQ(kestrum::test::ScriptExceptionRaisedBy([&] { relay->Fire(); }), "NullReferenceException")
        << "a relay without its trigger says so";
    // These objects were not registered with the fixture, so the test destroys them itself.
    for (GameObject* made : {host, idle, busy, shared})
        KestrumEngine::Object::DestroyImmediate(made);
}
}

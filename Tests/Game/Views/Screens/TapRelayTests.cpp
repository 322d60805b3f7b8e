/*
 * Checks that a relay passes a tap to its target and hands back the target's answer, and that it
 * answers false when the target is unset or destroyed. A counting target with a settable answer
 * shows that the call arrived and that its result came back unchanged.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/TapRelay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace tap_relay_tests
{
// Takes the taps it is told to and counts them.
class CountingTapTarget : public TapRelayTarget
{
    CORVANE_CLASS(CountingTapTarget, TapRelayTarget)
    bool HandleTap(float, float) override
    {
        // Counted whatever the answer, so one accepted and one refused tap make 2.
        ++taps;
        return answer;
    }
    bool answer = true;
    int32_t taps = 0;
};
}

CORVANE_DEFINE_CLASS(tap_relay_tests::CountingTapTarget, GameAssembly, "Tests", "CountingTapTarget",
                     corvane::kClassPublic, CORVANE_FIELD(answer, corvane::kFieldPublic),
                     CORVANE_FIELD(taps, corvane::kFieldPublic), CORVANE_METHOD(HandleTap))

namespace tap_relay_tests
{
using KestrumEngine::GameObject;

class TapRelayTest : public kestrum::test::GameFixture
{
};

TEST_F(TapRelayTest, ARelayAnswersForItsLiveTargetAndFalseWithoutOne)
{
    GameObject* object = GameObject::New(corvane::String::New("Relay"));
    auto* relay = object->AddComponent<TapRelay>();
    EXPECT_FALSE(relay->TryHandleTap(1.0f, 2.0f)) << "no target";

    GameObject* targetObject = GameObject::New(corvane::String::New("Target"));
    auto* target = targetObject->AddComponent<CountingTapTarget>();
    relay->target = target;
    for (bool answer : {true, false})
    {
        target->answer = answer;
        EXPECT_EQ(relay->TryHandleTap(1.0f, 2.0f), answer);
    }
    EXPECT_EQ(target->taps, 2);

    // The test leaves relay->target pointing at the destroyed object, so the relay must check that
    // its target is alive, not just that the pointer is set.
    KestrumEngine::Object::DestroyImmediate(targetObject);
    EXPECT_FALSE(relay->TryHandleTap(1.0f, 2.0f)) << "a destroyed target is no target";
    KestrumEngine::Object::DestroyImmediate(object);
}
}

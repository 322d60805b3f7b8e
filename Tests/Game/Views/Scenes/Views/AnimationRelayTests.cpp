/*
 * Checks that the relay hands its two numbers to its two listeners and only then sets the
 * animator's trigger. The listeners are static methods that write into one shared list, so the
 * list shows who was called, with what and in which order. The trigger is read from the native
 * animator behind the script object.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Scenes/Views/AnimationRelay.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace animation_relay_tests
{
// Notes the numbers each listener heard.
class RelayListener : public corvane::Object
{
    CORVANE_CLASS(RelayListener, corvane::Object)
    static void OnFirst(int32_t value) { s_Heard.push_back(value); }
    // Adds 100 so that the shared list tells the listeners apart: a 2 heard here is noted as 102.
    static void OnSecond(int32_t value) { s_Heard.push_back(100 + value); }
    static inline std::vector<int32_t> s_Heard;
};
}

CORVANE_DEFINE_CLASS(animation_relay_tests::RelayListener, GameAssembly, "Tests", "RelayListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnFirst), CORVANE_METHOD(OnSecond))

namespace animation_relay_tests
{
using KestrumEngine::GameObject;

// Makes a delegate without a target from a static method of RelayListener. The method is looked up
// by name with one parameter and the result is dereferenced, so the name must be among those
// registered above.
AnimationRelayed* Listening(const char* method)
{
    return static_cast<AnimationRelayed*>(System::MulticastDelegate::New(
        corvane::ClassOf<AnimationRelayed>(), nullptr, *corvane::ClassOf<RelayListener>().FindMethod(method, 1)));
}

// True only if the native animator has the parameter, it is of the trigger type and it is set at
// this moment.
bool Triggered(KestrumEngine::Animator* animator)
{
    const auto* native = static_cast<::Animator*>(animator->GetNativePointer());
    const AnimatorParameter* trigger = native->FindParameter(
        ::Animator::StringToHash(AnimationRelay::kTrigger, std::strlen(AnimationRelay::kTrigger)));
    return trigger != nullptr && trigger->type == AnimatorParameterType::kTrigger && trigger->boolValue;
}

class AnimationRelayTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Host = GameObject::New(corvane::String::New("Relay"));
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        // The list is static and would otherwise carry its numbers into the next test.
        RelayListener::s_Heard.clear();
        GameFixture::TearDown();
    }
    GameObject* m_Host = nullptr;
};

TEST_F(AnimationRelayTest, BothNumbersReachTheirListenersBeforeTheTriggerIsSet)
{
    auto* relay = m_Host->AddComponent<AnimationRelay>();
    relay->animator = m_Host->AddComponent<KestrumEngine::Animator>();
    relay->second = Listening("OnSecond");
    // first has no listener yet, so the 1 goes nowhere and the 2 arrives as 102.
    relay->Relay(1, 2);
    EXPECT_EQ(RelayListener::s_Heard, (std::vector<int32_t>{102})) << "a listener that is not set is skipped";
    EXPECT_TRUE(Triggered(relay->animator));

    relay->first = Listening("OnFirst");
    // With no animator the call throws at its last step, which makes the order visible: 3 and 104
    // are already in the list, after the 102 of the first call.
    relay->animator = nullptr;
    EXPECT_THROW(relay->Relay(3, 4), corvane::ScriptThrow) << "no animator to set";
    EXPECT_EQ(RelayListener::s_Heard, (std::vector<int32_t>{102, 3, 104})) << "both were told first";
}
}

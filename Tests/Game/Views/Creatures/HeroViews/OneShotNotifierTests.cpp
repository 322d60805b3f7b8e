/*
 * Checks that a OneShotNotifier raises its class-wide reached event for the first of two Fire
 * calls only, by putting a static handler that counts on the event.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Creatures/HeroViews/OneShotNotifier.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace hero_view_tests
{
// Counts the notifications.
class ReachedCounter : public corvane::Object
{
    CORVANE_CLASS(ReachedCounter, corvane::Object)
    static void OnReached(OneShotNotifier*) { ++s_Count; }
    static inline int s_Count = 0;
};
}

CORVANE_DEFINE_CLASS(hero_view_tests::ReachedCounter, GameAssembly, "Tests", "ReachedCounter", corvane::kClassPublic,
                     CORVANE_METHOD(OnReached))

namespace hero_view_tests
{
using OneShotNotifierTest = kestrum::test::GameFixture;

TEST_F(OneShotNotifierTest, FiringTwiceRaisesReachedOnce)
{
    // The count is static and outlives a test, so it is set back before the handler is installed.
    ReachedCounter::s_Count = 0;
    OneShotNotifier::reached = static_cast<OneShotNotifierEvent*>(
        System::MulticastDelegate::New(corvane::ClassOf<OneShotNotifierEvent>(), nullptr,
                                       *corvane::ClassOf<ReachedCounter>().FindMethod("OnReached", 1)));
    auto* object = KestrumEngine::GameObject::New(corvane::String::New("Marker"));
    auto* notifier = object->AddComponent<OneShotNotifier>();
    notifier->Fire();
    notifier->Fire();
    EXPECT_EQ(ReachedCounter::s_Count, 1);
    EXPECT_TRUE(notifier->fired);
    // The event is static too: left in place, the handler would go on counting for notifiers made
    // by later tests.
    OneShotNotifier::reached = nullptr;
    KestrumEngine::Object::DestroyImmediate(object);
}
}

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "UISystem/EventSystem/EventHandlerDispatch.h"

#include <gtest/gtest.h>

// The dispatcher's answers for objects that are gone. Chains over live hierarchies are tested
// with the engine's objects, beside the script runtime bridge's tests.

namespace
{
using kestrum::test::RaisedExceptionName;
using KestrumEngine::GameObject;

class EventHandlerDispatchTest : public kestrum::test::ScriptMathTest
{
protected:
    // The twin of a game object the engine has destroyed.
    static GameObject* DestroyedGameObject()
    {
        auto* twin = static_cast<GameObject*>(corvane::NewObject(corvane::ClassOf<GameObject>()));
        twin->m_InstanceID = 31;
        return twin;
    }
    static void NeverCalled(corvane::Object*, corvane::Object*) { ADD_FAILURE() << "no handler runs"; }
};

TEST_F(EventHandlerDispatchTest, NullOrDestroyedRootsHaveNoChainAndNoHandler)
{
    TransformList* chain = EventHandlerDispatch::AncestorChain();
    for (GameObject* root : {static_cast<GameObject*>(nullptr), DestroyedGameObject()})
    {
        SCOPED_TRACE(root == nullptr ? "null root" : "destroyed root");
        chain->Add(nullptr); // left from an earlier dispatch
        EventHandlerDispatch::CollectAncestorChain(root, chain);
        EXPECT_EQ(chain->get_Count(), 0);
        EXPECT_EQ(EventHandlerDispatch::FindReceiverUpHierarchy<IEventReceiver>(root), nullptr);
        EXPECT_EQ(EventHandlerDispatch::ExecuteUpHierarchy<IEventReceiver>(root, nullptr, &NeverCalled), nullptr);
    }
}

TEST_F(EventHandlerDispatchTest, CollectingHandlersNeedsAListAndLeavesItUntouchedForAGoneObject)
{
    EXPECT_EQ(RaisedExceptionName(
                  [] { EventHandlerDispatch::CollectReceivers<IEventReceiver>(DestroyedGameObject(), nullptr); }),
              "ArgumentNullException");
    ReceiverList* handlers = ReceiverList::New();
    corvane::Object* earlier = corvane::String::New("earlier");
    handlers->Add(earlier);
    EventHandlerDispatch::CollectReceivers<IEventReceiver>(DestroyedGameObject(), handlers);
    ASSERT_EQ(handlers->get_Count(), 1);
    EXPECT_EQ(handlers->get_Item(0), earlier);
    EXPECT_FALSE(EventHandlerDispatch::HasReceiver<IEventReceiver>(DestroyedGameObject()));
}
}

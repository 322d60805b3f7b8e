/*
 * Checks how queued plugin messages find their object and receiver, how a drain treats messages
 * sent while it runs, and how message values become script objects. The delivery tests queue
 * messages by object path, drain once or twice and compare the recorded deliveries with what was
 * printed, logged or left in the queue.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Tests/Runtime/Scripting/PluginMessageTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Lines = std::vector<std::string>;

TEST_F(PluginMessageTest, DrainDeliversInOrderAndPrintsMissingObjectsAndReceivers)
{
    Kestrum::GameObject* root = MakeObject("Root");
    Kestrum::GameObject* child = MakeObject("Child", root);
    MakeObject("Leaf", child);
    // Sleeping and Hidden are created inactive. The lookup passes over such objects, so messages
    // to them are reported as not found, just like a wrong path.
    MakeObject("Sleeping", nullptr, false);
    MakeObject("Hidden", root, false);

    PluginSendMessage("Root", "OnResult", "first");
    PluginSendMessage("Root/Child/Leaf", "OnResult", "nested");
    PluginSendMessage("/Root/Child", "OnResult", "rooted");
    // A bare name matches an object below a root too, and a null payload arrives as empty text.
    // With a leading slash the path starts at a root, so /Root/Child resolves but /Child does not.
    PluginSendMessage("Child", "OnResult", nullptr);
    PluginSendMessage("/Child", "OnResult", "not a root");
    PluginSendMessage("Sleeping", "OnResult", "inactive");
    PluginSendMessage("Root/Hidden", "OnResult", "inactive child");
    PluginSendMessage("", "OnResult", "empty path");
    PluginSendMessage("Root", "NoReceiver", "refused");
    PluginSendMessage("Root", "OnResult", "last");

    kestrum::test::ConsoleCapture console;
    DrainPluginMessages(GetPluginMessageQueue());

    // Five of the ten messages arrive and the other five print one line each, in sending order. A
    // failure does not end the drain: \"last\" still arrives after the refused one.
    EXPECT_EQ(Deliveries(), (Lines{"Root.OnResult(first)", "Leaf.OnResult(nested)", "Child.OnResult(rooted)",
                                   "Child.OnResult()", "Root.OnResult(last)"}));
    EXPECT_EQ(console.Text(), "SendMessage: object /Child not found!\n"
                              "SendMessage: object Sleeping not found!\n"
                              "SendMessage: object Root/Hidden not found!\n"
                              "SendMessage: object  not found!\n"
                              "SendMessage: object Root does not have receiver for function NoReceiver!\n");
    EXPECT_EQ(GetPluginMessageQueue().GetQueuedCount(), 0u);
}

TEST_F(PluginMessageTest, MessagesSentByAReceiverArriveInTheSameDrain)
{
    MakeObject("Store");
    OnDelivery() = [](const std::string& delivery) {
        if (delivery == "Store.OnPurchase(gem)")
            PluginSendMessage("Store", "OnReceipt", "gem-receipt");
    };
    // Both purchases are queued before the drain starts, so the receipt sent while gem is handled
    // lines up behind coin instead of overtaking it.
    PluginSendMessage("Store", "OnPurchase", "gem");
    PluginSendMessage("Store", "OnPurchase", "coin");

    DrainPluginMessages(GetPluginMessageQueue());

    EXPECT_EQ(Deliveries(), (Lines{"Store.OnPurchase(gem)", "Store.OnPurchase(coin)", "Store.OnReceipt(gem-receipt)"}));
}

TEST_F(PluginMessageTest, AReceiverThatResendsForeverIsCappedAndTheRestWaitsForTheNextDrain)
{
    MakeObject("Echo");
    OnDelivery() = [](const std::string&) { PluginSendMessage("Echo", "OnEcho", "again"); };
    // Each delivery takes one message out and puts one in, so the queue holds two however long the
    // drain runs. The cap counts only deliveries beyond the two queued at the start, and two
    // messages remain when it stops.
    PluginSendMessage("Echo", "OnEcho", "start");
    PluginSendMessage("Echo", "OnEcho", "start");

    kestrum::test::LogRecorder log;
    DrainPluginMessages(GetPluginMessageQueue());

    EXPECT_EQ(Deliveries().size(), 2 + PluginMessageQueue::kMaxExtraDeliveriesPerDrain);
    EXPECT_EQ(log.Count("left for the next frame"), 1);
    EXPECT_EQ(GetPluginMessageQueue().GetQueuedCount(), 2u);

    // Stops the resending; otherwise the second drain would run into the cap again instead of
    // emptying the queue.
    OnDelivery() = nullptr;
    Deliveries().clear();
    DrainPluginMessages(GetPluginMessageQueue());
    EXPECT_EQ(Deliveries(), (Lines{"Echo.OnEcho(again)", "Echo.OnEcho(again)"}));
}

TEST_F(PluginMessageTest, ValuesConvertToScriptObjectsUpToTenLevelsDeep)
{
    PluginMessageValue integer;
    integer.kind = PluginMessageValue::kInteger;
    integer.intValue = 42;
    PluginMessageValue single;
    single.kind = PluginMessageValue::kFloat;
    single.floatValue = 2.5f;
    PluginMessageValue text;
    text.kind = PluginMessageValue::kText;
    // Two of these bytes form one UTF-8 character, so the round trip fails if the text is widened
    // byte by byte.
    text.text = "h\xC3\xA9";

    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(ConvertPluginMessageValue(integer))), 42);
    EXPECT_EQ(*static_cast<float*>(ScriptingUnbox(ConvertPluginMessageValue(single))), 2.5f);
    EXPECT_EQ(ScriptingStringToStdString(static_cast<ScriptingStringPtr>(ConvertPluginMessageValue(text))),
              "h\xC3\xA9");
    PluginMessageValue none;
    // Not one of the kinds the converter handles, so it gives null.
    none.kind = 7;
    EXPECT_EQ(ConvertPluginMessageValue(none), nullptr);

    // Ten arrays nested in one another: the innermost array's element would be the eleventh level.
    PluginMessageValue nested = integer;
    // Each pass wraps a copy of the value so far in a one-element array, which leaves 42 inside
    // ten arrays.
    for (int level = 0; level < 10; ++level)
    {
        PluginMessageValue array;
        array.kind = PluginMessageValue::kArray;
        array.values.push_back(nested);
        nested = array;
    }
    ScriptingObjectPtr converted = ConvertPluginMessageValue(nested);
    int depth = 0;
    // Walks inwards until it meets null or a boxed integer, counting the arrays on the way.
    while (converted != nullptr &&
           ScriptingObjectGetClass(converted) != ScriptingObjectGetClass(ConvertPluginMessageValue(integer)))
    {
        ++depth;
        ScriptingArrayPtr array = static_cast<ScriptingArrayPtr>(converted);
        ASSERT_EQ(ScriptingArrayLength(array), 1u);
        converted = ScriptingArrayGetObject(array, 0);
    }
    EXPECT_EQ(depth, 10);
    // The depth alone proves no limit, since a converter without one would also count ten arrays
    // but end at the boxed 42. The innermost array keeps its length of 1 and holds null in that
    // slot.
    EXPECT_EQ(converted, nullptr);
}
}

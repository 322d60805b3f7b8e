/*
 * Carries messages from native threads to script methods on the main thread. A send copies its
 * texts into a mutex-guarded list; the drain takes them in order, looks up the game object by
 * path, converts the value to a script object and passes both to a replaceable send function.
 * Array values convert recursively, with a shared counter limiting the depth. Draining and
 * conversion belong to the main thread, since that counter has no lock.
 */
#include "Runtime/Scripting/Behaviours/PluginMessageQueue.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/Scripting/Behaviours/ScriptMessages.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <atomic>
#include <utility>

namespace
{
constexpr int kMaxConversionNesting = 10;

// Atomic because the setter may replace it while a delivery on another thread reads it.
std::atomic<SendScriptMessageFunction> gSendScriptMessage{&SendScriptMessage};
// Conversions in progress; conversion runs on the main thread only.
int gConversionNesting = 0;

ScriptingObjectPtr ConvertWithClasses(const PluginMessageValue& value, const CommonScriptingClasses& classes)
{
    switch (value.kind)
    {
    case PluginMessageValue::kInteger: return ScriptingBox(classes.int32, &value.intValue);
    case PluginMessageValue::kFloat: return ScriptingBox(classes.single, &value.floatValue);
    case PluginMessageValue::kText: return ScriptingStringNewLength(value.text.data(), value.text.size());
    case PluginMessageValue::kArray:
    {
        ScriptingArrayPtr array = ScriptingArrayNew(classes.systemObject, static_cast<int64_t>(value.values.size()));
        // Elements go back through the public function, not this one, so that each array level
        // raises the nesting counter.
        for (size_t i = 0; i < value.values.size(); ++i)
            ScriptingArraySetReference(array, i, ConvertPluginMessageValue(value.values[i]));
        return array;
    }
    // The kind is a plain integer, so kNone and any unlisted number both end here as null.
    default: return nullptr;
    }
}
}

ScriptingObjectPtr ConvertPluginMessageValue(const PluginMessageValue& value)
{
    ScriptingManager* manager = ScriptingManagerExists();
    // The outermost value is converted with the counter at 0 and the tenth level with it at 9; an
    // eleventh level finds 10 and becomes a null element, while the arrays around it are kept.
    if (manager == nullptr || gConversionNesting >= kMaxConversionNesting)
        return nullptr;
    ++gConversionNesting;
    ScriptingObjectPtr converted = ConvertWithClasses(value, manager->GetCommonClasses());
    --gConversionNesting;
    return converted;
}

void SetSendScriptMessageFunction(SendScriptMessageFunction function)
{
    gSendScriptMessage.store(function != nullptr ? function : &SendScriptMessage);
}

void PluginMessageQueue::Send(PluginMessage message)
{
    // Drain keeps this mutex for its whole run, so another thread that sends meanwhile waits until
    // the last delivery is over.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

size_t PluginMessageQueue::GetQueuedCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // A receiver that asks during a drain also counts the messages already delivered, because they
    // are erased only at the end.
    return m_Messages.size();
}

void PluginMessageQueue::Drain()
{
    // Held throughout: a receiver on this thread may queue more (the mutex is recursive), and those
    // are delivered in this drain, so the count is read again after every delivery.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    // Fixed before the loop, so later sends cannot raise it: with 3 messages queued, at most 10003
    // are delivered.
    const size_t maxDeliveries = m_Messages.size() + kMaxExtraDeliveriesPerDrain;
    size_t delivered = 0;
    while (delivered < m_Messages.size() && delivered < maxDeliveries)
    {
        // Moved out: a send during the delivery may grow the array under it.
        PluginMessage message = std::move(m_Messages[delivered]);
        Deliver(message);
        ++delivered;
    }
    if (delivered < m_Messages.size())
    {
        ErrorStringF("Plugin messages: %zu deliveries in one frame, %zu messages left for the next frame (a "
                     "receiver keeps sending to itself?)",
                     delivered, m_Messages.size() - delivered);
    }
    // Erased in one step after the loop: until then the index stays valid while receivers append,
    // and the remaining messages keep their order for the next drain.
    m_Messages.erase(m_Messages.begin(), m_Messages.begin() + static_cast<ptrdiff_t>(delivered));
}

void PluginMessageQueue::Deliver(PluginMessage& message)
{
    // The path is resolved at delivery, not when the message was sent, so the object only has to
    // exist by now.
    Kestrum::GameObject* gameObject = FindGameObjectByPath(message.objectName.c_str());
    if (gameObject == nullptr)
    {
        PrintConsole("SendMessage: object %s not found!\n", message.objectName.c_str());
        return;
    }
    ScriptingObjectPtr argument = ConvertPluginMessageValue(message.value);
    const SendScriptMessageFunction send = gSendScriptMessage.load();
    if (!send(*gameObject, message.methodName.c_str(), argument))
    {
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", message.objectName.c_str(),
                     message.methodName.c_str());
    }
}

PluginMessageQueue& GetPluginMessageQueue()
{
    // Never destroyed: native plugin threads may still send while the process exits.
    static PluginMessageQueue* queue = KS_NEW(PluginMessageQueue, MemoryLabel::ScriptingNativeRuntime)();
    return *queue;
}

void DrainPluginMessages(PluginMessageQueue& queue)
{
    queue.Drain();
}

extern "C" void PluginSendMessage(const char* objectName, const char* methodName, const char* message)
{
    PluginMessage queued;
    queued.objectName = objectName != nullptr ? objectName : "";
    queued.methodName = methodName != nullptr ? methodName : "";
    queued.value.kind = PluginMessageValue::kText;
    queued.value.text = message != nullptr ? message : "";
    GetPluginMessageQueue().Send(std::move(queued));
}

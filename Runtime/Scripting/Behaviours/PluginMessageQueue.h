#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Kestrum
{
class GameObject;
}

// Messages that native code outside the script runtime queues for script behaviours: a game
// object path, a method name and one value. Any thread may queue; the player loop drains the queue
// once per frame on the main thread, after LateUpdate and before rendering.

struct PluginMessageValue
{
    enum Kind : int32_t
    {
        kNone = 1,
        kInteger = 2,
        kFloat = 3,
        kText = 4,
        kArray = 5,
    };

    int32_t kind = kNone;
    int32_t intValue = -1;
    float floatValue = -1.0f;
    CoreString text;
    std::vector<PluginMessageValue, stl_allocator<PluginMessageValue, MemoryLabel::ScriptingNativeRuntime>> values;
};

struct PluginMessage
{
    CoreString objectName;
    CoreString methodName;
    PluginMessageValue value;
};

class PluginMessageQueue
{
public:
    // A receiver that re-sends to itself during a drain would be delivered forever: a drain delivers
    // at most the messages queued when it starts plus this many, and leaves the rest for the next.
    static constexpr size_t kMaxExtraDeliveriesPerDrain = 10000;

    void Send(PluginMessage message);
    void Drain();
    size_t GetQueuedCount();

private:
    void Deliver(PluginMessage& message);

    std::recursive_mutex m_Mutex;
    std::vector<PluginMessage, stl_allocator<PluginMessage, MemoryLabel::ScriptingNativeRuntime>> m_Messages;
};

// The process's queue, made on first use by either side.
PluginMessageQueue& GetPluginMessageQueue();
// Delivers the queued messages, in order, including those queued by the receivers meanwhile.
void DrainPluginMessages(PluginMessageQueue& queue);

// The value as a script object: a boxed Int32 or Single, a string, or an array of objects; null
// for other kinds and below 10 levels of nesting.
ScriptingObjectPtr ConvertPluginMessageValue(const PluginMessageValue& value);

// Calls the method on every script behaviour of the game object that has it, with the argument,
// and answers whether one received it. SendScriptMessage delivers unless another function is set;
// setting null puts it back.
typedef bool (*SendScriptMessageFunction)(Kestrum::GameObject& gameObject, const char* methodName,
                                          ScriptingObjectPtr argument);
void SetSendScriptMessageFunction(SendScriptMessageFunction function);

// The C entry for native plugins; callable from any thread, it only queues a copy (a null text is
// empty). Pass fixed object and method names only: the pair chooses which script method runs, so a
// name taken from outside data (a push payload, an opened URL, a server reply) lets that data run
// any receiver of the game.
extern "C" void PluginSendMessage(const char* objectName, const char* methodName, const char* message);

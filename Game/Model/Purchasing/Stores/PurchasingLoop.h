#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericList.h"

#include <atomic>
#include <mutex>

namespace KestrumEngine
{
class CorvaneBehaviour;
class GameObject;
}
namespace System
{
class Action;
}

// What the store code needs of the engine's main loop, below the component that runs it
// (PurchasingUtility): a queue that runs actions from any thread on the main thread at the next
// update, and that component on the module's carrier object, added by a function the component
// installs before main.
class PurchasingLoop : public corvane::Object
{
    CORVANE_CLASS(PurchasingLoop, corvane::Object)

public:
    using ActionList = System::Collections::Generic::List<System::Action*>;

    // From any thread: runs the action on the main thread in the next update.
    static void QueueForMainThread(System::Action* action);
    // Runs what was queued before this call. An action that raises is logged and the rest of the
    // batch still runs: a lost action would be a lost purchase message.
    static void RunQueued();

    // The loop component, added to the carrier; null when no component installed its factory.
    static KestrumEngine::CorvaneBehaviour* AddComponentTo(KestrumEngine::GameObject* carrier);
    using ComponentFactory = KestrumEngine::CorvaneBehaviour* (*)(KestrumEngine::GameObject* carrier);
    static inline ComponentFactory componentFactory = nullptr;

    // Shared by every component and there before any exists: an action queued early runs in the
    // first update of the first component.
    static inline ActionList* s_PendingActions = nullptr;

private:
    static inline std::mutex s_QueueLock;
    static inline std::atomic<bool> s_Pending{false};
};

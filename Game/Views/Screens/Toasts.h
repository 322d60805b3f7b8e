#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Toasts;
class ToastView;
namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class Action;
}

// Takes the toasts whose message ran out of time.
class ToastsHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(ToastsHandler, System::MulticastDelegate)
    void Invoke(Toasts* toasts);
};

// One message for the toasts: a localized text with its arguments, shown for the display time
// (timed) or until dismissed or cut short, in the named element (the first one when the name is
// empty or unknown).
class ToastRequest : public corvane::Object
{
    CORVANE_CLASS(ToastRequest, corvane::Object)

public:
    static ToastRequest* New(corvane::String* key, corvane::Array<corvane::Object*>* args, bool timed);

    corvane::String* Key = nullptr;
    corvane::Array<corvane::Object*>* Args = nullptr;
    bool Timed = true;
    // Called once the message has been hidden.
    System::Action* Callback = nullptr;
    corvane::String* ElementName = nullptr;
    bool Dismissable = false;
};

// A banner style of the toasts by name.
class ToastElementEntry : public corvane::Object
{
    CORVANE_CLASS(ToastElementEntry, corvane::Object)
    corvane::String* Name = nullptr;
    ToastView* View = nullptr;
};

// Short messages over the game, one at a time from a queue. Without a live instance every show
// does nothing.
class Toasts : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(Toasts, KestrumEngine::CorvaneBehaviour)

public:
    static void Show(corvane::String* key, corvane::Array<corvane::Object*>* args);
    static void ShowUntimed(corvane::String* key, corvane::Array<corvane::Object*>* args);
    static void Enqueue(ToastRequest* request);
    // Wait for a timed message of their own to be hidden.
    static corvane::Enumerator ShowAndWait(corvane::String* key, corvane::Array<corvane::Object*>* args);
    // The request's own callback still runs, before the wait ends.
    static corvane::Enumerator EnqueueAndWait(ToastRequest* request);
    static void DismissCurrent();
    // Whether the request waits in the live toasts' queue or is the message they show.
    static bool IsWaitingOrShown(ToastRequest* request);

    void OnEnable();
    void OnDisable();
    void Update();
    void Skip() { skip = true; }
    void OnTap();
    void HideAll();

    static constexpr char kPlainElement[] = "plain";
    static constexpr char kRewardElement[] = "reward";
    static constexpr char kWarningElement[] = "warning";

    static inline Toasts* instance = nullptr;
    static inline ToastsHandler* TimedOut = nullptr;

    float displaySeconds = 2.0f;
    float maxSeconds = 10.0f;
    KestrumEngine::GameObject* frameA = nullptr;
    KestrumEngine::GameObject* frameB = nullptr;
    System::Collections::Generic::List<ToastElementEntry*>* elements = nullptr;
    float elapsed = 0.0f;
    bool skip = false;
    bool busy = false;
    bool dismissable = false;
    System::Collections::Generic::Queue<ToastRequest*>* queue = nullptr;
    ToastRequest* shown = nullptr;

private:
    static bool IsLive();
    // A scene that lists no elements has the toast views below the toasts, each named after its
    // object.
    void ListChildViews();
    void TryShowNext();
    void ShowNext();
    corvane::Enumerator TimedWait(ToastRequest* request);
    corvane::Enumerator UntimedWait(ToastRequest* request);
    void Finish(ToastRequest* request);
    System::Collections::Generic::Queue<ToastRequest*>* Queue();
};

// The done flag a waiting caller polls; it runs the callback it replaced first.
class ToastWait : public corvane::Object
{
    CORVANE_CLASS(ToastWait, corvane::Object)

public:
    // The wait's callback, wrapping the previous one.
    static System::Action* Wrap(ToastWait* wait);
    void OnDone();

    bool done = false;
    System::Action* previous = nullptr;
};

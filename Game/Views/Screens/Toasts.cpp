/*
 * Shows queued messages one at a time through a set of toast views. The static calls go to the one
 * live instance, which queues a request and shows it as soon as nothing else is up. A coroutine
 * then waits for the time to pass or for the skip flag, and Finish hides the toast, runs the
 * request's callback and starts the next one. The busy, skip and elapsed fields are shared by all
 * toasts and are reset by HideAll between them.
 */
#include "Game/Views/Screens/Toasts.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Screens/ToastView.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::Object;

void ToastsHandler::Invoke(Toasts* toasts)
{
    void* arguments[] = {toasts};
    MulticastDelegate::Invoke(arguments);
}

// Callback and Dismissable are not set here. A caller who needs them must set them before Enqueue,
// which may show the request within the same call.
ToastRequest* ToastRequest::New(corvane::String* key, corvane::Array<corvane::Object*>* args, bool timed)
{
    auto* request = static_cast<ToastRequest*>(corvane::NewObject(corvane::ClassOf<ToastRequest>()));
    request->Key = key;
    request->Args = args;
    request->Timed = timed;
    request->ElementName = corvane::String::New("");
    return request;
}

bool Toasts::IsLive()
{
    return Object::op_Implicit(instance);
}

// Without a live instance the message is dropped, not kept for later.
void Toasts::Show(corvane::String* key, corvane::Array<corvane::Object*>* args)
{
    if (IsLive())
        Enqueue(ToastRequest::New(key, args, true));
}

void Toasts::ShowUntimed(corvane::String* key, corvane::Array<corvane::Object*>* args)
{
    if (IsLive())
        Enqueue(ToastRequest::New(key, args, false));
}

void Toasts::Enqueue(ToastRequest* request)
{
    if (!IsLive() || request == nullptr)
        return;
    instance->Queue()->Enqueue(request);
    // Shows the request at once when the queue was empty and nothing is up; otherwise Finish gets
    // to it in order.
    instance->TryShowNext();
}

// Waits until the toast has been finished, including its time in the queue. It ends immediately
// when no instance is live, so callers do not hang.
corvane::Enumerator Toasts::ShowAndWait(corvane::String* key, corvane::Array<corvane::Object*>* args)
{
    if (!IsLive())
        co_return;
    auto* wait = static_cast<ToastWait*>(corvane::NewObject(corvane::ClassOf<ToastWait>()));
    ToastRequest* request = ToastRequest::New(key, args, true);
    // Attached before the request is queued, so the end of the toast cannot be missed.
    request->Callback = ToastWait::Wrap(wait);
    Enqueue(request);
    while (!wait->done)
        co_yield nullptr;
}

corvane::Enumerator Toasts::EnqueueAndWait(ToastRequest* request)
{
    if (!IsLive() || request == nullptr)
        co_return;
    auto* wait = static_cast<ToastWait*>(corvane::NewObject(corvane::ClassOf<ToastWait>()));
    // The request may already carry a callback. It is kept here and called by OnDone, so waiting
    // does not replace it.
    wait->previous = request->Callback;
    request->Callback = ToastWait::Wrap(wait);
    Enqueue(request);
    while (!wait->done)
        co_yield nullptr;
}

// Only raises the flag; the running wait notices it and does the hiding. Unlike OnTap, this
// ignores whether the toast is dismissable.
void Toasts::DismissCurrent()
{
    if (IsLive())
        instance->skip = true;
}

bool Toasts::IsWaitingOrShown(ToastRequest* request)
{
    return IsLive() && request != nullptr && (instance->shown == request || instance->Queue()->Contains(request));
}

void Toasts::OnEnable()
{
    instance = this;
    // A configured list is left as it is; the child views are collected only when there is none or
    // it is empty.
    if (elements == nullptr || elements->get_Count() == 0)
        ListChildViews();
}

void Toasts::ListChildViews()
{
    if (elements == nullptr)
        elements = System::Collections::Generic::List<ToastElementEntry*>::New();
    for (ToastView* view : *GetComponentsInChildren<ToastView>(true))
    {
        auto* entry = static_cast<ToastElementEntry*>(corvane::NewObject(corvane::ClassOf<ToastElementEntry>()));
        // The object's name becomes the element name, so a request selects a collected view by
        // naming its game object.
        entry->Name = view->get_gameObject()->get_name();
        entry->View = view;
        elements->Add(entry);
    }
}

void Toasts::OnDisable()
{
    // Another instance may have been enabled in the meantime; its registration must not be
    // cleared.
    if (instance == this)
        instance = nullptr;
    HideAll();
    StopAllCoroutines();
}

// Ends a toast that has been up longer than maxSeconds. This matters most for untimed toasts,
// whose own wait has no limit. Setting skip first also means TimedOut is raised once per toast, as
// the next Update returns early.
void Toasts::Update()
{
    if (skip || elapsed <= maxSeconds)
        return;
    skip = true;
    if (TimedOut != nullptr)
        TimedOut->Invoke(this);
}

void Toasts::OnTap()
{
    if (dismissable)
        skip = true;
}

// Returns the shared state to idle. If elapsed or skip kept their values, the next toast would be
// cut short or end at once. Waiting requests stay in the queue.
void Toasts::HideAll()
{
    elapsed = 0.0f;
    skip = false;
    for (KestrumEngine::GameObject* frame : {frameB, frameA})
    {
        if (Object::op_Implicit(frame) && frame->get_activeSelf())
            frame->SetActive(false);
    }
    if (elements != nullptr)
    {
        // At a scene's unloading the views may be gone before the toasts.
        for (int32_t i = 0; i < elements->get_Count(); ++i)
        {
            ToastView* view = corvane::Required(elements->get_Item(i)).View;
            if (Object::op_Implicit(view))
                view->get_gameObject()->SetActive(false);
        }
    }
    busy = false;
    shown = nullptr;
}

void Toasts::TryShowNext()
{
    if (Queue()->get_Count() > 0 && !busy)
        ShowNext();
}

// Takes the oldest request, so the queue must not be empty; TryShowNext checks that.
void Toasts::ShowNext()
{
    ToastRequest* request = Queue()->Dequeue();
    // Copied to a field because OnTap has no access to the request.
    dismissable = request->Dismissable;
    // A message without arguments is its text as it stands: its braces are not placeholders.
    corvane::String* text =
        request->Args != nullptr ? Localization::Format(request->Key, request->Args) : Localization::Get(request->Key);
    // The named element, or the first when none has the name (the empty name among them); only
    // the element used is active, so a message without a name is seen in the first element. The
    // configuration must list at least one element: an empty list raises here.
    ToastView* view = corvane::Required(corvane::Required(elements).get_Item(0)).View;
    for (int32_t i = 0; i < elements->get_Count(); ++i)
    {
        ToastElementEntry& entry = corvane::Required(elements->get_Item(i));
        // The first entry with the name wins if several share it.
        if (corvane::String::op_Equality(entry.Name, request->ElementName))
        {
            view = entry.View;
            break;
        }
    }
    for (int32_t i = 0; i < elements->get_Count(); ++i)
    {
        ToastView* candidate = elements->get_Item(i)->View;
        KestrumEngine::GameObject* host = corvane::Required(candidate).get_gameObject();
        // SetActive is called only for views whose state differs, and exactly the chosen view ends
        // up active.
        if (host->get_activeSelf() != (candidate == view))
            host->SetActive(candidate == view);
    }
    view->Show(request->Timed, text);
    // Set before the wait starts, because Finish clears both through HideAll. Set afterwards, a
    // wait that ended at once would leave busy true and block the queue.
    busy = true;
    shown = request;
    if (request->Timed)
    {
        corvane::Required(frameA).SetActive(true);
        corvane::Required(frameB).SetActive(true);
        StartCoroutine(TimedWait(request));
    }
    else
    {
        StartCoroutine(UntimedWait(request));
    }
}

corvane::Enumerator Toasts::TimedWait(ToastRequest* request)
{
    // With displaySeconds at 2 and frames of 0.5 seconds, the toast stays for four steps and ends
    // on the check after them.
    while (elapsed < displaySeconds && !skip)
    {
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    Finish(request);
}

corvane::Enumerator Toasts::UntimedWait(ToastRequest* request)
{
    while (!skip)
    {
        // The time does not end this loop directly; it is counted so that Update can apply
        // maxSeconds.
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    Finish(request);
}

void Toasts::Finish(ToastRequest* request)
{
    // Hiding comes before the callback, so a callback that queues another toast finds the view
    // free. If that already started the next one, the TryShowNext below sees busy and does
    // nothing.
    HideAll();
    if (request->Callback != nullptr)
        request->Callback->Invoke();
    TryShowNext();
}

System::Collections::Generic::Queue<ToastRequest*>* Toasts::Queue()
{
    // Created on first use, so callers never get null.
    if (queue == nullptr)
        queue = System::Collections::Generic::Queue<ToastRequest*>::New();
    return queue;
}

System::Action* ToastWait::Wrap(ToastWait* wait)
{
    // Binds the callback to this wait object. OnDone is looked up by name with no parameters, so
    // it must stay registered under that name in the class definition below.
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), wait, *corvane::ClassOf<ToastWait>().FindMethod("OnDone", 0)));
}

void ToastWait::OnDone()
{
    // The waiting coroutine sees this when it next resumes; the earlier callback runs right away.
    done = true;
    if (previous != nullptr)
        previous->Invoke();
}

// The signature given for Invoke must match the single pointer that ToastsHandler::Invoke packs
// into its array.
CORVANE_DEFINE_CLASS(ToastsHandler, GameAssembly, "", "ToastsHandler", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(Toasts*)>("Invoke"))
CORVANE_DEFINE_CLASS(ToastRequest, GameAssembly, "", "ToastRequest", corvane::kClassPublic,
                     CORVANE_FIELD(Key, corvane::kFieldPublic), CORVANE_FIELD(Args, corvane::kFieldPublic),
                     CORVANE_FIELD(Timed, corvane::kFieldPublic), CORVANE_FIELD(Callback, corvane::kFieldPublic),
                     CORVANE_FIELD(ElementName, corvane::kFieldPublic),
                     CORVANE_FIELD(Dismissable, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ToastElementEntry, GameAssembly, "", "ToastElementEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Name, corvane::kFieldPublic),
                     CORVANE_FIELD(View, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(Toasts, GameAssembly, "", "Toasts", corvane::kClassPublic,
                     CORVANE_FIELD(displaySeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(maxSeconds, corvane::kFieldPublic), CORVANE_FIELD(frameA, corvane::kFieldPublic),
                     CORVANE_FIELD(frameB, corvane::kFieldPublic), CORVANE_FIELD(elements, corvane::kFieldPublic),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(skip, corvane::kFieldPrivate),
                     CORVANE_FIELD(busy, corvane::kFieldPrivate), CORVANE_FIELD(dismissable, corvane::kFieldPrivate),
                     CORVANE_FIELD(shown, corvane::kFieldPrivate), CORVANE_FIELD(queue, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(TimedOut, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(Skip), CORVANE_METHOD(OnTap),
                     CORVANE_METHOD(HideAll), CORVANE_METHOD(Show), CORVANE_METHOD(ShowUntimed),
                     CORVANE_METHOD(Enqueue), CORVANE_METHOD(DismissCurrent))
CORVANE_DEFINE_CLASS(ToastWait, GameAssembly, "", "ToastWait", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(done, corvane::kFieldPublic), CORVANE_FIELD(previous, corvane::kFieldPublic),
                     CORVANE_METHOD(OnDone))

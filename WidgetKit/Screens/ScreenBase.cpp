/*
 * Tracks screens in two class-wide lists: s_Known for those that woke and s_Open for the stack of
 * open ones. Awake registers a screen, Show looks it up or instantiates it and then calls
 * Activate, and Close takes it off the stack. OnDestroy removes a screen from both lists, and
 * lookups also drop destroyed entries before they read.
 */
#include "WidgetKit/Screens/ScreenBase.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Resources/Resources.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;

namespace
{
// Puts the name in single quotes after the text, so kCloseMessage with the name shop reads: Screen
// closed: 'shop'.
corvane::String* Quoted(const char* before, corvane::String* name)
{
    return corvane::String::Concat(
        corvane::String::New(before),
        corvane::String::Concat(corvane::String::New("'"), corvane::String::Concat(name, corvane::String::New("'"))));
}

// Drops the destroyed screens of the list.
void DropGone(ScreenBase::Screens* screens)
{
    // Goes from the end, so that a removal does not shift entries still to be tested.
    for (int32_t i = screens->count - 1; i >= 0; --i)
        if (!KitAlive(screens->GetAt(i)))
            screens->RemoveAt(i);
}
}

ScreenBase::Screens* ScreenBase::Known()
{
    if (s_Known == nullptr)
        s_Known = Screens::New();
    return s_Known;
}

// Returns the list itself, not a copy: Activate and Close edit the stack through it.
ScreenBase::Screens* ScreenBase::get_OpenScreens()
{
    if (s_Open == nullptr)
        s_Open = Screens::New();
    DropGone(s_Open);
    return s_Open;
}

ScreenBase* ScreenBase::get_TopScreen()
{
    Screens* open = get_OpenScreens();
    return open->count > 0 ? open->GetAt(open->count - 1) : nullptr;
}

// The screen objects themselves are left alone. Screens that woke earlier are no longer found by
// name, because registration happens in Awake.
void ScreenBase::ResetAll()
{
    s_Known = nullptr;
    s_Open = nullptr;
}

ScreenBase* ScreenBase::Find(corvane::String* name)
{
    if (corvane::String::IsNullOrEmpty(name))
        return nullptr;
    Screens* known = Known();
    DropGone(known);
    // When two screens share a name, the one earlier in the list is returned.
    for (int32_t i = 0; i < known->count; ++i)
        if (ScreenBase* screen = known->GetAt(i); corvane::String::op_Equality(screen->get_ScreenName(), name))
            return screen;
    return nullptr;
}

void ScreenBase::Show(corvane::String* name, corvane::Object* showArgument)
{
    KestrumEngine::Debug::Log(Quoted(kShowMessage, name));
    ScreenBase* screen = Find(name);
    if (screen == nullptr && !corvane::String::IsNullOrEmpty(name))
    {
        // Not in the scene: the resource prefab of the name, made once; it registers as it wakes.
        auto* prefab = KestrumEngine::Resources::Load<GameObject>(name);
        // Checked on the prefab first, so that one without a screen is not instantiated into the
        // scene. The true argument includes inactive children.
        if (KitAlive(prefab) && KitAlive(prefab->GetComponentInChildren<ScreenBase>(true)))
        {
            auto* made = KestrumEngine::Object::Instantiate(prefab);
            // The object and a blank screenName both take the requested name, so the next Find
            // matches even when the component sits on a child object with another name.
            made->set_name(name);
            screen = made->GetComponentInChildren<ScreenBase>(true);
            if (KitAlive(screen) && corvane::String::IsNullOrEmpty(screen->screenName))
                screen->screenName = name;
        }
    }
    if (!KitAlive(screen))
    {
        KestrumEngine::Debug::LogError(Quoted(kNotFoundMessage, name == nullptr ? corvane::String::New("") : name));
        return;
    }
    // The object is switched on first, as Close leaves it inactive. The argument is set before
    // Activate, so an override of Activate can already read it.
    screen->get_gameObject()->SetActive(true);
    screen->SetArgument(showArgument);
    screen->Activate();
}

corvane::String* ScreenBase::get_ScreenName()
{
    return corvane::String::IsNullOrEmpty(screenName) ? get_gameObject()->get_name() : screenName;
}

// Writing the closable field directly skips the wiring; this setter keeps the two in step.
void ScreenBase::set_Closable(bool value)
{
    closable = value;
    WireCloseControl(value);
}

// Made once per screen and kept, so WireCloseControl removes the same delegate that it added. The
// 1 selects the OnCloseClicked that takes one parameter.
ObjectCallback* ScreenBase::CloseHandler()
{
    if (closeHandler == nullptr)
    {
        static const corvane::Method* clicked = corvane::ClassOf<ScreenBase>().FindMethod("OnCloseClicked", 1);
        closeHandler = static_cast<ObjectCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ObjectCallback>(), this, corvane::Required(clicked)));
    }
    return closeHandler;
}

void ScreenBase::WireCloseControl(bool wired)
{
    if (!KitAlive(closeControl))
        return;
    KitEventListener* listener = KitEventListener::Get(closeControl);
    // Removed first, so that wiring twice leaves one entry.
    KitEventListener::RemoveFrom(listener->whenClicked, CloseHandler());
    if (wired)
        KitEventListener::AddTo(listener->whenClicked, CloseHandler());
}

void ScreenBase::Activate()
{
    Screens* open = get_OpenScreens();
    // Removing first moves a screen that is already open to the end instead of listing it twice:
    // with A, B, C open, activating A gives B, C, A.
    open->Remove(this);
    open->Add(this);
    isOpen = true;
    KestrumEngine::Debug::Log(Quoted(kActivateMessage, get_ScreenName()), this);
}

// The stack and the flag are updated before the object is switched off, so code that runs on its
// disabling already sees the screen as closed.
void ScreenBase::Close()
{
    get_OpenScreens()->Remove(this);
    isOpen = false;
    KestrumEngine::Debug::Log(Quoted(kCloseMessage, get_ScreenName()), this);
    get_gameObject()->SetActive(false);
}

void ScreenBase::OnBack()
{
    if (closable)
        Close();
}

void ScreenBase::OnCloseClicked(GameObject*)
{
    // Tested again at the click, because the public closable field can change without the control
    // being unwired.
    if (closable)
        Close();
}

void ScreenBase::Awake()
{
    Screens* known = Known();
    // Keeps one entry per screen, whatever the number of calls.
    if (!known->Contains(this))
        known->Add(this);
    WireCloseControl(closable);
}

void ScreenBase::OnDestroy()
{
    // Tests the fields directly, as Known and get_OpenScreens would create a list just to remove
    // from it.
    if (s_Known != nullptr)
        s_Known->Remove(this);
    if (s_Open != nullptr)
        s_Open->Remove(this);
}

CORVANE_DEFINE_CLASS(ScreenBase, WidgetKitAssembly, "", "ScreenBase", corvane::kClassPublic,
                     CORVANE_FIELD(screenName, corvane::kFieldPublic),
                     CORVANE_FIELD(closeControl, corvane::kFieldPublic), CORVANE_FIELD(argument, corvane::kFieldPublic),
                     CORVANE_FIELD(closable, corvane::kFieldPublic), CORVANE_FIELD(isOpen, corvane::kFieldPublic),
                     CORVANE_FIELD(closeHandler, corvane::kFieldPublic), CORVANE_METHOD(Show), CORVANE_METHOD(Find),
                     CORVANE_METHOD(Activate), CORVANE_METHOD(Close), CORVANE_METHOD(OnBack),
                     CORVANE_METHOD(OnCloseClicked), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate))

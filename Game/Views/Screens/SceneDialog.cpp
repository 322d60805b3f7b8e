/*
 * Opening a dialog queues a request and loads its scene; the dialog that comes up takes the oldest
 * request, switches other cameras off and joins the list of open dialogs. Closing happens in two
 * steps: CloseDialog gives the other roots back and starts the removal, and HandleClosed returns
 * the tag and busy holds and runs the caller's callback. The static tables of holds are shared by
 * all dialogs, so each hold taken in HandleOpened needs its matching release. The last dialog in
 * the open list is the one that answers the back key.
 */
#include "Game/Views/Screens/SceneDialog.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Screens/PopupSceneLoader.h"
#include "Game/Model/Services/AssetCleanup.h"
#include "Game/Model/Stats/ModalState.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Widgets/KitButton.h"

using KestrumEngine::Object;

namespace
{
corvane::String* DialogText(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* Joined(const char* prefix, corvane::String* rest)
{
    return corvane::String::Concat(DialogText(prefix), rest);
}

// The dialog's back-request entry on a button's click list.
EventDelegate* BackEntry(SceneDialog* dialog)
{
    // The method is named by text, so a rename of OnBackRequested has to reach this string too.
    return EventDelegate::New(dialog, DialogText("OnBackRequested"));
}
}

DialogOpenRequest* DialogOpenRequest::New(corvane::String* name, System::Action* onClosed)
{
    auto* request = static_cast<DialogOpenRequest*>(corvane::NewObject(corvane::ClassOf<DialogOpenRequest>()));
    request->name = name;
    request->onClosed = onClosed;
    return request;
}

SceneDialog::TagHolds* SceneDialog::Tagged()
{
    // The shared table is made on first use, so callers go through this accessor and not the
    // field, which may still be null. The three accessors below work the same way.
    if (tagHolds == nullptr)
        tagHolds = TagHolds::New();
    return tagHolds;
}

SceneDialog::RootHolds* SceneDialog::Rooted()
{
    if (rootHolds == nullptr)
        rootHolds = RootHolds::New();
    return rootHolds;
}

SceneDialog::Dialogs* SceneDialog::Opened()
{
    if (openDialogs == nullptr)
        openDialogs = Dialogs::New();
    return openDialogs;
}

SceneDialog::Requests* SceneDialog::Pending()
{
    if (pendingOpens == nullptr)
        pendingOpens = Requests::New();
    return pendingOpens;
}

bool SceneDialog::IsAlive()
{
    // A destroyed engine object can still be pointed to, so a plain null check would not tell; the
    // engine's own conversion to bool does.
    return Object::op_Implicit(this);
}

void SceneDialog::Open(corvane::String* name, System::Action* onClosed)
{
    KestrumEngine::Debug::Log(corvane::String::Concat(DialogText(kOpeningLine), name, DialogText("'")));
    // The request is queued before the load starts, so it is waiting however soon the dialog comes
    // up. Requests are matched by order and not by name: after opening "A" and then "B", the first
    // HandleOpened takes "A".
    Pending()->Add(DialogOpenRequest::New(name, onClosed));
    PopupSceneLoader::get_Instance()->LoadSceneAdditive(name);
}

bool SceneDialog::AnyDialogOpen()
{
    return Opened()->get_Count() > 0;
}

KitRoot* SceneDialog::FindRootAbove(KestrumEngine::Transform* transform)
{
    return Object::op_Implicit(transform) ? KestrumEngine::FindComponentUpwards<KitRoot>(transform->get_gameObject())
                                          : nullptr;
}

KitRoot* SceneDialog::get_dialogRoot()
{
    return FindRootAbove(get_transform());
}

void SceneDialog::Awake()
{
    TakeLegacyName();
}

// An id that is already set wins. With no id and a scene name "Shop" the id becomes "Shop"; with
// both set, the scene name is simply dropped.
void SceneDialog::TakeLegacyName()
{
    // Older scene data and callers name the scene in a field of its own.
    if (corvane::String::IsNullOrEmpty(dialogId) && !corvane::String::IsNullOrEmpty(sceneName))
        dialogId = sceneName;
    // Cleared so that a later call acts only on a name set since this one.
    sceneName = nullptr;
}

corvane::String* SceneDialog::Describe()
{
    // This also has to work for a destroyed dialog, because the log lines are written before the
    // IsAlive checks. An object "Panel" with the id "Shop" reads "Panel / SceneDialog ['Shop']"; a
    // destroyed one starts with "<gone>", and without an id the bracketed part is left out.
    corvane::String* name =
        IsAlive() && Object::op_Implicit(get_gameObject()) ? get_gameObject()->get_name() : DialogText(kGoneName);
    corvane::String* described = corvane::String::Concat(name, DialogText(" / "), DialogText(GetClass().GetName()));
    if (!corvane::String::IsNullOrEmpty(dialogId))
        described =
            corvane::String::Concat(described, DialogText(" ['"), corvane::String::Concat(dialogId, DialogText("']")));
    return described;
}

void SceneDialog::HandleOpened()
{
    // With no request waiting, the dialog keeps the id and callback it already has. A dialog that
    // is gone leaves the request in the queue for the next one.
    if (IsAlive() && Pending()->get_Count() > 0)
    {
        DialogOpenRequest* request = Pending()->get_Item(0);
        dialogId = request->name;
        onClosed = request->onClosed;
        Pending()->RemoveAt(0);
    }
    GameLog::Info(Joined(kOpenedLine, Describe()));
    // Nothing has been held up to here, so a dialog that is gone can leave without giving anything
    // back.
    if (!IsAlive())
        return;
    for (int32_t i = 0; cameraTags != nullptr && i < cameraTags->get_Count(); ++i)
    {
        corvane::String* tag = cameraTags->get_Item(i);
        KestrumEngine::GameObject* tagged = KestrumEngine::GameObject::FindGameObjectWithTag(tag);
        if (Object::op_Implicit(tagged))
            if (auto* camera = tagged->GetComponent<KestrumEngine::Camera>(); Object::op_Implicit(camera))
                camera->set_enabled(false);
        // The hold is counted even when no object or camera was found for the tag, so that the
        // release in HandleClosed always has a count to take down.
        int32_t held = 0;
        Tagged()->TryGetValue(tag, &held);
        Tagged()->set_Item(tag, held + 1);
    }
    closing = false;
    // The flag keeps this to one Push per dialog, matched by one Pop in HandleClosed, even if
    // HandleOpened runs again.
    if (!busyHeld)
    {
        BusyOverlay::Push(kBusyKind);
        busyHeld = true;
    }
    SwitchOtherRoots(false, toggleRootChildren);
    HookCloseButtons(closable);
    GameAudio::PlaySound(openSound);
    // Adding at the end makes this the topmost dialog for CanHandleBack.
    Opened()->Add(this);
}

void SceneDialog::CloseDialog()
{
    // Repeated here because a caller may have set the scene name after Awake; the id decides below
    // what is unloaded.
    TakeLegacyName();
    GameLog::Info(Joined(kClosingLine, Describe()));
    // The flag stays set until the next HandleOpened, so a second click or key press while the
    // dialog is going away does not release the roots twice.
    if (!IsAlive() || closing)
        return;
    closing = true;
    GameAudio::PlaySound(closeSound);
    // This also sets closable to false, which stops CanHandleBack from answering the key during
    // the close.
    HookCloseButtons(false);
    // The other roots come back now, while tagged cameras, the busy count and the callback wait
    // for HandleClosed.
    SwitchOtherRoots(true, toggleRootChildren);
    const bool named = !corvane::String::IsNullOrEmpty(dialogId);
    bool shared = false;
    if (!keepAcrossScenes && named)
    {
        // Looks for an earlier open dialog with the same id, since the scene is unloaded by name.
        // With two "Shop" dialogs open, closing the second finds the first and destroys only
        // itself; closing the first stops at once at its own entry and unloads "Shop".
        for (int32_t i = 0; i < Opened()->get_Count(); ++i)
        {
            SceneDialog* earlier = Opened()->get_Item(i);
            if (earlier == this)
                break;
            if (Object::op_Implicit(earlier) && corvane::String::op_Equality(earlier->dialogId, dialogId))
                shared = true;
        }
    }
    // A named dialog that is not shared or kept leaves with its scene and needs no Destroy. A kept
    // one had its root moved out of the scene, so it is destroyed here and its scene is unloaded
    // below as well.
    if (keepAcrossScenes || !named || shared)
    {
        if (!named)
            KestrumEngine::Debug::LogWarning(
                corvane::String::Concat(DialogText(kNamelessWarning), Describe(), DialogText(kNamelessWarningEnd)));
        KitRoot* root = get_dialogRoot();
        // Without a live root, or with destroyRootOnClose off, only the dialog's own object goes.
        Object::Destroy(destroyRootOnClose && Object::op_Implicit(root) ? root->get_gameObject() : get_gameObject());
    }
    if (named && !shared)
        PopupSceneLoader::get_Instance()->UnloadSceneAtEndOfFrame(dialogId);
}

void SceneDialog::HandleClosed()
{
    GameLog::Info(Joined(kClosedLine, Describe()));
    if (!IsAlive())
        return;
    // Only a dialog that opened gives back its tag holds: a second close must not free a camera
    // another dialog still holds.
    if (Opened()->Remove(this))
    {
        for (int32_t i = 0; cameraTags != nullptr && i < cameraTags->get_Count(); ++i)
        {
            corvane::String* tag = cameraTags->get_Item(i);
            int32_t held = 0;
            // A tag without a hold is skipped, so a count never falls below zero.
            if (!Tagged()->TryGetValue(tag, &held) || held <= 0)
                continue;
            Tagged()->set_Item(tag, held - 1);
            // With two dialogs holding a tag the count is 2: the first close writes 1 and stops
            // here, the second writes 0 and goes on to switch the camera back on.
            if (held - 1 > 0)
                continue;
            KestrumEngine::GameObject* tagged = KestrumEngine::GameObject::FindGameObjectWithTag(tag);
            if (Object::op_Implicit(tagged))
                if (auto* camera = tagged->GetComponent<KestrumEngine::Camera>(); Object::op_Implicit(camera))
                    camera->set_enabled(true);
        }
    }
    if (busyHeld)
    {
        BusyOverlay::Pop(kBusyKind);
        busyHeld = false;
    }
    // The callback runs after the holds are returned and the dialog has left the open list, so it
    // can open another dialog from a settled state.
    if (onClosed != nullptr)
        onClosed->Invoke();
    AssetCleanup::StartDeferredAssetUnload();
}

void SceneDialog::OnBackRequested()
{
    // Both the back key and the button entries arrive here. Without a live, enabled and active
    // close button the request is dropped.
    if (Object::op_Implicit(closeButton) && closeButton->get_enabled() &&
        closeButton->get_gameObject()->get_activeInHierarchy())
        OnCloseClicked();
}

void SceneDialog::OnCloseClicked()
{
    CloseDialog();
}

void SceneDialog::HookCloseButtons(bool value)
{
    // Stored before the button check, so CanHandleBack sees the new value even when there is no
    // button to hook.
    closable = value;
    if (!Object::op_Implicit(closeButton))
        return;
    // The button is looked up again on each call, so a control assigned or replaced later is
    // picked up. The second button is hooked only together with the first.
    if (Object::op_Implicit(secondCloseControl))
        secondCloseButton = secondCloseControl->GetComponent<KitButton>();
    const bool second = Object::op_Implicit(secondCloseButton);
    // The dialog's entry is taken off first in both cases, so passing false leaves it off and
    // passing true again starts from a list without it.
    EventDelegate::Erase(closeButton->onClick, BackEntry(this));
    if (second)
        EventDelegate::Erase(secondCloseButton->onClick, BackEntry(this));
    if (!value)
        return;
    EventDelegate::Set(closeButton->onClick, BackEntry(this));
    if (second)
        EventDelegate::Set(secondCloseButton->onClick, BackEntry(this));
}

void SceneDialog::SetSecondCloseVisible(bool visible)
{
    if (Object::op_Implicit(secondCloseControl))
        secondCloseControl->get_gameObject()->SetActive(visible);
}

void SceneDialog::KeepAcrossScenes()
{
    GameLog::Info(Joined(kKeptLine, Describe()));
    // CloseDialog reads this flag to destroy the object itself, as unloading the scene no longer
    // removes a root that was moved out of it.
    keepAcrossScenes = true;
    if (KitRoot* root = get_dialogRoot(); Object::op_Implicit(root))
        Object::DontDestroyOnLoad(root->get_gameObject());
}

bool SceneDialog::CanHandleBack()
{
    Dialogs* open = Opened();
    // The count is tested first because an empty list would make the index -1. Only the last
    // dialog opened can answer, and only while no modal state or blocking busy overlay is up.
    return open->get_Count() > 0 && open->get_Item(open->get_Count() - 1) == this && !ModalStateActive() && closable &&
           Object::op_Implicit(closeButton) && closeButton->get_interactive() &&
           closeButton->get_gameObject()->get_activeInHierarchy() && !BusyOverlay::IsBlocking();
}

void SceneDialog::Update()
{
    // The state is asked before the key, so a dialog that is not on top never reaches the key.
    if (!CanHandleBack() || !BackKey::WentDown())
        return;
    // The dialog closes on the key: the screens beneath must not hear it too.
    BackKey::Take();
    OnBackRequested();
}

void SceneDialog::SwitchOtherRoots(bool enable, bool withChildren)
{
    KitRoot* own = FindRootAbove(get_transform());
    KitRoot::RootList* roots = KitRoot::get_allRoots();
    for (int32_t i = 0; roots != nullptr && i < roots->count; ++i)
    {
        KitRoot* root = roots->GetAt(i);
        // The dialog's own root stays on, as do roots carrying the exemption.
        if (root == own || !Object::op_Implicit(root) || Object::op_Implicit(root->GetComponent<DialogRootExemption>()))
            continue;
        int32_t held = 0;
        if (!Rooted()->TryGetValue(root, &held))
        {
            // A root without an entry was not switched off by a dialog, for instance one that
            // appeared later, so closing leaves it alone.
            if (enable)
                continue;
            held = 0;
        }
        held += enable ? -1 : 1;
        Rooted()->set_Item(root, held);
        // Only the first hold switches off and only the last release switches on. Two dialogs take
        // a root from 0 to 1 (off) and to 2 (no change); their closes take it to 1 (no change) and
        // to 0 (on).
        if (!(enable ? held == 0 : held == 1))
            continue;
        if (auto* camera = root->GetComponentInChildren<KestrumEngine::Camera>(); Object::op_Implicit(camera))
            camera->set_enabled(enable);
        else if (!enable)
            StartCoroutine(DisableEventCameraAfterFrame(root));
        if (withChildren)
        {
            corvane::Array<KitButton*>* buttons = root->GetComponentsInChildren<KitButton>();
            for (int32_t b = 0; buttons != nullptr && b < static_cast<int32_t>(buttons->GetLength()); ++b)
                (*buttons)[b]->set_enabled(enable);
        }
        // A root at zero is dropped from the table, so it does not keep an entry for a root that
        // may later be destroyed.
        if (enable)
            Rooted()->Remove(root);
    }
}

corvane::Enumerator SceneDialog::DisableEventCameraAfterFrame(KitRoot* root)
{
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    // The root may have been destroyed during the wait.
    if (!Object::op_Implicit(root))
        co_return;
    if (auto* eventCamera = root->GetComponentInChildren<UICamera>(); Object::op_Implicit(eventCamera))
        eventCamera->set_enabled(false);
}

void DialogCloseButton::Start()
{
    // The entry is added next to those already on the button, so its other click actions stay.
    if (auto* button = GetComponent<KitButton>(); Object::op_Implicit(button))
        EventDelegate::Add(button->onClick, EventDelegate::New(this, corvane::String::New("OnClicked")));
}

void DialogCloseButton::OnClicked()
{
    // The dialog is searched upwards at the click and not in Start, so the button works under
    // whichever dialog it sits in by then.
    if (auto* dialog = KestrumEngine::FindComponentUpwards<SceneDialog>(get_gameObject()); Object::op_Implicit(dialog))
        dialog->CloseDialog();
}

CORVANE_DEFINE_CLASS(DialogOpenRequest, GameAssembly, "", "DialogOpenRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(onClosed, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(DialogRootExemption, GameAssembly, "", "DialogRootExemption", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(
    SceneDialog, GameAssembly, "", "SceneDialog", corvane::kClassPublic, CORVANE_FIELD(closable, corvane::kFieldPublic),
    CORVANE_FIELD(destroyRootOnClose, corvane::kFieldPublic), CORVANE_FIELD(toggleRootChildren, corvane::kFieldPublic),
    CORVANE_FIELD(openSound, corvane::kFieldPublic), CORVANE_FIELD(closeSound, corvane::kFieldPublic),
    CORVANE_FIELD(closeButton, corvane::kFieldPublic), CORVANE_FIELD(secondCloseControl, corvane::kFieldPublic),
    CORVANE_FIELD(cameraTags, corvane::kFieldPublic), CORVANE_FIELD(busyHeld, corvane::kFieldPrivate),
    CORVANE_FIELD(closing, corvane::kFieldPrivate), CORVANE_FIELD(dialogId, corvane::kFieldPrivate),
    CORVANE_FIELD(onClosed, corvane::kFieldPrivate), CORVANE_FIELD(secondCloseButton, corvane::kFieldPrivate),
    CORVANE_FIELD(keepAcrossScenes, corvane::kFieldPrivate), CORVANE_FIELD(sceneName, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(tagHolds, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(rootHolds, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(openDialogs, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(pendingOpens, corvane::kFieldPrivate), CORVANE_METHOD(OnBackRequested),
    CORVANE_METHOD(OnCloseClicked), CORVANE_METHOD(CloseDialog), CORVANE_METHOD(Open), CORVANE_METHOD(OpenScene),
    CORVANE_METHOD(CloseScene), CORVANE_METHOD(HandleOpened), CORVANE_METHOD(HandleClosed),
    CORVANE_METHOD(HookCloseButtons), CORVANE_METHOD(SetSecondCloseVisible), CORVANE_METHOD(KeepAcrossScenes),
    CORVANE_METHOD(get_dialogRoot), CORVANE_METHOD(AnyDialogOpen), CORVANE_METHOD(Describe),
    CORVANE_METHOD(CanHandleBack), CORVANE_METHOD(FindRootAbove), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(Update, corvane::kMethodPrivate))
CORVANE_DEFINE_CLASS(DialogCloseButton, GameAssembly, "", "DialogCloseButton", corvane::kClassPublic,
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnClicked))

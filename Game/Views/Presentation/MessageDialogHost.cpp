/*
 * Queues message dialog requests and brings up the screen that answers them. Show adds the request
 * to the list shared through MessageDialog and opens the screen only when it is not open already;
 * Close acts on the same screen, found by name. Awake and OnDestroy keep s_Instance pointing at
 * one host.
 */
#include "Game/Views/Presentation/MessageDialogHost.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/MessageDialogData.h"
#include "Game/Views/SaveData/MessageDialog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

MessageDialogHost* MessageDialogHost::get_Instance()
{
    return KestrumEngine::Object::op_Implicit(s_Instance) ? s_Instance : nullptr;
}

// A null or empty dialogScreenName falls back to kDefaultScreenName.
corvane::String* MessageDialogHost::ScreenName()
{
    return corvane::String::IsNullOrEmpty(dialogScreenName) ? corvane::String::New(kDefaultScreenName)
                                                            : dialogScreenName;
}

void MessageDialogHost::Show(MessageDialogData* data, MessageDialogAnswer* callback,
                             corvane::Array<corvane::Object*>* arguments)
{
    if (!KestrumEngine::Object::op_Implicit(data))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoDataMessage), this);
        return;
    }
    // Queued before the screen is looked up, so the request is in the list whether the dialog is
    // already open or is opened below.
    MessageDialog::get_Requests()->Add(MessageDialogRequest::New(data, callback, arguments));
    ScreenBase* open = ScreenBase::Find(ScreenName());
    if (KestrumEngine::Object::op_Implicit(open) && open->get_IsOpen())
        return;
    ScreenBase::Show(ScreenName(), nullptr);
}

void MessageDialogHost::Close()
{
    ScreenBase* open = ScreenBase::Find(ScreenName());
    if (KestrumEngine::Object::op_Implicit(open) && open->get_IsOpen())
        open->Close();
}

void MessageDialogHost::Awake()
{
    // A destroyed predecessor counts as none, because get_Instance turns it into null, and this
    // host then takes its place.
    if (get_Instance() != nullptr && s_Instance != this)
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kSecondHostMessage), this);
        KestrumEngine::Object::Destroy(this);
        return;
    }
    s_Instance = this;
}

void MessageDialogHost::OnDestroy()
{
    // A rejected second host is destroyed too, and it must not clear the reference to the first.
    if (s_Instance == this)
        s_Instance = nullptr;
}

CORVANE_DEFINE_CLASS(MessageDialogHost, GameAssembly, "", "MessageDialogHost", corvane::kClassPublic,
                     CORVANE_FIELD(dialogScreenName, corvane::kFieldPublic), CORVANE_METHOD(Show),
                     CORVANE_METHOD(Close), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate))

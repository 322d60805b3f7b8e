/*
 * Runs a modal message dialog from request to answer. Requests wait in one static list shared by
 * all dialogs; Activate takes the first through TakeRequest, which copies it into the dialog's
 * fields, and Refresh then sets the texts and rebuilds the buttons. A click, the escape key or a
 * back request reaches OnButtonPressed, which turns the pressed object into an index and sends out
 * a MessageDialogResult. Close shows the screen again while requests remain, so the queue empties
 * one dialog at a time.
 */
#include "Game/Views/SaveData/MessageDialog.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Presentation/MessageDialogData.h"
#include "Game/Views/Presentation/MessageDialogHost.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Screens/KitButtonContainer.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitButton.h"

using KestrumEngine::GameObject;
using KestrumEngine::Object;

namespace
{
// Uses the engine's own test, which is false for null and also for an object that was destroyed
// while a pointer to it remains.
bool Alive(Object* object)
{
    return Object::op_Implicit(object);
}

corvane::String* LocalizedOrEmpty(LocalizedString* text)
{
    return text == nullptr ? corvane::String::Empty() : text->ToString();
}
}

void MessageDialogAnswer::Invoke(MessageDialogResult* result)
{
    // A reference argument goes in as the object pointer itself, not as the address of a variable.
    void* arguments[] = {result};
    InvokeInto(arguments, nullptr);
}

// The callback and the arguments may be null: then nobody is called with the answer, and the body
// is shown without arguments filled in.
MessageDialogRequest* MessageDialogRequest::New(MessageDialogData* data, MessageDialogAnswer* callback,
                                                corvane::Array<corvane::Object*>* arguments)
{
    auto* request = static_cast<MessageDialogRequest*>(corvane::NewObject(corvane::ClassOf<MessageDialogRequest>()));
    request->data = data;
    request->callback = callback;
    request->arguments = arguments;
    return request;
}

MessageDialog::Requests* MessageDialog::get_Requests()
{
    // Created at first use. The list is static, so each dialog draws from the same queue.
    if (s_Requests == nullptr)
        s_Requests = Requests::New();
    return s_Requests;
}

void MessageDialog::Show(MessageDialogData* data)
{
    Show(data, nullptr, nullptr);
}

void MessageDialog::Show(MessageDialogData* data, MessageDialogAnswer* callback)
{
    Show(data, callback, nullptr);
}

void MessageDialog::Show(MessageDialogData* data, MessageDialogAnswer* callback,
                         corvane::Array<corvane::Object*>* arguments)
{
    // Without a host the request is dropped, not queued for later, and its callback gets no
    // answer.
    if (MessageDialogHost* host = MessageDialogHost::get_Instance())
        host->Show(data, callback, arguments);
}

MessageDialog* MessageDialog::FindOpen(MessageDialogData* data)
{
    corvane::Array<MessageDialog*>* dialogs = Object::FindObjectsOfType<MessageDialog>();
    for (MessageDialog* dialog : *dialogs)
        if (Alive(dialog) && Object::op_Equality(dialog->currentData, data))
            return dialog;
    return nullptr;
}

void MessageDialog::TakeRequest()
{
    Requests* requests = get_Requests();
    // Nothing waits: the dialog keeps what it shows.
    if (requests->get_Count() == 0)
        return;
    MessageDialogRequest* request = requests->get_Item(0);
    currentData = request->data;
    answerCallback = request->callback;
    bodyArguments = request->arguments;
    // The request being taken is still in the list here, so the depth rises by the number waiting
    // behind it: three in the list add 2, a single one adds 0. Removing it first would shift this
    // by one.
    if (KitPanel* panel = get_gameObject()->GetComponent<KitPanel>(); Alive(panel))
        panel->SetDepth(panel->get_panelDepth() + requests->get_Count() - 1);
    // Removed before Refresh, so a Refresh that fails does not leave the request at the head to be
    // taken again.
    requests->RemoveAt(0);
    Refresh();
}

void MessageDialog::Refresh()
{
    MessageDialogData& data = corvane::Required(currentData);
    set_Closable(data.closable);
    // A closable dialog after one that was not shows its close control again.
    if (Alive(closeControl))
        closeControl->SetActive(data.closable);
    ApplyTexts();
    // The old buttons must go before CreateButtons replaces createdButtons; afterwards nothing
    // would refer to them, and they would stay on screen with their handlers attached.
    ClearButtons();
    if (data.get_ButtonCount() > 0)
    {
        CreateButtons();
        return;
    }
    if (Alive(buttonContainer))
        buttonContainer->Reposition();
    if (Alive(bodyLabel))
        bodyLabel->RefreshLayout();
}

void MessageDialog::ApplyTexts()
{
    MessageDialogData& data = corvane::Required(currentData);
    if (Alive(titleLabel))
        titleLabel->set_text(LocalizedOrEmpty(data.title));
    if (!Alive(bodyLabel))
        return;
    // The key is looked up with arguments only when there is at least one and the data has a body.
    // Otherwise the plain localized text is used, or an empty one for a missing body.
    if (bodyArguments != nullptr && bodyArguments->get_Length() > 0 && data.body != nullptr)
        bodyLabel->set_text(Localization::GetWithArgs(data.body->key, bodyArguments));
    else
        bodyLabel->set_text(LocalizedOrEmpty(data.body));
}

ObjectCallback* MessageDialog::PressHandler()
{
    // One delegate is kept per dialog, so that ClearButtons takes off the same one that
    // CreateButtons put on.
    if (pressHandler == nullptr)
    {
        // Looked up once for all dialogs, by name and parameter count. Renaming OnButtonPressed,
        // or dropping it from the class definition at the end, breaks this lookup while the code
        // still compiles.
        static const corvane::Method* pressed = corvane::ClassOf<MessageDialog>().FindMethod("OnButtonPressed", 1);
        pressHandler = static_cast<ObjectCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ObjectCallback>(), this, corvane::Required(pressed)));
    }
    return pressHandler;
}

void MessageDialog::CreateButtons()
{
    MessageDialogData& data = corvane::Required(currentData);
    const int32_t count = data.get_ButtonCount();
    createdButtons = corvane::Array<KitButton*>::New(count);
    // Buttons join the container from last to first, but each is stored at its own index. With
    // three, the container receives 2, 1, 0, while createdButtons[0] still belongs to the first
    // label, so the reported index follows the data's order.
    for (int32_t i = count - 1; i >= 0; --i)
    {
        KitButton* button = Object::Instantiate(buttonPrefab);
        LocalizedString* element = (*data.buttons)[static_cast<size_t>(i)];
        if (UILabel* label = button->get_gameObject()->GetComponentInChildren<UILabel>(); Alive(label))
        {
            // Raw labels show the key itself as the text, without a lookup; a missing element or
            // key gives an empty label.
            if (data.rawLabels)
                label->set_text(element == nullptr || element->key == nullptr ? corvane::String::Empty()
                                                                              : element->key);
            else
                label->set_text(LocalizedOrEmpty(element));
        }
        KitEventListener* listener = KitEventListener::Get(button->get_gameObject());
        KitEventListener::AddTo(listener->whenClicked, PressHandler());
        corvane::Required(buttonContainer).AddChild(button->get_transform());
        // Set after AddChild, because a change of parent can alter the local scale.
        button->get_transform()->set_localScale(KestrumEngine::Vector3(1.0f, 1.0f, 1.0f));
        (*createdButtons)[static_cast<size_t>(i)] = button;
    }
}

void MessageDialog::ClearButtons()
{
    if (createdButtons != nullptr)
        for (KitButton* button : *createdButtons)
        {
            // Buttons destroyed elsewhere in the meantime are skipped; their listeners can no
            // longer be reached.
            if (!Alive(button) || !Alive(button->get_gameObject()))
                continue;
            GameObject* object = button->get_gameObject();
            if (KitEventListener* listener = object->GetComponent<KitEventListener>(); Alive(listener))
                KitEventListener::RemoveFrom(listener->whenClicked, PressHandler());
            // Destroyed at the end of the frame: switched off now, so that the row's layout
            // below no longer gives it a cell.
            object->SetActive(false);
            Object::Destroy(object);
        }
    // From here on OnButtonPressed, Update and OnBack see no buttons, until CreateButtons makes a
    // new array.
    createdButtons = nullptr;
    if (Alive(buttonContainer))
        buttonContainer->Reposition();
}

void MessageDialog::OnButtonPressed(GameObject* pressed)
{
    // Stays -1 when the pressed object is null or is none of the created buttons; the answer is
    // still sent.
    int32_t index = -1;
    const int32_t count = createdButtons == nullptr ? 0 : createdButtons->get_Length();
    for (int32_t i = 0; i < count; ++i)
        if (KitButton* button = (*createdButtons)[static_cast<size_t>(i)];
            Alive(button) && Object::op_Equality(button->get_gameObject(), pressed))
        {
            index = i;
            break;
        }
    // Kept in a local: a receiver of the answer may make the dialog take another request, and the
    // closing test below must judge the data that was answered.
    MessageDialogData* data = currentData;
    MessageDialogResult* result = MessageDialogResult::New(data, index, this);
    // The broadcast to the root objects comes first, the request's own callback second.
    GameLog::BroadcastToRoots(corvane::String::New(kResultMessage), result);
    if (answerCallback != nullptr)
        answerCallback->Invoke(result);
    // With three buttons only index 2 closes the dialog here. The test of count matters: with no
    // buttons count - 1 is -1, which would equal the index of an unknown press.
    if (data != nullptr && data->closeAfterLast && count > 0 && index == count - 1)
        Close();
}

void MessageDialog::Update()
{
    if (currentData == nullptr || !BackKey::WentDown())
        return;
    // The dialog answers the key itself (or, without a cancel button, ignores it): its back
    // request must not answer it a second time.
    BackKey::Take();
    const int32_t cancel = currentData->get_EffectiveCancelIndex();
    if (cancel < 0 || createdButtons == nullptr || cancel >= createdButtons->get_Length())
        return;
    KitButton* button = (*createdButtons)[static_cast<size_t>(cancel)];
    // If the cancel button was destroyed, null is passed, which matches no button and is answered
    // with index -1.
    OnButtonPressed(Alive(button) ? button->get_gameObject() : nullptr);
}

void MessageDialog::OnBack()
{
    // Unlike Update, which leaves closing to OnButtonPressed, a back request goes on to Close
    // whenever the dialog is open at that point, with or without a cancel button. Where there is
    // one, its answer goes out first.
    const int32_t cancel = currentData == nullptr ? -1 : currentData->get_EffectiveCancelIndex();
    if (cancel >= 0 && createdButtons != nullptr && cancel < createdButtons->get_Length())
    {
        KitButton* button = (*createdButtons)[static_cast<size_t>(cancel)];
        OnButtonPressed(Alive(button) ? button->get_gameObject() : nullptr);
    }
    if (get_IsOpen())
        Close();
}

void MessageDialog::Activate()
{
    // Read before the base call, which may change it. Activating a dialog that is already open
    // must not use up the next request, or the current one would be replaced unanswered.
    const bool wasOpen = get_IsOpen();
    ScreenBase::Activate();
    if (!wasOpen)
        TakeRequest();
}

void MessageDialog::Close()
{
    // Closing comes first: Activate takes a request only when the dialog was not open, so showing
    // it again before this would leave the next one waiting.
    ScreenBase::Close();
    if (get_Requests()->get_Count() > 0)
        ScreenBase::Show(get_ScreenName(), nullptr);
}

MessageDialogResult* MessageDialogResult::New(MessageDialogData* data, int32_t index, MessageDialog* dialog)
{
    auto* result = static_cast<MessageDialogResult*>(corvane::NewObject(corvane::ClassOf<MessageDialogResult>()));
    result->data = data;
    result->index = index;
    result->dialog = dialog;
    return result;
}

// The names listed here are what the runtime can look up; PressHandler depends on the entry for
// OnButtonPressed.
CORVANE_DEFINE_CLASS(MessageDialogAnswer, GameAssembly, "", "MessageDialogAnswer",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(MessageDialogResult*)>("Invoke"))
CORVANE_DEFINE_CLASS(MessageDialogRequest, GameAssembly, "", "MessageDialogRequest", corvane::kClassPublic,
                     CORVANE_FIELD(data, corvane::kFieldPublic), CORVANE_FIELD(callback, corvane::kFieldPublic),
                     CORVANE_FIELD(arguments, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MessageDialog, GameAssembly, "", "MessageDialog", corvane::kClassPublic,
                     CORVANE_FIELD(buttonPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(titleLabel, corvane::kFieldPublic), CORVANE_FIELD(bodyLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(buttonContainer, corvane::kFieldPublic),
                     CORVANE_FIELD(createdButtons, corvane::kFieldPublic),
                     CORVANE_FIELD(currentData, corvane::kFieldPublic),
                     CORVANE_FIELD(bodyArguments, corvane::kFieldPublic),
                     CORVANE_FIELD(answerCallback, corvane::kFieldPublic),
                     CORVANE_FIELD(pressHandler, corvane::kFieldPublic), CORVANE_METHOD(TakeRequest),
                     CORVANE_METHOD(ClearButtons), CORVANE_METHOD(Refresh), CORVANE_METHOD(ApplyTexts),
                     CORVANE_METHOD(CreateButtons), CORVANE_METHOD(OnButtonPressed), CORVANE_METHOD(OnBack),
                     CORVANE_METHOD(Activate), CORVANE_METHOD(Close), CORVANE_METHOD(Update, corvane::kMethodPrivate))
CORVANE_DEFINE_CLASS(MessageDialogResult, GameAssembly, "", "MessageDialogResult", corvane::kClassPublic,
                     CORVANE_FIELD(data, corvane::kFieldPublic), CORVANE_FIELD(index, corvane::kFieldPublic),
                     CORVANE_FIELD(dialog, corvane::kFieldPublic))

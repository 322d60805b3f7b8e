#pragma once

#include "Game/Views/Screens/BackKey.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "WidgetKit/Screens/ScreenBase.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}
class KitButton;
class KitButtonContainer;
class MessageDialog;
class MessageDialogData;
class UILabel;

// The answer of a dialog: its data, the pressed button's index (-1 when the pressed object was
// none of its buttons) and the dialog.
class MessageDialogResult : public corvane::Object
{
    CORVANE_CLASS(MessageDialogResult, corvane::Object)

public:
    static MessageDialogResult* New(MessageDialogData* data, int32_t index, MessageDialog* dialog);

    MessageDialogData* data = nullptr;
    int32_t index = -1;
    MessageDialog* dialog = nullptr;
};

// Receives the answer of a message dialog.
class MessageDialogAnswer : public System::MulticastDelegate
{
    CORVANE_CLASS(MessageDialogAnswer, System::MulticastDelegate)
    void Invoke(MessageDialogResult* result);
};

// One request for the dialog: what it shows, who hears the answer, the body's arguments.
class MessageDialogRequest : public corvane::Object
{
    CORVANE_CLASS(MessageDialogRequest, corvane::Object)

public:
    static MessageDialogRequest* New(MessageDialogData* data, MessageDialogAnswer* callback,
                                     corvane::Array<corvane::Object*>* arguments);

    MessageDialogData* data = nullptr;
    MessageDialogAnswer* callback = nullptr;
    corvane::Array<corvane::Object*>* arguments = nullptr;
};

// The game's modal message screen: a title, a body that may take arguments and a row of buttons
// with localized labels. The player answers with a button or, where the data names a cancel
// button, with the escape key; the answer goes to the request's callback and is broadcast to the
// scene's root objects. Requests wait in a queue; the dialog answers them one at a time, taking
// the next as it activates.
class MessageDialog : public ScreenBase
{
    CORVANE_CLASS(MessageDialog, ScreenBase)

public:
    using Requests = System::Collections::Generic::List<MessageDialogRequest*>;

    // Through the host, when one is alive; otherwise nothing happens.
    static void Show(MessageDialogData* data);
    static void Show(MessageDialogData* data, MessageDialogAnswer* callback);
    static void Show(MessageDialogData* data, MessageDialogAnswer* callback,
                     corvane::Array<corvane::Object*>* arguments);
    // The first live dialog of the scene whose current data is the asset, else null.
    static MessageDialog* FindOpen(MessageDialogData* data);
    static Requests* get_Requests();

    // Takes the first queued request and shows it; an empty queue leaves the dialog as it is.
    void TakeRequest();
    virtual void ClearButtons();
    virtual void Refresh();
    virtual void ApplyTexts();
    virtual void CreateButtons();
    void OnButtonPressed(KestrumEngine::GameObject* pressed);
    // Presses the cancel button when there is one, then closes.
    void OnBack() override;
    // A dialog that was not open takes the next request.
    void Activate() override;
    // Closes; a waiting request shows at once.
    void Close() override;
    // Escape presses the cancel button when the data names one.
    void Update();

    static constexpr int32_t kEscapeKey = BackKey::kKeyCode;
    static constexpr char kResultMessage[] = "OnMessageDialogResult";

    KitButton* buttonPrefab = nullptr;
    UILabel* titleLabel = nullptr;
    UILabel* bodyLabel = nullptr;
    KitButtonContainer* buttonContainer = nullptr;
    corvane::Array<KitButton*>* createdButtons = nullptr;
    MessageDialogData* currentData = nullptr;
    corvane::Array<corvane::Object*>* bodyArguments = nullptr;
    MessageDialogAnswer* answerCallback = nullptr;
    ObjectCallback* pressHandler = nullptr;

    static inline Requests* s_Requests = nullptr;

private:
    ObjectCallback* PressHandler();
};

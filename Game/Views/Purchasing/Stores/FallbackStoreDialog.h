#pragma once

#include "Game/Model/Purchasing/Stores/FallbackStore.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class Action;
}

class FallbackStoreDialog;

// One question the fallback store's dialog asks: its texts, the outcomes to choose from and what
// to do with the answer.
class PendingDialog : public corvane::Object
{
    CORVANE_CLASS(PendingDialog, corvane::Object)

    using TextList = System::Collections::Generic::List<corvane::String*>;
    static PendingDialog* New(corvane::String* question, corvane::String* okText, corvane::String* cancelText,
                              TextList* options, FallbackDialogAnswered* completion);
    // Its dialog was destroyed before an answer: while still the store's open question it is
    // dropped and answered no, so the operation that asked always ends.
    void Abandon();

    corvane::String* m_Question = nullptr;
    corvane::String* m_OkText = nullptr;
    corvane::String* m_CancelText = nullptr;
    TextList* m_Options = nullptr;
    FallbackDialogAnswered* m_Completion = nullptr;
    FallbackStoreDialog* m_Owner = nullptr;
};

// Runs its action when its game object is destroyed, by whatever cause.
class DialogLifetimeWatcher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DialogLifetimeWatcher, KestrumEngine::CorvaneBehaviour)

    void OnDestroy();

    System::Action* m_OnDestroyed = nullptr;
};

// The fallback store that asks the person at the device: confirm or cancel each purchase (mode 1),
// or choose each outcome, retrieval included, from a list (mode 2). The dialog is the resources'
// prefab; one is open at a time, and what asks while it is open goes ahead at once.
class FallbackStoreDialog : public FallbackStore
{
    CORVANE_CLASS(FallbackStoreDialog, FallbackStore)

    static FallbackStoreDialog* New(FallbackStoreUiMode mode);

    bool AskThroughDialog(corvane::Object* model, int32_t dialogKind, FallbackDialogAnswered* completion) override;
    bool IsShowingDialog() { return m_Request != nullptr; }
    static corvane::String* PurchaseQuestion(ProductDefinition* definition);
    static corvane::String* RetrievalQuestion(DefinitionList* definitions);

    // The dialog's handlers.
    void OnOkClicked();
    void OnCancelClicked();
    void OnOptionChanged(int32_t index);
    void ClearRequest();

    static constexpr char kPrefabName[] = "FallbackStoreDialog";
    static constexpr char kEventSystemName[] = "FallbackStoreDialog EventSystem";
    static constexpr char kPathSeparator[] = "/";
    static constexpr char kQuestionPath[] = "Panel/Question";
    static constexpr char kOkButtonPath[] = "Panel/OK Button";
    static constexpr char kOkLabelPath[] = "Panel/OK Button/Label";
    static constexpr char kCancelButtonPath[] = "Panel/Cancel Button";
    static constexpr char kCancelLabelPath[] = "Panel/Cancel Button/Label";
    static constexpr char kDropdownPath[] = "Panel/Options/Dropdown";
    static constexpr char kDropdownContainerPath[] = "Panel/Options";

    static constexpr char kSuccessOption[] = "Success";
    static constexpr char kConfirmText[] = "OK";
    static constexpr char kBuyText[] = "Buy";
    static constexpr char kCancelText[] = "Cancel";
    static constexpr char kPurchaseBefore[] = "Do you want to buy ";
    static constexpr char kPurchaseAfter[] = "?";
    static constexpr char kRetrievalBefore[] = "Make these products available: ";
    static constexpr char kRetrievalSeparator[] = ", ";
    static constexpr char kRetrievalMore[] = " and more";
    static constexpr char kRetrievalAfter[] = "?";
    static constexpr char kUnknownKindError[] = "The fallback store's dialog has no texts for the kind ";
    static constexpr char kNoRequestError[] = ": no question to show";
    static constexpr char kBuildFailed[] = "The fallback store's dialog could not be built; the question goes unasked";

    PendingDialog* m_Request = nullptr;
    int32_t m_SelectedOption = 0;
    KestrumEngine::GameObject* m_Prefab = nullptr;
    KestrumEngine::GameObject* m_Instance = nullptr;
    KestrumEngine::GameObject* m_CreatedEventSystem = nullptr;
    corvane::String* m_PathPrefix = nullptr;

private:
    // False while a question is open; otherwise keeps it and shows the dialog.
    bool Request(PendingDialog* request);
    // The completion with the answer and the chosen reason, then the dialog closes.
    void Answer(bool yes);
    void BuildDialog();
    KestrumEngine::GameObject* Part(const char* path);
    void Close();
};

#include "Game/Views/Purchasing/Stores/FallbackStoreDialog.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Resources/Resources.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Dropdown/DropdownOption.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/StandaloneInputModule.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

namespace
{
corvane::String* DialogText(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}

template<class Delegate>
Delegate* DialogCall(corvane::Object* target, const corvane::Class& type, const char* method, int arity)
{
    return static_cast<Delegate*>(
        System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), target, *type.FindMethod(method, arity)));
}

// The success option, then the failure reasons by name in ascending value order (as declared).
PendingDialog::TextList* OutcomeOptions(const corvane::Class& reasons)
{
    auto* options = PendingDialog::TextList::New();
    options->Add(corvane::String::New(FallbackStoreDialog::kSuccessOption));
    for (corvane::String* name : *System::EnumServices::GetNames(reasons))
        options->Add(name);
    return options;
}

template<class T>
T* Required(KestrumEngine::GameObject* part)
{
    return &corvane::Required(corvane::Required(part).GetComponent<T>());
}
}

PendingDialog* PendingDialog::New(corvane::String* question, corvane::String* okText, corvane::String* cancelText,
                                  TextList* options, FallbackDialogAnswered* completion)
{
    auto* request = static_cast<PendingDialog*>(corvane::NewObject(corvane::ClassOf<PendingDialog>()));
    request->m_Question = question;
    request->m_OkText = okText;
    request->m_CancelText = cancelText;
    request->m_Options = options != nullptr ? options : TextList::New();
    request->m_Completion = completion;
    return request;
}

void PendingDialog::Abandon()
{
    if (m_Owner == nullptr || m_Owner->m_Request != this)
        return;
    m_Owner->ClearRequest();
    if (m_Completion != nullptr)
        m_Completion->Invoke(false, 0);
}

void DialogLifetimeWatcher::OnDestroy()
{
    if (m_OnDestroyed != nullptr)
        m_OnDestroyed->Invoke();
}

FallbackStoreDialog* FallbackStoreDialog::New(FallbackStoreUiMode mode)
{
    auto* store = static_cast<FallbackStoreDialog*>(corvane::NewObject(corvane::ClassOf<FallbackStoreDialog>()));
    store->m_PurchasedIds = TextList::New();
    store->m_UiMode = mode;
    return store;
}

corvane::String* FallbackStoreDialog::PurchaseQuestion(ProductDefinition* definition)
{
    return DialogText(kPurchaseBefore + corvane::Required(definition).get_id()->ToUtf8() + kPurchaseAfter);
}

corvane::String* FallbackStoreDialog::RetrievalQuestion(DefinitionList* definitions)
{
    std::string question = kRetrievalBefore;
    const int32_t count = corvane::Required(definitions).get_Count();
    for (int32_t i = 0; i < std::min(count, 2); ++i)
        question += (i > 0 ? kRetrievalSeparator : "") + definitions->get_Item(i)->get_id()->ToUtf8();
    if (count > 2)
        question += kRetrievalMore;
    return DialogText(question + kRetrievalAfter);
}

bool FallbackStoreDialog::AskThroughDialog(corvane::Object* model, int32_t dialogKind,
                                           FallbackDialogAnswered* completion)
{
    corvane::String* cancel = corvane::String::New(kCancelText);
    switch (dialogKind)
    {
    case kRetrievalDialog:
        return Request(PendingDialog::New(RetrievalQuestion(static_cast<DefinitionList*>(model)),
                                          corvane::String::New(kConfirmText), cancel,
                                          OutcomeOptions(corvane::ClassOf<SetupFailureKind>()), completion));
    case kPurchaseDialog:
        return Request(PendingDialog::New(
            PurchaseQuestion(static_cast<ProductDefinition*>(model)),
            corvane::String::New(m_UiMode == FallbackStoreUiMode::ChooseOutcome ? kConfirmText : kBuyText), cancel,
            OutcomeOptions(corvane::ClassOf<PurchaseFailureKind>()), completion));
    default:
        GameLog::Error(DialogText(kUnknownKindError + std::to_string(dialogKind)));
        return Request(PendingDialog::New(nullptr, nullptr, nullptr, nullptr, completion));
    }
}

bool FallbackStoreDialog::Request(PendingDialog* request)
{
    if (IsShowingDialog())
        return false;
    m_Request = request;
    try
    {
        BuildDialog();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // A dialog that cannot be built (no prefab, a missing part) asks nothing: the question is
        // dropped, so the next one is not refused for good, and the caller goes ahead at once.
        GameLog::LogException(corvane::String::New(kBuildFailed), thrown.GetException());
        m_Request = nullptr;
        if (KestrumEngine::Object::op_Implicit(m_Instance))
            KestrumEngine::Object::Destroy(m_Instance);
        m_Instance = nullptr;
        return false;
    }
    return true;
}

KestrumEngine::GameObject* FallbackStoreDialog::Part(const char* path)
{
    KestrumEngine::GameObject* part =
        KestrumEngine::GameObject::Find(corvane::String::Concat(m_PathPrefix, corvane::String::New(path)));
    return KestrumEngine::Object::op_Implicit(part) ? part : nullptr;
}

void FallbackStoreDialog::BuildDialog()
{
    using namespace KestrumEngine;
    if (m_Request == nullptr)
    {
        GameLog::Error(corvane::String::Concat(System::Convert::ToString(this), corvane::String::New(kNoRequestError)));
        return;
    }
    if (!KestrumEngine::Object::op_Implicit(m_Prefab))
        m_Prefab = Resources::Load<GameObject>(corvane::String::New(kPrefabName));
    m_Instance = static_cast<GameObject*>(KestrumEngine::Object::Instantiate(&corvane::Required(m_Prefab)));
    m_Request->m_Owner = this;
    m_Instance->AddComponent<DialogLifetimeWatcher>()->m_OnDestroyed =
        DialogCall<System::Action>(m_Request, corvane::ClassOf<PendingDialog>(), "Abandon", 0);
    m_PathPrefix = corvane::String::Concat(m_Instance->get_name(), corvane::String::New(kPathSeparator));
    if (EventSystem::get_current() == nullptr)
    {
        m_CreatedEventSystem = GameObject::New(corvane::String::New(kEventSystemName));
        m_CreatedEventSystem->AddComponent<EventSystem>();
        m_CreatedEventSystem->AddComponent<StandaloneInputModule>();
        m_CreatedEventSystem->get_transform()->SetParent(m_Instance->get_transform());
    }

    Required<Text>(Part(kQuestionPath))->set_text(m_Request->m_Question);
    Required<Text>(Part(kOkLabelPath))->set_text(m_Request->m_OkText);
    Button* ok = Required<Button>(Part(kOkButtonPath));
    GameObject* cancelObject = Part(kCancelButtonPath);
    Button* cancel = cancelObject != nullptr ? cancelObject->GetComponent<Button>() : nullptr;
    if (GameObject* cancelLabel = Part(kCancelLabelPath))
        Required<Text>(cancelLabel)->set_text(m_Request->m_CancelText);
    GameObject* dropdownObject = Part(kDropdownPath);
    Dropdown* dropdown = dropdownObject != nullptr ? dropdownObject->GetComponent<Dropdown>() : nullptr;
    GameObject* container = Part(kDropdownContainerPath);
    if (dropdown != nullptr)
    {
        dropdown->ClearOptions();
        for (corvane::String* option : *m_Request->m_Options)
            dropdown->get_options()->Add(DropdownOption::New(option));
        if (m_Request->m_Options->get_Count() > 0)
            dropdown->set_value(0);
        m_SelectedOption = 0;
        dropdown->RefreshShownValue();
    }

    const corvane::Class& self = corvane::ClassOf<FallbackStoreDialog>();
    ok->get_onClick()->AddListener(DialogCall<ScriptEventCallback<>>(this, self, "OnOkClicked", 0));
    if (cancel != nullptr)
        cancel->get_onClick()->AddListener(DialogCall<ScriptEventCallback<>>(this, self, "OnCancelClicked", 0));
    if (dropdown != nullptr)
        dropdown->get_onValueChanged()->AddListener(
            DialogCall<ScriptEventCallback<int32_t>>(this, self, "OnOptionChanged", 1));

    // Mode 2 chooses the outcome in the list and confirms it; mode 1 confirms or refuses.
    if (m_UiMode == FallbackStoreUiMode::ChooseOutcome && cancel != nullptr)
    {
        cancel->get_onClick()->RemoveAllListeners();
        KestrumEngine::Object::Destroy(cancelObject);
    }
    else if (m_UiMode == FallbackStoreUiMode::ConfirmOrCancel && dropdown != nullptr)
    {
        dropdown->get_onValueChanged()->RemoveAllListeners();
        if (container != nullptr)
            KestrumEngine::Object::Destroy(container);
    }
}

void FallbackStoreDialog::OnOptionChanged(int32_t index)
{
    m_SelectedOption = index;
}

void FallbackStoreDialog::OnOkClicked()
{
    const bool yes = m_UiMode != FallbackStoreUiMode::ChooseOutcome || m_SelectedOption == 0;
    Answer(yes);
}

void FallbackStoreDialog::OnCancelClicked()
{
    Answer(false);
}

void FallbackStoreDialog::Answer(bool yes)
{
    // The question stays open while its answer runs: what that asks goes ahead at once.
    if (m_Request != nullptr && m_Request->m_Completion != nullptr)
        m_Request->m_Completion->Invoke(yes, std::max(0, m_SelectedOption - 1));
    Close();
}

void FallbackStoreDialog::ClearRequest()
{
    m_Request = nullptr;
}

void FallbackStoreDialog::Close()
{
    using namespace KestrumEngine;
    ClearRequest();
    if (!KestrumEngine::Object::op_Implicit(m_Instance))
        return;
    if (GameObject* okObject = Part(kOkButtonPath))
        if (Button* ok = okObject->GetComponent<Button>())
            ok->get_onClick()->RemoveAllListeners();
    if (GameObject* cancelObject = Part(kCancelButtonPath))
        if (Button* cancel = cancelObject->GetComponent<Button>())
            cancel->get_onClick()->RemoveAllListeners();
    if (GameObject* dropdownObject = Part(kDropdownPath))
        if (Dropdown* dropdown = dropdownObject->GetComponent<Dropdown>())
            dropdown->get_onValueChanged()->RemoveAllListeners();
    KestrumEngine::Object::Destroy(m_Instance);
    m_Instance = nullptr;
}

namespace
{
// The store module makes its asking fallback store here. Installed before main: the game is linked whole, so every
// program with the request has this answer too.
struct FallbackDialogRequestsRegistrar
{
    FallbackDialogRequestsRegistrar()
    {
        ViewRequests::answers.makeFallbackStoreDialog = [](FallbackStoreUiMode mode) -> FallbackStore* {
            return FallbackStoreDialog::New(mode);
        };
    }
} s_FallbackDialogRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(PendingDialog, GameAssembly, "", "PendingDialog", corvane::kClassPublic,
                     CORVANE_FIELD(m_Question, corvane::kFieldPublic), CORVANE_FIELD(m_OkText, corvane::kFieldPublic),
                     CORVANE_FIELD(m_CancelText, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Options, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Completion, corvane::kFieldPublic), CORVANE_FIELD(m_Owner, corvane::kFieldPublic),
                     CORVANE_METHOD(Abandon))
CORVANE_DEFINE_CLASS(DialogLifetimeWatcher, GameAssembly, "", "DialogLifetimeWatcher", corvane::kClassPublic,
                     CORVANE_FIELD(m_OnDestroyed, corvane::kFieldPrivate), CORVANE_METHOD(OnDestroy))
CORVANE_DEFINE_CLASS(FallbackStoreDialog, GameAssembly, "", "FallbackStoreDialog", corvane::kClassPublic,
                     CORVANE_FIELD(m_Request, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_SelectedOption, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Prefab, corvane::kFieldPrivate), CORVANE_FIELD(m_Instance, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CreatedEventSystem, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PathPrefix, corvane::kFieldPrivate), CORVANE_METHOD(OnOkClicked),
                     CORVANE_METHOD(OnCancelClicked), CORVANE_METHOD(OnOptionChanged), CORVANE_METHOD(ClearRequest))

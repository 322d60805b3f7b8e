// The message dialog over a running engine: its texts and button row from the data, the answers
// of button presses and of the escape key over data variants, the request queue, the host.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Presentation/MessageDialogData.h"
#include "Game/Views/Presentation/MessageDialogHost.h"
#include "Game/Views/SaveData/MessageDialog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Screens/KitButtonContainer.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace message_dialog_tests
{
// Hears the dialog's answers, as a callback and as the broadcast to the root objects.
class DialogAnswerNotes : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DialogAnswerNotes, KestrumEngine::CorvaneBehaviour)
    void Answered(MessageDialogResult* result) { s_Answers.push_back(result->index); }
    // The dialog's broadcast reaches this method by its name, not through a delegate, so the name
    // must stay as the dialog sends it.
    void OnMessageDialogResult(MessageDialogResult* result) { s_Broadcasts.push_back(result->index); }
    // Answers and broadcasts are kept apart, so a test can tell which of the two ways an answer
    // took.
    static inline std::vector<int> s_Answers;
    static inline std::vector<int> s_Broadcasts;
};
}

// Both methods are reached by name, Answered through FindMethod and the other through the
// broadcast, so both have to be listed.
CORVANE_DEFINE_CLASS(message_dialog_tests::DialogAnswerNotes, GameAssembly, "Tests", "DialogAnswerNotes",
                     corvane::kClassPublic, CORVANE_METHOD(Answered), CORVANE_METHOD(OnMessageDialogResult))

namespace message_dialog_tests
{
using KestrumEngine::GameObject;

corvane::String* DialogText(const char* text)
{
    return corvane::String::New(text);
}

// A label whose text was never set reads as an empty string, so a comparison fails cleanly instead
// of reading through null.
std::string LabelText(UILabel* label)
{
    return label->get_text() == nullptr ? std::string() : label->get_text()->ToUtf8();
}

class MessageDialogTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        // Requests, the host instance and the heard answers are static and could come from an
        // earlier test.
        ResetDialogState();
        auto* texts = Localization::Texts::New();
        texts->set_Item(DialogText(MessageDialogData::kDefaultButtonKey), DialogText("OK"));
        texts->set_Item(DialogText("dialog.title"), DialogText("Shop closed"));
        // The $1 is the place of the request's first argument.
        texts->set_Item(DialogText("dialog.body"), DialogText("Back in $1 minutes"));
        texts->set_Item(DialogText("dialog.yes"), DialogText("Yes"));
        texts->set_Item(DialogText("dialog.no"), DialogText("No"));
        texts->set_Item(DialogText("dialog.later"), DialogText("Later"));
        kestrum::test::UseLocalizedTexts(texts);
        m_Notes = NewHost("Notes")->AddComponent<DialogAnswerNotes>();
        // The template has to exist before the dialog, as NewDialog hands it over.
        m_Prefab = NewButtonPrefab();
        // The object bears the same name that Open passes to ScreenBase::Show.
        m_Dialog = NewDialog("MessageDialog");
    }
    void TearDown() override
    {
        ResetDialogState();
        kestrum::test::ForgetLocalization();
        KitSceneTest::TearDown();
    }
    // Also run before the base teardown, so no static pointer is left to an object that goes with
    // the scene. After the queue is dropped, get_Requests still hands out a list to add to.
    static void ResetDialogState()
    {
        ScreenBase::ResetAll();
        MessageDialog::s_Requests = nullptr;
        MessageDialogHost::s_Instance = nullptr;
        DialogAnswerNotes::s_Answers.clear();
        DialogAnswerNotes::s_Broadcasts.clear();
    }
    // A button with a collider and a label child, kept as the template of the dialog's buttons.
    KitButton* NewButtonPrefab()
    {
        GameObject* object = NewHost("Button Template");
        object->AddComponent<KestrumEngine::BoxCollider>();
        auto* button = object->AddComponent<KitButton>();
        GameObject* label = NewHost("Label");
        // The label sits below the button, where the tests look for it in the finished buttons
        // with GetComponentInChildren.
        label->get_transform()->SetParent(object->get_transform());
        label->AddComponent<UILabel>();
        return button;
    }
    MessageDialog* NewDialog(const char* name)
    {
        GameObject* object = NewHost(name);
        // Kept inactive while its parts are added, so the dialog first wakes with its labels,
        // button row and close control in place.
        object->SetActive(false);
        object->AddComponent<KitPanel>();
        auto* dialog = object->AddComponent<MessageDialog>();
        dialog->buttonPrefab = m_Prefab;
        dialog->titleLabel = NewChild(object, "Title")->AddComponent<UILabel>();
        dialog->bodyLabel = NewChild(object, "Body")->AddComponent<UILabel>();
        dialog->buttonContainer = NewChild(object, "Buttons")->AddComponent<KitButtonContainer>();
        dialog->closeControl = NewChild(object, "Close");
        object->SetActive(true);
        return dialog;
    }
    GameObject* NewChild(GameObject* parent, const char* name)
    {
        GameObject* child = NewHost(name);
        child->get_transform()->SetParent(parent->get_transform());
        return child;
    }
    // Takes text keys, not texts. No keys give an array of length zero, not null, and fields not
    // set here, such as closeAfterLast and closable, keep the data's defaults.
    static MessageDialogData* NewData(const std::vector<const char*>& buttonKeys)
    {
        auto* data = KestrumEngine::ScriptableObject::CreateInstance<MessageDialogData>();
        data->title = LocalizedString::New(DialogText("dialog.title"));
        data->body = LocalizedString::New(DialogText("dialog.body"));
        data->buttons = corvane::Array<LocalizedString*>::New(static_cast<int64_t>(buttonKeys.size()));
        for (size_t i = 0; i < buttonKeys.size(); ++i)
            (*data->buttons)[i] = LocalizedString::New(DialogText(buttonKeys[i]));
        return data;
    }
    // Binds Answered to the notes object; the name and the single parameter have to match the
    // method.
    MessageDialogAnswer* AnswerNotes()
    {
        return static_cast<MessageDialogAnswer*>(
            System::MulticastDelegate::New(corvane::ClassOf<MessageDialogAnswer>(), m_Notes,
                                           *corvane::ClassOf<DialogAnswerNotes>().FindMethod("Answered", 1)));
    }
    // Queues the request and shows the dialog as the host does.
    void Open(MessageDialogData* data, corvane::Array<corvane::Object*>* arguments = nullptr)
    {
        // The request goes in first because the dialog takes its data from the queue when it is
        // shown.
        MessageDialog::get_Requests()->Add(MessageDialogRequest::New(data, AnswerNotes(), arguments));
        ScreenBase::Show(DialogText("MessageDialog"), nullptr);
    }
    // Clicks through the button's event listener, so the dialog has to recognise the button by
    // itself. The index is not checked: the dialog must have been shown and the index lie within
    // its row.
    void Press(int index)
    {
        KitEventListener::Get((*m_Dialog->createdButtons)[static_cast<size_t>(index)]->get_gameObject())
            ->OnPointerClick();
    }
    void PressEscape()
    {
        (*m_Input)->SetKeyState(MessageDialog::kEscapeKey, true);
        // The key is down for this frame; it is then released and another frame runs, so that the
        // next call counts as a new press.
        m_Loop->RunFrame();
        (*m_Input)->InputEndFrame();
        (*m_Input)->SetKeyState(MessageDialog::kEscapeKey, false);
        m_Loop->RunFrame();
    }
    // Before the dialog has built its first row the array is null, which counts as no buttons.
    int ButtonCount() { return m_Dialog->createdButtons == nullptr ? 0 : m_Dialog->createdButtons->get_Length(); }
    // Asks for both the dialog's own state and the object being active, so a dialog that reports
    // open but is hidden does not pass.
    bool IsOpen() { return m_Dialog->get_IsOpen() && m_Dialog->get_gameObject()->get_activeSelf(); }

    DialogAnswerNotes* m_Notes = nullptr;
    KitButton* m_Prefab = nullptr;
    MessageDialog* m_Dialog = nullptr;
};

TEST_F(MessageDialogTest, DefaultDataShowsOneOkButtonThatAnswersZeroAndCloses)
{
    // Made without NewData, so the button comes from the data's defaults, labelled with the text
    // of the default key.
    auto* data = KestrumEngine::ScriptableObject::CreateInstance<MessageDialogData>();
    Open(data);
    ASSERT_TRUE(IsOpen());
    ASSERT_EQ(ButtonCount(), 1);
    EXPECT_EQ(LabelText((*m_Dialog->createdButtons)[0]->get_gameObject()->GetComponentInChildren<UILabel>()), "OK");
    EXPECT_EQ((*m_Dialog->createdButtons)[0]->get_transform()->get_parent(),
              m_Dialog->buttonContainer->get_transform());

    Press(0);
    // One press reaches the listener both ways, through the callback and through the broadcast.
    // The only button is also the last, so it closes the dialog.
    EXPECT_EQ(DialogAnswerNotes::s_Answers, std::vector<int>{0});
    EXPECT_EQ(DialogAnswerNotes::s_Broadcasts, std::vector<int>{0});
    EXPECT_FALSE(IsOpen());
}

TEST_F(MessageDialogTest, ButtonPressesAnswerTheirIndexAndOnlyTheLastClosesWhenTheDataSaysSo)
{
    // With three buttons the last has index 2. Pressing it closes the dialog if closeAfterLast is
    // set; indexes 0 and 1 leave it open either way, and without the setting so does 2.
    const struct
    {
        bool closeAfterLast;
        int pressed;
        bool closes;
    } cases[] = {
        {true, 0, false}, {true, 1, false}, {true, 2, true}, {false, 2, false}, {false, 0, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.closeAfterLast) + " pressed " + std::to_string(row.pressed));
        DialogAnswerNotes::s_Answers.clear();
        MessageDialogData* data = NewData({"dialog.yes", "dialog.no", "dialog.later"});
        data->closeAfterLast = row.closeAfterLast;
        Open(data);
        ASSERT_EQ(ButtonCount(), 3);
        Press(row.pressed);
        EXPECT_EQ(DialogAnswerNotes::s_Answers, std::vector<int>{row.pressed});
        EXPECT_EQ(IsOpen(), !row.closes);
        // A dialog left open would go on showing this row's data, so it is closed before the next
        // request is queued.
        if (IsOpen())
            m_Dialog->Close();
    }
}

TEST_F(MessageDialogTest, TextsComeFromTheDataAndTheButtonsAreLabelledInTheirOrder)
{
    MessageDialogData* data = NewData({"dialog.yes", "dialog.no", "dialog.later"});
    // The argument fills the $1 of the body: "Back in $1 minutes" becomes "Back in 5 minutes".
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = DialogText("5");
    Open(data, arguments);
    EXPECT_EQ(LabelText(m_Dialog->titleLabel), "Shop closed");
    EXPECT_EQ(LabelText(m_Dialog->bodyLabel), "Back in 5 minutes");
    const char* expected[] = {"Yes", "No", "Later"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LabelText((*m_Dialog->createdButtons)[static_cast<size_t>(i)]
                                ->get_gameObject()
                                ->GetComponentInChildren<UILabel>()),
                  expected[i]);
    EXPECT_EQ(m_Dialog->buttonContainer->get_PlacedCount(), 3);
    m_Dialog->Close();

    // Raw labels show the keys; a second request replaces the buttons of the first.
    data->rawLabels = true;
    // Opened without arguments this time, so the $1 stays as written. The body is still
    // translated: rawLabels changes only the buttons.
    Open(data);
    EXPECT_EQ(LabelText(m_Dialog->bodyLabel), "Back in $1 minutes");
    EXPECT_EQ(LabelText((*m_Dialog->createdButtons)[1]->get_gameObject()->GetComponentInChildren<UILabel>()),
              "dialog.no");
    // Three and not six: the first request's buttons no longer count in the row.
    EXPECT_EQ(m_Dialog->buttonContainer->get_PlacedCount(), 3);
}

TEST_F(MessageDialogTest, EscapePressesTheCancelButtonOnlyWhenTheDataNamesOneTheButtonsReach)
{
    // Escape acts as a press of the named button, with the same consequences: index 0 answers and
    // leaves the dialog open, while index 2 is the last and closes it. Without a button to press
    // it neither answers nor closes.
    const struct
    {
        int cancelIndex;
        std::vector<int> answers;
        bool staysOpen;
    } cases[] = {
        {0, {0}, true},
        {2, {2}, false},
        {-1, {}, true},
        // Beyond the buttons: treated as none.
        {3, {}, true},
        {40, {}, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.cancelIndex);
        // The answers are static and would otherwise add up over the rows.
        DialogAnswerNotes::s_Answers.clear();
        MessageDialogData* data = NewData({"dialog.yes", "dialog.no", "dialog.later"});
        data->cancelIndex = row.cancelIndex;
        Open(data);
        PressEscape();
        EXPECT_EQ(DialogAnswerNotes::s_Answers, row.answers);
        EXPECT_EQ(IsOpen(), row.staysOpen);
        if (IsOpen())
            m_Dialog->Close();
    }
}

TEST_F(MessageDialogTest, BackPressesTheCancelButtonAndClosesOrWithoutOneOnlyCloses)
{
    // Index 1 is a button that does not close by itself, so the dialog closing there is the work
    // of OnBack. Index 3 lies past the three buttons and counts like -1.
    for (int cancelIndex : {1, -1, 3})
    {
        SCOPED_TRACE(cancelIndex);
        DialogAnswerNotes::s_Answers.clear();
        MessageDialogData* data = NewData({"dialog.yes", "dialog.no", "dialog.later"});
        data->cancelIndex = cancelIndex;
        Open(data);
        m_Dialog->OnBack();
        // Without a reachable cancel button the dialog closes silently, and the callback hears
        // nothing.
        EXPECT_EQ(DialogAnswerNotes::s_Answers, cancelIndex == 1 ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_FALSE(IsOpen());
    }
}

TEST_F(MessageDialogTest, DataWithoutButtonsLaysOutAnEmptyRowAndEscapeCannotAnswer)
{
    // Two buttons are shown first, so the empty data has to clear a row that was filled.
    Open(NewData({"dialog.yes", "dialog.no"}));
    m_Dialog->Close();
    Open(NewData({}));
    EXPECT_EQ(ButtonCount(), 0);
    EXPECT_EQ(m_Dialog->buttonContainer->get_PlacedCount(), 0);
    PressEscape();
    EXPECT_TRUE(DialogAnswerNotes::s_Answers.empty());
    // With no button to press, escape leaves the dialog as it is; it does not act as a close.
    EXPECT_TRUE(IsOpen());
}

TEST_F(MessageDialogTest, AnObjectThatIsNoneOfTheButtonsAnswersMinusOne)
{
    Open(NewData({"dialog.yes", "dialog.no"}));
    // A live object that is not in the row and a null object are treated alike: each is answered
    // with -1, and neither closes the dialog.
    m_Dialog->OnButtonPressed(m_Notes->get_gameObject());
    m_Dialog->OnButtonPressed(nullptr);
    EXPECT_EQ(DialogAnswerNotes::s_Answers, (std::vector<int>{-1, -1}));
    EXPECT_TRUE(IsOpen());
}

TEST_F(MessageDialogTest, TakingFromAnEmptyQueueKeepsWhatTheDialogShows)
{
    MessageDialogData* data = NewData({"dialog.yes"});
    Open(data);
    // Noted because taking a request can raise the panel; a call that finds the queue empty must
    // not do so.
    const int depth = m_Dialog->GetComponent<KitPanel>()->get_panelDepth();
    // Showing the dialog already took the only request, so this call meets an empty queue.
    m_Dialog->TakeRequest();
    EXPECT_EQ(m_Dialog->currentData, data);
    EXPECT_EQ(ButtonCount(), 1);
    EXPECT_EQ(m_Dialog->GetComponent<KitPanel>()->get_panelDepth(), depth);
    EXPECT_EQ(ErrorsContaining(""), 0);
}

TEST_F(MessageDialogTest, QueuedRequestsAreAnsweredOneAtATimeTheFirstRaisedOverTheOthers)
{
    MessageDialogData* first = NewData({"dialog.yes"});
    MessageDialogData* second = NewData({"dialog.no"});
    // Both requests are queued before the dialog is shown, so the second is waiting while the
    // first is on screen.
    MessageDialog::get_Requests()->Add(MessageDialogRequest::New(first, AnswerNotes(), nullptr));
    MessageDialog::get_Requests()->Add(MessageDialogRequest::New(second, AnswerNotes(), nullptr));
    ScreenBase::Show(DialogText("MessageDialog"), nullptr);
    EXPECT_EQ(m_Dialog->currentData, first);
    EXPECT_EQ(m_Dialog->GetComponent<KitPanel>()->get_panelDepth(), 1);
    // FindOpen goes by the data on show; a request still in the queue does not count as open.
    EXPECT_EQ(MessageDialog::FindOpen(first), m_Dialog);
    EXPECT_EQ(MessageDialog::FindOpen(second), nullptr);

    // Showing it again while it is open does not drop the request it shows.
    ScreenBase::Show(DialogText("MessageDialog"), nullptr);
    EXPECT_EQ(m_Dialog->currentData, first);

    // The single button is also the last and would close the dialog, but a request is waiting: the
    // dialog stays open and takes that one instead.
    Press(0);
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(m_Dialog->currentData, second);
    // The queue is empty now, so the same press closes the dialog.
    Press(0);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(DialogAnswerNotes::s_Answers, (std::vector<int>{0, 0}));
}

TEST_F(MessageDialogTest, DataThatIsNotClosableHidesTheCloseControlAndIgnoresItsClick)
{
    MessageDialogData* data = NewData({"dialog.yes", "dialog.no"});
    data->closable = false;
    Open(data);
    EXPECT_FALSE(m_Dialog->closeControl->get_activeSelf());
    // The click is sent although the control is hidden, to show that the dialog itself refuses it
    // and does not rely on the control being out of sight.
    KitEventListener::Get(m_Dialog->closeControl)->OnPointerClick();
    EXPECT_TRUE(IsOpen());
    // Only the user's close control is barred; closing from code still works.
    m_Dialog->Close();

    // This data keeps the default for closable, so the control hidden by the last request has to
    // come back.
    Open(NewData({"dialog.yes", "dialog.no"}));
    EXPECT_TRUE(m_Dialog->closeControl->get_activeSelf());
    KitEventListener::Get(m_Dialog->closeControl)->OnPointerClick();
    EXPECT_FALSE(IsOpen());
}

TEST_F(MessageDialogTest, ShowGoesThroughTheOneLiveHost)
{
    MessageDialogData* data = NewData({"dialog.yes"});
    // No host: nothing is queued or shown.
    MessageDialog::Show(data);
    // A request queued without a host would lie there and turn up with a later dialog, so the
    // queue must stay empty.
    EXPECT_EQ(MessageDialog::get_Requests()->get_Count(), 0);
    EXPECT_FALSE(IsOpen());

    MessageDialogHost* host = NewHost("Host")->AddComponent<MessageDialogHost>();
    // The second host gives way: it destroys itself, and the first stays the instance.
    MessageDialogHost* second = NewHost("Second Host")->AddComponent<MessageDialogHost>();
    // The frame lets the hosts start and the destruction take effect before the two checks.
    m_Loop->RunFrame();
    EXPECT_EQ(MessageDialogHost::get_Instance(), host);
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(second));

    // Without data: an error, nothing queued or shown.
    MessageDialog::Show(nullptr, AnswerNotes());
    EXPECT_EQ(ErrorsContaining(MessageDialogHost::kNoDataMessage), 1);
    EXPECT_EQ(MessageDialog::get_Requests()->get_Count(), 0);
    EXPECT_FALSE(IsOpen());

    MessageDialog::Show(data, AnswerNotes());
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(m_Dialog->currentData, data);
    // The host closes the dialog it showed, without a button being pressed.
    host->Close();
    EXPECT_FALSE(IsOpen());
}
}

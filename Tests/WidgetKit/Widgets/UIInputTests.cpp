/*
 * Drives text fields by direct calls of the filter and edit methods, by a key state that Update
 * reads, by the shell's on-screen keyboard and by stored preferences. NewField builds a field with
 * its label and a probe; options are set after it and before the first frame, because starting
 * reads the key, the filter and the initial text. FocusAndOpen opens the keyboard, and a frame
 * after KeyboardSetText carries the text into the value, the label and the callbacks. Focus,
 * keyboard and current field are static and preferences outlive a scene, so the fixture clears
 * them before and after each test.
 */
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Input/TouchScreenKeyboard.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/EventDelegateArgument.h"
#include "WidgetKit/Input/KitKeyNavigation.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/UIInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui_input_tests
{
using KestrumEngine::PlayerPrefs;

corvane::String* InputText(const char* text)
{
    return corvane::String::New(text);
}

// A null string becomes "<null>", so a comparison with "" tells an empty value from a missing one.
std::string Utf8Of(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string("<null>");
}

// Notes the field's submit and change callbacks; one callback sets another field's value.
class InputCallbackProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(InputCallbackProbe, KestrumEngine::CorvaneBehaviour)

    void Submitted() { calls.push_back("submit:" + Utf8Of(UIInput::current->get_value())); }
    // The value is read through UIInput::current, not through a stored field, so each noted call
    // also shows that current was set while the callback ran.
    void Changed() { calls.push_back("change:" + Utf8Of(UIInput::current->get_value())); }
    void ChangeOther()
    {
        calls.push_back("change-other");
        other->set_value(InputText("nested"));
    }

    // ChangeOther uses this without a null check, so it has to be set before a change can reach
    // that callback.
    UIInput* other = nullptr;
    // All probes write to this one list, so it shows the order of calls across fields, and a call
    // from a field that should be silent shows up too.
    static inline std::vector<std::string> calls;
};

// A field on its own object editing a single-line label of the synthetic font, on the phone's
// platform code, so focusing opens the shell's on-screen keyboard.
class UIInputTest : public kestrum::test::KitTextScene
{
protected:
    void SetUp() override
    {
        KitTextScene::SetUp();
        ResetInputState();
        InputCallbackProbe::calls.clear();
        // Preferences are stored outside the scene. A value left by an earlier run would be loaded
        // when the field starts and would change what the test sees.
        PlayerPrefs::DeleteKey(InputText(kKey));
    }
    void TearDown() override
    {
        PlayerPrefs::DeleteKey(InputText(kKey));
        // The shell's keyboard is closed before the pointer to it is cleared and before the scene
        // with its field is torn down.
        KeyboardHide();
        ResetInputState();
        KitTextScene::TearDown();
    }
    // These statics point at objects of a scene. Tests that build several fields in a loop call
    // this too, so that a new field does not inherit the focus or keyboard of the one before.
    static void ResetInputState()
    {
        UIInput::current = nullptr;
        UIInput::focused = nullptr;
        UIInput::keyboard = nullptr;
        UIInput::awaitingKeyboard = false;
        UIInput::scrollStart = 0;
        UICamera::selection = nullptr;
        UICamera::activePointer = nullptr;
    }
    UIInput* NewField(const char* placeholder, bool multiLine = false)
    {
        // The label's first text serves as the placeholder: the field takes it over when it starts
        // and shows it while the value is empty.
        UILabel* label = NewLabel("Shown", placeholder);
        label->set_multiLine(multiLine);
        auto* field = NewHost("Field")->AddComponent<UIInput>();
        field->targetLabel = label;
        // m_Probe names the probe of the newest field alone. A test with two fields has to fetch
        // the first one's probe from its object.
        m_Probe = field->get_gameObject()->AddComponent<InputCallbackProbe>();
        EventDelegate::Add(field->submitCallbacks, EventDelegate::New(m_Probe, InputText("Submitted")));
        EventDelegate::Add(field->changeCallbacks, EventDelegate::New(m_Probe, InputText("Changed")));
        return field;
    }
    // The focus, then frames until the keyboard is open and shown.
    void FocusAndOpen(UIInput* field)
    {
        // The focus alone opens nothing. The first frame asks for the keyboard, the deferred show
        // then runs as the shell would run it, and the second frame lets the field notice that it
        // is up.
        field->set_isSelected(true);
        m_Loop->RunFrame();
        PlayerRunDeferredKeyboardShow();
        m_Loop->RunFrame();
    }
    // Reads what the label displays, which differs from the value while a placeholder or a masked
    // secret is shown.
    std::string Shown(UIInput* field) { return Utf8Of(field->targetLabel->get_text()); }

    static constexpr const char* kKey = "tests.input.value";
    InputCallbackProbe* m_Probe = nullptr;
};

TEST_F(UIInputTest, FiltersAcceptChangeOrRefuseEachCharacter)
{
    // Each row asks about one character typed into a given text. The outcome depends on what
    // surrounds it: a second point, a second apostrophe or a second space in a row is refused
    // although the first was accepted.
    const struct
    {
        UIInput::CharFilter filter;
        const char* before;
        // The insertion point counts as well as the text. A minus is accepted at index 0 of "",
        // but refused at index 1 of "1", and also at index 0 of "-", which has one already.
        int32_t index;
        char16_t typed;
        // Zero means the character is refused. A result that differs from the typed character
        // means it was changed: LowerLogin turns Q into q, and PersonName raises the first letter
        // of a word and lowers the O after J.
        char16_t result;
    } cases[] = {
        {UIInput::CharFilter::NoFilter, "", 0, u'%', u'%'},
        {UIInput::CharFilter::Digits, "", 0, u'-', u'-'},
        {UIInput::CharFilter::Digits, "-", 0, u'-', 0},
        {UIInput::CharFilter::Digits, "1", 1, u'-', 0},
        {UIInput::CharFilter::Digits, "-", 1, u'5', u'5'},
        {UIInput::CharFilter::Digits, "", 0, u'a', 0},
        {UIInput::CharFilter::Digits, "", 0, u'.', 0},
        {UIInput::CharFilter::DecimalNumber, "1", 1, u'.', u'.'},
        {UIInput::CharFilter::DecimalNumber, "1.5", 3, u'.', 0},
        {UIInput::CharFilter::DecimalNumber, "", 0, u'-', u'-'},
        {UIInput::CharFilter::LettersDigits, "", 0, u'Q', u'Q'},
        {UIInput::CharFilter::LettersDigits, "", 0, u'_', 0},
        {UIInput::CharFilter::LowerLogin, "", 0, u'Q', u'q'},
        {UIInput::CharFilter::LowerLogin, "", 0, u'7', u'7'},
        {UIInput::CharFilter::LowerLogin, "", 0, u'-', 0},
        {UIInput::CharFilter::PersonName, "", 0, u'j', u'J'},
        {UIInput::CharFilter::PersonName, "J", 1, u'O', u'o'},
        {UIInput::CharFilter::PersonName, "Joe", 3, u' ', u' '},
        {UIInput::CharFilter::PersonName, "Joe ", 4, u' ', 0},
        {UIInput::CharFilter::PersonName, "Joe ", 4, u's', u'S'},
        {UIInput::CharFilter::PersonName, "O", 1, u'\'', u'\''},
        {UIInput::CharFilter::PersonName, "O'N", 3, u'\'', 0},
        {UIInput::CharFilter::PersonName, "O'", 2, u'B', u'B'},
        {UIInput::CharFilter::PersonName, "", 0, u'3', 0},
    };
    UIInput* field = NewField("");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "filter " << static_cast<int>(c.filter) << " after '" << c.before
                                        << "' typing " << static_cast<int>(c.typed));
        field->charFilter = static_cast<int32_t>(c.filter);
        // FilterChar is asked directly, so the field's own value plays no part. The casts make a
        // failure print character codes.
        EXPECT_EQ(static_cast<int>(field->FilterChar(InputText(c.before), c.index, c.typed)),
                  static_cast<int>(c.result));
    }
}

TEST_F(UIInputTest, WholeTextsAreFilteredAndCutToTheLimit)
{
    UIInput* field = NewField("");
    field->maxChars = 3;
    EXPECT_EQ(Utf8Of(field->FilterText(InputText("abcdef"))), "abc");
    field->charFilter = static_cast<int32_t>(UIInput::CharFilter::Digits);
    // Filtering comes before cutting: a1b2c3d4 gives 1234 and then 123. Cutting to three
    // characters first would leave a1b and so just 1.
    EXPECT_EQ(Utf8Of(field->FilterText(InputText("a1b2c3d4"))), "123") << "the first three accepted characters";
    field->charFilter = static_cast<int32_t>(UIInput::CharFilter::PersonName);
    // A limit of 0 means no limit. The name filter sees the text built so far, so the second space
    // is dropped and the s after the remaining one becomes a capital.
    field->maxChars = 0;
    EXPECT_EQ(Utf8Of(field->FilterText(InputText("joe  s"))), "Joe S");
    // A null text gives an empty string, so callers need not check the result for null.
    EXPECT_EQ(Utf8Of(field->FilterText(nullptr)), "");
}

TEST_F(UIInputTest, InsertingStopsAtTheLimitAndBackspaceAtTheStartChangesNothing)
{
    UIInput* field = NewField("");
    field->maxChars = 5;
    field->set_value(InputText("abc"));
    // The focus is assigned directly, which lets the edit methods be tested without opening a
    // keyboard.
    UIInput::focused = field;
    field->selStart = field->selEnd = 3;
    // Three of five places are taken, so two of the four characters fit: abc and de. The caret
    // ends behind the last one inserted, at 5.
    field->InsertText(InputText("defg"));
    EXPECT_EQ(Utf8Of(field->get_value()), "abcde");
    EXPECT_EQ(field->selEnd, 5);

    field->selStart = field->selEnd = 0;
    field->DeleteBack();
    EXPECT_EQ(Utf8Of(field->get_value()), "abcde");
    // With the caret at 2 the character at index 1 goes, abcde becomes acde, and the caret follows
    // to 1.
    field->selStart = field->selEnd = 2;
    field->DeleteBack();
    EXPECT_EQ(Utf8Of(field->get_value()), "acde");
    EXPECT_EQ(field->selEnd, 1);
    // A selection is replaced by the inserted text.
    field->selStart = 1;
    // The selection from 1 up to but not including 3 covers c and d in acde, so inserting X gives
    // aXe.
    field->selEnd = 3;
    field->InsertText(InputText("X"));
    EXPECT_EQ(Utf8Of(field->get_value()), "aXe");
}

TEST_F(UIInputTest, TheKeyboardOpensAFrameAfterTheFocusAndItsTextBecomesTheValue)
{
    UIInput* field = NewField("Your name");
    field->prefsKey = InputText(kKey);
    // This frame starts the field, so the placeholder is taken over before the focus arrives.
    m_Loop->RunFrame();
    EXPECT_EQ(Shown(field), "Your name") << "the placeholder while empty";

    field->set_isSelected(true);
    // Update is called by hand so that it runs in the same frame as the focus. RunFrame would
    // already begin the next frame, in which opening is allowed.
    field->Update();
    EXPECT_EQ(UIInput::keyboard, nullptr) << "not in the frame the focus began";
    m_Loop->RunFrame();
    ASSERT_NE(UIInput::keyboard, nullptr);
    EXPECT_TRUE(UIInput::awaitingKeyboard);
    // Until the deferred show has run, the keyboard exists but is not up, which is the state
    // awaitingKeyboard marks.
    PlayerRunDeferredKeyboardShow();
    m_Loop->RunFrame();
    EXPECT_FALSE(UIInput::awaitingKeyboard);

    KeyboardSetText("Ann");
    m_Loop->RunFrame();
    EXPECT_EQ(Utf8Of(field->get_value()), "Ann");
    EXPECT_EQ(Shown(field), "Ann");
    EXPECT_FALSE(PlayerPrefs::HasKey(InputText(kKey))) << "not stored while focused";

    // Done is handled by the next frame: it submits, stores the value, drops the keyboard and
    // gives up the selection. The text had already arrived as a change, so submitting adds no
    // second change report.
    KeyboardDelegate::Instance().textInputDone();
    m_Loop->RunFrame();
    EXPECT_EQ(UIInput::keyboard, nullptr);
    EXPECT_FALSE(field->get_isSelected());
    EXPECT_EQ(Utf8Of(PlayerPrefs::GetString(InputText(kKey))), "Ann");
    EXPECT_EQ(InputCallbackProbe::calls, (std::vector<std::string>{"change:Ann", "submit:Ann"}));
}

TEST_F(UIInputTest, ACancelledKeyboardClosesWithoutSubmitting)
{
    UIInput* field = NewField("");
    FocusAndOpen(field);
    KeyboardSetText("draft");
    m_Loop->RunFrame();
    // Cancelling puts back the text the keyboard opened with, here the empty one. That is a change
    // from draft, so a second change is reported, but no submit follows.
    KeyboardDelegate::Instance().textInputCancel();
    m_Loop->RunFrame();
    EXPECT_FALSE(field->get_isSelected());
    EXPECT_EQ(Utf8Of(field->get_value()), "") << "the keyboard gave back the text it opened with";
    EXPECT_EQ(InputCallbackProbe::calls, (std::vector<std::string>{"change:draft", "change:"}))
        << "no submit; the start of a field without a value reports no change";
}

TEST_F(UIInputTest, AHiddenKeyboardLineSelectsAllOnFocusOnlyWhenAsked)
{
    for (const bool selectAll : {true, false})
    {
        SCOPED_TRACE(selectAll);
        ResetInputState();
        UIInput* field = NewField("");
        field->hideKeyboardText = true;
        field->selectAllOnFocus = selectAll;
        // The value is set before the focus, because the selection is made when the field opens.
        // With four characters the caret stands at 4, and selecting all moves just the other end
        // to 0.
        field->set_value(InputText("word"));
        FocusAndOpen(field);
        ASSERT_TRUE(field->get_keyboardTextHidden());
        EXPECT_EQ(field->get_selectionFrom(), selectAll ? 0 : 4);
        EXPECT_EQ(field->get_caretIndex(), 4);
        EXPECT_EQ(KeyboardGetText(), "|") << "the keyboard line holds the sentinel";
        // Giving up the focus ends this round's editing before the next round builds its own
        // field.
        field->Unfocus();
    }
}

TEST_F(UIInputTest, AHiddenKeyboardLineTypesAndDeletesThroughTheSentinel)
{
    UIInput* field = NewField("");
    field->hideKeyboardText = true;
    // With everything selected the typed c would replace ab. Turning that off leaves the caret at
    // the end, so c is appended.
    field->selectAllOnFocus = false;
    field->set_value(InputText("ab"));
    FocusAndOpen(field);
    // The field's own text is not on the keyboard line. What follows the sentinel is taken as
    // newly typed, and the line is then set back to the sentinel for the next key.
    KeyboardSetText("|c");
    m_Loop->RunFrame();
    EXPECT_EQ(Utf8Of(field->get_value()), "abc");
    EXPECT_EQ(KeyboardGetText(), "|");
    // Removing the sentinel is how a backspace is noticed. On a line that was already empty, a
    // backspace would change nothing that could be seen.
    KeyboardSetText("");
    m_Loop->RunFrame();
    EXPECT_EQ(Utf8Of(field->get_value()), "ab") << "an emptied line is a backspace";
}

TEST_F(UIInputTest, ReturnSubmitsUnlessTheLabelTakesANewLine)
{
    // ByLabel breaks the line when the label is multi-line and no filter is set, and submits
    // otherwise. The two explicit actions override the label: BreakLine breaks even on a
    // single-line label, SubmitText submits even on a multi-line one.
    const struct
    {
        bool multiLine;
        UIInput::CharFilter filter;
        UIInput::ReturnAction action;
        bool submits;
    } cases[] = {
        {false, UIInput::CharFilter::NoFilter, UIInput::ReturnAction::ByLabel, true},
        {true, UIInput::CharFilter::Digits, UIInput::ReturnAction::ByLabel, true},
        {true, UIInput::CharFilter::NoFilter, UIInput::ReturnAction::ByLabel, false},
        {false, UIInput::CharFilter::NoFilter, UIInput::ReturnAction::BreakLine, false},
        {true, UIInput::CharFilter::NoFilter, UIInput::ReturnAction::SubmitText, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "multi-line " << c.multiLine << ", filter " << static_cast<int>(c.filter)
                                        << ", action " << static_cast<int>(c.action));
        ResetInputState();
        InputCallbackProbe::calls.clear();
        UIInput* field = NewField("", c.multiLine);
        field->charFilter = static_cast<int32_t>(c.filter);
        field->returnKeyAction = static_cast<int32_t>(c.action);
        field->hideKeyboardText = false;
        field->set_value(InputText("12"));
        UIInput::focused = field;
        // The caret is put behind both digits, so that a line break lands at the end of the text.
        field->selStart = field->selEnd = 2;
        (*m_Input)->SetKeyState(13, true);
        field->Update();
        (*m_Input)->SetKeyState(13, false);
        // Setting the value has already noted change:12, so the last call decides. It is the
        // submit, or the change caused by the line break.
        const bool submitted = !InputCallbackProbe::calls.empty() && InputCallbackProbe::calls.back() == "submit:12";
        EXPECT_EQ(submitted, c.submits);
        EXPECT_EQ(Utf8Of(field->get_value()), c.submits ? "12" : "12\n");
        // The field clears the active key once it has handled Return, whichever way the row goes.
        EXPECT_EQ(UICamera::activeKey, 0);
        UIInput::focused = nullptr;
    }
}

TEST_F(UIInputTest, AnotherFieldsCallbacksAreSkippedWhileOneRuns)
{
    UIInput* first = NewField("");
    UIInput* second = NewField("");
    // The first field's ordinary change callback is removed, while the second keeps its own. If
    // nested reports were let through, change:nested would appear in the list.
    first->changeCallbacks->Clear();
    // m_Probe belongs to the second field by now, so the first field's probe is fetched from its
    // object.
    auto* chain = first->get_gameObject()->GetComponent<InputCallbackProbe>();
    chain->other = second;
    EventDelegate::Add(first->changeCallbacks, EventDelegate::New(chain, InputText("ChangeOther")));
    first->set_value(InputText("x"));
    EXPECT_EQ(InputCallbackProbe::calls, (std::vector<std::string>{"change-other"}))
        << "the nested change of the second field is not reported";
    EXPECT_EQ(Utf8Of(second->get_value()), "nested");
    EXPECT_EQ(UIInput::current, nullptr);
}

TEST_F(UIInputTest, StoredValuesPassTheFilterAndAnEmptyValueDeletesTheKey)
{
    // The preference is written before the field starts, since starting loads it. Dropping the
    // letter leaves 12345678, and the limit of 4 cuts that to 1234.
    PlayerPrefs::SetString(InputText(kKey), InputText("12a345678"));
    UIInput* field = NewField("");
    field->prefsKey = InputText(kKey);
    field->charFilter = static_cast<int32_t>(UIInput::CharFilter::Digits);
    field->maxChars = 4;
    m_Loop->RunFrame();
    EXPECT_EQ(Utf8Of(field->get_value()), "1234") << "a hand-edited preference is filtered and cut like typing";
    EXPECT_EQ(InputCallbackProbe::calls, (std::vector<std::string>{"change:1234"}));
    // The accepted value is written back, so the store no longer holds the unfiltered text.
    EXPECT_EQ(Utf8Of(PlayerPrefs::GetString(InputText(kKey))), "1234");

    // Without focus a new value is stored at once, and an empty one removes the key instead of
    // storing an empty string.
    field->set_value(InputText(""));
    EXPECT_FALSE(PlayerPrefs::HasKey(InputText(kKey)));
}

TEST_F(UIInputTest, AnInitialValueWithEscapedLineBreaksIsUsedWithoutAStoredOne)
{
    UIInput* field = NewField("", true);
    field->prefsKey = InputText(kKey);
    // The text holds a backslash and an n as two characters, as typed into scene data. Starting
    // turns them into one real line break.
    field->currentText = InputText("one\\ntwo");
    m_Loop->RunFrame();
    EXPECT_EQ(Utf8Of(field->get_value()), "one\ntwo");
}

TEST_F(UIInputTest, ASecretIsMaskedNeverStoredAndNeverLogged)
{
    UIInput* field = NewField("Password");
    field->inputKind = static_cast<int32_t>(UIInput::InputKind::Secret);
    field->prefsKey = InputText(kKey);
    // The field starts before the keyboard opens, with the key already set, so every later way of
    // storing has a key it could write to.
    m_Loop->RunFrame();
    FocusAndOpen(field);
    KeyboardSetText("hunter2");
    m_Loop->RunFrame();
    KeyboardDelegate::Instance().textInputDone();
    m_Loop->RunFrame();
    EXPECT_EQ(Utf8Of(field->get_value()), "hunter2");
    // The label shows one asterisk for each of the seven characters, while the value stays
    // readable to code.
    EXPECT_EQ(Shown(field), "*******");
    EXPECT_FALSE(PlayerPrefs::HasKey(InputText(kKey))) << "submitting stores nothing";
    // An explicit save and an assignment without focus are the other two ways to the store, and
    // both have to leave the key absent for a secret.
    field->SaveNow();
    field->set_value(InputText("other"));
    EXPECT_FALSE(PlayerPrefs::HasKey(InputText(kKey)));
    EXPECT_EQ(EntriesContaining("hunter2"), 0);
}

TEST_F(UIInputTest, ASecretStoredByAnOlderVersionIsReadOnceAndDeleted)
{
    PlayerPrefs::SetString(InputText(kKey), InputText("oldpass"));
    UIInput* field = NewField("");
    field->inputKind = static_cast<int32_t>(UIInput::InputKind::Secret);
    field->prefsKey = InputText(kKey);
    // Starting loads the stored text into the value and then deletes the key, so a later start
    // finds nothing there.
    m_Loop->RunFrame();
    EXPECT_EQ(Utf8Of(field->get_value()), "oldpass") << "nothing the player had is lost";
    EXPECT_FALSE(PlayerPrefs::HasKey(InputText(kKey))) << "and nothing stays in the clear";
}

TEST_F(UIInputTest, TheOldTabTargetBecomesAKeyNavigationLink)
{
    UIInput* field = NewField("");
    KestrumEngine::GameObject* next = NewHost("Next");
    field->tabTarget = next;
    // The move happens at start: the field's object gains a navigation component whose down link
    // is the old target, and the old reference is emptied.
    m_Loop->RunFrame();
    auto* navigation = field->get_gameObject()->GetComponent<KitKeyNavigation>();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->downTarget, next);
    EXPECT_EQ(field->tabTarget, nullptr);
}
}

// EventDelegate finds these methods by name, so the names given here have to match the texts
// passed in NewField and in the nested callback test.
CORVANE_DEFINE_CLASS(ui_input_tests::InputCallbackProbe, GameAssembly, "Tests.Kit", "InputCallbackProbe",
                     corvane::kClassPublic, CORVANE_METHOD(Submitted), CORVANE_METHOD(Changed),
                     CORVANE_METHOD(ChangeOther))

namespace ui_input_tests
{
// Scene data hands a field's text to a callback through an argument slot naming the field's value.
TEST_F(UIInputTest, AnArgumentSlotReadsTheFieldsValueAndTheOldNamesSayWhatReplacesThem)
{
    UIInput* field = NewField("");
    field->set_value(InputText("typed"));
    // The slot names the property by text and reads it when asked, so the value typed before comes
    // back as an object that has to be cast to a string.
    auto* slot = EventDelegateArgument::New(field, InputText("value"));
    EXPECT_EQ(Utf8Of(static_cast<corvane::String*>(slot->get_currentValue())), "typed");

    const corvane::Class& input = corvane::ClassOf<UIInput>();
    // The last argument is the parameter count, 0 for a getter and 1 for a setter. It picks the
    // accessor whose message is read.
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(input, "get_text", 0), "Use UIInput.value instead");
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(input, "set_text", 1), "Use UIInput.value instead");
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(input, "get_selected", 0), "Use UIInput.isSelected instead");
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(input, "set_selected", 1), "Use UIInput.isSelected instead");
}
}

// The on-screen keyboard: opening, typing, ending, hiding the input line and the covered area.

#include "Classes/Kestrum/DeviceGeneration.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ScreenKeyboard.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/CoreServices/Lifecycle/PlayerPlatformHooks.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <vector>

namespace
{
// Stands in for the running app: a 320x480 window, a game view in it and the registered view
// handling through which the keyboard code finds both. The tests advance the deferred show and the
// system's events by hand, so the states between them can be checked.
class KeyboardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Views.willStartWithViewController(m_Root);
        m_Window.AddSubview(m_GameView);
        SetKestrumViewHandling(&m_Views);
    }
    void TearDown() override
    {
        // The delegate goes while the window and the views are still alive, since its edit line
        // may still be attached to them. m_Keyboard is released later, with the fixture.
        KeyboardDelegate::Destroy();
        SetKestrumViewHandling(nullptr);
    }
    // Opens as a script does and runs the next frame's deferred show and the system's answer.
    void Open(int32_t type, const char* text, bool multiline = false)
    {
        // On a second Open the new keyboard is constructed before the assignment destroys the old
        // one, so the two overlap for a moment.
        m_Keyboard = std::make_unique<ScreenKeyboard>(text, type, true, multiline, false, false, "name");
        PlayerRunDeferredKeyboardShow();
        // Must follow the deferred show, which raises the events delivered here; until then the
        // state stays at kOpened.
        shell::DeliverSyntheticKeyboardEvents();
    }
    KeyboardDelegate& Delegate() { return KeyboardDelegate::Instance(); }

    shell::Window m_Window{shell::Rect{0, 0, 320, 480}};
    shell::View m_GameView{shell::Rect{0, 0, 320, 480}};
    shell::ViewController m_Root;
    KestrumViewHandling m_Views{m_Window, m_GameView};
    std::unique_ptr<ScreenKeyboard> m_Keyboard;
};

// Walks the state through kOpened, kShown, kHiddenByRequest and kHiddenBySystem. The first and
// third are set by the caller's own request, the other two when the system's events arrive.
TEST_F(KeyboardTest, OpenTypeAndFinish)
{
    // A null initial text reads back as an empty string.
    m_Keyboard = std::make_unique<ScreenKeyboard>(nullptr, 0, true, false, false, false, "name");
    EXPECT_EQ(Delegate().visibleState(), KeyboardDelegate::kOpened);
    // Construction opens the session but only leaves the show pending; the deferred call takes it
    // from there.
    EXPECT_TRUE(IsKeyboardShowPending());
    EXPECT_TRUE(m_Keyboard->IsActive());
    EXPECT_EQ(m_Keyboard->GetText(), "");
    PlayerRunDeferredKeyboardShow();
    EXPECT_FALSE(IsKeyboardShowPending());
    EXPECT_EQ(shell::DeliverSyntheticKeyboardEvents(), 1);
    EXPECT_EQ(Delegate().visibleState(), KeyboardDelegate::kShown);
    EXPECT_EQ(Delegate().editView()->GetSuperview(), &m_GameView);

    KeyboardInjectText("abc");
    KeyboardInjectText("\xF0\x9F\x98\x80"); // an emoji: refused by the one-line field
    EXPECT_EQ(m_Keyboard->GetText(), "abc");
    // In the one-line field a newline is not inserted but finishes the input.
    KeyboardInjectText("\n");
    EXPECT_TRUE(m_Keyboard->IsDone());
    EXPECT_FALSE(m_Keyboard->WasCanceled());
    // The session is already done and inactive at this point, although the system has not yet
    // reported the keyboard gone.
    EXPECT_EQ(Delegate().visibleState(), KeyboardDelegate::kHiddenByRequest);
    EXPECT_FALSE(m_Keyboard->IsActive());
    shell::DeliverSyntheticKeyboardEvents();
    EXPECT_EQ(Delegate().visibleState(), KeyboardDelegate::kHiddenBySystem);
    // The text stays readable after the keyboard has left, so a script may fetch it late.
    EXPECT_EQ(m_Keyboard->GetText(), "abc");
    EXPECT_EQ(Delegate().queryArea(), shell::Rect());
}

// Cancelling sets canceled and done together and drops what was typed, so a caller that polls only
// for done still notices the end and gets the initial text back.
TEST_F(KeyboardTest, CancelReturnsTheInitialTextAndMultilineTakesEmoji)
{
    Open(0, "start", true);
    KeyboardInjectText(" more \xF0\x9F\x98\x80");
    EXPECT_EQ(m_Keyboard->GetText(), "start more \xF0\x9F\x98\x80");
    Delegate().textInputCancel();
    EXPECT_TRUE(m_Keyboard->WasCanceled());
    EXPECT_TRUE(m_Keyboard->IsDone());
    EXPECT_EQ(m_Keyboard->GetText(), "start");
}

// The expected values show the rules. Types 3 and 7 give capitalisation 0, the others here 2;
// autocorrection on gives type 0 and off gives 1; alert gives appearance 1. The row for type 3,
// with autocorrection off and alert on, therefore expects 0, 1 and 1.
TEST_F(KeyboardTest, ParamsMapToTraits)
{
    const struct
    {
        int32_t type;
        bool autocorrection, alert;
        int64_t capitalisation, autocorrectionType, appearance;
    } rows[] = {
        {0, true, false, 2, 0, 0},  {3, false, true, 0, 1, 1}, {7, true, true, 0, 0, 1},
        {4, false, false, 2, 1, 0}, {5, true, false, 2, 0, 0},
    };
    for (const auto& row : rows)
    {
        // The two fixed flags are multiline off, which makes the one-line field the one to
        // inspect, and secure on, which must hold whatever the row's other settings are.
        KeyboardSetParams(row.type, row.autocorrection, false, true, row.alert, "x", "p");
        const TextInputTraits& traits = Delegate().textField().traits;
        EXPECT_EQ(traits.keyboardType, row.type);
        EXPECT_EQ(traits.capitalisation, row.capitalisation) << row.type;
        EXPECT_EQ(traits.autocorrectionType, row.autocorrectionType) << row.type;
        EXPECT_EQ(traits.appearance, row.appearance) << row.type;
        EXPECT_TRUE(traits.secure);
        EXPECT_EQ(Delegate().textField().placeholder, "p");
    }
}

TEST_F(KeyboardTest, HiddenInputOnlyForKeyboardsWithAReturnKey)
{
    // Set once before the first keyboard and kept across the later opens. Whether it takes effect
    // is decided again for each keyboard type.
    KeyboardSetInputHidden(true);
    const struct
    {
        int32_t type;
        bool hidden;
    } rows[] = {{0, true}, {1, true}, {2, true}, {3, true}, {7, true}, {4, false}, {5, false}, {6, false}};
    for (const auto& row : rows)
    {
        Open(row.type, "");
        EXPECT_EQ(Delegate().isInputHidden(), row.hidden) << row.type;
        EXPECT_EQ(Delegate().editView()->IsHidden(), row.hidden) << row.type;
        // The return key type changes along with the hidden line: 9 while the line is hidden, 0
        // while it is visible.
        EXPECT_EQ(Delegate().textField().traits.returnKeyType, row.hidden ? 9 : 0) << row.type;
    }
    // Turned off while open: the line shows again.
    Open(0, "");
    // This acts on the open keyboard at once, without another Open or a delivery of events.
    KeyboardSetInputHidden(false);
    EXPECT_FALSE(Delegate().editView()->IsHidden());
    EXPECT_EQ(Delegate().textField().traits.returnKeyType, 0);
}

// In the 480-point window the keyboard covers 264 to 480. The edit line adds 64 above it, so the
// covered area starts at 200 and is 280 high.
TEST_F(KeyboardTest, AreaIncludesTheEditLineAndEmptiesWhenTheKeyboardLeaves)
{
    Open(0, "");
    const shell::Rect keyboard = shell::SyntheticKeyboardFrame(m_Window.GetBounds());
    EXPECT_EQ(keyboard, (shell::Rect{0, 264, 320, 216}));
    // The edit line sits right above the keyboard (no status bar is shown).
    EXPECT_EQ(Delegate().fieldToolbar().GetFrame(), (shell::Rect{0, 200, 320, 64}));
    // Cancel takes 100 points and Done 54, which leaves 166 for the field.
    EXPECT_EQ(Delegate().textField().GetFrame().width, 320 - 54 - 100);
    EXPECT_EQ(Delegate().queryArea(), (shell::Rect{0, 200, 320, 280}));

    // A frame that starts at 480, the window's bottom edge, covers none of it, so it counts as the
    // keyboard having left even though its size is unchanged.
    Delegate().keyboardDidChangeFrame({0, 480, 320, 216});
    EXPECT_TRUE(Delegate().editView()->IsHidden());
    EXPECT_EQ(Delegate().queryArea(), shell::Rect());
}

TEST_F(KeyboardTest, SecondOpenWhileActiveEndsTheFirst)
{
    Open(0, "first");
    Delegate().textInputCancel();
    EXPECT_TRUE(Delegate().canceled());
    // Opening must clear the canceled and done marks of the session before it, otherwise the new
    // keyboard would look finished from the start.
    Open(0, "second");
    EXPECT_FALSE(Delegate().canceled());
    EXPECT_FALSE(Delegate().done());
    KeyboardInjectText("!");
    // Open again while this one is shown: it is hidden first.
    KeyboardSetParams(0, true, false, false, false, "third", nullptr);
    // Hiding the shown keyboard ends its input, but that must not leave a done mark on the session
    // that replaces it.
    EXPECT_FALSE(Delegate().done());
    // The typed "second!" is replaced as a whole by the new session's text.
    EXPECT_EQ(KeyboardGetText(), "third");
}

// The edit line is taken out of the game view for the turn and put back afterwards. Losing the
// focus in between would normally end the input, so the delegate has to tell a rotation from a
// real loss.
TEST_F(KeyboardTest, RotationHidesAndShowsTheActiveKeyboard)
{
    Open(0, "");
    KeyboardDelegate::StartReorientation();
    EXPECT_TRUE(Delegate().isRotating());
    EXPECT_FALSE(Delegate().done()) << "the field gave up the focus for the rotation only";
    EXPECT_EQ(Delegate().editView()->GetSuperview(), nullptr);
    KeyboardDelegate::FinishReorientation();
    EXPECT_FALSE(Delegate().isRotating());
    EXPECT_EQ(Delegate().editView()->GetSuperview(), &m_GameView);
    // Showing the keyboard again is one more request, so kShown is checked after the system's
    // answer has been delivered.
    shell::DeliverSyntheticKeyboardEvents();
    EXPECT_EQ(Delegate().visibleState(), KeyboardDelegate::kShown);
}

// Showing, hiding and the three queries leave the delegate uncreated and answer false, while
// setting a text creates it. The test looks through InstanceIfAny, which does not create one, and
// not through Delegate().
TEST_F(KeyboardTest, CallsBeforeTheInstanceExistAreIgnored)
{
    KeyboardShow();
    KeyboardHide();
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    EXPECT_EQ(KeyboardDelegate::InstanceIfAny(), nullptr);
    KeyboardSetText("typed");
    ASSERT_NE(KeyboardDelegate::InstanceIfAny(), nullptr);
    EXPECT_EQ(KeyboardGetText(), "typed");
}

// Follows a secure text through opening, typing, finishing and hiding, and watches both the log
// entries and standard output.
TEST_F(KeyboardTest, SecureTextIsNeverLogged)
{
    kestrum::test::LogEntryRecorder recorder;
    // The recorder and the capture both start before the keyboard is made, so a message printed
    // while opening would be caught too.
    testing::internal::CaptureStdout();
    m_Keyboard = std::make_unique<ScreenKeyboard>("pin 1234", 2, false, false, true, false, "PIN");
    PlayerRunDeferredKeyboardShow();
    shell::DeliverSyntheticKeyboardEvents();
    KeyboardInjectText("5678");
    EXPECT_EQ(m_Keyboard->GetText(), "pin 12345678");
    KeyboardInjectText("\n");
    shell::DeliverSyntheticKeyboardEvents();
    EXPECT_TRUE(m_Keyboard->IsDone());
    const std::string printed = testing::internal::GetCapturedStdout();
    // The initial "pin 1234" and the final "pin 12345678" both contain 1234, so one search finds
    // either of them.
    EXPECT_EQ(printed.find("1234"), std::string::npos);
    for (const auto& entry : recorder.Entries())
        EXPECT_EQ(entry.message.find("1234"), std::string::npos) << entry.message;
}

TEST_F(KeyboardTest, LaunchMakesTheOneInstanceAndSceneLoadsCloseIt)
{
    // The first call creates the instance. The second must keep it, because pointers to it may
    // already be held, and only logs a message.
    KeyboardDelegate::Initialize();
    KeyboardDelegate* instance = KeyboardDelegate::InstanceIfAny();
    ASSERT_NE(instance, nullptr);
    {
        // The recorder lives in its own block after the first call, so its count of 1 belongs to
        // the repeated call alone.
        kestrum::test::LogEntryRecorder recorder;
        KeyboardDelegate::Initialize();
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Entries()[0].message, "[KeyboardDelegate Initialize] called after creating keyboard");
    }
    EXPECT_EQ(KeyboardDelegate::InstanceIfAny(), instance);

    Open(0, "text");
    ASSERT_NE(GetPlayerPlatformHooks().sceneChange, nullptr);
    // Calls the hook as a scene load would. The open keyboard ends as done, so a script waiting
    // for it does not wait forever.
    GetPlayerPlatformHooks().sceneChange();
    EXPECT_TRUE(m_Keyboard->IsDone());
    EXPECT_FALSE(m_Keyboard->IsActive());
    // TearDown calls Destroy once more, so the call has to tolerate there being no instance.
    KeyboardDelegate::Destroy();
    // Destroy also takes its hook back; one left behind would be called for a delegate that no
    // longer exists.
    EXPECT_EQ(GetPlayerPlatformHooks().sceneChange, nullptr);
}

// The items are laid out from the right edge: Cancel takes 220 to 320, Done 166 to 220, and the
// wrapped field gets the rest. An item is chosen when the touch begins and ends on it and is not
// cancelled.
TEST_F(KeyboardTest, ToolbarItemsLieAfterTheFieldAndTouchesChooseThem)
{
    using Item = KeyboardToolbar::Item;
    Open(0, "");
    const KeyboardToolbar& field = Delegate().fieldToolbar();
    const KeyboardToolbar& view = Delegate().viewToolbar();
    EXPECT_EQ(field.ItemFrame(Item::kWrappedView), (shell::Rect{0, 0, 166, 64}));
    EXPECT_EQ(field.ItemFrame(Item::kDone), (shell::Rect{166, 0, 54, 64}));
    EXPECT_EQ(field.ItemFrame(Item::kCancel), (shell::Rect{220, 0, 100, 64}));
    EXPECT_EQ(Delegate().textField().GetFrame().width, field.ItemFrame(Item::kWrappedView).width);
    EXPECT_EQ(view.ItemFrame(Item::kWrappedView), shell::Rect()) << "the text view's bar wraps nothing";
    EXPECT_EQ(view.ItemFrame(Item::kCancel), (shell::Rect{220, 0, 100, 64}));

    std::vector<Item> chosen;
    // A separate bar that belongs to no keyboard, so its choices are recorded without ending any
    // input.
    KeyboardToolbar bar(shell::Rect{0, 0, 320, 64});
    bar.items = {Item::kWrappedView, Item::kDone, Item::kCancel};
    bar.onItemChosen = [&](Item item) { chosen.push_back(item); };
    struct Row
    {
        const char* name;
        double downX, upX;
        int32_t endPhase;
        std::vector<Item> chosen;
    };
    // A left edge belongs to its item: 166 chooses Done, while 165 still falls on the field, which
    // is not a choice.
    const Row rows[] = {
        {"Done", 190, 200, shell::kTouchPhaseEnded, {Item::kDone}},
        {"Cancel at its right edge", 319, 319, shell::kTouchPhaseEnded, {Item::kCancel}},
        {"Done's left edge", 166, 166, shell::kTouchPhaseEnded, {Item::kDone}},
        {"the field's part", 165, 165, shell::kTouchPhaseEnded, {}},
        {"down on Done, up on Cancel", 190, 250, shell::kTouchPhaseEnded, {}},
        {"down on Cancel, up on Done", 250, 190, shell::kTouchPhaseEnded, {}},
        {"Done, cancelled by the system", 190, 190, shell::kTouchPhaseCancelled, {}},
        {"Done, left below the bar", 190, -1, shell::kTouchPhaseEnded, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        chosen.clear();
        bar.TakeOwnTouch(shell::kTouchPhaseBegan, row.downX, 10);
        bar.TakeOwnTouch(shell::kTouchPhaseMoved, row.upX, 20);
        // A negative upX also moves the release to y 70, below the bar's 64 points, so that touch
        // ends outside in both directions.
        bar.TakeOwnTouch(row.endPhase, row.upX, row.upX < 0 ? 70 : 20);
        EXPECT_EQ(chosen, row.chosen);
    }
}

// The multiline text view uses its toolbar as the keyboard's accessory. The system therefore
// places the bar in the window, not in the game view, and moves it with the keyboard.
TEST_F(KeyboardTest, TheTextViewRidesWithItsToolbarOnTheKeyboard)
{
    Open(0, "notes", true);
    KeyboardToolbar& toolbar = Delegate().viewToolbar();
    EXPECT_EQ(Delegate().textView().inputAccessoryView, &toolbar);
    EXPECT_EQ(toolbar.GetSuperview(), &m_Window);
    EXPECT_FALSE(toolbar.IsHidden());
    // The keyboard (216) and its accessory (64) at the bottom of the 480-point window.
    EXPECT_EQ(toolbar.GetFrame(), (shell::Rect{0, 200, 320, 64}));
    // The text view's top lies 64 above the toolbar: 200 - 64 = 136. Its height depends on the
    // device's DPI.
    EXPECT_EQ(Delegate().textView().GetFrame(), (shell::Rect{0, 136, 320, ShellDeviceDPI() > 300 ? 75.0 : 100.0}));
    // The area runs from the text view's top to the window's bottom, 480 - 136 = 344, whatever the
    // view's height.
    EXPECT_EQ(Delegate().queryArea(), (shell::Rect{0, 136, 320, 344}));
    EXPECT_EQ(Delegate().fieldToolbar().GetSuperview(), nullptr) << "the one-line bar stays away";

    m_Keyboard->SetActive(false);
    // The toolbar leaves with the request itself, before the system's events are delivered.
    EXPECT_EQ(toolbar.GetSuperview(), nullptr);
    shell::DeliverSyntheticKeyboardEvents();
    EXPECT_EQ(Delegate().queryArea(), shell::Rect());
    // The one-line field carries no accessory: its bar is its edit line.
    Open(0, "line");
    EXPECT_EQ(Delegate().textField().inputAccessoryView, nullptr);
    EXPECT_EQ(toolbar.GetSuperview(), nullptr);
}

// Losing the focus without Done or Cancel finishes the one-line field: done, not canceled, with
// the typed text kept. The multiline text view stays open in the same situation.
TEST_F(KeyboardTest, TheFieldLosingTheFocusOtherwiseEndsInput)
{
    shell::View other;
    m_GameView.AddSubview(other);
    struct Row
    {
        const char* name;
        bool multiline;
        // Runs after Open, so the field that Delegate() looks up inside it is the one in use by
        // then.
        std::function<void()> loseFocus;
        bool done;
    };
    const Row rows[] = {
        {"another view takes the focus", false, [&] { other.BecomeFirstResponder(); }, true},
        {"the field resigns", false, [&] { Delegate().textField().ResignFirstResponder(); }, true},
        {"the game view leaves the window", false, [&] { m_GameView.RemoveFromSuperview(); }, true},
        {"the text view loses it", true, [&] { other.BecomeFirstResponder(); }, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The row in which the game view leaves the window takes it out, so each pass puts it back
        // before opening.
        m_Window.AddSubview(m_GameView);
        Open(0, "kept", row.multiline);
        KeyboardInjectText("!");
        row.loseFocus();
        EXPECT_EQ(m_Keyboard->IsDone(), row.done);
        EXPECT_FALSE(m_Keyboard->WasCanceled());
        EXPECT_EQ(m_Keyboard->GetText(), "kept!");
        // The text view's session is still open here, so the checks for a closed keyboard do not
        // apply. It is the last row, and TearDown ends it.
        if (!row.done)
            continue;
        EXPECT_FALSE(m_Keyboard->IsActive());
        EXPECT_EQ(Delegate().editView()->GetSuperview(), nullptr);
        EXPECT_EQ(shell::DeliverSyntheticKeyboardEvents(), 2) << "the keyboard sinks";
        EXPECT_FALSE(shell::IsSyntheticKeyboardUp());
    }
}

TEST_F(KeyboardTest, AResizedWindowMovesTheKeyboardAndTheDelegateFollows)
{
    std::vector<shell::Rect> frames;
    // The observer writes into the local frames by reference, so it is removed before the test
    // returns.
    shell::DefaultNotificationCenter().AddObserver(
        this, shell::kKeyboardDidChangeFrameNotification, [&](const shell::Notification& notification) {
            frames.push_back(std::any_cast<shell::Rect>(notification.userInfo));
        });
    // Down: a resize moves nothing.
    m_Window.SetFrame({0, 0, 480, 320});
    // With no keyboard up the resize queues nothing, hence the count of 0.
    shell::SyntheticKeyboardWindowResized();
    EXPECT_EQ(shell::DeliverSyntheticKeyboardEvents(), 0);

    m_GameView.SetFrame({0, 0, 480, 320});
    Open(0, "");
    // In the 320-point-high landscape window the keyboard takes 162, so the edit line sits at 320
    // - 162 - 64 = 94.
    EXPECT_EQ(Delegate().fieldToolbar().GetFrame(), (shell::Rect{0, 94, 480, 64}));
    // Portrait again: the keyboard grows to 216 and the edit line rides on it, as wide as the window.
    m_Window.SetFrame({0, 0, 320, 480});
    m_GameView.SetFrame({0, 0, 320, 480});
    shell::SyntheticKeyboardWindowResized();
    EXPECT_EQ(shell::DeliverSyntheticKeyboardEvents(), 1);
    // The single entry comes from the resize; opening the keyboard above reported no change of
    // frame to this observer.
    EXPECT_EQ(frames, (std::vector<shell::Rect>{{0, 264, 320, 216}}));
    EXPECT_EQ(Delegate().fieldToolbar().GetFrame(), (shell::Rect{0, 200, 320, 64}));
    EXPECT_EQ(Delegate().textField().GetFrame().width, 320 - 154);
    EXPECT_EQ(Delegate().queryArea(), (shell::Rect{0, 200, 320, 280}));
    // The same size again: no change to tell.
    shell::SyntheticKeyboardWindowResized();
    EXPECT_EQ(shell::DeliverSyntheticKeyboardEvents(), 0);
    shell::DefaultNotificationCenter().RemoveObserver(this);
}
}

/*
 * Drives the toast queue frame by frame and records in one shared list which callbacks and
 * time-outs it reports, in order. A request goes in through a static call, the live Toasts
 * instance shows it in the element it names or in the plain one, and its callback adds a tag to
 * the list once the message is hidden. The later tests send requests through presses on a disabled
 * button. With frames of 0.25 s, a timed message of 0.5 s lasts two frames and the 1 s limit is
 * four.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Screens/DisabledPressToast.h"
#include "Game/Views/Screens/ToastView.h"
#include "Game/Views/Screens/Toasts.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace toasts_tests
{
// Notes what the toasts report: callbacks by tag and time-outs.
class ToastNotes : public corvane::Object
{
    CORVANE_CLASS(ToastNotes, corvane::Object)

public:
    // Each callback gets a notes object of its own as the delegate's target, so Heard adds the tag
    // of just that request although all the notes share one list.
    static System::Action* Callback(const char* tag)
    {
        auto* notes = static_cast<ToastNotes*>(corvane::NewObject(corvane::ClassOf<ToastNotes>()));
        notes->tag = tag;
        // The method is looked up by name and parameter count, and the result is dereferenced, so
        // Heard has to be registered in the class definition below.
        return static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), notes, *corvane::ClassOf<ToastNotes>().FindMethod("Heard", 0)));
    }
    void Heard() { s_Notes.push_back(tag); }
    static void OnTimedOut(Toasts*) { s_Notes.push_back("timed out"); }

    // Static, and so shared by all the tests; SetUp empties it.
    static inline std::vector<std::string> s_Notes;
    // Only the pointer is kept, so the text must outlive the callback. The tests pass string
    // literals, which do.
    const char* tag = "";
};
}

// Registers both methods for the lookups by name. Renaming one, or changing its number of
// parameters, means changing its lookup as well.
CORVANE_DEFINE_CLASS(toasts_tests::ToastNotes, GameAssembly, "Tests", "ToastNotes", corvane::kClassPublic,
                     CORVANE_METHOD(Heard), CORVANE_METHOD(OnTimedOut))

namespace toasts_tests
{
using KestrumEngine::GameObject;
using ::testing::ElementsAre;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Toasts with two frames and the plain and reward elements; timed messages stay 0.5 s, any
// message at most 1 s; frames of 0.25 s. No language table: a text is its key.
class ToastsTest : public kestrum::test::ScreenFixture
{
protected:
    // The host is inactive until the times, frames and elements are in place, so that Toasts is
    // enabled with a complete set-up.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        ToastNotes::s_Notes.clear();
        kestrum::test::ForgetLocalization();
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Toasts")));
        host->SetActive(false);
        m_Toasts = host->AddComponent<Toasts>();
        m_Toasts->displaySeconds = 0.5f;
        m_Toasts->maxSeconds = 1.0f;
        m_Toasts->frameA = Child("Frame A", host);
        m_Toasts->frameB = Child("Frame B", host);
        // The list must exist before the two Element calls, which append to it.
        m_Toasts->elements = System::Collections::Generic::List<ToastElementEntry*>::New();
        m_Plain = Element(Toasts::kPlainElement, host);
        m_Reward = Element(Toasts::kRewardElement, host);
        host->SetActive(true);
        // OnTimedOut is static, so the delegate has no target; the 1 in the lookup is its Toasts
        // parameter.
        Toasts::TimedOut = static_cast<ToastsHandler*>(System::MulticastDelegate::New(
            corvane::ClassOf<ToastsHandler>(), nullptr, *corvane::ClassOf<ToastNotes>().FindMethod("OnTimedOut", 1)));
    }
    void TearDown() override
    {
        // The handler is static and would otherwise go on adding notes in later tests.
        Toasts::TimedOut = nullptr;
        ScreenFixture::TearDown();
    }

    static GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* child = GameObject::New(Str(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        child->SetActive(false);
        return child;
    }
    // Builds an inactive element whose view and label share one object and whose root is a child
    // of it, then enters it in the list under the name that requests use to find it.
    ToastView* Element(const char* name, GameObject* parent)
    {
        GameObject* host = Child(name, parent);
        auto* view = host->AddComponent<ToastView>();
        view->text = host->AddComponent<::Text>();
        view->root = Child("Banner", host);
        auto* entry = static_cast<ToastElementEntry*>(corvane::NewObject(corvane::ClassOf<ToastElementEntry>()));
        entry->Name = Str(name);
        entry->View = view;
        m_Toasts->elements->Add(entry);
        return view;
    }
    static ToastRequest* Request(const char* key, bool timed, const char* tag)
    {
        ToastRequest* request = ToastRequest::New(Str(key), nullptr, timed);
        request->Callback = ToastNotes::Callback(tag);
        return request;
    }
    // The label keeps its text whether or not the element is visible, so this says something about
    // the screen only together with Showing.
    static std::string Shown(ToastView* view) { return view->text->get_text()->ToUtf8(); }
    // A timed message also shows the element's root; an untimed one keeps it hidden.
    static bool Showing(ToastView* view) { return view->get_gameObject()->get_activeSelf(); }

    Toasts* m_Toasts = nullptr;
    ToastView* m_Plain = nullptr;
    ToastView* m_Reward = nullptr;
};

// Enqueue shows the first message without waiting for a frame, and the second stays in the queue
// until the first has been hidden and its callback called.
TEST_F(ToastsTest, TwoTimedMessagesRunInOrderEachAfterTheOneBeforeWasHidden)
{
    Toasts::Enqueue(Request("first", true, "first hidden"));
    Toasts::Enqueue(Request("second", true, "second hidden"));
    EXPECT_EQ(Shown(m_Plain), "first");
    EXPECT_TRUE(Showing(m_Plain));
    EXPECT_TRUE(m_Plain->root->get_activeSelf());
    EXPECT_TRUE(m_Toasts->frameA->get_activeSelf());
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i)
    {
        Frame();
        // Each entry joins the latest note to the visible text, or to a dash when nothing shows.
        // "first hidden|second" is therefore a frame on which the first callback has run and the
        // second message is up.
        seen.push_back(ToastNotes::s_Notes.empty() ? "" : ToastNotes::s_Notes.back());
        seen.back() += "|" + (Showing(m_Plain) ? Shown(m_Plain) : std::string("-"));
    }
    EXPECT_THAT(ToastNotes::s_Notes, ElementsAre("first hidden", "second hidden"));
    // Two such frames are the second message's full 0.5 s.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "first hidden|second"), 2) << "shown right after the first";
    EXPECT_FALSE(Showing(m_Plain));
    EXPECT_FALSE(m_Toasts->frameA->get_activeSelf());
    EXPECT_FALSE(m_Toasts->frameB->get_activeSelf());
}

TEST_F(ToastsTest, AnUntimedMessageNobodyDismissesEndsAtTheLongestTimeAndTimesOutOnce)
{
    ToastRequest* request = Request("waiting", false, "hidden");
    Toasts::Enqueue(request);
    EXPECT_FALSE(m_Toasts->frameA->get_activeSelf()) << "the frames go with timed messages";
    EXPECT_FALSE(m_Plain->root->get_activeSelf());
    EXPECT_EQ(Shown(m_Plain), "waiting");
    // The request was not marked dismissable, so this tap must have no effect.
    m_Toasts->OnTap();
    // Four frames make 1.0 s, exactly the limit, and the message is still up after them; the end
    // comes on one of the six frames that follow.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_TRUE(Showing(m_Plain)) << "a tap on a message that cannot be dismissed changes nothing";
    for (int i = 0; i < 6; ++i)
        Frame();
    // The time-out is reported before the request's own callback, and each exactly once.
    EXPECT_THAT(ToastNotes::s_Notes, ElementsAre("timed out", "hidden"));
    EXPECT_FALSE(Showing(m_Plain));
}

TEST_F(ToastsTest, ADismissableMessageEndsOnATapInItsNamedElement)
{
    ToastRequest* request = Request("prize", false, "hidden");
    request->ElementName = Str(Toasts::kRewardElement);
    request->Dismissable = true;
    Toasts::Enqueue(request);
    EXPECT_TRUE(Showing(m_Reward));
    EXPECT_FALSE(m_Plain->get_gameObject()->get_activeSelf());
    m_Toasts->OnTap();
    // One frame is 0.25 s, far from the 1 s limit, so it is the tap that ends the message. The
    // list holds no time-out either.
    Frame();
    EXPECT_THAT(ToastNotes::s_Notes, ElementsAre("hidden"));
    EXPECT_FALSE(Showing(m_Reward));
}

TEST_F(ToastsTest, WaitingForARequestStillCallsItsOwnCallback)
{
    // Nothing runs the returned iterator by itself, so the loop steps it by hand and lets a frame
    // pass after each step.
    corvane::IteratorBlock* wait = Toasts::EnqueueAndWait(Request("awaited", true, "own callback"));
    int steps = 0;
    // The bound of 20 steps turns a wait that does not end into a failed check and not a hang.
    while (wait->MoveNext() && steps < 20)
    {
        ++steps;
        Frame();
    }
    EXPECT_THAT(ToastNotes::s_Notes, ElementsAre("own callback"));
    EXPECT_LT(steps, 20) << "the wait ended once the message was hidden";

    // Disabling the host takes away the live instance, so the next wait has nothing to wait for
    // and finishes on its first step.
    m_Toasts->get_gameObject()->SetActive(false);
    corvane::IteratorBlock* none = Toasts::ShowAndWait(Str("no toasts"), nullptr);
    EXPECT_FALSE(none->MoveNext()) << "without an instance the wait ends at once";
}
}

namespace toasts_tests
{
// A null message key falls back to the default reason, and a named key replaces it. The click is
// delivered straight to the component, without event data.
TEST_F(ToastsTest, APressOnADisabledControlShowsItsReasonAndAPressOnAnEnabledOneShowsNothing)
{
    const struct
    {
        const char* name;
        bool interactable;
        const char* key;
        const char* shown; // empty: no toast
    } cases[] = {
        {"enabled", true, nullptr, ""},
        {"disabled, no reason named", false, nullptr, DisabledPressToast::kNotEnoughCoinsKey},
        {"disabled, a reason named", false, "toast.locked", "toast.locked"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Level Up")));
        auto* button = host->AddComponent<Button>();
        button->set_interactable(c.interactable);
        auto* notice = host->AddComponent<DisabledPressToast>();
        notice->control = button;
        notice->messageKey = c.key != nullptr ? Str(c.key) : nullptr;

        notice->ReceivePointerClick(nullptr);

        EXPECT_EQ(Showing(m_Plain), *c.shown != '\0');
        if (*c.shown != '\0')
        {
            EXPECT_EQ(Shown(m_Plain), c.shown);
        }
        // Hides the toast before the next case; one still on screen would make the next press wait
        // in the queue.
        m_Toasts->HideAll();
    }
}
}

namespace toasts_tests
{
// A reason that already waits or shows must not be queued again, while a press after it has gone
// must bring it back.
TEST_F(ToastsTest, PressesOnADisabledControlWhileItsReasonWaitsOrShowsQueueNoMoreOfIt)
{
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Level Up")));
    auto* button = host->AddComponent<Button>();
    button->set_interactable(false);
    auto* notice = host->AddComponent<DisabledPressToast>();
    notice->control = button;

    Toasts::Enqueue(Request("earlier", true, "earlier hidden"));
    for (int i = 0; i < 10; ++i)
        notice->ReceivePointerClick(nullptr);
    // The earlier message is on screen and no longer in the queue, so the count of 1 is the reason
    // alone: ten presses gave one request.
    EXPECT_EQ(m_Toasts->queue->get_Count(), 1) << "one reason waits behind the earlier message";

    int reasonFrames = 0;
    for (int i = 0; i < 12; ++i)
    {
        Frame();
        const bool reasonShown = Showing(m_Plain) && Shown(m_Plain) == DisabledPressToast::kNotEnoughCoinsKey;
        reasonFrames += reasonShown ? 1 : 0;
        // Presses once more, on the first frame the reason is visible. If that press were queued,
        // the reason would show a second time and the frame count would go beyond 2.
        if (reasonShown && reasonFrames == 1)
            notice->ReceivePointerClick(nullptr); // a press while it shows
    }
    EXPECT_EQ(reasonFrames, 2) << "the reason shows once for its 0.5 s, however often it was pressed";
    EXPECT_EQ(m_Toasts->queue->get_Count(), 0);

    notice->ReceivePointerClick(nullptr);
    EXPECT_TRUE(Showing(m_Plain)) << "a press after the reason was hidden shows it again";
    EXPECT_EQ(Shown(m_Plain), DisabledPressToast::kNotEnoughCoinsKey);
}
}

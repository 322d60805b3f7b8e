/*
 * Takes a popup list from its trigger through opening, placement and layout to picking an entry
 * and closing again. NewPopup builds a trigger that carries the popup and a noter on its change
 * event; the first frame starts the popup, which selects its first entry and reports it, so
 * several tests clear the notes afterwards. The list is then opened by code, click or injected
 * touch and measured through its frame and labels. Dismissing either destroys the list soon or
 * fades it first, so tests that look at its end run frames. The current list and the localization
 * hook are static and are reset around the tests.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/KitKeyNavigation.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Tweens/KitTweenColor.h"
#include "WidgetKit/Widgets/KitSprite.h"
#include "WidgetKit/Widgets/UIPopupList.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace ui_popup_list_tests
{
// Notes each change report: the value and whether current named the reporting list.
class PopupChangeNoter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PopupChangeNoter, KestrumEngine::CorvaneBehaviour)
    void Changed()
    {
        // The report does not say which list sent it, so the noter reads the static current. It
        // may be null or a destroyed object, hence the engine's own check before the value is
        // read.
        UIPopupList* list = UIPopupList::current;
        std::string line = KestrumEngine::Object::op_Implicit(list) && list->get_value() != nullptr
                               ? list->get_value()->ToUtf8()
                               : std::string("(none)");
        line += list == watched ? " current" : " not current";
        calls.push_back(line);
    }
    // Set right after the component is added, before a frame can run. Without it even a correct
    // report would read "not current".
    UIPopupList* watched = nullptr;
    static inline std::vector<std::string> calls;
};
}

// Makes Changed known by name, which is how the delegate in NewPopup finds it.
CORVANE_DEFINE_CLASS(ui_popup_list_tests::PopupChangeNoter, GameAssembly, "Tests.Kit", "PopupChangeNoter",
                     corvane::kClassPublic, CORVANE_METHOD(Changed))

namespace ui_popup_list_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using ::testing::ElementsAre;

corvane::String* PopupText(const char* text)
{
    return corvane::String::New(text);
}

// The language the localization hook of these tests answers in.
static std::string s_PopupLanguage = "en";

// Frame sprite borders: left 3, bottom 5, right 3, top 2; the marker's left 2 and top 1.
constexpr int32_t kFrameLeft = 3;
// The bottom border is used in two ways below: the frame overlaps the trigger by it, and the
// frame's height contains it twice.
constexpr int32_t kFrameBottom = 5;
// The height of one entry without its padding. Half of it leads from a label's top edge to the
// middle of its collider.
constexpr float kEntryHeight = 16.0f;

// Sets up a camera, a panel, an atlas with two sprites and a font, which together are what a list
// needs to open. Tests then take one of these away or vary the trigger's place and width.
class UIPopupListTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        PopupChangeNoter::calls.clear();
        UIPopupList::current = nullptr;
        NewEventCamera("Eye", 0.0f);
        m_Panel = NewPanel("Panel");
        // The panel's area is the screen around its origin: put that where the camera looks.
        m_Panel->get_transform()->set_position(Vector3(160.0f, 240.0f, 0.0f));
        m_Atlas = kestrum::test::AddAtlas(NewHost("Atlas"), m_Material);
        // The numbers are the left, bottom, right and top borders and then the x in the atlas.
        // Both sprites are 16 wide, so offsets 0 and 16 place them side by side without overlap.
        AddSprite("Frame", 3, 5, 3, 2, 0);
        AddSprite("Marker", 2, 0, 0, 1, 16);
        m_Font = kestrum::test::SyntheticFont::AddTo(NewHost("Font"), m_Material);
    }
    void TearDown() override
    {
        // A test installs this hook, and it is static, so leaving it would translate texts in
        // later tests.
        KitGameHooks::localize = nullptr;
        UIPopupList::current = nullptr;
        KitTouchScene::TearDown();
    }
    void AddSprite(const char* name, int32_t left, int32_t bottom, int32_t right, int32_t top, int32_t x)
    {
        KitSpriteData* sprite = KitSpriteData::New();
        sprite->name = PopupText(name);
        sprite->x = x;
        sprite->width = 16;
        sprite->height = 16;
        sprite->edgeLeft = left;
        sprite->edgeBottom = bottom;
        sprite->edgeRight = right;
        sprite->edgeTop = top;
        m_Atlas->spriteRecords->Add(sprite);
    }
    // A trigger of the given width centred at the world point, with a popup of the entries whose
    // change reports are noted.
    UIPopupList* NewPopup(const std::vector<const char*>& entries, float y = 240.0f, int32_t width = 40)
    {
        // The trigger is 40 high, so its edges lie 20 above and below y. m_Trigger is overwritten
        // by each call and names the newest one.
        m_Trigger = NewTarget("Trigger", m_Panel, 160.0f, y, width, 1);
        GameObject* object = m_Trigger->get_gameObject();
        auto* popup = object->AddComponent<UIPopupList>();
        popup->spriteAtlas = m_Atlas;
        popup->entryBitmapFont = m_Font;
        popup->frameSpriteName = PopupText("Frame");
        popup->markerSpriteName = PopupText("Marker");
        for (const char* entry : entries)
            popup->AddEntry(PopupText(entry));
        // The noter sits on the trigger's object and so goes when a test destroys that object
        // between rows.
        auto* noter = object->AddComponent<PopupChangeNoter>();
        noter->watched = popup;
        EventDelegate::Add(popup->onChange, EventDelegate::New(noter, PopupText("Changed")));
        return popup;
    }
    static std::string ValueOf(UIPopupList* popup)
    {
        return popup->get_value() == nullptr ? "(null)" : popup->get_value()->ToUtf8();
    }
    static KitSprite* FrameOf(UIPopupList* popup) { return popup->frameSprite; }

    KitPanel* m_Panel = nullptr;
    KitAtlas* m_Atlas = nullptr;
    UIFont* m_Font = nullptr;
    KitTestQuad* m_Trigger = nullptr;
};

TEST_F(UIPopupListTest, StartingWithoutASelectionReportsTheFirstEntryOnceWithTheListCurrent)
{
    UIPopupList* popup = NewPopup({"One", "Two", "Three"});
    // The frame starts the popup. No value was set, so it chooses the first entry and reports that
    // choice once; current is null again when the report is over.
    Frame();
    EXPECT_EQ(ValueOf(popup), "One");
    EXPECT_THAT(PopupChangeNoter::calls, ElementsAre("One current"));
    EXPECT_EQ(UIPopupList::current, nullptr);
}

TEST_F(UIPopupListTest, AssigningReportsEveryTextEvenTheSameButNeverNull)
{
    UIPopupList* popup = NewPopup({"One", "Two"});
    Frame();
    // Drops the report sent at the start, so that the assignments alone are counted.
    PopupChangeNoter::calls.clear();
    popup->set_value(PopupText("Two"));
    popup->set_value(PopupText("Two"));
    popup->set_value(nullptr);
    EXPECT_THAT(PopupChangeNoter::calls, ElementsAre("Two current", "Two current"));
    EXPECT_EQ(popup->get_value(), nullptr) << "null is stored without a report";
}

TEST_F(UIPopupListTest, TheSelectedDataIsThatOfTheEntryAndNullWithoutASlot)
{
    UIPopupList* popup = NewPopup({});
    GameObject* data = NewHost("Data");
    popup->AddEntry(PopupText("Plain"));
    popup->AddEntry(PopupText("Carried"), data);
    // Adding to the entry list directly skips AddEntry, so this entry has no place in the data
    // list. Looking up its data has to give null and not run past the end.
    popup->entries->Add(PopupText("Appended"));
    const std::pair<const char*, corvane::Object*> rows[] = {
        {"Plain", nullptr}, {"Carried", data}, {"Appended", nullptr}, {"Missing", nullptr}};
    for (const auto& [entry, expected] : rows)
    {
        SCOPED_TRACE(entry);
        // The selection is written to the field directly, which sends no report and allows a text
        // that is not an entry at all.
        popup->selectedEntry = PopupText(entry);
        EXPECT_EQ(popup->get_selectedData(), expected);
    }
}

TEST_F(UIPopupListTest, EachOpeningTriggerAnswersOnlyItsOwnEvent)
{
    enum class Event
    {
        Tap,
        RightClick,
        DoubleTap,
    };
    // Tap also opens on a right click, while SecondaryClick needs one. DoubleTap answers the
    // double click event alone, and ByCode neither.
    const struct
    {
        KitPopupOpenTrigger trigger;
        Event event;
        bool opens;
    } cases[] = {
        {KitPopupOpenTrigger::Tap, Event::Tap, true},
        {KitPopupOpenTrigger::Tap, Event::RightClick, true},
        {KitPopupOpenTrigger::SecondaryClick, Event::Tap, false},
        {KitPopupOpenTrigger::SecondaryClick, Event::RightClick, true},
        {KitPopupOpenTrigger::DoubleTap, Event::Tap, false},
        {KitPopupOpenTrigger::DoubleTap, Event::DoubleTap, true},
        {KitPopupOpenTrigger::ByCode, Event::Tap, false},
        {KitPopupOpenTrigger::ByCode, Event::DoubleTap, false},
    };
    UIPopupList* popup = NewPopup({"One", "Two"});
    Frame();
    for (const auto& row : cases)
    {
        // One number names both: trigger times ten plus event.
        SCOPED_TRACE(static_cast<int>(row.trigger) * 10 + static_cast<int>(row.event));
        popup->openTrigger = row.trigger;
        // The popup tells a right click from a tap by the active pointer's id, so the id has to be
        // set before the event is sent.
        UICamera::activePointerId = row.event == Event::RightClick ? -2 : 1;
        if (row.event == Event::DoubleTap)
            popup->OnPointerDoubleClick();
        else
            popup->OnPointerClick();
        EXPECT_EQ(popup->get_IsOpen(), row.opens);
        // Animation is off while dismissing, so the list goes without a fade and does not reach
        // into the next row, and is then put back on. Rows that opened nothing pass through here
        // too.
        popup->animateOpening = false;
        popup->Dismiss();
        popup->animateOpening = true;
        Frame();
    }
}

TEST_F(UIPopupListTest, AnInjectedTapOnTheTriggerOpensTheListAndATapOnAnEntryPicksIt)
{
    UIPopupList* popup = NewPopup({"One", "Two", "Three"}, 400.0f, 120);
    popup->animateOpening = false;
    Frame();
    // Touches count y from the top of the 480 high screen and the world from the bottom, so the
    // trigger at y 400 is touched at 80.
    Run({"touch-down 1 160 80", "frame", "touch-up 1 160 80", "frame"});
    ASSERT_TRUE(popup->get_IsOpen());
    ASSERT_EQ(popup->entryLabels->get_Count(), 3);
    // The list opens below a trigger in the upper half; the second entry's collider is centred
    // half an entry below its label's top edge.
    UILabel* second = popup->entryLabels->get_Item(1);
    const Vector3 top = second->get_transform()->get_position();
    // The label's position is its top edge, so half an entry is taken off to reach the middle, and
    // the result is turned round for touch coordinates.
    const float touchY = 480.0f - (top.y - kEntryHeight / 2.0f);
    const std::string y = std::to_string(static_cast<int>(touchY));
    // Ten units to the right of the label's left edge lies within the entry and clear of its
    // border.
    const std::string x = std::to_string(static_cast<int>(top.x + 10.0f));
    PopupChangeNoter::calls.clear();
    Run({"touch-down 2 " + x + " " + y, "frame", "touch-up 2 " + x + " " + y, "frame"});
    EXPECT_EQ(ValueOf(popup), "Two");
    EXPECT_THAT(PopupChangeNoter::calls, ElementsAre("Two current"));
    EXPECT_FALSE(popup->get_IsOpen()) << "a click on an entry closes the list";
}

TEST_F(UIPopupListTest, AutomaticPlacementOpensAboveInTheLowerHalfAndBelowInTheUpperHalf)
{
    // The middle of the screen is at 240. With a trigger 40 high and a border of 5, the frame's
    // bottom comes to 100 + 20 - 5 = 115 in the first row, and its top to 400 - 20 + 5 = 385 in
    // the second.
    const struct
    {
        float y;
        bool above;
    } cases[] = {{100.0f, true}, {400.0f, false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.y);
        UIPopupList* popup = NewPopup({"One", "Two", "Three"}, row.y);
        popup->animateOpening = false;
        Frame();
        popup->Open();
        ASSERT_TRUE(popup->get_IsOpen());
        KitSprite* frame = FrameOf(popup);
        const float frameTop = frame->get_transform()->get_position().y;
        // The frame's position is its top edge, so the bottom is found by taking off the height.
        const float frameBottom = frameTop - static_cast<float>(frame->get_height());
        // The frame's bottom border overlaps the trigger's edge.
        if (row.above)
            EXPECT_NEAR(frameBottom, row.y + 20.0f - kFrameBottom, 0.5f) << "the frame sits on the trigger's top edge";
        else
            EXPECT_NEAR(frameTop, row.y - 20.0f + kFrameBottom, 0.5f)
                << "the frame hangs from the trigger's bottom edge";
        popup->Dismiss();
        // The trigger is destroyed at once, so the next row starts without a second popup in the
        // panel.
        KestrumEngine::Object::DestroyImmediate(popup->get_gameObject());
        Frame();
    }
}

TEST_F(UIPopupListTest, AListThatWouldLeaveTheBottomOfTheScreenIsLiftedOntoIt)
{
    UIPopupList* popup = NewPopup({"One", "Two", "Three"}, 30.0f);
    // Automatic placement would open upwards from this low trigger. Forcing it downwards is what
    // makes the list run off the screen.
    popup->placement = KitPopupPlacement::Downward;
    popup->animateOpening = false;
    Frame();
    popup->Open();
    ASSERT_TRUE(popup->get_IsOpen());
    const float listBottom =
        popup->listObject->get_transform()->get_position().y - static_cast<float>(FrameOf(popup)->get_height());
    EXPECT_NEAR(listBottom, 0.0f, 0.5f) << "hanging from y 10 it would reach below -60";
    // The trigger is 40 wide around 160, so its left edge is at 140. The list lines up with it,
    // and the lift leaves x alone.
    const float listLeft = popup->listObject->get_transform()->get_position().x;
    EXPECT_NEAR(listLeft, 140.0f, 0.5f) << "nothing to correct sideways";
}

TEST_F(UIPopupListTest, TheFrameHoldsEveryEntryAndTheLabelsTakeTheWiderOfTextAndTrigger)
{
    // In the first row the trigger is wider than the texts and sets the width; in the second the
    // long entry does, and the frame grows beyond its trigger.
    const struct
    {
        std::vector<const char*> entries;
        int32_t triggerWidth;
        const char* widest;
    } cases[] = {
        {{"One", "Two", "Three"}, 200, nullptr},
        {{"A", "A very long entry"}, 40, "A very long entry"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.triggerWidth);
        UIPopupList* popup = NewPopup(row.entries, 240.0f, row.triggerWidth);
        popup->animateOpening = false;
        Frame();
        popup->Open();
        ASSERT_TRUE(popup->get_IsOpen());
        const float n = static_cast<float>(row.entries.size());
        // Padding stands above, between and below the entries, one more time than there are
        // entries. For three that is 3 * 16 + 4 * padding, plus the two borders of 5.
        const float padding = popup->entryPadding.y;
        EXPECT_EQ(FrameOf(popup)->get_height(),
                  KestrumEngine::Mathf::RoundToInt(n * (kEntryHeight + padding) + padding + 2.0f * kFrameBottom));
        // Each side loses the border of 3 and 4 of padding: a trigger 200 wide leaves 186 for the
        // labels, and the frame is 200 again.
        int32_t expectedWidth = row.triggerWidth - 2 * (kFrameLeft + 4);
        if (row.widest != nullptr)
        {
            // The text is measured with a label of the list itself, so font, size and scale are
            // those the list used.
            UILabel* measure = popup->entryLabels->get_Item(0);
            measure->set_overflowMethod(LabelOverflow::SizeToText);
            measure->set_text(PopupText(row.widest));
            expectedWidth = KestrumEngine::Mathf::RoundToInt(measure->get_textExtent().x);
            // Guards the row: if the text were not wider than the trigger, the row would not test
            // the wider case.
            ASSERT_GT(expectedWidth, row.triggerWidth);
        }
        for (UILabel* label : *popup->entryLabels)
            EXPECT_EQ(label->get_width(), expectedWidth);
        EXPECT_EQ(FrameOf(popup)->get_width(), expectedWidth + 2 * (kFrameLeft + 4));
        popup->Dismiss();
        KestrumEngine::Object::DestroyImmediate(popup->get_gameObject());
        Frame();
    }
}

TEST_F(UIPopupListTest, ArrowKeysMoveThroughTheEntriesAndEscapeCloses)
{
    UIPopupList* popup = NewPopup({"One", "Two", "Three"});
    Frame();
    popup->Open();
    ASSERT_TRUE(popup->get_IsOpen());
    // Opening may have marked an entry. Clearing the mark fixes the starting point, and the keys
    // then count from the first entry.
    popup->markedLabel = nullptr;
    PopupChangeNoter::calls.clear();
    popup->OnKeyPress(UIPopupList::kKeyDown);
    EXPECT_EQ(ValueOf(popup), "Two") << "down without a marked entry picks the second";
    popup->OnKeyPress(UIPopupList::kKeyDown);
    popup->OnKeyPress(UIPopupList::kKeyDown);
    EXPECT_EQ(ValueOf(popup), "Three") << "the last entry stays";
    popup->OnKeyPress(UIPopupList::kKeyUp);
    popup->OnKeyPress(UIPopupList::kKeyUp);
    popup->OnKeyPress(UIPopupList::kKeyUp);
    EXPECT_EQ(ValueOf(popup), "One") << "up on the first entry does nothing";
    // Six key presses give four reports, as the third down and the third up meet an end of the
    // list and change nothing.
    EXPECT_THAT(PopupChangeNoter::calls, ElementsAre("Two current", "Three current", "Two current", "One current"));
    // A key that is neither an arrow nor Escape leaves the list open.
    popup->OnKeyPress('w');
    EXPECT_TRUE(popup->get_IsOpen());
    popup->OnKeyPress(UIPopupList::kKeyEscape);
    EXPECT_FALSE(popup->get_IsOpen());
}

TEST_F(UIPopupListTest, KeysAreLeftToAnEnabledKeyNavigationWhileTheListIsClosed)
{
    UIPopupList* popup = NewPopup({"One", "Two"});
    auto* navigation = popup->get_gameObject()->AddComponent<KitKeyNavigation>();
    Frame();
    EXPECT_FALSE(popup->get_handlesKeys());
    // Opening switches the navigation off, so that arrow keys do not move the selection away from
    // the open list; dismissing switches it back on.
    popup->Open();
    EXPECT_TRUE(popup->get_handlesKeys());
    EXPECT_FALSE(navigation->get_enabled());
    popup->Dismiss();
    EXPECT_TRUE(navigation->get_enabled());
    // The list is closed and the navigation enabled, so the key is ignored here and the value
    // stays at the first entry.
    popup->OnKeyPress(UIPopupList::kKeyDown);
    EXPECT_EQ(ValueOf(popup), "One");
}

TEST_F(UIPopupListTest, WithoutAnimationTheListGoesAtOnceAndWithItFadesWithCollidersOff)
{
    UIPopupList* popup = NewPopup({"One", "Two"});
    Frame();
    popup->animateOpening = false;
    popup->Open();
    // The pointer is taken before dismissing, because the popup lets go of its list at once and
    // there would be nothing left to ask.
    GameObject* list = popup->listObject;
    popup->Dismiss();
    Frame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(list));

    popup->animateOpening = true;
    popup->Open();
    list = popup->listObject;
    UILabel* label = popup->entryLabels->get_Item(0);
    popup->Dismiss();
    // The popup already counts as closed while the old list object lives on for its fade.
    EXPECT_EQ(popup->listObject, nullptr);
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(list)) << "it fades out first";
    // Colliders go off at the start of the fade, so an entry that is still visible can no longer
    // be picked.
    EXPECT_FALSE(label->get_gameObject()->GetComponent<KestrumEngine::BoxCollider>()->get_enabled());
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(label->get_gameObject()->GetComponent<KitTweenColor>()));
    Frame();
    Frame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(list));
}

TEST_F(UIPopupListTest, TheListDiesWithItsTriggerOpenOrFading)
{
    for (bool fading : {false, true})
    {
        SCOPED_TRACE(fading);
        UIPopupList* popup = NewPopup({"One", "Two"});
        Frame();
        popup->Open();
        GameObject* list = popup->listObject;
        ASSERT_TRUE(KestrumEngine::Object::op_Implicit(list));
        // In the fading round the popup has already dropped its pointer to the list, so the list
        // has to go by another way than listObject.
        if (fading)
            popup->Dismiss();
        // Destroy takes effect later, not on the spot, which is why frames follow before the list
        // is checked.
        KestrumEngine::Object::Destroy(popup->get_gameObject());
        Frame();
        Frame();
        EXPECT_FALSE(KestrumEngine::Object::op_Implicit(list));
    }
}

TEST_F(UIPopupListTest, MovingTheSelectionAwayClosesTheList)
{
    UIPopupList* popup = NewPopup({"One", "Two"});
    Frame();
    popup->Open();
    // A frame runs with the list open, to show that the check on the selection does not close it
    // straight after opening.
    Frame();
    EXPECT_TRUE(popup->get_IsOpen()) << "the opening made the trigger the selection";
    // Any other object as the selection will do. The popup notices it in the next frame, not in
    // this call.
    UICamera::SetSelectionTarget(NewHost("Elsewhere"));
    Frame();
    EXPECT_FALSE(popup->get_IsOpen());
}

TEST_F(UIPopupListTest, OpeningWithoutWhatTheListNeedsOpensNothing)
{
    const struct
    {
        const char* name;
        // The entries capture nothing, so they convert to plain function pointers and the table
        // needs no other type.
        void (*spoil)(UIPopupList*);
    } cases[] = {
        {"no atlas", [](UIPopupList* p) { p->spriteAtlas = nullptr; }},
        {"no font", [](UIPopupList* p) { p->entryBitmapFont = nullptr; }},
        {"no entries", [](UIPopupList* p) { p->ClearEntries(); }},
        {"disabled", [](UIPopupList* p) { p->set_enabled(false); }},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        UIPopupList* popup = NewPopup({"One"});
        Frame();
        // The popup has started with everything in place, so what is missing is met by Open alone.
        row.spoil(popup);
        popup->Open();
        EXPECT_FALSE(popup->get_IsOpen());
        KestrumEngine::Object::DestroyImmediate(popup->get_gameObject());
    }
    UIPopupList* popup = NewPopup({"One"});
    popup->markerSpriteName = PopupText("Missing");
    Frame();
    popup->Open();
    EXPECT_TRUE(popup->get_IsOpen()) << "an unknown marker stops after the frame and marker";
    // The list object exists, but building ends before the first label, so an open list can have
    // no entries to pick.
    EXPECT_EQ(popup->entryLabels->get_Count(), 0);
    EXPECT_EQ(LogCount(), 0);
}

TEST_F(UIPopupListTest, ALanguageChangeReportsALocalizedListAgainAndItsLabelFollows)
{
    // The answer joins language and key, so an expected text shows which language was asked for
    // and that the entry was used as the key.
    KitGameHooks::localize = [](corvane::String* key) {
        return corvane::String::New((s_PopupLanguage + ":" + key->ToUtf8()).c_str());
    };
    s_PopupLanguage = "en";
    // The language message is sent through roots, so the panel's object needs one for the message
    // to reach the popup beneath it.
    m_Panel->get_gameObject()->AddComponent<KitRoot>();
    UIPopupList* popup = NewPopup({"menu.one", "menu.two"});
    popup->localizeEntries = true;
    auto* shown = m_Panel->get_gameObject()->AddComponent<UILabel>();
    // The label is a second listener beside the noter. It follows the list by way of the change
    // report alone.
    EventDelegate::Add(popup->onChange, EventDelegate::New(shown, PopupText("ShowCurrentSelection")));
    Frame();
    EXPECT_EQ(shown->get_text()->ToUtf8(), "en:menu.one");
    s_PopupLanguage = "fr";
    // The selected key is still menu.one. The popup reports it again, and the label then asks the
    // hook once more and gets the new language.
    KitRoot::SendToAllRoots(PopupText(UILabel::kLanguageChangedMessage));
    EXPECT_EQ(shown->get_text()->ToUtf8(), "fr:menu.one");
    popup->localizeEntries = false;
    PopupChangeNoter::calls.clear();
    // Called directly, so the silence comes from localizeEntries being off and not from a message
    // that failed to arrive.
    popup->OnLanguageChanged();
    EXPECT_TRUE(PopupChangeNoter::calls.empty()) << "an unlocalized list does not report";
}

TEST_F(UIPopupListTest, TheFontPropertyTakesEitherKindAndLegacyFontsMoveOnWaking)
{
    UIPopupList* popup = NewPopup({"One"});
    EXPECT_EQ(popup->get_entryFont(), m_Font);
    // A plain game object is neither kind of font, so the setter keeps the earlier font instead of
    // clearing it.
    popup->set_entryFont(NewHost("Not a font"));
    EXPECT_EQ(popup->get_entryFont(), m_Font) << "another object changes nothing";
    EXPECT_EQ(popup->get_EffectiveFontSize(), m_Font->get_defaultSize());
    // The scale is the entry size over the font's default size, so doubling the size gives 2.
    popup->entryFontSize = m_Font->get_defaultSize() * 2;
    EXPECT_FLOAT_EQ(popup->get_EffectiveFontScale(), 2.0f);

    auto* legacy = NewHost("Legacy")->AddComponent<UIPopupList>();
    legacy->legacyFont = m_Font;
    legacy->legacyTextScale = 0.5f;
    // The old fields are filled after the component was added, so Awake is called by hand to
    // convert them. The text scale becomes a size: half the font's default, rounded.
    legacy->Awake();
    EXPECT_EQ(legacy->entryBitmapFont, m_Font);
    EXPECT_EQ(legacy->legacyFont, nullptr);
    EXPECT_EQ(legacy->entryFontSize, KestrumEngine::Mathf::RoundToInt(m_Font->get_defaultSize() * 0.5f));
    // The old scale and font are emptied once converted, so the new fields alone hold the
    // settings.
    EXPECT_EQ(legacy->legacyTextScale, 0.0f);
}
}

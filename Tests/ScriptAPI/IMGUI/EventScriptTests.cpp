// The script event class: key strings, equality and hashing, descriptions, and the master event
// the engine makes current.

#include "Platform/Corvane/String.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Event;

class EventScriptTest : public kestrum::test::EngineScriptApiTest
{
protected:
    void TearDown() override
    {
        // The next test starts before its first GUI pass again.
        kestrum::test::ReleaseGUIScriptObjects();
        DestroyDisplayStates();
        // The base teardown goes last, so the GUI objects and display states are released while
        // the base fixture is still up.
        EngineScriptApiTest::TearDown();
    }
    static Event* Parse(const char* key) { return Event::KeyboardEvent(corvane::String::New(key)); }
    // Fills the native record behind a new event directly, so a test can set up any type, position
    // and modifiers without going through the script setters.
    static Event* MouseEvent(int32_t type, float x, float y, int32_t modifiers = 0)
    {
        Event* event = Event::New(0);
        auto* record = static_cast<InputEvent*>(event->m_Native);
        record->type = type;
        record->mousePosition = Vector2f(x, y);
        record->modifiers = modifiers;
        return event;
    }
};

TEST_F(EventScriptTest, KeyStringsGiveKeyDownEventsWithTheirKeyAndModifiers)
{
    struct Case
    {
        const char* key;
        int32_t modifiers;
        char16_t character;
        int32_t keyCode;
    };
    // The modifiers are bits that add up: # gives 1, ^ gives 2, and keys such as up or f15 bring
    // 64 themselves, so "^up" has 2 + 64 = 66. The character depends on the modifiers too: "a"
    // carries its letter, while "#a" has the same key code 97 but character 0.
    const Case cases[] = {
        {"#a", 1, 0, 97},
        {"a", 0, u'a', 97},
        // Names are matched in lower case, whatever the locale.
        {"A", 0, u'a', 97},
        {"TAB", 0, 0, 9},
        {"tab", 0, 0, 9},
        {"^up", 2 | 64, 0, 273},
        {"#&%left", 1 | 4 | 8 | 64, 0, 276},
        {"[enter]", 0, u'\n', 271},
        {"[5]", 0, u'5', 261},
        {"f15", 64, 0, 296},
        {"page down", 64, 0, 281},
        {"return", 0, u'\n', 13},
        {"space", 0, u' ', 32},
        // Not in the table: a key code found by name.
        {"escape", 0, 0, 27},
        {"LeftShift", 0, 0, 304},
        {"", 0, 0, 0},
        {"#", 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        Event* event = Parse(c.key);
        // Type 4 is a key press, which the descriptions below print as KeyDown. Even an empty key
        // string gives one.
        EXPECT_EQ(event->get_type(), 4);
        EXPECT_EQ(event->get_modifiers(), c.modifiers);
        EXPECT_EQ(event->get_character(), c.character);
        EXPECT_EQ(event->get_keyCode(), c.keyCode);
    }
    // A null string is treated like an empty one: a key press without a key, and no exception.
    Event* none = Event::KeyboardEvent(nullptr);
    EXPECT_EQ(none->get_type(), 4);
    EXPECT_EQ(none->get_keyCode(), 0);
}

TEST_F(EventScriptTest, AnUnknownKeyNameIsLoggedAndGivesNoKey)
{
    // Has to exist before the parse, so that it catches the entry logged there.
    kestrum::test::LogEntryRecorder log;
    Event* event = Parse("^nosuchkey");
    EXPECT_EQ(event->get_type(), 4);
    EXPECT_EQ(event->get_keyCode(), 0);
    // The ^ prefix still counts although the name after it is unknown.
    EXPECT_EQ(event->get_modifiers(), 2);
    // The next line reads the first entry, so the test must not go on without one.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].message.find("nosuchkey"), std::string::npos);
}

TEST_F(EventScriptTest, EventsCompareByTypeModifiersAndKeyOrPosition)
{
    Event* withCapsLock = Parse("a");
    withCapsLock->set_modifiers(32);
    Event* plain = Parse("a");
    // Caps lock, bit 32, does not count when events are compared, whereas the shift in "#a" does.
    EXPECT_TRUE(plain->Equals(withCapsLock));
    EXPECT_EQ(plain->GetHashCode() | 32, withCapsLock->GetHashCode());
    // The key code 97 times 37 is 3589. Caps lock sets a bit that this number lacks, which gives
    // the 3621 of the other event.
    EXPECT_EQ(plain->GetHashCode(), 97 * 37);
    EXPECT_FALSE(plain->Equals(Parse("#a")));
    EXPECT_FALSE(plain->Equals(Parse("b")));
    EXPECT_FALSE(plain->Equals(nullptr));
    EXPECT_FALSE(plain->Equals(corvane::String::New("a")));

    // Moves and drags read as themselves outside every visible rect.
    EXPECT_TRUE(MouseEvent(2, 3, 4)->Equals(MouseEvent(2, 3, 4)));
    EXPECT_FALSE(MouseEvent(2, 3, 4)->Equals(MouseEvent(2, 3, 5)));
    EXPECT_FALSE(MouseEvent(2, 3, 4)->Equals(MouseEvent(3, 3, 4)));

    // A repaint has no key or position to compare by, so it equals itself but not a second repaint
    // with the same values.
    Event* repaint = MouseEvent(7, 0, 0);
    EXPECT_TRUE(repaint->Equals(repaint));
    EXPECT_FALSE(repaint->Equals(MouseEvent(7, 0, 0)));
    EXPECT_EQ(repaint->GetHashCode(), 37);
}

TEST_F(EventScriptTest, DescriptionsNameTheTypeAndItsValues)
{
    // The character prints as its number, or as \0 when there is none. The key code prints as a
    // name where it has one, as with Space, and otherwise as a number.
    EXPECT_EQ(Parse("#a")->ToString()->ToUtf8(), "Event:KeyDown   Character:\\0   Modifiers:Shift   KeyCode:97");
    EXPECT_EQ(Parse("space")->ToString()->ToUtf8(), "Event:KeyDown   Character:32   Modifiers:None   KeyCode:Space");
    EXPECT_EQ(MouseEvent(7, 0, 0)->ToString()->ToUtf8(), "Repaint");
    // Modifiers 3 is 1 + 2 and prints as two names. Only that part of the text is checked.
    EXPECT_NE(MouseEvent(3, 3, 4, 3)->ToString()->ToUtf8().find("Shift, Control"), std::string::npos);
}

TEST_F(EventScriptTest, TheMasterEventIsMadeOnceAndBecomesCurrentForEachDisplay)
{
    // Holds only before the first GUI pass, which is why TearDown releases the script objects
    // after each test.
    EXPECT_EQ(Event::get_current(), nullptr);
    Event::Internal_MakeMasterEventCurrent(2);
    Event* master = Event::get_current();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(static_cast<InputEvent*>(master->m_Native)->displayIndex, 2);
    // The display's GUI state and the script event share one native record, so a change through
    // either is seen by both.
    EXPECT_EQ(GetDisplayGUIState(2)->currentEvent, master->m_Native);

    Event::Internal_MakeMasterEventCurrent(0);
    // The second call reuses the same script object and moves its display index from 2 to 0.
    EXPECT_EQ(Event::get_current(), master);
    EXPECT_EQ(static_cast<InputEvent*>(master->m_Native)->displayIndex, 0);
    EXPECT_EQ(GetDisplayGUIState(0)->currentEvent, master->m_Native);
}
}

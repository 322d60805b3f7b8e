/*
 * Checks the way of a notification from its source to the platform: a definition, the test form or
 * a coded sample fills a builder, the builder makes a built notification, and the service hands
 * that to its backend. A recording backend takes the platform's place and keeps what it receives,
 * so the tests read back final values. The backend, the definition set and the stored ids are
 * reached through static calls and are shared between tests, so the fixture puts them in a known
 * state before each test and clears them after it.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Notifications/NotificationBuilder.h"
#include "Game/Model/Presentation/Notifications/NotificationDefinition.h"
#include "Game/Model/Presentation/Notifications/NotificationService.h"
#include "Game/Views/Presentation/Notifications/NotificationTestPanel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/InputField/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notification_tests
{
// Notes what the service hands to the platform.
class RecordingNotificationBackend : public NotificationBackend
{
    CORVANE_CLASS(RecordingNotificationBackend, NotificationBackend)

public:
    // The object comes from the runtime's own allocator, not from plain new. Send and Cancel add
    // to the two lists without a null check, so a recorder has to be made here, where both are
    // filled in before it is returned.
    static RecordingNotificationBackend* New()
    {
        auto* made = static_cast<RecordingNotificationBackend*>(
            corvane::NewObject(corvane::ClassOf<RecordingNotificationBackend>()));
        made->sent = System::Collections::Generic::List<BuiltNotification*>::New();
        made->cancelled = System::Collections::Generic::List<int32_t>::New();
        return made;
    }
    // Keeps the pointer it is given, so a test inspects the very object the service sent. The list
    // order is the order of sending.
    void Send(BuiltNotification* notification) override { sent->Add(notification); }
    void Cancel(int32_t id) override { cancelled->Add(id); }

    System::Collections::Generic::List<BuiltNotification*>* sent = nullptr;
    System::Collections::Generic::List<int32_t>* cancelled = nullptr;
};
}

// The macro stands at global scope, so the namespace is closed before it and reopened after it,
// and the class is given by its qualified name.
CORVANE_DEFINE_CLASS(notification_tests::RecordingNotificationBackend, GameAssembly, "Tests",
                     "RecordingNotificationBackend", corvane::kClassPublic, CORVANE_FIELD(sent, corvane::kFieldPublic),
                     CORVANE_FIELD(cancelled, corvane::kFieldPublic))

namespace notification_tests
{
using KestrumEngine::PlayerPrefs;

// A null string becomes the visible text "<null>", so an expectation of "" fails when the getter
// returns null instead of an empty string.
std::string Utf8Of(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string("<null>");
}

corvane::String* Words(const char* text)
{
    return corvane::String::New(text);
}

// Every test gets a fresh recorder and no stored ids. The definition set is not filled here: a
// test that looks up names calls UseDefinitions first.
class NotificationTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the calls below and those in
        // TearDown fall within its lifetime.
        GameFixture::SetUp();
        m_Backend = RecordingNotificationBackend::New();
        NotificationService::SetBackend(m_Backend);
        // Ids left in the preferences would be cancelled along with a test's own, or stand in
        // front of them in the stored text, so the key is removed on both sides of a test.
        PlayerPrefs::DeleteKey(Words(NotificationIdStore::kIdsKey));
    }
    void TearDown() override
    {
        NotificationService::SetBackend(nullptr);
        // The service would otherwise keep this test's recorder and definitions for whichever test
        // runs next.
        NotificationService::SetDefinitions(nullptr);
        PlayerPrefs::DeleteKey(Words(NotificationIdStore::kIdsKey));
        // Only the root needs destroying: Input and Switch hang their objects below it, and
        // children go with their parent.
        if (m_PanelObject != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_PanelObject);
        GameFixture::TearDown();
    }
    // The id 9 matters to the tests: they look for it in built notifications and in the log text
    // "id: 9 secondId: 9". No second id is set, so that one is left to the builder.
    static NotificationDefinition* Definition(const char* name)
    {
        NotificationDefinition* definition = NotificationDefinition::New();
        definition->name = Words(name);
        definition->title = Words("Title");
        definition->message = Words("Message");
        definition->id = 9;
        return definition;
    }
    // Puts a whole new set in place of the former one. The order of the list is kept, which
    // decides both the first match by name and the index that BuildFromIndex takes.
    static void UseDefinitions(std::initializer_list<NotificationDefinition*> definitions)
    {
        NotificationDefinitionSet* set = NotificationDefinitionSet::New();
        for (NotificationDefinition* definition : definitions)
            set->definitions->Add(definition);
        NotificationService::SetDefinitions(set);
    }
    // Panel() must have run before this, since the new object is parented to m_PanelObject without
    // a check. The same holds for Switch.
    InputField* Input(const char* typed)
    {
        auto* body = KestrumEngine::GameObject::New(Words("Input"));
        body->get_transform()->SetParent(m_PanelObject->get_transform());
        auto* input = body->AddComponent<InputField>();
        input->set_text(Words(typed));
        return input;
    }
    Toggle* Switch(bool on)
    {
        auto* body = KestrumEngine::GameObject::New(Words("Toggle"));
        body->get_transform()->SetParent(m_PanelObject->get_transform());
        auto* toggle = body->AddComponent<Toggle>();
        toggle->SetOn(on, false);
        return toggle;
    }
    NotificationTestPanel* Panel()
    {
        // Remembered for TearDown, which destroys one panel, so a test calls this once.
        m_PanelObject = KestrumEngine::GameObject::New(Words("NotificationPanel"));
        return m_PanelObject->AddComponent<NotificationTestPanel>();
    }

    RecordingNotificationBackend* m_Backend = nullptr;
    // Null in tests without a form; TearDown then has nothing to destroy.
    KestrumEngine::GameObject* m_PanelObject = nullptr;
};

TEST_F(NotificationTest, ADefinitionBecomesABuilderWithItsTimesInMillisecondsAndItsDefaultsRules)
{
    // Each row gives the parts of the two times, the switches and what the builder must make of
    // them. 0 h 1 min 30 s is 90 s, so the delay is 90000 ms. Defaults is a sum of flags, 1 for
    // sound and 2 for vibration, so both give 3. A default that is on drops the custom value: the
    // sound name is then empty and the pattern has no steps. In the last row the repeat is off, so
    // its 5 hours count for nothing and the interval is 0.
    const struct
    {
        const char* label;
        int32_t delayHours, delayMinutes, delaySeconds;
        bool repeat;
        int32_t repeatHours, repeatMinutes, repeatSeconds;
        bool defaultSound, defaultVibration;
        int64_t delay, interval;
        int32_t defaults;
        const char* soundName;
        int32_t patternLength;
    } cases[] = {
        {"90 s, both defaults", 0, 1, 30, false, 0, 0, 0, true, true, 90000, 0, 3, "", 0},
        {"an hour's repeat, no defaults", 0, 0, 0, true, 1, 0, 0, false, false, 0, 3600000, 0, "Chime", 2},
        {"sound default only", 2, 0, 0, true, 0, 0, 45, true, false, 7200000, 45000, 1, "", 2},
        {"vibration default only", 0, 0, 1, false, 5, 0, 0, false, true, 1000, 0, 2, "Chime", 0},
    };
    // The builder takes the sound's name from the asset's object name, so any named object will do
    // here.
    auto* soundAsset = KestrumEngine::GameObject::New(Words("Chime"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        NotificationDefinition* definition = Definition("any");
        definition->delayHours = c.delayHours;
        definition->delayMinutes = c.delayMinutes;
        definition->delaySeconds = c.delaySeconds;
        definition->repeat = c.repeat;
        definition->repeatHours = c.repeatHours;
        definition->repeatMinutes = c.repeatMinutes;
        definition->repeatSeconds = c.repeatSeconds;
        definition->useDefaultSound = c.defaultSound;
        definition->useDefaultVibration = c.defaultVibration;
        definition->sound = soundAsset;
        // Every row has its own definition, so the pattern holds exactly these two steps, and a
        // length of 2 or 0 shows whether it was carried over or dropped.
        definition->vibrationPattern->Add(100);
        definition->vibrationPattern->Add(250);

        BuiltNotification* built = definition->ToBuilder()->Build();
        EXPECT_EQ(built->get_Delay(), c.delay);
        EXPECT_EQ(built->get_Repeat(), c.repeat);
        EXPECT_EQ(built->get_RepeatInterval(), c.interval);
        EXPECT_EQ(built->get_Defaults(), c.defaults);
        EXPECT_EQ(Utf8Of(built->get_SoundName()), c.soundName);
        corvane::Array<int64_t>* pattern = built->get_VibrationPattern();
        // A missing pattern and an empty one both count as length 0.
        EXPECT_EQ(pattern != nullptr ? pattern->get_Length() : 0, c.patternLength);
        EXPECT_EQ(built->get_Id(), 9);
        EXPECT_EQ(built->get_SecondId(), 9) << "the second id follows the first";
    }
    KestrumEngine::Object::DestroyImmediate(soundAsset);
}

TEST_F(NotificationTest, OptionalDefinitionFieldsOverrideTheBuilderDefaultsOnlyWhenSet)
{
    NotificationDefinition* plain = Definition("plain");
    BuiltNotification* built = plain->ToBuilder()->Build();
    EXPECT_EQ(Utf8Of(built->get_IconName()), NotificationBuilder::kDefaultIconName);
    EXPECT_EQ(Utf8Of(built->get_ThirdText()), NotificationBuilder::kDefaultThirdText);
    // Without hasColor the color text is empty but not null; Utf8Of would show a null as "<null>".
    EXPECT_EQ(Utf8Of(built->get_ColorText()), "");
    EXPECT_EQ(built->get_Number(), 0);

    NotificationDefinition* full = Definition("full");
    auto* icon = KestrumEngine::GameObject::New(Words("HeroIcon"));
    full->icon = icon;
    full->thirdText = Words("Heroes");
    full->number = 4;
    full->extraText2 = Words("two");
    // The color counts only with this flag, so setting the color alone would leave the text empty.
    full->hasColor = true;
    full->color = KestrumEngine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    full->flagA = true;
    full->flagB = true;
    built = full->ToBuilder()->Build();
    EXPECT_EQ(Utf8Of(built->get_IconName()), "HeroIcon");
    EXPECT_EQ(Utf8Of(built->get_ThirdText()), "Heroes");
    EXPECT_EQ(built->get_Number(), 4);
    EXPECT_EQ(Utf8Of(built->get_ExtraText2()), "two");
    // Channels are cut down to whole bytes, not rounded: 0.5 * 255 = 127.5 gives 127, which is 7F.
    // Rounding up would give 80. Alpha comes last.
    EXPECT_EQ(Utf8Of(built->get_ColorText()), "#FF7F00FF");
    EXPECT_TRUE(built->get_FlagA());
    EXPECT_TRUE(built->get_FlagB());
    KestrumEngine::Object::DestroyImmediate(icon);
}

TEST_F(NotificationTest, TheDebugTextListsTheFieldsInTheirOrderWithEveryVibrationStepOnALine)
{
    // Here the second id is given outright as 4, unlike a definition, whose second id takes the
    // value of the first.
    NotificationBuilder* builder = NotificationBuilder::New(3, 4, Words("T"), Words("M"));
    auto* pattern = corvane::Array<int64_t>::New(2);
    (*pattern)[0] = 10;
    (*pattern)[1] = 20;
    builder->set_VibrationPattern(pattern);
    // A tick is 100 ns, so 10000 ticks make a millisecond and the text must show a delay of 1500.
    builder->set_Delay(System::TimeSpan::FromTicks(15'000'999)); // 1500.0999 ms: truncated
    builder->set_Number(6);
    builder->set_ExtraText2(Words("x2"));
    const std::string text = Utf8Of(builder->Build()->ToString());
    // The whole text is compared, so a changed label, order or space fails the test. Unset texts
    // leave their label with nothing behind it, while the small icon and the third text show the
    // builder's defaults. Booleans are written with a capital letter.
    EXPECT_EQ(text, "id: 3 secondId: 4 number: 6 icon: notify_icon_small largeIcon:  defaults: 0 flagA: False sound:  "
                    "third: Kestrum title: T message: M\nvibration:\n  step: 10\n  step: 20\ntime: 0 delay: 1500 "
                    "repeat: False flagB: False interval: 0 color:  extra1:  extra2: x2\n")
        << text;
}

TEST_F(NotificationTest, UnixMillisecondsCountFromTheEpochOfTheDateTimeOwnTicks)
{
    // Taking the constant from DateTime ties both sides to the same zero point. 9999 ticks past it
    // are still 0 ms because a part of a millisecond is dropped, and a day of 86400 s comes to
    // 86400000 ms.
    const int64_t epoch = System::DateTime::kUnixEpochTicks;
    const struct
    {
        int64_t ticks;
        int64_t milliseconds;
    } cases[] = {{epoch, 0}, {epoch + 10000, 1}, {epoch + 9999, 0}, {epoch + 86400LL * 10000000, 86400000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(NotificationBuilder::ToUnixMilliseconds(System::DateTime::FromTicks(c.ticks)), c.milliseconds);
    }
}

TEST_F(NotificationTest, FindByNameTakesTheFirstExactMatchAndAnUnknownNameGivesNull)
{
    NotificationDefinition* first = Definition("daily_reminder");
    first->id = 1;
    NotificationDefinition* second = Definition("daily_reminder");
    second->id = 2;
    // The entry with capital letters stands first on purpose: a search that ignored case would
    // return it with id 9 instead of id 1. Of the two exact matches the earlier one wins.
    UseDefinitions({Definition("Daily_Reminder"), first, second});
    NotificationBuilder* found = NotificationService::FindByName(Words("daily_reminder"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 1);
    EXPECT_EQ(NotificationService::FindByName(Words("weekly")), nullptr);
    // The index counts from 0 and ignores names, so 2 reaches the second "daily_reminder", which a
    // search by name does not return.
    EXPECT_EQ(NotificationService::BuildFromIndex(2)->id, 2);
    EXPECT_EQ(NotificationService::GetTimeValue(), -1) << "the platform knows no time here";
    // Without a backend the answer is the same -1, so a caller can't tell the two situations apart
    // by the value.
    NotificationService::SetBackend(nullptr);
    EXPECT_EQ(NotificationService::GetTimeValue(), -1);
}

TEST_F(NotificationTest, RememberedIdsAreCancelledInOrderAndTheKeyIsDeletedEvenWhenTheTextIsCorrupted)
{
    // Each remembered id is appended with a semicolon behind it, the last one included. That
    // closing semicolon is why "4;7;" counts as two pieces and not as two and a bad empty one.
    NotificationIdStore::RememberId(4);
    NotificationIdStore::RememberId(7);
    EXPECT_EQ(Utf8Of(PlayerPrefs::GetString(Words(NotificationIdStore::kIdsKey))), "4;7;");

    // Bad pieces are skipped and the ids after them are still cancelled. In "4;x;7;9z;" neither x
    // nor 9z gives an id, yet one error is expected for the whole call. An empty piece in front,
    // as in ";12;", is an error, and so is 99999999999, which does not fit in 32 bits.
    const struct
    {
        const char* stored; // null: nothing stored
        std::vector<int32_t> cancelled;
        int errors;
    } cases[] = {
        {"4;7;", {4, 7}, 0}, {nullptr, {}, 0}, {"4;x;7;9z;", {4, 7}, 1}, {";12;", {12}, 1}, {"99999999999;5;", {5}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "nothing");
        m_Backend->cancelled->Clear();
        corvane::String* key = Words(NotificationIdStore::kIdsKey);
        // The row with nothing stored relies on the row before it, whose call has deleted the key.
        if (c.stored != nullptr)
            PlayerPrefs::SetString(key, Words(c.stored));
        // Logged errors add up over the rows, so each row compares the count before and after its
        // own call.
        const int errorsBefore = ErrorsContaining(NotificationIdStore::kBadPieceError);
        NotificationIdStore::CancelRemembered();
        std::vector<int32_t> cancelled;
        for (int32_t i = 0; i < m_Backend->cancelled->get_Count(); ++i)
            cancelled.push_back(m_Backend->cancelled->get_Item(i));
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(ErrorsContaining(NotificationIdStore::kBadPieceError) - errorsBefore, c.errors);
    }
}

TEST_F(NotificationTest, TheTestFormFallsBackToItsDefaultsAndARepeatWithoutIntervalSendsNothing)
{
    // The panel comes first because the inputs and switches are attached below it.
    NotificationTestPanel* panel = Panel();
    panel->titleInput = Input("");
    panel->messageInput = Input("Come back");
    panel->delayInput = Input("");
    panel->idInput = Input("");
    panel->intervalInput = Input("");
    panel->defaultSoundToggle = Switch(true);
    panel->defaultVibrationToggle = Switch(true);
    panel->repeatToggle = Switch(false);

    // Empty fields give way to defaults: delay 5 s, sent as 5000 ms, and id 1. The typed message
    // is kept.
    panel->SendFromForm();
    ASSERT_EQ(m_Backend->sent->get_Count(), 1);
    BuiltNotification* sent = m_Backend->sent->get_Item(0);
    EXPECT_EQ(Utf8Of(sent->get_Title()), NotificationTestPanel::kDefaultTitle);
    EXPECT_EQ(Utf8Of(sent->get_Message()), "Come back");
    EXPECT_EQ(sent->get_Delay(), 5000);
    EXPECT_EQ(sent->get_Id(), 1);
    EXPECT_EQ(sent->get_RepeatInterval(), 0);
    EXPECT_EQ(sent->get_Defaults(), 3);
    // The form sends its sound name even with the default sound on, whereas a definition leaves
    // the name empty in that case.
    EXPECT_EQ(Utf8Of(sent->get_SoundName()), NotificationTestPanel::kSoundName);
    EXPECT_EQ(Utf8Of(panel->IdText()), "Id: 1");
    EXPECT_EQ(Utf8Of(panel->DescribeForm()), "Notification 1 ready");

    // The interval field is still empty, so this send must be refused and the count stays at 1.
    // With "30" typed in, the same form goes out with 30 s as 30000 ms.
    panel->repeatToggle->SetOn(true, false);
    panel->SendFromForm();
    EXPECT_EQ(m_Backend->sent->get_Count(), 1) << "a repeat needs an interval";
    panel->intervalInput->set_text(Words("30"));
    panel->idInput->set_text(Words("12"));
    panel->SendFromForm();
    ASSERT_EQ(m_Backend->sent->get_Count(), 2);
    EXPECT_EQ(m_Backend->sent->get_Item(1)->get_RepeatInterval(), 30000);
    EXPECT_EQ(m_Backend->sent->get_Item(1)->get_Id(), 12);
}

TEST_F(NotificationTest, SendingAnUnknownNameLogsTheErrorAndBuildsNothingWhileAKnownOneIsSentAndLogged)
{
    UseDefinitions({Definition("other")});
    // Two separate callers look up the same missing name, one from the panel and one from the
    // samples, so the error is expected twice and nothing reaches the backend.
    NotificationTestPanel::SendNamed();
    NotificationSamples::SendNamed();
    EXPECT_EQ(ErrorsContaining("No notification definition named 'daily_reminder'"), 2);
    EXPECT_EQ(m_Backend->sent->get_Count(), 0);

    UseDefinitions({Definition(NotificationTestPanel::kNamedDefinition)});
    NotificationTestPanel::SendNamed();
    EXPECT_EQ(m_Backend->sent->get_Count(), 1);
    // The log is matched by the ids that Definition sets. The count stays at 1 after the samples'
    // send, which shows that only the panel writes the built notification out.
    EXPECT_EQ(EntriesContaining("id: 9 secondId: 9"), 1) << "the built notification is logged";
    NotificationSamples::SendNamed();
    EXPECT_EQ(m_Backend->sent->get_Count(), 2);
    EXPECT_EQ(EntriesContaining("id: 9 secondId: 9"), 1) << "the samples do not log it";
}

TEST_F(NotificationTest, TheSamplesSendIdOneWithTheirTimes)
{
    // The order of these four calls is the order of the rows below, since sent items are checked
    // by index.
    NotificationSamples::SendSimple();
    NotificationSamples::SendFull();
    NotificationSamples::SendRepeating();
    NotificationSamples::SendCustomAssets();
    ASSERT_EQ(m_Backend->sent->get_Count(), 4);
    // Times in milliseconds: 3600000 is an hour, 300000 five minutes and 600000 ten minutes. Only
    // the third sample repeats, so the others must have an interval of 0.
    const struct
    {
        int64_t delay;
        bool repeat;
        int64_t interval;
        int32_t defaults;
    } expected[] = {{0, false, 0, 0}, {3600000, false, 0, -1}, {300000, true, 600000, 0}, {300000, false, 0, 0}};
    for (int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        BuiltNotification* sent = m_Backend->sent->get_Item(i);
        EXPECT_EQ(sent->get_Id(), 1);
        EXPECT_EQ(sent->get_Delay(), expected[i].delay);
        EXPECT_EQ(sent->get_Repeat(), expected[i].repeat);
        EXPECT_EQ(sent->get_RepeatInterval(), expected[i].interval);
        EXPECT_EQ(sent->get_Defaults(), expected[i].defaults);
    }
}
}

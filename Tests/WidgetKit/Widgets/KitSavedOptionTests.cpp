// The saved option and the sound volume: what they store under which key, what they restore, and
// that an object with a popup list and a toggle keeps exactly one store callback.

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Widgets/KitProgressBar.h"
#include "WidgetKit/Widgets/KitSavedOption.h"
#include "WidgetKit/Widgets/KitToggle.h"
#include "WidgetKit/Widgets/UIPopupList.h"

#include <gtest/gtest.h>

#include <string>

namespace kit_saved_option_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::PlayerPrefs;

corvane::String* SavedOptionText(const char* text)
{
    return corvane::String::New(text);
}

// Stored preferences and the sound level are shared by the tests, not owned by a scene, so they
// are reset on both sides of a test.
class KitSavedOptionTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        ForgetKeys();
    }
    void TearDown() override
    {
        ForgetKeys();
        KitSceneTest::TearDown();
    }
    // A key that a new test writes has to be added here, or its value can leak into later tests.
    // The sound level is also held in statics, so deleting its key alone would leave the last
    // level in force.
    static void ForgetKeys()
    {
        for (const char* key : {"KitOption.Music", "KitOption.Sound", "KitOption.Speed", "KitOption.Quality",
                                "KitOption.Both", "Difficulty", "KitUiSoundVolume"})
            PlayerPrefs::DeleteKey(SavedOptionText(key));
        ZindleTools::masterVolumeLoaded = false;
        ZindleTools::masterVolumeValue = 1.0f;
    }
    // The fallback text tells a missing key from one that holds an empty text.
    static std::string StoredText(const char* key)
    {
        corvane::String* value = PlayerPrefs::GetString(SavedOptionText(key), SavedOptionText("(none)"));
        return value->ToUtf8();
    }
    // Toggles given the same group exclude one another: turning one on turns the other off.
    KitToggle* NewChildToggle(GameObject* parent, const char* name, int32_t group)
    {
        GameObject* child = NewHost(name);
        child->get_transform()->set_parent(parent->get_transform());
        auto* toggle = child->AddComponent<KitToggle>();
        toggle->groupId = group;
        return toggle;
    }
};

TEST_F(KitSavedOptionTest, AToggleStoresUnderThePrefixAndTheObjectNameAndKeepsItsStartStateWhenNothingIsStored)
{
    GameObject* host = NewHost("Music");
    auto* toggle = host->AddComponent<KitToggle>();
    toggle->initialState = true;
    auto* option = host->AddComponent<KitSavedOption>();
    EXPECT_EQ(option->get_StorageKey()->ToUtf8(), "KitOption.Music");
    // The toggle takes its start state when the loop first runs it, so the state can't be read
    // before this frame.
    m_Loop->RunFrame();
    EXPECT_TRUE(toggle->get_state()) << "no stored value: the start state";
    toggle->set_state(false);
    // The fallback 7 is neither on nor off, so a 0 here proves that the state was written.
    EXPECT_EQ(PlayerPrefs::GetInt(SavedOptionText("KitOption.Music"), 7), 0);
    // A key set by hand replaces the whole name, prefix included.
    option->prefKey = SavedOptionText("Difficulty");
    EXPECT_EQ(option->get_StorageKey()->ToUtf8(), "Difficulty");

    // Enabled again, the stored state comes back.
    GameObject* again = NewHost("Music");
    // The second object has the same name and so the same key. The stored 0 must win over its
    // start state of true.
    auto* restored = again->AddComponent<KitToggle>();
    restored->initialState = true;
    again->AddComponent<KitSavedOption>();
    m_Loop->RunFrame();
    EXPECT_FALSE(restored->get_state());
}

TEST_F(KitSavedOptionTest, APopupChoiceIsStoredAndAnEmptyStoredTextLeavesTheChoice)
{
    GameObject* host = NewHost("Quality");
    auto* popup = host->AddComponent<UIPopupList>();
    popup->selectedEntry = SavedOptionText("High");
    // Stored before the option is added, because adding it enables it and restores at once,
    // without a frame.
    PlayerPrefs::SetString(SavedOptionText("KitOption.Quality"), corvane::String::Empty());
    host->AddComponent<KitSavedOption>();
    EXPECT_EQ(popup->get_value()->ToUtf8(), "High");
    popup->set_value(SavedOptionText("Low"));
    EXPECT_EQ(StoredText("KitOption.Quality"), "Low");
    EXPECT_EQ(UIPopupList::current, nullptr);
}

// Adding the option registers one callback, and a cycle takes it off and puts it back, so the
// count goes 1, 0, 1. If disabling failed to remove it, three cycles would leave more than one and
// a choice would be stored repeatedly.
TEST_F(KitSavedOptionTest, APopupAndAToggleOnOneObjectKeepOneCallbackThroughDisableAndEnable)
{
    GameObject* host = NewHost("Both");
    auto* popup = host->AddComponent<UIPopupList>();
    popup->selectedEntry = SavedOptionText("A");
    auto* toggle = host->AddComponent<KitToggle>();
    auto* option = host->AddComponent<KitSavedOption>();
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        option->set_enabled(false);
        option->set_enabled(true);
    }
    EXPECT_EQ(popup->onChange->get_Count(), 1) << "registered once however often it was enabled";
    EXPECT_EQ(toggle->onStateChanged->get_Count(), 0) << "the popup is the control that is kept";
    option->set_enabled(false);
    EXPECT_EQ(popup->onChange->get_Count(), 0) << "disabling removes the callback it added";
    // The popup still changes; only the store callback is gone, so the key stays missing.
    popup->set_value(SavedOptionText("B"));
    EXPECT_EQ(StoredText("KitOption.Both"), "(none)") << "a disabled option stores nothing";
}

// Unlike a popup or a single toggle, which store on change, child toggles are stored when the
// option is disabled and restored by name when it is enabled.
TEST_F(KitSavedOptionTest, ChildTogglesStoreTheNameOfTheOneThatIsOnWhenDisabled)
{
    GameObject* host = NewHost("Speed");
    KitToggle* slow = NewChildToggle(host, "Slow", 4);
    KitToggle* fast = NewChildToggle(host, "Fast", 4);
    // Inactive before the option is added, so the restores below must search inactive children as
    // well.
    fast->get_gameObject()->SetActive(false);
    auto* option = host->AddComponent<KitSavedOption>();
    EXPECT_FALSE(slow->get_state()) << "nothing stored: no name matches, every child is off";
    EXPECT_FALSE(fast->get_state());
    option->set_enabled(false);
    EXPECT_EQ(StoredText("KitOption.Speed"), "(none)") << "none on, nothing written";
    PlayerPrefs::SetString(SavedOptionText("KitOption.Speed"), SavedOptionText("Fast"));
    option->set_enabled(true);
    EXPECT_TRUE(fast->get_state()) << "an inactive child toggle counts too";
    // Fast has to be active and have run a frame before Slow is turned on, so that the group can
    // turn it off.
    fast->get_gameObject()->SetActive(true);
    m_Loop->RunFrame();
    slow->set_state(true);
    EXPECT_FALSE(fast->get_state());
    option->set_enabled(false);
    EXPECT_EQ(StoredText("KitOption.Speed"), "Slow");
}

TEST_F(KitSavedOptionTest, ABarStoresItsValueAndTheSoundVolumeIsTheKitsOneSoundLevel)
{
    GameObject* host = NewHost("Sound");
    auto* bar = host->AddComponent<KitProgressBar>();
    // Stored first, since the option hands the value to the bar as soon as it is added.
    PlayerPrefs::SetFloat(SavedOptionText("KitOption.Sound"), 0.25f);
    host->AddComponent<KitSavedOption>();
    EXPECT_FLOAT_EQ(bar->get_value(), 0.25f);
    bar->set_value(0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SavedOptionText("KitOption.Sound"), 0.0f), 0.5f);

    // Set through the kit, not the bar, so the new bar's 0.75 shows that it reads the kit's level.
    // The write of 0.2 then goes the other way, to both the level and its key.
    ZindleTools::set_masterVolume(0.75f);
    GameObject* volumeHost = NewHost("Volume");
    auto* volumeBar = volumeHost->AddComponent<KitProgressBar>();
    volumeHost->AddComponent<KitSoundVolume>();
    EXPECT_FLOAT_EQ(volumeBar->get_value(), 0.75f);
    volumeBar->set_value(0.2f);
    EXPECT_FLOAT_EQ(ZindleTools::get_masterVolume(), 0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SavedOptionText("KitUiSoundVolume"), 0.0f), 0.2f)
        << "the kit's own sound level key, no second volume";
}
}

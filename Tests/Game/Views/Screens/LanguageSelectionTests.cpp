// The language drop-down: filled once with the known languages, a choice in it selects the language.

#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Screens/LanguageSelection.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Presentation/LocalizationFixture.h"
#include "WidgetKit/Widgets/UIPopupList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace language_selection_tests
{
using kestrum::test::Utf8OrNull;

// The drop-down takes its entries from this header without the key column, in column order.
constexpr char kSelectionTable[] = "Key,English,Français,Deutsch\ntitle,Title,Titre,Titel\n";

class LanguageSelectionTest : public kestrum::test::LocalizationFixture
{
protected:
    void SetUp() override
    {
        LocalizationFixture::SetUp();
        AddResource(Localization::kTableResource, kSelectionTable);
        // The callback is static and shared by all drop-downs, so it is cleared before a test,
        // which may check when it is created, and again after it.
        LanguageSelection::changeCallback = nullptr;
    }
    void TearDown() override
    {
        LanguageSelection::changeCallback = nullptr;
        LocalizationFixture::TearDown();
    }
    // Both components are added while the object is inactive, so the drop-down is already there
    // when the selection is activated. The selection component is handed back only if the caller
    // passes a place for it.
    UIPopupList* NewSelection(LanguageSelection** selection = nullptr)
    {
        KestrumEngine::GameObject* host = NewHost("Language Drop-down");
        host->SetActive(false);
        auto* popup = host->AddComponent<UIPopupList>();
        auto* added = host->AddComponent<LanguageSelection>();
        host->SetActive(true);
        if (selection != nullptr)
            *selection = added;
        return popup;
    }
    // Copies the entries into plain strings, so that one comparison covers their number, order and
    // text.
    static std::vector<std::string> ItemsOf(UIPopupList* popup)
    {
        std::vector<std::string> items;
        for (int32_t i = 0; i < popup->entries->get_Count(); ++i)
            items.push_back(Utf8OrNull(popup->entries->get_Item(i)));
        return items;
    }
};

TEST_F(LanguageSelectionTest, TheListHoldsTheKnownLanguagesOnceAndShowsTheSelectedOne)
{
    // Selected before the drop-down exists, because the shown value is taken when the list is
    // filled.
    Localization::set_Language(corvane::String::New("Français"));
    UIPopupList* popup = NewSelection();
    EXPECT_EQ(ItemsOf(popup), (std::vector<std::string>{"English", "Français", "Deutsch"}));
    EXPECT_EQ(Utf8OrNull(popup->get_value()), "Français");
    // The value shown is not tied to the current language: it stays at Français after this change,
    // and the list keeps its three entries.
    Localization::set_Language(corvane::String::New("Deutsch"));
    EXPECT_EQ(Utf8OrNull(popup->get_value()), "Français") << "filled once, not refilled by another change";
    EXPECT_EQ(popup->entries->get_Count(), 3);
}

TEST_F(LanguageSelectionTest, AChoiceInTheListSelectsItsLanguageThroughOneSharedCallback)
{
    UIPopupList* first = NewSelection();
    UIPopupList* second = NewSelection();
    // The handlers are looked at after one frame, by which time the start-up code of both
    // components has run.
    m_Loop->RunFrame();
    ASSERT_NE(LanguageSelection::changeCallback, nullptr);
    // One handler on each list shows that the second selection attached to its own list and did
    // not add itself to the first.
    ASSERT_EQ(first->onChange->get_Count(), 1);
    ASSERT_EQ(second->onChange->get_Count(), 1);
    SubscribeRecorder();
    // Setting the value raises the list's change event, and the callback turns the chosen entry
    // into the selected language.
    first->set_value(corvane::String::New("Deutsch"));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch");
    // The text lookup follows at once: title is Titel in the Deutsch column.
    EXPECT_EQ(Utf8OrNull(Localization::Get(corvane::String::New("title"))), "Titel");
    second->set_value(corvane::String::New("Français"));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Français");
    // One announcement for each of the two choices, so neither list announces the other's change
    // again.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"announced", "announced"}));
    EXPECT_EQ(UIPopupList::current, nullptr) << "no list is current outside its change";
}

TEST_F(LanguageSelectionTest, WithoutAListOnItsObjectNothingHappens)
{
    // This object has a selection but no list, so after a frame its popup field is null and the
    // shared callback has not been created.
    KestrumEngine::GameObject* host = NewHost("Bare");
    auto* selection = host->AddComponent<LanguageSelection>();
    m_Loop->RunFrame();
    EXPECT_EQ(selection->popup, nullptr);
    EXPECT_EQ(LanguageSelection::changeCallback, nullptr);
}
}

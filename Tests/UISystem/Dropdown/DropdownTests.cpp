// The dropdown's choices: the value clamped into the options and told once, the caption showing
// the chosen option (or nothing without options), and list items mapped back to their options.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dropdown_test
{
// Notes every index a dropdown reports.
class ValueNotes : public corvane::Object
{
    CORVANE_CLASS(ValueNotes, corvane::Object)
    static std::vector<int32_t>& Heard()
    {
        // Shared by the whole test program, so SetUp has to empty it before a dropdown can report.
        static std::vector<int32_t> heard;
        return heard;
    }
    static void OnValue(int32_t value) { Heard().push_back(value); }
};
}

// The fixture looks OnValue up by this name and its single parameter when it builds the delegate.
CORVANE_DEFINE_CLASS(dropdown_test::ValueNotes, ui_test::UITestsAssembly, "DropdownTests", "ValueNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnValue))

namespace
{
using dropdown_test::ValueNotes;
using KestrumEngine::Vector2;
using KestrumEngine::UI::Image;

// A dropdown put together by hand, with a caption text and a caption image but no template. The
// tests therefore work on values, options and item selection and do not open the list.
class DropdownTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        ValueNotes::Heard().clear();
        KestrumEngine::GameObject* host = NewRect("Dropdown", m_Canvas, Vector2(160, 30));
        m_Dropdown = host->AddComponent<Dropdown>();
        KestrumEngine::GameObject* label = NewRect("Label", host, Vector2(100, 30));
        label->AddComponent<KestrumEngine::CanvasRenderer>();
        m_Caption = label->AddComponent<Text>();
        m_CaptionImage = NewImage("Arrow", host, Vector2(20, 20));
        // The caption parts are set while there are no options yet, so that adding options later
        // is what fills them in.
        m_Dropdown->set_captionText(m_Caption);
        m_Dropdown->set_captionImage(m_CaptionImage);
        // The delegate has no target object because OnValue is static.
        m_Dropdown->get_onValueChanged()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<int32_t>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<int32_t>>(), nullptr,
                                           *corvane::ClassOf<ValueNotes>().FindMethod("OnValue", 1))));
    }
    // Hands the texts over in one call, which also refreshes the caption without a value being
    // set.
    void AddTexts(std::initializer_list<const char*> texts)
    {
        auto* list = System::Collections::Generic::List<corvane::String*>::New();
        for (const char* text : texts)
            list->Add(corvane::String::New(text));
        m_Dropdown->AddTextOptions(list);
    }
    std::string Caption() { return m_Caption->get_text()->ToUtf8(); }
    static std::vector<int32_t> Heard()
    {
        std::vector<int32_t> heard;
        // Leaves the shared list empty, so a second call returns just what was reported in
        // between.
        heard.swap(ValueNotes::Heard());
        return heard;
    }

    Dropdown* m_Dropdown = nullptr;
    Text* m_Caption = nullptr;
    Image* m_CaptionImage = nullptr;
};

TEST_F(DropdownTest, TheValueIsClampedIntoTheOptionsAndToldOnlyWhenItChanges)
{
    // Without options nothing is stored.
    m_Dropdown->set_value(1);
    // The refused 1 is not reported either: the list checked at the end starts with the 2.
    EXPECT_EQ(m_Dropdown->get_value(), 0);
    AddTexts({"Red", "Green", "Blue"});
    EXPECT_EQ(Caption(), "Red");
    // Three options allow the indices 0 to 2, so 7 becomes 2. Setting 2 again changes nothing and
    // stays silent, and -4 becomes 0, which leaves the reports 2 and 0.
    m_Dropdown->set_value(7);
    EXPECT_EQ(m_Dropdown->get_value(), 2);
    EXPECT_EQ(Caption(), "Blue");
    m_Dropdown->set_value(2);
    m_Dropdown->set_value(-4);
    EXPECT_EQ(m_Dropdown->get_value(), 0);
    EXPECT_EQ(Heard(), (std::vector<int32_t>{2, 0}));
}

TEST_F(DropdownTest, ClearingTheOptionsKeepsTheValueAndShowsTheEmptyOption)
{
    auto* options = Dropdown::Options::New();
    // Sun has a sprite and Moon has none. The caption image is enabled for value 0 and disabled
    // for value 1, since it follows the chosen option's sprite.
    options->Add(DropdownOption::New(corvane::String::New("Sun"), NewSprite(4, 4)));
    options->Add(DropdownOption::New(corvane::String::New("Moon")));
    m_Dropdown->AddOptions(options);
    EXPECT_TRUE(m_CaptionImage->get_enabled());
    m_Dropdown->set_value(1);
    EXPECT_FALSE(m_CaptionImage->get_enabled());
    // The value stays 1 although no option has that index any more, and clearing reports nothing.
    // Code that reads the value after this must not use it as an index unchecked.
    m_Dropdown->ClearOptions();
    EXPECT_EQ(m_Dropdown->get_value(), 1);
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(m_CaptionImage->get_sprite(), nullptr);
    EXPECT_FALSE(m_CaptionImage->get_enabled());
    EXPECT_TRUE(Heard() == std::vector<int32_t>{1});
}

TEST_F(DropdownTest, AListItemChoosesTheOptionAfterTheItemTemplateAndNothingBeyondTheOptions)
{
    AddTexts({"A", "B"});
    // An item's place among its siblings decides its option: child 2 stands for option 1, because
    // child 0 is the template. The order in which the children are created below therefore
    // matters.
    KestrumEngine::GameObject* content = NewRect("Content", m_Canvas, Vector2(100, 100));
    std::vector<Toggle*> items;
    // The item template, then an item per option, then one left over from a longer list.
    for (const char* name : {"Template", "Item 0", "Item 1", "Item 2"})
        items.push_back(NewRect(name, content, Vector2(100, 20))->AddComponent<Toggle>());
    // The left-over item would clamp onto the last option: it chooses nothing.
    m_Dropdown->OnSelectItem(items[3]);
    // As the first child, the template would map to -1, which is no option.
    m_Dropdown->OnSelectItem(items[0]);
    EXPECT_EQ(m_Dropdown->get_value(), 0);
    // The left-over item was switched on by the call even though it chose nothing, so the toggle's
    // state does not tell whether a choice was made.
    EXPECT_TRUE(items[3]->get_switchedOn());
    // Child 2 minus the template gives option 1, the last of the two.
    m_Dropdown->OnSelectItem(items[2]);
    EXPECT_EQ(m_Dropdown->get_value(), 1);
    // The current value's item raises nothing.
    m_Dropdown->OnSelectItem(items[2]);
    EXPECT_EQ(Heard(), std::vector<int32_t>{1});
}
}

// The dropdown's open list: built from the template with one item per option (the first at the
// top), shrunk to its items, mirrored to stay on the canvas, closed by an item, the blocker or a
// cancel, and removed after its fade in real time; templates it cannot use are refused with an error.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Dropdown/DropdownItem.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/Factory/DefaultControlFactory.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dropdown_list_test
{
// Notes every index an open dropdown reports.
class ChosenNotes : public corvane::Object
{
    CORVANE_CLASS(ChosenNotes, corvane::Object)
    static inline std::vector<int32_t> s_Heard;
    static void OnValue(int32_t value) { s_Heard.push_back(value); }
};
}

CORVANE_DEFINE_CLASS(dropdown_list_test::ChosenNotes, ui_test::UITestsAssembly, "DropdownListTests", "ChosenNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnValue))

namespace
{
using dropdown_list_test::ChosenNotes;
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;

class DropdownListTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        ChosenNotes::s_Heard.clear();
        EventSystem::set_current(nullptr);
        m_Events = GameObject::New(corvane::String::New("Events"))->AddComponent<EventSystem>();
        EventSystem::set_current(m_Events);
        GameObject* root = DefaultControlFactory::CreateDropdown(DefaultControlFactory::Resources{});
        DefaultControlFactory::SetParentAndAlign(root, m_Canvas);
        m_Dropdown = root->GetComponent<Dropdown>();
        m_Dropdown->get_onValueChanged()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<int32_t>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<int32_t>>(), nullptr,
                                           *corvane::ClassOf<ChosenNotes>().FindMethod("OnValue", 1))));
    }
    void TearDown() override
    {
        KestrumEngine::Time::set_timeScale(1.0f);
        EventSystem::set_current(nullptr);
        GraphicTest::TearDown();
    }

    // The open list below the dropdown, or null.
    Transform* List() { return Child(m_Dropdown->get_transform(), "Dropdown List"); }
    static Transform* Child(Transform* parent, const std::string& name)
    {
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
            if (parent->GetChild(i)->get_gameObject()->get_name()->ToUtf8() == name)
                return parent->GetChild(i);
        return nullptr;
    }
    static RectTransform* Rect(Transform* transform) { return static_cast<RectTransform*>(transform); }
    Transform* Content() { return Child(Child(List(), "Viewport"), "Content"); }
    Toggle* ItemToggle(int32_t option) { return Content()->GetChild(option + 1)->GetComponent<Toggle>(); }
    GameObject* Blocker()
    {
        Transform* blocker = Child(m_Canvas->get_transform(), "Blocker");
        return blocker == nullptr ? nullptr : blocker->get_gameObject();
    }
    std::vector<int32_t> Heard()
    {
        std::vector<int32_t> heard;
        heard.swap(ChosenNotes::s_Heard);
        return heard;
    }

    EventSystem* m_Events = nullptr;
    Dropdown* m_Dropdown = nullptr;
};

TEST_F(DropdownListTest, ShowBuildsOneNumberedItemPerOptionTopDownAndShrinksTheListToThem)
{
    m_Dropdown->set_value(1);
    Heard();
    m_Dropdown->Show();
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(m_Dropdown->get_template()->get_gameObject()->get_activeSelf());

    // The item template stays first and hidden; the items follow it, numbered from 0.
    Transform* content = Content();
    ASSERT_EQ(content->get_childCount(), 4);
    EXPECT_FALSE(content->GetChild(0)->get_gameObject()->get_activeSelf());
    const char* names[] = {"Item 0: Option A", "Item 1: Option B", "Item 2: Option C"};
    float above = 1e9f;
    for (int32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        Transform* item = content->GetChild(i + 1);
        EXPECT_EQ(item->get_gameObject()->get_name()->ToUtf8(), names[i]);
        EXPECT_EQ(item->GetComponentInChildren<Text>()->get_text()->ToUtf8(), std::string(names[i]).substr(8));
        EXPECT_EQ(item->GetComponent<Toggle>()->get_switchedOn(), i == 1);
        // Each item lies below the one before it, one item height apart.
        const float y = Rect(item)->get_anchoredPosition().y;
        EXPECT_LT(y, above);
        if (i > 0)
        {
            EXPECT_FLOAT_EQ(above - y, 20.0f);
        }
        above = y;
    }
    // The chosen item is selected, and the items lead to each other.
    EXPECT_EQ(m_Events->get_selectedObject(), content->GetChild(2)->get_gameObject());
    const Navigation middle = ItemToggle(1)->get_navigation();
    EXPECT_EQ(middle.get_mode(), NavigationMode::Explicit);
    EXPECT_EQ(middle.get_selectOnUp(), ItemToggle(0));
    EXPECT_EQ(middle.get_selectOnDown(), ItemToggle(2));
    // Three items of 20 with the template's margins of 4: 68, well below the template's 150.
    EXPECT_FLOAT_EQ(Rect(content)->get_rect().height, 68.0f);
    EXPECT_FLOAT_EQ(Rect(List())->get_rect().height, 68.0f);

    // The list sorts above everything, the blocker just below it over the whole canvas.
    ASSERT_NE(Blocker(), nullptr);
    EXPECT_EQ(List()->GetComponent<KestrumEngine::Canvas>()->get_sortingOrder(), 30000);
    EXPECT_EQ(Blocker()->GetComponent<KestrumEngine::Canvas>()->get_sortingOrder(), 29999);
    EXPECT_EQ(Rect(Blocker()->get_transform())->get_anchorMax().x, 1.0f);
    // An open list is not opened twice.
    m_Dropdown->Show();
    EXPECT_EQ(m_Canvas->get_transform()->get_childCount(), 2);
    EXPECT_TRUE(Heard().empty());

    // The pointer entering an item selects it; a cancel on an item closes the list.
    ItemToggle(0)->GetComponent<DropdownItem>()->ReceivePointerEnter(nullptr);
    EXPECT_EQ(m_Events->get_selectedObject(), ItemToggle(0)->get_gameObject());
    ItemToggle(0)->GetComponent<DropdownItem>()->ReceiveCancel(nullptr);
    EXPECT_EQ(m_Events->get_selectedObject(), m_Dropdown->get_gameObject());
    m_Loop->RunFrame();
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Blocker(), nullptr);
}

TEST_F(DropdownListTest, ChoosingAnItemSetsTheValueAndTheCurrentOneRaisesNothing)
{
    const struct
    {
        int32_t item;
        std::vector<int32_t> heard;
    } rows[] = {{2, {2}}, {2, {}}, {0, {0}}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.item);
        m_Dropdown->Show();
        ASSERT_NE(List(), nullptr);
        ItemToggle(row.item)->Flip();
        EXPECT_EQ(m_Dropdown->get_value(), row.item);
        EXPECT_EQ(Heard(), row.heard);
        EXPECT_EQ(m_Events->get_selectedObject(), m_Dropdown->get_gameObject());
        // The blocker goes at the end of the frame, the list after its fade.
        m_Loop->RunFrame();
        EXPECT_EQ(Blocker(), nullptr);
        m_Loop->RunFrame();
        EXPECT_EQ(List(), nullptr);
    }
}

TEST_F(DropdownListTest, TheBlockerClosesWithoutAChoiceAndTheListGoesInRealTimeAtTimeScale0)
{
    KestrumEngine::Time::set_timeScale(0.0f);
    m_Dropdown->Show();
    ASSERT_NE(Blocker(), nullptr);
    GameObject* blocker = Blocker();
    blocker->GetComponent<Button>()->get_onClick()->Invoke();
    EXPECT_EQ(m_Events->get_selectedObject(), m_Dropdown->get_gameObject());
    // Closing, the list is still there and does not open again.
    m_Dropdown->Show();
    EXPECT_EQ(Blocker(), blocker);
    // One frame of 0.25 s passes the fade's 0.15 s in real time, though no game time passes.
    m_Loop->RunFrame();
    EXPECT_EQ(Blocker(), nullptr);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(m_Dropdown->get_value(), 0);
    EXPECT_TRUE(Heard().empty());
    // Closed, it opens again.
    m_Dropdown->Show();
    EXPECT_NE(List(), nullptr);
    m_Dropdown->ReceiveCancel(nullptr);
    m_Loop->RunFrame();
    EXPECT_EQ(Blocker(), nullptr);
}

TEST_F(DropdownListTest, AListThatWouldLeaveTheCanvasAtTheBottomOpensUpwards)
{
    // One option: a list of 28 below a dropdown of 80 x 30 on the canvas of 100 x 100.
    m_Dropdown->ClearOptions();
    auto* texts = System::Collections::Generic::List<corvane::String*>::New();
    texts->Add(corvane::String::New("Only"));
    m_Dropdown->AddTextOptions(texts);
    auto* dropdownRect = Rect(m_Dropdown->get_transform());
    dropdownRect->set_sizeDelta(Vector2(80.0f, 30.0f));
    const struct
    {
        float y;
        bool upwards;
    } rows[] = {{0.0f, false}, {-30.0f, true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.y);
        dropdownRect->set_anchoredPosition(Vector2(0.0f, row.y));
        m_Dropdown->Show();
        ASSERT_NE(List(), nullptr);
        RectTransform* list = Rect(List());
        EXPECT_EQ(list->get_pivot().y, row.upwards ? 0.0f : 1.0f);
        EXPECT_EQ(list->get_anchorMin().y, row.upwards ? 1.0f : 0.0f);
        EXPECT_EQ(list->get_anchoredPosition().y, row.upwards ? -2.0f : 2.0f);
        // Inside the canvas across, nothing is mirrored that way.
        EXPECT_EQ(list->get_pivot().x, 0.5f);
        m_Dropdown->Hide();
        m_Loop->RunFrames(2);
    }
}

TEST_F(DropdownListTest, ATemplateItCannotUseIsRefusedWithAnErrorEveryTime)
{
    const auto expectRefused = [&](const char* fragment, KestrumEngine::Object* context) {
        SCOPED_TRACE(fragment);
        ui_test::UITestLog::Take();
        m_Dropdown->Show();
        EXPECT_EQ(List(), nullptr);
        const std::vector<int32_t> contexts = ui_test::UITestLog::TakeContexts();
        const std::vector<std::string> entries = ui_test::UITestLog::Take();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].rfind("Error: ", 0), 0u) << entries[0];
        EXPECT_NE(entries[0].find(fragment), std::string::npos) << entries[0];
        EXPECT_EQ(contexts, std::vector<int32_t>{context->GetInstanceID()});
        if (m_Dropdown->get_template() != nullptr)
        {
            EXPECT_FALSE(m_Dropdown->get_template()->get_gameObject()->get_activeSelf());
        }
    };
    RectTransform* listTemplate = m_Dropdown->get_template();
    // The item text outside the item.
    Text* itemText = m_Dropdown->get_itemText();
    m_Dropdown->set_itemText(m_Dropdown->get_captionText());
    expectRefused("Item Text must be on the item", listTemplate);
    m_Dropdown->set_itemText(itemText);
    // No item toggle under the template, on every try.
    KestrumEngine::Object::DestroyImmediate(listTemplate->GetComponentInChildren<Toggle>(true));
    expectRefused("must have a child GameObject with a Toggle", listTemplate);
    expectRefused("must have a child GameObject with a Toggle", listTemplate);
    m_Dropdown->set_template(nullptr);
    expectRefused("template is not assigned", m_Dropdown);
}
}

/*
 * One slider with a fill image is set to different values, and the tests check the value it keeps
 * and how the fill shows it. The fill is drawn in one of two ways: its anchors span the filled
 * part, or, for an image of the filled type, the anchors stay whole and the fill amount changes.
 * The fixture builds a new slider for each test, but the rows within a test share it.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

namespace slider_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;

// A slider of 200 x 20 with a fill area and a fill under it.
class SliderTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        GameObject* host = NewRect("Slider", m_Canvas, Vector2(200, 20));
        m_Slider = host->AddComponent<Slider>();
        GameObject* area = NewRect("Fill Area", host, Vector2(0, 0));
        m_Fill = NewImage("Fill", area, Vector2(0, 0));
        m_Slider->set_fillPart(m_Fill->get_rectTransform());
    }

    Slider* m_Slider = nullptr;
    KestrumEngine::UI::Image* m_Fill = nullptr;
};

TEST_F(SliderTest, TheValueIsKeptInItsRangeAndShownByTheFillsAnchors)
{
    // Directions 1 and 3 fill from the far end: 0.25 from the right spans 1 - 0.25 = 0.75 to 1,
    // and 0.75 from the top spans 0.25 to 1.
    const struct
    {
        int32_t direction;
        float input;
        float value;
        Vector2 lower;
        Vector2 upper;
    } cases[] = {{0, 0.25f, 0.25f, {0, 0}, {0.25f, 1}}, {0, 3.0f, 1.0f, {0, 0}, {1, 1}},
                 {0, -1.0f, 0.0f, {0, 0}, {0, 1}},      {1, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
                 {2, 0.5f, 0.5f, {0, 0}, {1, 0.5f}},    {3, 0.75f, 0.75f, {0, 0.25f}, {1, 1}}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(::testing::Message() << "direction " << row.direction << ", " << row.input);
        m_Slider->direction = row.direction;
        // The direction was written to the field alone. Passing through another value first makes
        // the input arrive as a change, which lays out the anchors anew.
        m_Slider->set_value(row.input == 0.0f ? 0.5f : 0.0f);
        m_Slider->set_value(row.input);
        EXPECT_FLOAT_EQ(m_Slider->get_value(), row.value);
        KestrumEngine::RectTransform* fill = m_Fill->get_rectTransform();
        EXPECT_FLOAT_EQ(fill->get_anchorMin().x, row.lower.x);
        EXPECT_FLOAT_EQ(fill->get_anchorMin().y, row.lower.y);
        EXPECT_FLOAT_EQ(fill->get_anchorMax().x, row.upper.x);
        EXPECT_FLOAT_EQ(fill->get_anchorMax().y, row.upper.y);
    }
}

TEST_F(SliderTest, AnEmptyRangeHasFractionZeroAndAFilledImageFillsByAmount)
{
    m_Fill->set_type(KestrumEngine::UI::ImageType::Filled);
    m_Slider->set_value(0.4f);
    EXPECT_FLOAT_EQ(m_Fill->get_fillAmount(), 0.4f);
    EXPECT_EQ(m_Fill->get_rectTransform()->get_anchorMax().x, 1.0f) << "the anchors stay whole";
    m_Slider->set_maximum(0.0f);
    // The range is now 0 to 0, with no length to divide by, so the fraction is defined as 0.
    EXPECT_FLOAT_EQ(m_Slider->get_fraction(), 0.0f);
    EXPECT_FLOAT_EQ(m_Fill->get_fillAmount(), 0.0f);

    m_Slider->set_maximum(10.0f);
    m_Slider->integersOnly = true;
    m_Slider->set_value(3.5f);
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 4.0f) << "halves to even";
    m_Slider->set_value(2.5f);
    // Together with 3.5 this pins the rule: rounding halves up would give 3 here.
    EXPECT_FLOAT_EQ(m_Slider->get_value(), 2.0f);
}
}

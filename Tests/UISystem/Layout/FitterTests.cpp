/*
 * Checks how an aspect ratio fitter and a content size fitter resize the rect they are attached
 * to. The tests build rects through the shared fixture, set properties and compare the resulting
 * sizes, where axis 0 is the width and axis 1 the height. The aspect fitter is read straight after
 * a setter call, because it applies its result at once. The content fitter resizes during a layout
 * pass, so RunPass has to come between a change and the check of its effect.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/Layout/LayoutTestSupport.h"
#include "UISystem/Layout/AspectRatioFitter.h"
#include "UISystem/Layout/ContentSizeFitter.h"
#include "UISystem/Layout/HorizontalLayoutGroup.h"
#include "UISystem/Layout/LayoutElement.h"

#include <gtest/gtest.h>

#include <cmath>

using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;

namespace
{
using FitterTest = layout_test::LayoutTest;

TEST_F(FitterTest, FittingAndCoveringKeepTheRatioCentredInTheParent)
{
    // The ratio is width over height. In a 200x400 parent, ratio 2 fits as 200 wide and 200 / 2 =
    // 100 high, and covers as 400 high and 400 * 2 = 800 wide.
    const struct
    {
        Vector2 parent;
        float ratio;
        int32_t mode;
        Vector2 expected;
    } rows[] = {
        {Vector2(400, 200), 1.0f, AspectRatioFitter::FitInsideParent, Vector2(200, 200)},
        {Vector2(400, 200), 1.0f, AspectRatioFitter::CoverParent, Vector2(400, 400)},
        {Vector2(200, 400), 2.0f, AspectRatioFitter::FitInsideParent, Vector2(200, 100)},
        {Vector2(200, 400), 2.0f, AspectRatioFitter::CoverParent, Vector2(800, 400)},
        // A ratio of 0 or below is applied as 0.001: sizes stay finite.
        {Vector2(400, 200), 0.0f, AspectRatioFitter::FitInsideParent, Vector2(0.2f, 200)},
        {Vector2(400, 200), -2.0f, AspectRatioFitter::CoverParent, Vector2(400, 400000)},
        {Vector2(400, 200), NAN, AspectRatioFitter::FitInsideParent, Vector2(0.2f, 200)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.parent.x << "x" << row.parent.y << " ratio " << row.ratio << " mode "
                                        << row.mode);
        GameObject* parent = NewRect("Parent", m_Canvas, row.parent);
        GameObject* host = NewRect("Fitted", parent, Vector2(30, 70));
        // Start off centre, so that the zeros expected below can only come from the fitter moving
        // the rect.
        RectOf(host)->set_anchoredPosition(Vector2(12, 34));
        auto* fitter = host->AddComponent<AspectRatioFitter>();
        fitter->set_aspectRatio(row.ratio);
        fitter->set_aspectMode(row.mode);
        // The size comes back through the size delta: 0.2 - 400 + 400 keeps float error.
        EXPECT_NEAR(Size(RectOf(host), 0), row.expected.x, 1e-4f);
        EXPECT_FLOAT_EQ(Size(RectOf(host), 1), row.expected.y);
        EXPECT_EQ(RectOf(host)->get_anchoredPosition().x, 0.0f);
        EXPECT_EQ(RectOf(host)->get_anchoredPosition().y, 0.0f);
        // NaN compares unequal to itself, so EXPECT_EQ would fail even when the stored value was
        // kept.
        if (std::isnan(row.ratio))
        {
            EXPECT_TRUE(std::isnan(fitter->get_aspectRatio())) << "the stored ratio is kept";
        }
        else
            EXPECT_EQ(fitter->get_aspectRatio(), row.ratio) << "the stored ratio is kept";
        KestrumEngine::Object::DestroyImmediate(parent);
    }
}

TEST_F(FitterTest, OneSideFollowsTheOtherAndAnInactiveFitterOnlyStores)
{
    GameObject* host = NewRect("Fitted", m_Canvas, Vector2(300, 50));
    // Anchors that meet in one point make the size equal the size delta, whatever the canvas
    // measures.
    RectOf(host)->set_anchorMin(Vector2(0.5f, 0.5f));
    RectOf(host)->set_anchorMax(Vector2(0.5f, 0.5f));
    auto* fitter = host->AddComponent<AspectRatioFitter>();
    fitter->set_aspectRatio(1.5f);
    fitter->set_aspectMode(AspectRatioFitter::WidthDrivesHeight);
    EXPECT_FLOAT_EQ(Size(RectOf(host), 0), 300.0f);
    // 300 / 1.5 = 200. The old height of 50 plays no part when the width drives.
    EXPECT_FLOAT_EQ(Size(RectOf(host), 1), 200.0f);
    EXPECT_EQ(RectOf(host)->get_anchorMin().x, 0.5f);

    // A width change is followed at once.
    RectOf(host)->set_sizeDelta(Vector2(150, 200));
    EXPECT_FLOAT_EQ(Size(RectOf(host), 1), 100.0f);

    // The height is 100 by now, so the width becomes 100 * 1.5 = 150, the value it already had.
    fitter->set_aspectMode(AspectRatioFitter::HeightDrivesWidth);
    EXPECT_FLOAT_EQ(Size(RectOf(host), 0), 150.0f);
    fitter->set_enabled(false);
    // While disabled, the setter stores 3 but leaves the width at 150. Enabling applies the stored
    // ratio: 100 * 3 = 300.
    fitter->set_aspectRatio(3.0f);
    EXPECT_EQ(fitter->get_aspectRatio(), 3.0f);
    EXPECT_FLOAT_EQ(Size(RectOf(host), 0), 150.0f);
    fitter->set_enabled(true);
    EXPECT_FLOAT_EQ(Size(RectOf(host), 0), 300.0f);

    // Without a parent rect, fit and cover both give nothing.
    GameObject* loose = NewRect("Loose", nullptr, Vector2(30, 70));
    auto* looseFitter = loose->AddComponent<AspectRatioFitter>();
    looseFitter->set_aspectMode(AspectRatioFitter::CoverParent);
    EXPECT_EQ(Size(RectOf(loose), 0), 0.0f);
    EXPECT_EQ(Size(RectOf(loose), 1), 0.0f);
}

TEST_F(FitterTest, AContentFitterTakesTheReportedSizeInTheNextLayoutPass)
{
    GameObject* host = NewRect("Fitted", m_Canvas, Vector2(40, 30));
    auto* element = host->AddComponent<LayoutElement>();
    element->set_minWidth(60.0f);
    element->set_preferredWidth(150.0f);
    element->set_preferredHeight(90.0f);
    auto* fitter = host->AddComponent<ContentSizeFitter>();
    RunPass();
    // Both fits unconstrained: nothing changes.
    EXPECT_EQ(Size(RectOf(host), 0), 40.0f);
    EXPECT_EQ(Size(RectOf(host), 1), 30.0f);

    fitter->set_horizontalFit(ContentSizeFitter::PreferredSize);
    EXPECT_EQ(Size(RectOf(host), 0), 40.0f) << "not at the change";
    RunPass();
    EXPECT_EQ(Size(RectOf(host), 0), 150.0f);
    // The vertical fit is still unconstrained, so the preferred height of 90 is not taken up.
    EXPECT_EQ(Size(RectOf(host), 1), 30.0f);

    // A new value on the element is enough to have the fitter run again in the next pass; the
    // fitter itself is not touched.
    element->set_preferredWidth(170.0f);
    EXPECT_EQ(Size(RectOf(host), 0), 150.0f);
    RunPass();
    EXPECT_EQ(Size(RectOf(host), 0), 170.0f);

    // The two axes are fitted independently: the width takes the minimum of 60 and the height the
    // preferred 90.
    fitter->set_horizontalFit(ContentSizeFitter::MinimumSize);
    fitter->set_verticalFit(ContentSizeFitter::PreferredSize);
    RunPass();
    EXPECT_EQ(Size(RectOf(host), 0), 60.0f);
    EXPECT_EQ(Size(RectOf(host), 1), 90.0f);
}

TEST_F(FitterTest, AContentFitterOnAGroupSizesItBeforeTheGroupPlacesItsChildren)
{
    GameObject* host = NewRect("Row", m_Canvas, Vector2(500, 40));
    auto* group = host->AddComponent<HorizontalLayoutGroup>();
    group->set_spacing(10.0f);
    group->set_childAlignment(2);
    // Without expansion the children keep their 100 each and alignment decides where they go.
    // Placed in the old width of 500, the second child would start at 500 - 210 + 110 = 400.
    group->set_childForceExpandWidth(false);
    host->AddComponent<ContentSizeFitter>()->set_horizontalFit(ContentSizeFitter::PreferredSize);
    GameObject* second = nullptr;
    for (const char* name : {"First", "Second"})
    {
        second = NewRect(name, host, Vector2(1, 1));
        auto* element = second->AddComponent<LayoutElement>();
        element->set_preferredWidth(100.0f);
    }
    RunPass();
    // Two children of 100 and one gap of 10.
    EXPECT_EQ(Size(RectOf(host), 0), 210.0f);
    // Aligned right in the fitted width, not in the 500 it had.
    EXPECT_EQ(Inset(RectOf(second), 0), 110.0f);
}
}

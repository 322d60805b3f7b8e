/*
 * Checks how ScreenFit turns its mode, value, reference and anchor fields into a local scale and a
 * world position. The fixture installs a screen of fixed size as the global screen manager; a test
 * then builds an object, sets the fit's fields, applies the fit and reads the transform back. Most
 * tests call Apply directly, while the last one lets the frame loop start the fit. The screen has
 * to be in place before the fit is applied.
 */
#include "Game/Views/Presentation/ScreenFit.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace screen_fit_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

class ScreenFitTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_PreviousScreen = GetScreenManager();
    }
    void TearDown() override
    {
        // The loops in the tests destroy m_Child themselves and leave the pointer set, so the
        // object is asked whether it still exists. A child goes before its parent.
        for (GameObject* made : {m_Child, m_Parent})
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        // The installed manager points into m_Screen, which dies with the fixture, so the global
        // must be put back before that.
        SetScreenManager(m_PreviousScreen);
        GameFixture::TearDown();
    }
    void UseScreen(int32_t width, int32_t height)
    {
        // emplace destroys the former screen and builds the new one in the same storage, so the
        // size can change between table rows.
        m_Screen.emplace(width, height);
        SetScreenManager(&*m_Screen);
    }
    // A fitted object woken with the scale, at the world position.
    ScreenFit* NewFitted(Vector3 scale, Vector3 position)
    {
        m_Child = GameObject::New(corvane::String::New("Fitted"));
        // The scale comes before AddComponent because the fit records it on wake; set later, it
        // would not become the base for mode 0.
        m_Child->get_transform()->set_localScale(scale);
        m_Child->get_transform()->set_position(position);
        return m_Child->AddComponent<ScreenFit>();
    }

    std::optional<kestrum::test::FixedScreen> m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    GameObject* m_Child = nullptr;
    GameObject* m_Parent = nullptr;
};

void ExpectFittedVector(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

TEST_F(ScreenFitTest, SizeModesAndReferenceSizesGiveTheScaleOnEachAxis)
{
    const struct
    {
        // Mode 0 keeps the recorded scale, 1 takes the value as it is, 2 multiplies the value by
        // the screen size, 4 takes the screen size of the same axis and 5 copies the result of the
        // other axis. Both axes on 5, or an unknown mode such as 6 or -1, give 0. In the rows with
        // a nonzero reference the result grows by screen over reference: 640 * 0.5 * (640 / 320) =
        // 640.
        int32_t screenWidth, screenHeight;
        int32_t widthMode, heightMode;
        float widthValue, heightValue;
        float referenceWidth, referenceHeight;
        Vector3 expectedScale;
    } cases[] = {
        {640, 1136, 4, 5, 0, 0, 0, 0, {640, 640, 3}},
        {640, 1136, 5, 4, 0, 0, 0, 0, {1136, 1136, 3}},
        {640, 960, 2, 1, 0.5f, 7, 320, 0, {640, 7, 3}},
        {640, 960, 1, 2, 10, 0.25f, 0, 480, {10, 480, 3}},
        {640, 960, 0, 0, 0, 0, 0, 0, {2, 4, 3}},
        {640, 960, 0, 0, 0, 0, 320, 480, {4, 8, 3}},
        {640, 960, 5, 5, 0, 0, 0, 0, {0, 0, 3}},
        {640, 960, 6, -1, 1, 1, 0, 0, {0, 0, 3}},
        // No renderer: the texture mode has nothing to measure.
        {640, 960, 3, 3, 0, 0, 0, 0, {0, 0, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.widthMode << "/" << c.heightMode << " on " << c.screenWidth);
        UseScreen(c.screenWidth, c.screenHeight);
        ScreenFit* fit = NewFitted({2, 4, 3}, {5, 6, 7});
        fit->widthMode = c.widthMode;
        fit->heightMode = c.heightMode;
        fit->widthValue = c.widthValue;
        fit->heightValue = c.heightValue;
        fit->referenceWidth = c.referenceWidth;
        fit->referenceHeight = c.referenceHeight;
        fit->Apply();
        ExpectFittedVector(m_Child->get_transform()->get_localScale(), c.expectedScale, "scale");
        ExpectFittedVector(m_Child->get_transform()->get_position(), {5, 6, 7}, "anchor 0 keeps the position");
        KestrumEngine::Object::DestroyImmediate(m_Child);
    }
}

TEST_F(ScreenFitTest, AnchorsPlaceTheObjectOnTheScreenEdgesOrWithItsCentreOnThem)
{
    // A 100 x 50 object on a 640 x 960 screen.
    const struct
    {
        // Anchors 1 to 9 run row by row from the top left, around a screen centre at (0, 0).
        // Anchor 1 keeps the object inside: x = -320 + 50 = -270 and y = 480 - 25 = 455. With
        // centreOnEdge the half sizes are left out, giving (-320, 480). The values 12 and -3 are
        // out of range and land where 9 does.
        int32_t anchor;
        bool centreOnEdge;
        float x, y;
    } cases[] = {
        {1, false, -270, 455}, {2, false, 0, 455},     {3, false, 270, 455},   {4, false, -270, 0},
        {5, false, 0, 0},      {6, false, 270, 0},     {7, false, -270, -455}, {8, false, 0, -455},
        {9, false, 270, -455}, {12, false, 270, -455}, {-3, false, 270, -455}, {1, true, -320, 480},
        {6, true, 320, 0},     {8, true, 0, -480},
    };
    UseScreen(640, 960);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << (c.centreOnEdge ? " centred" : ""));
        ScreenFit* fit = NewFitted({100, 50, 1}, {11, 12, 13});
        fit->anchor = c.anchor;
        fit->centreOnEdge = c.centreOnEdge;
        fit->Apply();
        ExpectFittedVector(m_Child->get_transform()->get_position(), {c.x, c.y, 13}, "position");
        KestrumEngine::Object::DestroyImmediate(m_Child);
    }
}

TEST_F(ScreenFitTest, APositionInScreenUnitsIsMultipliedByTheScreenSizeWithoutAnAnchor)
{
    UseScreen(640, 960);
    ScreenFit* fit = NewFitted({1, 1, 1}, {0.5f, 0.25f, 4});
    // With the anchor left at its default, x = 0.5 * 640 = 320 and y = 0.25 * 960 = 240, while z
    // stays 4.
    fit->positionInScreenUnits = true;
    fit->Apply();
    ExpectFittedVector(m_Child->get_transform()->get_position(), {320, 240, 4}, "position");
}

TEST_F(ScreenFitTest, ParentRelativeSizingUsesTheParentScaleAndFallsBackToTheScreenWithoutAParent)
{
    UseScreen(640, 960);
    ScreenFit* alone = NewFitted({1, 1, 1}, {0, 0, 0});
    alone->parentRelative = true;
    alone->widthMode = alone->heightMode = 2;
    alone->widthValue = alone->heightValue = 0.5f;
    alone->Apply();
    ExpectFittedVector(m_Child->get_transform()->get_localScale(), {320, 480, 1}, "no parent: the screen");
    KestrumEngine::Object::DestroyImmediate(m_Child);

    m_Parent = GameObject::New(corvane::String::New("Frame"));
    m_Parent->get_transform()->set_localScale({200, 100, 1});
    ScreenFit* inside = NewFitted({1, 1, 1}, {0, 0, 0});
    m_Child->get_transform()->SetParent(m_Parent->get_transform(), false);
    inside->parentRelative = true;
    inside->widthMode = inside->heightMode = 2;
    inside->widthValue = inside->heightValue = 0.5f;
    inside->anchor = 3;
    inside->centreOnEdge = true;
    inside->Apply();
    // The base is the parent's (200, 100); the scale set is the local one.
    ExpectFittedVector(m_Child->get_transform()->get_localScale(), {100, 50, 1}, "half the parent's size");
    ExpectFittedVector(m_Child->get_transform()->get_position(), {100, 50, 0}, "top right corner of the base");
}

TEST_F(ScreenFitTest, TheSceneRunsTheFitAtStartWithTheScaleRecordedOnWake)
{
    UseScreen(320, 480);
    ScreenFit* fit = NewFitted({3, 5, 1}, {0, 0, 0});
    // Changed after the wake, so this (9, 9) must not show in the result: x = 3 * 320 / 160 = 6,
    // and y stays 5 because referenceHeight is not set.
    m_Child->get_transform()->set_localScale({9, 9, 1});
    fit->referenceWidth = 160;
    fit->anchor = 5;
    m_Loop->RunFrame();
    ExpectFittedVector(m_Child->get_transform()->get_localScale(), {6, 5, 1}, "the woken scale, doubled on x");
    ScreenFit::SetPlanarScale(m_Child->get_transform(), 7, 8);
    ExpectFittedVector(m_Child->get_transform()->get_localScale(), {7, 8, 1}, "z kept");
}
}

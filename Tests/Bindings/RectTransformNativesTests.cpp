/*
 * Writes and reads the layout values of a RectTransform through its registered natives. The
 * fixture adds the component to a new game object before each test, and every native call receives
 * it wrapped as a script object. One test checks that the stored vectors survive a round trip, the
 * other that the rectangle is derived from them.
 */
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Tests/Bindings/NativeCallTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::RegisteredNative;

typedef void (*SetVector2)(ScriptingObjectPtr, const Vector2f*);
typedef void (*GetVector2)(ScriptingObjectPtr, Vector2f*);

class RectTransformNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, before any game object is created.
        ObjectNativesTest::SetUp();
        Kestrum::GameObject& gameObject = NewGameObject("Panel");
        m_Rect =
            static_cast<UI::RectTransform*>(AddComponent(gameObject, UI::RectTransform::kClassID, nullptr, nullptr));
    }

    UI::RectTransform* m_Rect = nullptr;
};

TEST_F(RectTransformNativesTest, EachVectorIsWrittenAndReadBack)
{
    // The cast result in SetUp is not checked there, so each test stops here if the component
    // could not be added.
    ASSERT_NE(m_Rect, nullptr);
    const char* names[] = {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"};
    for (const char* name : names)
    {
        const std::string setter = std::string("KestrumEngine.RectTransform::INTERNAL_set_") + name;
        const std::string getter = std::string("KestrumEngine.RectTransform::INTERNAL_get_") + name;
        // The two components differ, so swapped fields would show, and both are exact in binary,
        // which allows an exact comparison.
        const Vector2f value(0.25f, 0.75f);
        RegisteredNative<SetVector2>(setter.c_str())(Wrap(*m_Rect), &value);
        // Starts at zero, so a getter that wrote nothing could not pass.
        Vector2f read(0, 0);
        RegisteredNative<GetVector2>(getter.c_str())(Wrap(*m_Rect), &read);
        EXPECT_EQ(read.x, 0.25f) << name;
        EXPECT_EQ(read.y, 0.75f) << name;
    }
}

TEST_F(RectTransformNativesTest, TheRectFollowsTheSizeAroundThePivot)
{
    ASSERT_NE(m_Rect, nullptr);
    // With both anchors on the same point the size delta is the whole size, 100 by 40. The
    // rectangle is measured from the pivot, so a pivot of 0.5 puts its corner at -0.5 * 100 = -50
    // and -0.5 * 40 = -20.
    const Vector2f anchor(0.5f, 0.5f), size(100, 40), pivot(0.5f, 0.5f);
    RegisteredNative<SetVector2>("KestrumEngine.RectTransform::INTERNAL_set_anchorMin")(Wrap(*m_Rect), &anchor);
    RegisteredNative<SetVector2>("KestrumEngine.RectTransform::INTERNAL_set_anchorMax")(Wrap(*m_Rect), &anchor);
    RegisteredNative<SetVector2>("KestrumEngine.RectTransform::INTERNAL_set_pivot")(Wrap(*m_Rect), &pivot);
    RegisteredNative<SetVector2>("KestrumEngine.RectTransform::INTERNAL_set_sizeDelta")(Wrap(*m_Rect), &size);
    Rectf rect;
    RegisteredNative<void (*)(ScriptingObjectPtr, Rectf*)>("KestrumEngine.RectTransform::INTERNAL_get_rect")(
        Wrap(*m_Rect), &rect);
    EXPECT_EQ(rect.x, -50);
    EXPECT_EQ(rect.y, -20);
    EXPECT_EQ(rect.width, 100);
    EXPECT_EQ(rect.height, 40);
}
}

// The kit's on-screen log: the lines it keeps and shows, the overlay it makes once, and the
// hovered object's path it shows when nothing was logged.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Tools/KitDebug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_debug_tests
{
// Drives the static log and the hover switch and reads the resulting text back through ShownLines.
// Logged lines take precedence; the path of UICamera's hover target appears only while the log is
// empty and the switch is on. The overlay is made by the first logged line or by turning the
// switch on, and is reused after that. Lines, switch, overlay pointer and hover target are all
// static, so the fixture resets them before and after each test.
class KitDebugTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        ResetOverlay();
    }
    void TearDown() override
    {
        // The object is destroyed while overlayInstance still leads to it, because ResetOverlay
        // drops the pointer. An overlay left in the scene would break the next test that expects
        // to start with none.
        if (KestrumEngine::Object::op_Implicit(KitDebug::overlayInstance))
            KestrumEngine::Object::DestroyImmediate(KitDebug::overlayInstance->get_gameObject());
        ResetOverlay();
        KitSceneTest::TearDown();
    }
    static void ResetOverlay()
    {
        KitDebug::ClearLines();
        KitDebug::showHoverPath = false;
        KitDebug::overlayInstance = nullptr;
        UICamera::hoverTarget = nullptr;
    }
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> shown;
        corvane::Array<corvane::String*>* lines = KitDebug::ShownLines();
        for (int32_t i = 0; i < static_cast<int32_t>(lines->GetLength()); ++i)
            shown.push_back((*lines)[i]->ToUtf8());
        return shown;
    }
    static int OverlayObjects()
    {
        int found = 0;
        auto* all = KestrumEngine::Object::FindObjectsOfType<KitDebug>();
        // A null array counts as no overlay. The name is compared too, so a KitDebug on some other
        // object is not counted.
        for (int32_t i = 0; all != nullptr && i < static_cast<int32_t>(all->GetLength()); ++i)
            found += (*all)[i]->get_name()->ToUtf8() == KitDebug::kOverlayName ? 1 : 0;
        return found;
    }
};

TEST_F(KitDebugTest, TheLastTwentyOneLinesAreKeptAndShownOldestFirstOnOneOverlay)
{
    ASSERT_EQ(OverlayObjects(), 0);
    // The log holds 21 lines. A count of 21 is the largest that drops nothing; with 25 the first
    // four go and 5 to 25 remain, and with 1000 it is 980 to 1000.
    const struct
    {
        int logged;
        int firstShown;
    } cases[] = {{1, 1}, {21, 1}, {25, 5}, {1000, 980}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.logged);
        // Clears the lines but not the overlay, so the count of 1 in the later rows shows that the
        // existing overlay is used again.
        KitDebug::ClearLines();
        for (int i = 1; i <= row.logged; ++i)
            KitDebug::LogLine(corvane::String::New(("line " + std::to_string(i)).c_str()));
        const std::vector<std::string> shown = Shown();
        const int expected = row.logged - row.firstShown + 1;
        ASSERT_EQ(static_cast<int>(shown.size()), expected);
        EXPECT_EQ(KitDebug::logLines->get_Count(), expected) << "nothing is kept beyond what is shown";
        EXPECT_EQ(shown.front(), "line " + std::to_string(row.firstShown));
        EXPECT_EQ(shown.back(), "line " + std::to_string(row.logged));
        EXPECT_EQ(OverlayObjects(), 1);
    }
}

TEST_F(KitDebugTest, TheHoverPathShowsOnlyWhenNothingIsLoggedWithoutTheCloneMark)
{
    auto* root = NewHost("Root");
    auto* child = NewHost("Button(Clone)");
    child->get_transform()->SetParent(root->get_transform());
    UICamera::hoverTarget = child;
    // The path comes from the tool itself, so the test depends on the prefix and the removed mark
    // but not on how a path is written.
    const std::string path = ZindleTools::HierarchyPath(child)->ToUtf8();

    EXPECT_TRUE(Shown().empty()) << "the path is off by default";
    KitDebug::set_showHoverPath(true);
    EXPECT_TRUE(KitDebug::get_showHoverPath());
    EXPECT_EQ(OverlayObjects(), 1) << "switching the path on makes the overlay";
    std::string expected = path;
    // The mark must occur in the path: otherwise find returns npos and erase throws
    // std::out_of_range. One occurrence is removed, which is enough for the single clone in this
    // hierarchy.
    expected.erase(expected.find(KitDebug::kRemovedFromPath), std::string(KitDebug::kRemovedFromPath).size());
    EXPECT_EQ(Shown(), std::vector<std::string>{KitDebug::kHoverPrefix + expected});

    KitDebug::LogLine(corvane::String::New("logged"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"logged"}) << "logged lines hide the hover label";
    KitDebug::ClearLines();
    // The switch is still on and the log is empty, so the missing target alone accounts for the
    // empty result.
    UICamera::hoverTarget = nullptr;
    EXPECT_TRUE(Shown().empty()) << "nothing hovered, nothing shown";
}

TEST_F(KitDebugTest, ValuesAreJoinedBySeparatorsIntoOneLine)
{
    auto* values = corvane::Array<corvane::Object*>::New(3);
    (*values)[0] = corvane::String::New("speed");
    const int32_t twelve = 12;
    (*values)[1] = corvane::Box(corvane::ClassOf<int32_t>(), &twelve);
    (*values)[2] = nullptr;
    KitDebug::LogValues(values);
    // A null value adds no text but keeps its place, so the line ends with a separator after 12.
    EXPECT_EQ(Shown(), std::vector<std::string>{std::string("speed") + KitDebug::kValueSeparator + "12" +
                                                KitDebug::kValueSeparator});
    // An empty array still logs a line, which is itself empty. The earlier line remains as well,
    // so only the last one is compared.
    KitDebug::LogValues(corvane::Array<corvane::Object*>::New(0));
    EXPECT_EQ(Shown().back(), "");
}

TEST_F(KitDebugTest, ThePrimaryEventCameraSwitchesTheHoverPathFromItsRaycastDebugging)
{
    auto* eyeHost = NewHost("Eye");
    // A depth of 5 against 1 makes this the primary camera, which is asserted below before the
    // other checks rely on it.
    eyeHost->AddComponent<KestrumEngine::Camera>()->set_depth(5.0f);
    auto* primary = eyeHost->AddComponent<UICamera>();
    auto* lowHost = NewHost("Low");
    lowHost->AddComponent<KestrumEngine::Camera>()->set_depth(1.0f);
    auto* lower = lowHost->AddComponent<UICamera>();
    ASSERT_TRUE(primary->IsPrimary());

    lower->debugRaycasts = true;
    // Start is called by hand, so its effect can be checked without running a frame.
    lower->Start();
    EXPECT_FALSE(KitDebug::get_showHoverPath()) << "only the primary camera speaks for the kit";
    EXPECT_EQ(OverlayObjects(), 0);

    primary->debugRaycasts = true;
    primary->Start();
    EXPECT_TRUE(KitDebug::get_showHoverPath());
    EXPECT_EQ(OverlayObjects(), 1);

    // Start carries the flag over in both directions: a primary camera with raycast debugging off
    // also turns off a path that was on.
    primary->debugRaycasts = false;
    primary->Start();
    EXPECT_FALSE(KitDebug::get_showHoverPath());
}
}

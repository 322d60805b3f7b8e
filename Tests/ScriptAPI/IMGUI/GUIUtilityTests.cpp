// The GUI utility's script side: the calls the engine makes around every OnGUI, the per-control
// state objects and the display attribute lookup.

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/IMGUI/GUIState.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIClip.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUISettings.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/FakeNatives.h"

#include <gtest/gtest.h>

namespace GUIUtilityFixtures
{
CORVANE_ASSEMBLY(GUIUtilityTestsAssembly, "ScriptAPIGUIUtilityTests.dll")

class OnSecondDisplay : public corvane::Object
{
    CORVANE_CLASS(OnSecondDisplay, corvane::Object)
    void OnGUI() {}
};

class OnAnyDisplay : public corvane::Object
{
    CORVANE_CLASS(OnAnyDisplay, corvane::Object)
    void OnGUI() {}
};

class NarrowerExit : public KestrumEngine::GUIExitException
{
    CORVANE_CLASS(NarrowerExit, KestrumEngine::GUIExitException)
};
}

CORVANE_DEFINE_CLASS(
    GUIUtilityFixtures::OnSecondDisplay, GUIUtilityFixtures::GUIUtilityTestsAssembly, "Tests", "OnSecondDisplay",
    corvane::kClassPublic,
    CORVANE_METHOD(OnGUI, corvane::kMethodPrivate).With(corvane::Attribute<KestrumEngine::GUITargetAttribute>(2)))
CORVANE_DEFINE_CLASS(GUIUtilityFixtures::OnAnyDisplay, GUIUtilityFixtures::GUIUtilityTestsAssembly, "Tests",
                     "OnAnyDisplay", corvane::kClassPublic, CORVANE_METHOD(OnGUI))
CORVANE_DEFINE_CLASS(GUIUtilityFixtures::NarrowerExit, GUIUtilityFixtures::GUIUtilityTestsAssembly, "Tests",
                     "NarrowerExit", corvane::kClassPublic)

namespace
{
using KestrumEngine::GUI;
using KestrumEngine::GUISkin;
using KestrumEngine::GUIUtility;

class GUIUtilityTest : public kestrum::test::EngineScriptApiTest
{
protected:
    void SetUp() override
    {
        EngineScriptApiTest::SetUp();
        CreateDisplayStates();
    }
    void TearDown() override
    {
        kestrum::test::ReleaseGUIScriptObjects();
        DestroyDisplayStates();
        EngineScriptApiTest::TearDown();
    }
    static System::Exception* NewException(const corvane::Class& klass)
    {
        return static_cast<System::Exception*>(corvane::NewObject(klass));
    }
    template<class T>
    static System::Type* TypeOf()
    {
        return System::Type::From(corvane::ClassOf<T>());
    }
};

TEST_F(GUIUtilityTest, BeginningAPassSelectsTheDefaultSkinAndClearsChanged)
{
    kestrum::test::FakeNatives fakes;
    fakes.Add<int32_t()>("KestrumEngine.GUIUtility::Internal_GetGUIDepth", [] { return 1; });
    GetDisplayGUIState(0)->changed = true;
    GUIUtility::BeginGUI(0, 41, 0);
    EXPECT_EQ(GUIUtility::s_OriginalID, 41);
    EXPECT_FALSE(GetDisplayGUIState(0)->changed);
    GUISkin* skin = GUI::get_skin();
    ASSERT_NE(skin, nullptr);
    DestroyAfterTest(skin);
    EXPECT_EQ(GUISkin::current, skin);
    EXPECT_EQ(skin->GetStyle(corvane::String::New("button")), skin->get_button());

    // The default skin is made once and chosen again by the next pass.
    GUIUtility::BeginGUI(0, 42, 0);
    EXPECT_EQ(GUI::get_skin(), skin);
    EXPECT_EQ(GUIUtility::GetDefaultSkin(), skin);
}

TEST_F(GUIUtilityTest, SettingTheSkinOutsideAPassRaises)
{
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { GUI::set_skin(nullptr); }), "ArgumentException");
}

TEST_F(GUIUtilityTest, EndingAPassClearsTheTemporaryContents)
{
    KestrumEngine::Event::Internal_MakeMasterEventCurrent(0);
    KestrumEngine::GUIContent* content = KestrumEngine::GUIContent::Temp(corvane::String::New("tap"));
    GUIUtility::EndGUI(0);
    EXPECT_EQ(content->get_text(), nullptr);
}

TEST_F(GUIUtilityTest, EndingAPassWithoutAnEventRaisesAfterLeavingTheGUI)
{
    KestrumEngine::Event::s_Current = nullptr;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { GUIUtility::EndGUI(1); }), "NullReferenceException");
}

TEST_F(GUIUtilityTest, OnlyTheExitExceptionItselfEndsAPassQuietly)
{
    const corvane::Class& exit = KestrumEngine::GUIExitException::CorvaneStaticClass();
    System::Exception* wrapped =
        corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", "wrapped");
    wrapped->SetInnerException(NewException(exit));
    System::Exception* wrappedNarrower =
        corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", "wrapped");
    wrappedNarrower->SetInnerException(NewException(GUIUtilityFixtures::NarrowerExit::CorvaneStaticClass()));

    EXPECT_FALSE(GUIUtility::EndGUIFromException(nullptr));
    EXPECT_TRUE(GUIUtility::EndGUIFromException(NewException(exit)));
    EXPECT_TRUE(GUIUtility::EndGUIFromException(wrapped));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(NewException(GUIUtilityFixtures::NarrowerExit::CorvaneStaticClass())));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(wrappedNarrower));
    EXPECT_FALSE(GUIUtility::EndGUIFromException(
        corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", "plain")));
}

TEST_F(GUIUtilityTest, StateObjectsAreKeptPerControlAndReplacedByAnotherType)
{
    corvane::Object* first = GUIUtility::GetStateObject(TypeOf<KestrumEngine::GUISettings>(), 9001);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->GetClass(), &KestrumEngine::GUISettings::CorvaneStaticClass());
    // Made with its constructor.
    EXPECT_TRUE(static_cast<KestrumEngine::GUISettings*>(first)->get_doubleClickSelectsWord());
    EXPECT_EQ(GUIUtility::GetStateObject(TypeOf<KestrumEngine::GUISettings>(), 9001), first);
    EXPECT_NE(GUIUtility::GetStateObject(TypeOf<KestrumEngine::GUISettings>(), 9002), first);

    corvane::Object* other = GUIUtility::GetStateObject(TypeOf<KestrumEngine::GUIContent>(), 9001);
    EXPECT_EQ(&other->GetClass(), &KestrumEngine::GUIContent::CorvaneStaticClass());
    EXPECT_NE(GUIUtility::GetStateObject(TypeOf<KestrumEngine::GUISettings>(), 9001), first);
}

TEST_F(GUIUtilityTest, TheDisplayAttributeOfAMethodGivesItsMaskOrMinusOne)
{
    corvane::String* onGUI = corvane::String::New("OnGUI");
    EXPECT_EQ(
        KestrumEngine::GUITargetAttribute::GetGUITargetAttrValue(TypeOf<GUIUtilityFixtures::OnSecondDisplay>(), onGUI),
        2);
    EXPECT_EQ(
        KestrumEngine::GUITargetAttribute::GetGUITargetAttrValue(TypeOf<GUIUtilityFixtures::OnAnyDisplay>(), onGUI),
        -1);
    EXPECT_EQ(KestrumEngine::GUITargetAttribute::GetGUITargetAttrValue(TypeOf<GUIUtilityFixtures::OnAnyDisplay>(),
                                                                       corvane::String::New("Update")),
              -1);
}

TEST_F(GUIUtilityTest, ClipsPushedFromScriptReachTheDisplaysStack)
{
    KestrumEngine::Event::Internal_MakeMasterEventCurrent(0);
    DisplayGUIState& state = *GetDisplayGUIState(0);
    state.clipStack.Begin(*state.currentEvent);
    const size_t before = state.clipStack.GetEntryCount();
    KestrumEngine::GUIClip::Push({10.0f, 10.0f, 100.0f, 50.0f}, {0.0f, -20.0f}, {0.0f, 0.0f}, false);
    EXPECT_EQ(state.clipStack.GetEntryCount(), before + 1);
    KestrumEngine::GUIClip::Pop();
    EXPECT_EQ(state.clipStack.GetEntryCount(), before);
    state.clipStack.Clear();
}
}

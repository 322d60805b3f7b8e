/*
 * Checks copying to and pasting from the clipboard, and the spawning of a prefab as a child
 * object. The clipboard tests put text in through ClipboardStandIn or the plug-in's calls and read
 * it back from a returned string or a label. Key presses reach the paste component through an
 * input manager that lives inside the base fixture's set-up and tear-down. The clipboard text
 * outlives a test, so TearDown empties it for the next one.
 */
#include "Assets/Plugins/iOS/ClipboardNative.h"
#include "Game/Views/Presentation/ChildPrefabSpawner.h"
#include "Game/Views/Presentation/ClipboardPasteLabel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Shell/ClipboardStandIn.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/InjectedTouches.h"
#include "WidgetKit/Text/UILabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace clipboard_paste_tests
{
using KestrumEngine::GameObject;

class ClipboardPasteTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The optional puts off building the manager scope until the base fixture is up; a plain
        // member would be built before SetUp runs.
        m_Input.emplace(kInputManagerSlot);
        m_Host = GameObject::New(corvane::String::New("Paste Field"));
    }
    void TearDown() override
    {
        // m_Prefab stays null in tests that spawn nothing, so both pointers are tested before they
        // are destroyed.
        for (GameObject* made : {m_Host, m_Prefab})
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        // Two tests start by expecting an empty clipboard without setting it themselves.
        services::ClipboardStandIn::Get().SetText("");
        m_Input.reset();
        GameFixture::TearDown();
    }
    // One frame with exactly these keys held (a key newly held went down in it).
    void FrameHolding(const std::vector<int32_t>& keys)
    {
        // Only keys that were held in the last frame and are missing now get released. Going from
        // {control, V} to {control} lets V go and leaves control down, so a later V counts as a
        // second press.
        for (int32_t key : m_Held)
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                (*m_Input)->SetKeyState(key, false);
        for (int32_t key : keys)
            (*m_Input)->SetKeyState(key, true);
        m_Held = keys;
        kestrum::test::RunInputFrame(**m_Input, *m_Loop, 0.1f);
    }
    std::string LabelText(UILabel* label)
    {
        return label->get_text() == nullptr ? "<null>" : label->get_text()->ToUtf8();
    }

    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    std::vector<int32_t> m_Held;
    GameObject* m_Host = nullptr;
    GameObject* m_Prefab = nullptr;
};

TEST_F(ClipboardPasteTest, ThePlugInHandsOutAFreshCopyOfTheTextTheEngineCopied)
{
    // An empty clipboard gives an empty string, not null. The caller owns the buffer and returns
    // it with free.
    char* empty = CopyClipboardText();
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    std::free(empty);

    SetClipboardText("Grüße, 42");
    EXPECT_EQ(services::ClipboardStandIn::Get().GetText(), "Grüße, 42");
    char* copy = CopyClipboardText();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Grüße, 42");
    std::free(copy);
    services::ClipboardStandIn::Get().SetText("other");
    EXPECT_EQ(GetClipboardText(), "other") << "the engine reads the same clipboard";
}

TEST_F(ClipboardPasteTest, ControlOrCommandWithVPastesOncePerPressAndNothingElseDoes)
{
    using Paste = ClipboardPasteLabel;
    const struct
    {
        const char* what;
        std::vector<std::vector<int32_t>> frames;
        int expectedPastes;
    } cases[] = {
        {"left control then V", {{Paste::kKeyLeftControl}, {Paste::kKeyLeftControl, Paste::kKeyV}}, 1},
        {"both in one frame", {{Paste::kKeyRightControl, Paste::kKeyV}}, 1},
        {"left command", {{Paste::kKeyLeftCommand}, {Paste::kKeyLeftCommand, Paste::kKeyV}}, 1},
        {"right command", {{Paste::kKeyRightCommand}, {Paste::kKeyRightCommand, Paste::kKeyV}}, 1},
        {"V held for frames",
         {{Paste::kKeyLeftControl, Paste::kKeyV},
          {Paste::kKeyLeftControl, Paste::kKeyV},
          {Paste::kKeyLeftControl, Paste::kKeyV}},
         1},
        {"two presses",
         {{Paste::kKeyLeftControl, Paste::kKeyV}, {Paste::kKeyLeftControl}, {Paste::kKeyLeftControl, Paste::kKeyV}},
         2},
        {"shift and V", {{304}, {304, Paste::kKeyV}}, 0},
        {"V alone", {{Paste::kKeyV}}, 0},
        {"V held, control after", {{Paste::kKeyV}, {Paste::kKeyV, Paste::kKeyLeftControl}}, 0},
    };
    // The label has to be there before the paste component is added, because the component has
    // already picked its label when AddComponent returns.
    UILabel* label = m_Host->AddComponent<UILabel>();
    m_Host->AddComponent<ClipboardPasteLabel>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A frame without keys lets go of what the last case held; otherwise a V carried over
        // would not count as newly pressed.
        FrameHolding({});
        int pastes = 0;
        for (const auto& keys : c.frames)
        {
            // Label and clipboard are set anew before each frame so that a paste shows in the
            // frame that made it. With V held for three frames only the first turns "before" into
            // "pasted", which gives 1.
            label->set_text(corvane::String::New("before"));
            services::ClipboardStandIn::Get().SetText("pasted");
            FrameHolding(keys);
            if (LabelText(label) == "pasted")
                ++pastes;
        }
        EXPECT_EQ(pastes, c.expectedPastes);
    }
}

TEST_F(ClipboardPasteTest, AnEmptyClipboardEmptiesTheLabelWhichIsFoundOnTheObjectOrAnActiveChild)
{
    // The inactive child is parented first, so a search that ignored the active state would meet
    // its label before the right one.
    GameObject* hidden = GameObject::New(corvane::String::New("Hidden"));
    hidden->get_transform()->SetParent(m_Host->get_transform(), false);
    hidden->AddComponent<UILabel>();
    hidden->SetActive(false);
    GameObject* shown = GameObject::New(corvane::String::New("Shown"));
    shown->get_transform()->SetParent(m_Host->get_transform(), false);
    UILabel* label = shown->AddComponent<UILabel>();
    label->set_text(corvane::String::New("old text"));
    auto* paste = m_Host->AddComponent<ClipboardPasteLabel>();
    EXPECT_EQ(paste->label, label) << "the inactive child's label is passed over";

    paste->Paste();
    EXPECT_EQ(LabelText(label), "");
    services::ClipboardStandIn::Get().SetText("ab");
    paste->Paste();
    EXPECT_EQ(LabelText(label), "ab") << "the whole text is replaced";
}

TEST_F(ClipboardPasteTest, TheSpawnedChildSitsAtTheSpawnerWithThePrefabsOwnRotation)
{
    m_Prefab = GameObject::New(corvane::String::New("Badge"));
    const KestrumEngine::Quaternion quarterTurn = KestrumEngine::Quaternion::Euler(0, 0, 90);
    m_Prefab->get_transform()->set_rotation(quarterTurn);
    m_Host->get_transform()->set_position({30, -20, 5});
    m_Host->get_transform()->set_rotation(KestrumEngine::Quaternion::Euler(0, 45, 0));
    auto* spawner = m_Host->AddComponent<ChildPrefabSpawner>();
    // The prefab is assigned after AddComponent and still gets spawned, so the spawning belongs to
    // the frame that follows and not to the adding.
    spawner->prefab = m_Prefab;
    m_Loop->RunFrame();

    ASSERT_EQ(m_Host->get_transform()->get_childCount(), 1);
    KestrumEngine::Transform* child = m_Host->get_transform()->GetChild(0);
    const KestrumEngine::Vector3 at = child->get_position();
    EXPECT_NEAR(at.x, 30, 1e-4);
    EXPECT_NEAR(at.y, -20, 1e-4);
    EXPECT_NEAR(at.z, 5, 1e-4);
    const KestrumEngine::Quaternion rotation = child->get_rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. Had the child
    // also taken on the spawner's 45 degree turn, the dot product would be cos(22.5°), about
    // 0.924, far outside the tolerance.
    EXPECT_NEAR(std::abs(KestrumEngine::Quaternion::Dot(rotation, quarterTurn)), 1.0f, 1e-4)
        << "world rotation kept through the parenting";
}
}

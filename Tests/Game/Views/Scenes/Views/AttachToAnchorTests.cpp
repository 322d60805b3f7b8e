/*
 * Checks how an effect picks the place it is attached to: a named view first, then a registered
 * object name, then an anchor transform, and otherwise no place, where it may hide. The fixture
 * holds one effect that moves itself, and objects registered by name in a static registry that the
 * teardown empties. Each test sets the effect's fields, calls Refresh and reads position, parent
 * and enabled state, or the state of the view or particles it touched.
 */
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Game/Views/TapLoop/NamedWorldView.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace attach_to_anchor_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

class AttachToAnchorTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Effect = NewObject("Effect")->AddComponent<AttachToAnchor>();
        // The effect is its own moved behaviour, so Where() and the parent checks look at the
        // transform that Refresh moves.
        m_Effect->moved = m_Effect;
        // No anchor in these tests stands at 9, 9, so finding the effect there means that it was
        // not moved.
        m_Effect->get_transform()->set_position(Vector3{9.0f, 9.0f, 0.0f});
    }
    void TearDown() override
    {
        // Every object made through NewObject is in this list, the effect's own included, so a
        // test has nothing to destroy itself.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        NamedObjectRegistry::objects = nullptr;
        GameFixture::TearDown();
    }
    GameObject* NewObject(const char* name)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        m_Objects.push_back(object);
        return object;
    }
    // The name serves both as the object's name and as the key it is registered under.
    GameObject* Registered(const char* name, Vector3 at)
    {
        GameObject* object = NewObject(name);
        object->get_transform()->set_position(at);
        NamedObject::Attach(object, corvane::String::New(name));
        return object;
    }
    Vector3 Where() { return m_Effect->get_transform()->get_position(); }

    AttachToAnchor* m_Effect = nullptr;
    // A rooted container, so the objects stay known to the script runtime while only the test
    // refers to them.
    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(AttachToAnchorTest, TheFirstAnchorFoundPlacesTheEffectAndShowsItOtherwiseItHidesWhenAsked)
{
    // The three possible places have different x values, 1 for the view, -4 for the marker and 6
    // for the anchor, so x alone tells which one was taken.
    GameObject* viewObject = Registered("Coins view", Vector3{1.0f, 2.0f, 0.0f});
    viewObject->AddComponent<NamedWorldView>();
    Registered("Boss marker", Vector3{-4.0f, 3.0f, 0.0f});
    Transform* anchor = NewObject("Anchor")->get_transform();
    anchor->set_position(Vector3{6.0f, -1.0f, 0.0f});
    // visible is the enabled state expected after Refresh. underAnchor is true only where the
    // anchor transform was used, since the effect becomes a child of it but not of a view or a
    // registered object.
    const struct
    {
        const char* name;
        const char* viewName;
        const char* anchorName;
        bool withAnchor;
        bool hideWithoutAnchor;
        bool visible;
        float x;
        bool underAnchor;
    } cases[] = {
        {"view beats anchor", "Coins view", nullptr, true, true, true, 1.0f, false},
        {"registered name", nullptr, "Boss marker", false, true, true, -4.0f, false},
        {"unknown name falls to the anchor", nullptr, "Nobody", true, true, true, 6.0f, true},
        {"anchor transform", nullptr, nullptr, true, true, true, 6.0f, true},
        {"nothing, hidden", nullptr, nullptr, false, true, false, 9.0f, false},
        {"nothing, kept shown", nullptr, nullptr, false, false, true, 9.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Undoes the previous row: without this the effect could still hang under the anchor or
        // stand at the place found before.
        m_Effect->get_transform()->SetParent(nullptr, true);
        m_Effect->get_transform()->set_position(Vector3{9.0f, 9.0f, 0.0f});
        // Starts from the opposite of what is expected, so a Refresh that left the enabled state
        // alone would fail in each row.
        m_Effect->set_enabled(!c.visible);
        m_Effect->view = nullptr;
        m_Effect->viewName = c.viewName != nullptr ? corvane::String::New(c.viewName) : nullptr;
        m_Effect->anchorName = c.anchorName != nullptr ? corvane::String::New(c.anchorName) : nullptr;
        m_Effect->set_Anchor(c.withAnchor ? anchor : nullptr);
        m_Effect->hideWithoutAnchor = c.hideWithoutAnchor;
        // An OptionalInt with false as its second part carries no emit count, so only the placing
        // is at work here.
        m_Effect->Refresh(OptionalInt{0, false});
        EXPECT_EQ(m_Effect->get_enabled(), c.visible);
        EXPECT_FLOAT_EQ(Where().x, c.x);
        EXPECT_EQ(KestrumEngine::Object::op_Equality(m_Effect->get_transform()->get_parent(), anchor), c.underAnchor);
    }
    // Counted over all six rows: only the name Nobody is looked up in vain. Rows without a name
    // log nothing, even when no place is found.
    EXPECT_EQ(ErrorsContaining(AttachToAnchor::kUnknownAnchorMessage), 1);
}

TEST_F(AttachToAnchorTest, AViewGetsTheOffsetsAndShowsItsPanel)
{
    GameObject* viewObject = Registered("Gem view", Vector3{});
    auto* view = viewObject->AddComponent<NamedWorldView>();
    GameObject* panelObject = NewObject("Panel");
    view->panel = panelObject->AddComponent<PanelVisibility>();
    // Switched off first, so the active state checked below can only come from Refresh.
    panelObject->SetActive(false);
    m_Effect->viewName = corvane::String::New("Gem view");
    m_Effect->delay = 0.4f;
    m_Effect->viewOffsetB = 2.0f;
    m_Effect->Refresh(OptionalInt{0, false});
    // The effect's delay arrives as the view's offsetA, and viewOffsetB as its offsetB.
    EXPECT_FLOAT_EQ(view->offsetA, 0.4f);
    EXPECT_FLOAT_EQ(view->offsetB, 2.0f);
    EXPECT_TRUE(panelObject->get_activeSelf());
    EXPECT_TRUE(view->panel->get_IsShown());
}

TEST_F(AttachToAnchorTest, AnEmitCountEmitsOnceAndStopsEmissionWhileNoCountLeavesItAlone)
{
    auto* particles = m_Effect->get_gameObject()->AddComponent<KestrumEngine::ParticleSystem>();
    m_Effect->particles = particles;
    auto* native = static_cast<::ParticleSystem*>(particles->GetNativePointer());
    // Without a count the emission stays enabled and no particle appears, which also gives the
    // second call a known start.
    m_Effect->Refresh(OptionalInt{0, false});
    EXPECT_TRUE(native->GetEmissionEnabled());
    EXPECT_EQ(native->GetParticleCount(), 0);
    // The 12 particles exist right after the call without a frame being run, and emission is then
    // off, so no more follow.
    m_Effect->Refresh(OptionalInt{12, true});
    EXPECT_EQ(native->GetParticleCount(), 12);
    EXPECT_FALSE(native->GetEmissionEnabled());
}

TEST_F(AttachToAnchorTest, WithoutAMovedBehaviourItCountsAsNoAnchorAndIsLoggedOnce)
{
    Transform* anchor = NewObject("Anchor")->get_transform();
    m_Effect->moved = nullptr;
    m_Effect->set_Anchor(anchor);
    // An anchor is set, yet with nothing to move the effect is not put under it. The second call
    // repeats the failure to show that the message is logged only the first time.
    m_Effect->Refresh(OptionalInt{0, false});
    m_Effect->Refresh(OptionalInt{0, false});
    EXPECT_FALSE(KestrumEngine::Object::op_Equality(m_Effect->get_transform()->get_parent(), anchor));
    EXPECT_EQ(ErrorsContaining(AttachToAnchor::kNoMovedMessage), 1);
}
}

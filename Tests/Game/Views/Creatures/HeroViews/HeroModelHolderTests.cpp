// The model holder of the hero lists and screens: sorting above its canvas, the settings kept
// before Start and across rebuilds; and the battle line-up's place marker.

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Game/Views/Creatures/HeroViews/HeroModelHolder.h"
#include "Game/Views/Creatures/HeroViews/HeroPlaceMarker.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"
#include "Tests/Game/Views/Creatures/HeroViews/RecordingHeroAnimator.h"

#include <gtest/gtest.h>

namespace hero_view_tests
{
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::SpriteRenderer;

// These tests watch a HeroModelHolder build, replace and drop its hero model. Each one makes a
// holder with NewHolder, gives it a stage with SetStage and runs a frame so that Start builds the
// model. After that frame a further SetStage takes effect within the call.
class HeroModelHolderTest : public HeroViewFixture
{
protected:
    // A holder under a canvas of the sorting order, or under a plain object without one; its
    // Start runs on the next frame.
    HeroModelHolder* NewHolder(bool withCanvas, int32_t canvasOrder = 0)
    {
        // The canvas goes on the parent, not on the holder's own object, so the sorting cases also
        // show that the holder finds a canvas above it in the hierarchy.
        GameObject* root = Track(GameObject::New(corvane::String::New("Panel")));
        if (withCanvas)
            root->AddComponent<KestrumEngine::Canvas>()->set_sortingOrder(canvasOrder);
        GameObject* object = Track(GameObject::New(corvane::String::New("Holder")));
        object->get_transform()->SetParent(root->get_transform(), false);
        return object->AddComponent<HeroModelHolder>();
    }
    // The tests ask for indices 0 and 1, so the fixture's first hero needs at least two stages.
    HeroStage* Stage(int32_t index) { return (*m_Heroes[0]->stages)[index]; }
    static SpriteRenderer* RendererOf(HeroModelHolder* holder)
    {
        // Reads holder->model afresh on each call, because a rebuild replaces the model and a
        // renderer kept from before would belong to the old one. The model is not checked here, so
        // the holder must have one.
        return holder->model->get_gameObject()->GetComponent<SpriteRenderer>();
    }
};

TEST_F(HeroModelHolderTest, TheModelSortsTenAboveItsCanvasOrAtThirtyFiveWithoutOne)
{
    struct Case
    {
        bool canvas;
        int32_t canvasOrder;
        int32_t expected;
    };
    // The canvas order is added one for one: order 7 gives 19 and order 0 gives 12. Without a
    // canvas the result is 37, and NewHolder ignores that row's canvasOrder.
    for (const Case& c : {Case{true, 7, 19}, Case{true, 0, 12}, Case{false, 0, 37}})
    {
        HeroModelHolder* holder = NewHolder(c.canvas, c.canvasOrder);
        holder->SetStage(Stage(0));
        m_Loop->RunFrame();
        ASSERT_TRUE(Object::op_Implicit(holder->model));
        EXPECT_EQ(RendererOf(holder)->get_sortingOrder(), c.expected) << c.canvas << " " << c.canvasOrder;
        EXPECT_TRUE(holder->model->get_gameObject()->get_activeSelf()) << "the inactive prefab's clone is shown";
        EXPECT_EQ(holder->model->get_gameObject()->get_layer(), kModelLayer);
        ASSERT_NE(holder->renderers, nullptr);
        EXPECT_EQ(holder->renderers->get_Count(), 1);
    }
}

TEST_F(HeroModelHolderTest, NothingIsBuiltBeforeStartAndTheTintAndPauseSetBeforeApplyToTheFirstModel)
{
    HeroModelHolder* holder = NewHolder(true, 7);
    holder->SetStage(Stage(0));
    holder->SetTint(Color(0.5f, 0.25f, 1.0f, 1.0f));
    holder->SetPaused(true);
    // Start has not run yet, so the three setters above must keep their values in the holder. The
    // frame below builds the model and applies them to it.
    EXPECT_FALSE(Object::op_Implicit(holder->model));
    m_Loop->RunFrame();
    ASSERT_TRUE(Object::op_Implicit(holder->model));
    const Color tint = RendererOf(holder)->get_color();
    EXPECT_EQ(tint.r, 0.5f);
    EXPECT_EQ(tint.g, 0.25f);
    // A pause reaches the model as an animator speed of 0.
    EXPECT_EQ(holder->model->get_gameObject()->GetComponent<RecordingHeroAnimator>()->speed, 0.0f);
}

// Each model is sorted from its own fresh orders, so rebuilding never raises them twice.
TEST_F(HeroModelHolderTest, AnotherStageRebuildsWithTheSettingsKeptAndTheSameStageBuildsNothing)
{
    HeroModelHolder* holder = NewHolder(true, 7);
    holder->SetStage(Stage(0));
    m_Loop->RunFrame();
    holder->SetTint(Color(0.0f, 1.0f, 0.0f, 1.0f));
    HeroModel* first = holder->model;
    // Comparing pointers shows that the very same model was kept, not an equal one built in its
    // place.
    holder->SetStage(Stage(0));
    EXPECT_EQ(holder->model, first);
    // Once Start has run, SetStage rebuilds within the call, so the checks below need no further
    // frame.
    holder->SetStage(Stage(1));
    ASSERT_TRUE(Object::op_Implicit(holder->model));
    EXPECT_NE(holder->model, first);
    EXPECT_EQ(holder->model->get_gameObject()->get_name()->ToUtf8(), "Stage1(Clone)");
    EXPECT_EQ(RendererOf(holder)->get_sortingOrder(), 19);
    EXPECT_EQ(RendererOf(holder)->get_color().r, 0.0f) << "the tint survives the rebuild";
    // Going back to stage 0 builds a third model. It must read 19 again; an order raised on top of
    // an earlier raise would come out higher.
    holder->SetStage(Stage(0));
    EXPECT_EQ(RendererOf(holder)->get_sortingOrder(), 19);
}

TEST_F(HeroModelHolderTest, AStageWhosePrefabDoesNotLoadLeavesTheHolderEmpty)
{
    HeroModelHolder* holder = NewHolder(false);
    holder->SetStage(Stage(0));
    m_Loop->RunFrame();
    // The path changes only after stage 0 has been built, so the holder has something to lose. The
    // failed load must clear the model, the stage and the renderer list together, not leave stage
    // 0 on show.
    Stage(1)->prefabPath = corvane::String::New("Missing");
    holder->SetStage(Stage(1));
    EXPECT_FALSE(Object::op_Implicit(holder->model));
    EXPECT_EQ(holder->currentStage, nullptr);
    EXPECT_EQ(holder->renderers, nullptr);
    // There is no expectation after this call: the test passes if tinting a holder whose renderer
    // list is null does no harm.
    holder->SetTint(Color(1.0f, 0.0f, 0.0f, 1.0f));
}

class HeroPlaceMarkerTest : public HeroViewFixture
{
protected:
    void TearDown() override
    {
        // The configuration is held in a static that outlives the test, so it is reset to keep it
        // from reaching the next one.
        GameConfig::instance = nullptr;
        HeroViewFixture::TearDown();
    }
    // A configuration whose marker prefab draws no sprite yet.
    void InstallConfig(bool withPrefab)
    {
        GameConfig::instance = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        if (!withPrefab)
            return;
        GameObject* prefab = Track(GameObject::New(corvane::String::New("Marker")));
        auto* marker = prefab->AddComponent<HeroPlaceMarker>();
        // The renderer is wired up on the prefab so that the marker cloned from it has one to
        // receive the sprite and the colour.
        marker->spriteRenderer = prefab->AddComponent<SpriteRenderer>();
        GameConfig::instance->heroPlaceMarkerPrefab = prefab;
    }
    KestrumEngine::Sprite* NewSprite()
    {
        return KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4),
                                             KestrumEngine::Vector2(0.5f, 0.5f));
    }
};

TEST_F(HeroPlaceMarkerTest, CreateShowsTheDefinitionsSpriteUnderTheParent)
{
    InstallConfig(true);
    m_Heroes[0]->markerSprite = NewSprite();
    GameObject* parent = Track(GameObject::New(corvane::String::New("Line")));
    HeroPlaceMarker* marker = HeroPlaceMarker::Create(parent->get_transform(), m_Heroes[0]);
    ASSERT_TRUE(Object::op_Implicit(marker));
    Track(marker->get_gameObject());
    EXPECT_EQ(marker->get_transform()->get_parent(), parent->get_transform());
    EXPECT_EQ(marker->spriteRenderer->get_sprite(), m_Heroes[0]->markerSprite);

    // m_Heroes[0] still points at the definition after this, but the engine counts it as
    // destroyed. SetSprite must notice that and clear the sprite, although the pointer is not
    // null.
    Object::DestroyImmediate(m_Heroes[0]);
    marker->SetSprite(m_Heroes[0]);
    EXPECT_FALSE(Object::op_Implicit(marker->spriteRenderer->get_sprite())) << "a destroyed definition clears it";
}

TEST_F(HeroPlaceMarkerTest, DimmingHalvesTheAlphaInWhiteAndVisibilityFollowsTheFlag)
{
    InstallConfig(true);
    // A null parent is accepted, and the marker is tracked by hand because Create makes it outside
    // the fixture's helpers.
    HeroPlaceMarker* marker = HeroPlaceMarker::Create(nullptr, m_Heroes[0]);
    Track(marker->get_gameObject());
    marker->SetDimmed(true);
    const Color dimmed = marker->spriteRenderer->get_color();
    EXPECT_EQ(dimmed.r, 1.0f);
    EXPECT_EQ(dimmed.g, 1.0f);
    EXPECT_EQ(dimmed.b, 1.0f);
    EXPECT_EQ(dimmed.a, 0.5f);
    marker->SetDimmed(false);
    EXPECT_EQ(marker->spriteRenderer->get_color().a, 1.0f);
    marker->SetVisible(false);
    EXPECT_FALSE(marker->get_gameObject()->get_activeSelf());
    marker->SetVisible(true);
    EXPECT_TRUE(marker->get_gameObject()->get_activeSelf());
}

TEST_F(HeroPlaceMarkerTest, AConfigurationWithoutTheMarkerPrefabIsAnErrorAndGivesNone)
{
    InstallConfig(false);
    // The missing prefab must give a plain null and log its error exactly once, without throwing.
    EXPECT_EQ(HeroPlaceMarker::Create(nullptr, m_Heroes[0]), nullptr);
    EXPECT_EQ(ErrorsContaining(HeroPlaceMarker::kNoPrefabError), 1);
}
}

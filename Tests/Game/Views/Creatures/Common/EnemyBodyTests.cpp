/*
 * Takes enemy bodies through their life in a scene: drawn from the prefab pool of their look,
 * placed and scaled, worn down by wounds and lost decorations, and handed back. The fixture fills
 * the static registries and the config that spawning reads. A test then registers a look, spawns a
 * view from it directly or through an encounter, and checks transforms, free counts of pools and
 * three event counters. Objects passed to Track are destroyed in teardown, before the installed
 * game data is let go.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/EnemySettings.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Common/PooledEffects.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/Decorations/DecorationSets.h"
#include "Game/Views/Creatures/Common/EnemyView.h"
#include "Game/Views/Creatures/Common/ScenePools.h"
#include "Game/Views/Presentation/PrefabPool.h"
#include "Game/Views/Screens/Decorations/DecorationSet.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace enemy_body_tests
{
// Counts hit reactions, part deaths and finished death sequences.
class BodyEvents : public corvane::Object
{
    CORVANE_CLASS(BodyEvents, corvane::Object)
    static void OnReacted(EnemyView*) { ++s_Reactions; }
    static void OnDied(EncounterPart*) { ++s_Deaths; }
    static void OnEnded() { ++s_Ended; }
    // Shared by all tests through the static handlers, so SetUp sets them back to zero.
    static inline int s_Reactions = 0;
    static inline int s_Deaths = 0;
    static inline int s_Ended = 0;
};
}

CORVANE_DEFINE_CLASS(enemy_body_tests::BodyEvents, GameAssembly, "Tests", "BodyEvents", corvane::kClassPublic,
                     CORVANE_METHOD(OnReacted), CORVANE_METHOD(OnDied), CORVANE_METHOD(OnEnded))

namespace enemy_body_tests
{
using EngineObject = KestrumEngine::Object;
using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Event is the delegate type to make. The argument count must match the handler's own, 1 for
// OnReacted and OnDied and 0 for OnEnded, because the lookup uses both name and count.
template<class Event>
Event* Handler(const char* method, int arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<BodyEvents>().FindMethod(method, arguments)));
}

// A running game with a pool manager in the scene, an enemy scale of 1.5 and the looks the test
// registers; bodies are bare objects unless a test gives them more.
class EnemyBodyTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Pools = Track(GameObject::New(Text("Pools")));
        m_Manager = m_Pools->AddComponent<PrefabPoolManager>();
        // Each pool starts with two parked copies. The free counts below rest on this: a pool goes
        // from 2 to 1 to 0 as copies are taken.
        m_Manager->defaultPoolSize = 2;
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        config->enemySettings = KestrumEngine::ScriptableObject::CreateInstance<EnemySettings>();
        // Multiplies the prefab's own scale, so the looks made here, with a prefab scale of 2,
        // stand at 2 * 1.5 = 3.
        config->enemySettings->enemyScale = 1.5f;
        GameConfig::instance = config;
        // New tables for each test, so a look or decoration group registered by one is not found
        // by another.
        EnemyVisualRegistry::visuals = EnemyVisualRegistry::Table::New();
        DecorationSets::groups = DecorationSets::Table::New();
        BodyEvents::s_Reactions = BodyEvents::s_Deaths = BodyEvents::s_Ended = 0;
        EnemyView::HitReacted = Handler<EnemyViewEvent>("OnReacted", 1);
        EncounterPart::Died = Handler<EncounterPartDied>("OnDied", 1);
    }
    void TearDown() override
    {
        EnemyView::HitReacted = nullptr;
        EncounterPart::Died = nullptr;
        EnemyVisualRegistry::visuals = nullptr;
        DecorationSets::groups = nullptr;
        GameConfig::instance = nullptr;
        // The pool manager reference is static and would otherwise still point to this scene's
        // manager after its object is destroyed below.
        ScenePools::poolManager = nullptr;
        // A test may have destroyed a tracked object itself, as the one without a pool manager
        // does. The conversion to bool is false for such objects, so they are skipped.
        for (GameObject* made : m_Made)
            if (EngineObject::op_Implicit(made))
                EngineObject::DestroyImmediate(made);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Returns its argument, so a creation can be wrapped in place.
    GameObject* Track(GameObject* made)
    {
        m_Made.push_back(made);
        return made;
    }
    // A look under the key whose prefab is a bare object of local scale 2.
    EnemyVisual* Look(const char* key, int32_t woundLevels = 1)
    {
        GameObject* prefab = Track(GameObject::New(Text(key)));
        prefab->get_transform()->set_localScale(Vector3{2.0f, 2.0f, 2.0f});
        auto* look = KestrumEngine::ScriptableObject::CreateInstance<EnemyVisual>();
        look->key = Text(key);
        look->prefab = prefab;
        look->woundLevels = woundLevels;
        // Encounters find their look through this table by key. Setting the item replaces a look
        // already under the key, where adding it a second time would raise.
        EnemyVisualRegistry::visuals->set_Item(look->key, look);
        return look;
    }
    Transform* Anchor(int32_t layer)
    {
        GameObject* anchor = Track(GameObject::New(Text("Anchor")));
        // A spawned body takes over the layer of its parent, so this is the layer the body should
        // end up on.
        anchor->set_layer(layer);
        return anchor->get_transform();
    }
    // Writes the field directly, so a test can jump to any stage, also backwards, without playing
    // through the ones between.
    void SetHighestStage(int32_t stage) { m_Progress->get_StageProgress()->highestStage = stage; }
    System::Action* EndCounter() { return Handler<System::Action>("OnEnded", 0); }
    // A set of `pieces` children under a child of the body named after the set.
    static GameObject* AddSet(GameObject* body, const char* name, int pieces)
    {
        GameObject* set = GameObject::New(Text(name));
        set->get_transform()->SetParent(body->get_transform());
        for (int i = 0; i < pieces; ++i)
            GameObject::New(Text("piece"))->get_transform()->SetParent(set->get_transform());
        return set;
    }
    // Counts by each piece's own active flag, so a piece still counts as shown while the set or
    // body above it is inactive.
    static int Shown(GameObject* set)
    {
        int shown = 0;
        for (int32_t i = 0; i < set->get_transform()->get_childCount(); ++i)
            shown += set->get_transform()->GetChild(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
        return shown;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Pools = nullptr;
    PrefabPoolManager* m_Manager = nullptr;
    corvane::RootedVector<GameObject*> m_Made;
};

TEST_F(EnemyBodyTest, ABodyComesFromItsLooksPoolScaledUnderTheParentOnItsLayerAtThePoint)
{
    const struct
    {
        bool overrideScale;
        float scale;
        float expected;
    } cases[] = {{false, 0.5f, 3.0f}, {true, 0.5f, 1.0f}};
    // Without the override the look's own 0.5 is ignored and the enemy scale applies: 2 * 1.5 = 3.
    // With it the 0.5 takes the place of the enemy scale: 2 * 0.5 = 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.overrideScale);
        EnemyVisual* look = Look(c.overrideScale ? "ghost" : "slime");
        look->overrideScale = c.overrideScale;
        look->scale = c.scale;
        Transform* anchor = Anchor(9);
        // The last three arguments are the position relative to the parent, not a point in the
        // world.
        EnemyView* view = EnemyView::Spawn(look, anchor, nullptr, 20.0f, 0.0f, 13.0f);
        ASSERT_TRUE(EngineObject::op_Implicit(view));
        Transform* body = view->get_transform();
        EXPECT_NE(view->get_gameObject(), look->prefab);
        EXPECT_EQ(body->get_parent(), anchor);
        EXPECT_EQ(view->get_gameObject()->get_layer(), 9);
        EXPECT_EQ(body->get_localScale().x, c.expected);
        EXPECT_EQ(body->get_localPosition().x, 20.0f);
        EXPECT_EQ(body->get_localPosition().z, 13.0f);
        EXPECT_EQ(view->get_Visual(), look);
        // The view remembers its pool by key. The key must lead to the pool of the look's prefab,
        // or a release would park the body among copies of something else.
        EXPECT_EQ(PrefabPool::Find(view->poolKey), m_Manager->GetPool(look->prefab));
    }
}

TEST_F(EnemyBodyTest, AReleasedBodyIsParkedInItsPoolAndComesBackAtWoundLevelOne)
{
    EnemyVisual* look = Look("slime", 3);
    EnemyView* view = EnemyView::Spawn(look, Anchor(0), nullptr, 0.0f, 0.0f, 0.0f);
    // With three wound levels, a health fraction of 0.2 lies in the last one.
    view->UpdateWoundLevel(0.2f);
    ASSERT_EQ(view->woundLevel, 3);
    // A release does not destroy the body: it is switched off and moved under the pool manager's
    // object, ready for the next spawn.
    view->Release();
    EXPECT_FALSE(view->get_gameObject()->get_activeSelf());
    EXPECT_EQ(view->get_transform()->get_parent(), m_Pools->get_transform());

    // The pool hands out its oldest copy first, so this takes the spare before the body again.
    EnemyView::Spawn(look, Anchor(0), nullptr, 0.0f, 0.0f, 0.0f);
    EnemyView* again = EnemyView::Spawn(look, Anchor(0), nullptr, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(again, view);
    // The level must start over on each spawn. The clip names carry it, so a body that kept level
    // 3 would return with the animations of a badly hurt one.
    EXPECT_EQ(again->woundLevel, 1);
    EXPECT_EQ(again->states->get_Item(EnemyView::kIdle)->clipName->ToUtf8(), "idle_wound1");
}

TEST_F(EnemyBodyTest, ANullLookRaisesAndAMissingPoolManagerIsLoggedWithoutABody)
{
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { EnemyView::Spawn(nullptr, nullptr, nullptr, 0.0f, 0.0f, 0.0f); }),
              "NullReferenceException");
    EnemyVisual* look = Look("slime");
    // Looking up the pools now fails, which costs the caller only the body: the spawn returns null
    // and logs a single error instead of raising.
    EngineObject::DestroyImmediate(m_Pools);
    EXPECT_EQ(EnemyView::Spawn(look, nullptr, nullptr, 0.0f, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(ErrorsContaining(ScenePools::kNoPoolManagerError), 1);
}

TEST_F(EnemyBodyTest, PooledEffectsSpawnFromTheScenesPoolsThroughTheSpawnerTheirClassInstalled)
{
    GameObject* dust = Track(GameObject::New(Text("Dust")));
    // Asking for the pool creates it, so the count taken here already includes the parked copies
    // and can be compared with the later one.
    const int32_t parked = m_Manager->GetPool(dust)->get_FreeCount();
    // The spawner is a static hook that lets the model ask for effects without knowing the scene's
    // pools. It is put back before the checks go on, since later spawns need it.
    const PooledEffects::Spawner installed = PooledEffects::spawner;
    PooledEffects::spawner = nullptr;
    EXPECT_EQ(PooledEffects::SpawnAt(dust, KestrumEngine::Vector3(1.0f, 2.0f, 0.0f)), nullptr);
    PooledEffects::spawner = installed;
    EXPECT_EQ(m_Manager->GetPool(dust)->get_FreeCount(), parked) << "without the spawner nothing is taken";

    GameObject* effect = PooledEffects::SpawnAt(dust, KestrumEngine::Vector3(1.0f, 2.0f, 0.0f));
    ASSERT_TRUE(EngineObject::op_Implicit(effect));
    EXPECT_EQ(effect->get_transform()->get_position().x, 1.0f);
    // A null prefab is allowed and simply gives no effect, so callers need not check for one.
    EXPECT_EQ(PooledEffects::SpawnAt(nullptr, KestrumEngine::Vector3(0.0f, 0.0f, 0.0f)), nullptr);
}

TEST_F(EnemyBodyTest, ARisingWoundLevelShowsTheWoundEffectWhereTheBodyStands)
{
    EnemyVisual* look = Look("slime", 3);
    look->woundEffect = Track(GameObject::New(Text("Dust")));
    EnemyView* view = EnemyView::Spawn(look, Anchor(0), nullptr, 4.0f, 5.0f, 6.0f);
    PrefabPool* dust = m_Manager->GetPool(look->woundEffect);
    const struct
    {
        float fraction;
        int32_t parked;
    } steps[] = {{0.9f, 2}, {0.5f, 1}, {0.6f, 1}, {0.1f, 0}};
    // 0.9 is still level 1 and takes nothing, 0.5 reaches level 2 and takes one copy, and 0.1
    // reaches level 3 and takes the other. The step back up to 0.6 neither shows an effect nor
    // returns a copy.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fraction);
        view->UpdateWoundLevel(step.fraction);
        EXPECT_EQ(dust->get_FreeCount(), step.parked) << "one effect per rise";
    }
    EXPECT_EQ(view->woundLevel, 3);
}

TEST_F(EnemyBodyTest, TheDecorationChanceStartsAtStageThirtyAndReachesOneHalfAtForty)
{
    const struct
    {
        int32_t highest;
        float chance;
    } cases[] = {{0, -1.0f}, {29, -1.0f}, {30, 0.2f + 0.3f * (25.0f / 35.0f)}, {40, 0.5f}, {400, 0.5f}};
    // From stage 30 the chance lies on a line that would begin with 0.2 at stage 5 and reaches 0.5
    // at 40. At 30 that is 0.2 + 0.3 * 25 / 35, about 0.414. Above 40 it stays at 0.5, and below
    // 30 it is -1 rather than 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.highest);
        SetHighestStage(c.highest);
        EXPECT_FLOAT_EQ(EnemyView::DecorationChance(), c.chance);
    }
}

TEST_F(EnemyBodyTest, ABodyWearsASetOfItsStagesGroupOnlyFromStageThirtyOn)
{
    EnemyVisual* look = Look("slime");
    // The set and the component go onto the prefab before the first spawn, because the pool's
    // bodies are copies of it.
    AddSet(static_cast<GameObject*>(look->prefab), "horns", 2);
    look->prefab->AddComponent<DecorationSet>();
    auto* group = static_cast<DecorationSetGroup*>(corvane::NewObject(corvane::ClassOf<DecorationSetGroup>()));
    group->key = Text("meadow");
    group->names = DecorationSet::NameList::New();
    group->names->Add(Text("horns"));
    // The prefab has no child of this name: a group may list sets that a given body lacks.
    group->names->Add(Text("wings"));
    DecorationSets::groups->set_Item(group->key, group);

    for (int32_t highest : {29, 40})
    {
        SCOPED_TRACE(highest);
        SetHighestStage(highest);
        int selected = 0;
        // The choice is random, so the count is bounded and not fixed. Over 40 spawns at the
        // highest chance, neither none nor all of them should wear a set.
        for (int i = 0; i < 40; ++i)
        {
            EnemyView* view = EnemyView::Spawn(look, nullptr, Text("meadow"), 0.0f, 0.0f, 0.0f);
            selected += view->decoration->HasSelection() ? 1 : 0;
            // Released at once, so the loop reuses the same few bodies. A set worn by one spawn
            // must not stay on for the next, or the count would creep up to all 40.
            view->Release();
        }
        if (highest < 30)
        {
            EXPECT_EQ(selected, 0);
        }
        else
        {
            EXPECT_GT(selected, 0);
            EXPECT_LT(selected, 40) << "one half of the bodies, not all";
        }
    }
    // The stage allows decorations here, so it is the missing group that keeps the body plain.
    SetHighestStage(40);
    EnemyView* unknownKey = EnemyView::Spawn(look, nullptr, Text("cave"), 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(unknownKey->decoration->HasSelection()) << "a key without a group keeps the default look";
    unknownKey->Release();
}

TEST_F(EnemyBodyTest, PiecesComeOffBelowHalfHealthNeverComeBackAndTheRestBreakOffAtDeath)
{
    GameObject* body = Track(GameObject::New(Text("Body")));
    GameObject* horns = AddSet(body, "horns", 4);
    GameObject* fixed = AddSet(body, EnemyView::kFixedSetName, 2);
    auto* decoration = body->AddComponent<DecorationSet>();
    // Preparing comes before choosing a set by name. Afterwards only the chosen set is visible,
    // and the fixed one is hidden.
    decoration->Prepare();
    decoration->SelectByName(Text("horns"));
    decoration->SetProgressEnabled(true);
    EXPECT_FALSE(fixed->get_activeSelf());
    const struct
    {
        float fraction;
        int shown;
    } steps[] = {{0.6f, 4}, {0.5f, 4}, {0.375f, 3}, {0.125f, 1}, {0.4f, 1}};
    // The four pieces are spread over the lower half of health, so 2 * 4 * fraction of them
    // remain, at most 4: 0.375 leaves 3 and 0.125 leaves 1. At 0.4 the rule alone would give back
    // two pieces, but lost ones stay off.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.fraction);
        decoration->ShowProgress(step.fraction);
        EXPECT_EQ(Shown(horns), step.shown);
    }
    // The one piece still on comes off as well, and the end action has run by the time the call
    // returns.
    decoration->PlayBreakApart(EndCounter());
    EXPECT_EQ(Shown(horns), 0);
    EXPECT_EQ(BodyEvents::s_Ended, 1);

    // The fixed look stays whole; a body without a set ends its death at once.
    EnemyView* view = body->AddComponent<EnemyView>();
    view->Setup(Look("slime"), nullptr);
    view->ApplyFixedLook();
    EXPECT_TRUE(fixed->get_activeSelf());
    EXPECT_FALSE(horns->get_activeSelf());
    // Zero health would strip a chosen set bare, but the fixed one keeps both its pieces.
    view->ShowDecorationProgress(0.0f);
    EXPECT_EQ(Shown(fixed), 2);
    // Takes the set off, so the death below has nothing to break apart and calls its end action
    // directly.
    decoration->ResetLook();
    view->PlayDeath(EndCounter());
    EXPECT_EQ(BodyEvents::s_Ended, 2);
    // The end action is optional, so null must pass without raising.
    view->PlayDeath(nullptr);
}

// A three-part enemy of a registered look: bodies at the part positions, reactions to plain hits,
// deaths that put the bodies back.
TEST_F(EnemyBodyTest, AnEncountersPartsStandAsBodiesThatReactToHitsAndGoBackWhenTheyDie)
{
    EnemyVisual* look = Look("slime");
    look->deathEffect = Track(GameObject::New(Text("Burst")));
    look->size = KestrumEngine::Vector2{3.0f, 1.0f};
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->visualKey = Text("slime");
    definition->partCount = 3;
    definition->rewardFactor = definition->healthScale = 1.0;
    // The 30 is the health of the whole encounter, shared by its three parts. That is why hits of
    // 2 + 2 + 8 = 12 are enough to end the first part.
    Encounter* encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, 30.0, 10.0, 0.0);
    Transform* anchor = Anchor(8);
    // Reset hands over the parent for the bodies and has to come before Start.
    encounter->Reset(anchor);
    encounter->Start();
    // The test keeps its own list because a part drops its view when it dies, and the released
    // body could not be reached through it any more.
    std::vector<KestrumEngine::CorvaneBehaviour*> bodies;
    for (int32_t i = 0; i < 3; ++i)
    {
        EncounterPart* part = (*encounter->parts)[static_cast<size_t>(i)];
        ASSERT_TRUE(EngineObject::op_Implicit(part->view));
        EXPECT_EQ(part->view->get_transform()->get_parent(), anchor);
        EXPECT_EQ(part->view->get_transform()->get_localPosition().x, (*Encounter::get_PartPositions())[i].x);
        bodies.push_back(part->view);
    }
    EXPECT_EQ(encounter->get_MaxVisualSize().x, 3.0f);

    // The first argument is the kind of hit. Kind 4 does its damage without a reaction, while kind
    // 1 below raises one.
    encounter->TakeHit(4, 2.0);
    EXPECT_EQ(BodyEvents::s_Reactions, 0) << "the heroes' quiet damage shows no reaction";
    encounter->TakeHit(1, 2.0);
    EXPECT_EQ(BodyEvents::s_Reactions, 1);

    // Fetched before the deadly hit, so the pool stands at its two copies and the one burst taken
    // leaves a count of 1.
    PrefabPool* bursts = m_Manager->GetPool(look->deathEffect);
    encounter->TakeHit(1, 8.0);
    EncounterPart* first = (*encounter->parts)[0];
    EXPECT_EQ(BodyEvents::s_Deaths, 1);
    EXPECT_EQ(first->view, nullptr);
    EXPECT_FALSE(bodies[0]->get_gameObject()->get_activeSelf()) << "back in its pool";
    EXPECT_EQ(bursts->get_FreeCount(), 1);
    EXPECT_EQ(first->deathEffect->get_transform()->get_position().x, bodies[0]->get_transform()->get_position().x);

    // Clearing sends the two living parts' bodies back to their pool too, but without raising
    // Died, so the count stays at the one real death.
    encounter->ClearParts();
    EXPECT_EQ(BodyEvents::s_Deaths, 1) << "cleared parts do not die";
    for (KestrumEngine::CorvaneBehaviour* body : bodies)
        EXPECT_FALSE(body->get_gameObject()->get_activeSelf());
}

TEST_F(EnemyBodyTest, APartWhoseLookIsUnknownStandsWithoutABodyAndStillFights)
{
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    // No look is registered under this key, so the lookup finds nothing and the part has no body
    // to show.
    definition->visualKey = Text("nobody");
    definition->partCount = 1;
    definition->rewardFactor = definition->healthScale = 1.0;
    Encounter* encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, 5.0, 10.0, 0.0);
    // Taken before Reset and compared after the fight, so errors from earlier setup do not matter.
    // An unknown look must log none.
    const int errorsBefore = ErrorsContaining("");
    encounter->Reset(Anchor(0));
    encounter->Start();
    EXPECT_EQ((*encounter->parts)[0]->view, nullptr);
    // The return value is the damage dealt. All 5 points of health go in one blow, and the
    // encounter counts as defeated though it never had a view.
    EXPECT_DOUBLE_EQ(encounter->ApplyDamage(false, 5.0), 5.0);
    EXPECT_TRUE(encounter->defeated);
    EXPECT_EQ(ErrorsContaining(""), errorsBefore);
}
}

/*
 * Sets up a small hero world for the view tests and takes it down again. SetUp builds it in
 * layers: prefabs served by a replaced resource call, then game data and a catalog of three
 * heroes, then a progress that becomes the running one. Tests add owned heroes, view positions and
 * a fixed screen through the helpers. Much of this lives in static fields shared by the whole
 * process, so TearDown clears them and destroys the tracked objects before the next test starts.
 */
#include "Tests/Game/Views/Creatures/HeroViews/HeroViewFixture.h"

#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Game/Views/Creatures/HeroViews/HeroModelHolder.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "Tests/Game/Views/Creatures/HeroViews/RecordingHeroAnimator.h"

namespace hero_view_tests
{
namespace
{
// Answers resource loads from s_Prefabs. The requested type is ignored, a null path is looked up
// as an empty name, and an unknown path gives null.
KestrumEngine::Object* LoadPrefab(corvane::String* path, System::Type*)
{
    auto found = HeroViewFixture::s_Prefabs.find(path != nullptr ? path->ToUtf8() : std::string());
    return found != HeroViewFixture::s_Prefabs.end() ? found->second : nullptr;
}
}

void HeroViewFixture::SetUp()
{
    GameFixture::SetUp();
    m_Tags.emplace(kTagManagerSlot);
    (*m_Tags)->RegisterDefaultLayer(kModelLayer, CoreString(HeroModelHolder::kModelLayer));
    corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Resources::Load(System.String,System.Type)",
                                          reinterpret_cast<const void*>(&LoadPrefab));
    // A wrapper bound by an earlier test must bind this stand-in.
    KestrumEngine::ForgetBoundInternalCalls();
    // The names double as resource paths: the hero stages below use the same two strings as their
    // prefabPath, which is how a stage finds its prefab.
    for (const char* name : {"Stage0", "Stage1"})
    {
        KestrumEngine::GameObject* prefab = Track(KestrumEngine::GameObject::New(corvane::String::New(name)));
        prefab->AddComponent<RecordingHeroAnimator>();
        prefab->AddComponent<KestrumEngine::SpriteRenderer>()->set_sortingOrder(2);
        // Switched off so that the prefab itself takes no part in the scene.
        prefab->SetActive(false);
        s_Prefabs[name] = prefab;
    }
    m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 3);
    // The milestone levels that the progress panel tests count on: a hero at level 3 is heading
    // for 10, one at level 20 for 25.
    m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
    auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
    catalog->definitions = corvane::Array<HeroDefinition*>::New(3);
    const char* ids[] = {"Aldric", "Brenna", "Corwin"};
    for (int32_t i = 0; i < 3; ++i)
    {
        HeroRow* row = m_Installed->SetHeroRow(i, 100.0 * (i + 1), 1.25f, 10.0, 2.0, {});
        // Heroes 0 and 1 share a kind and hero 2 has another, so tests can tell a match by hero
        // from a match by kind.
        row->kind = static_cast<int32_t>(i < 2 ? HeroKind::First : HeroKind::Second);
        m_Heroes[i] = kestrum::test::NewHeroDefinition(ids[i]);
        m_Heroes[i]->stages = corvane::Array<HeroStage*>::New(2);
        for (int32_t s = 0; s < 2; ++s)
        {
            auto* stage = static_cast<HeroStage*>(corvane::NewObject(corvane::ClassOf<HeroStage>()));
            stage->prefabPath = corvane::String::New(s == 0 ? "Stage0" : "Stage1");
            (*m_Heroes[i]->stages)[s] = stage;
        }
        (*catalog->definitions)[i] = m_Heroes[i];
    }
    HeroCatalog::instance = catalog;
    // Dropped along with the catalog change, so no index made for another catalog stays in use.
    HeroCatalog::definitionIndex = nullptr;
    // Comes after the game data and the catalog, so that both are in place when the progress is
    // created.
    m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    kestrum::test::InstalledGameData::Run(m_Progress);
}

void HeroViewFixture::TearDown()
{
    // Filled only when the test called UseFixedScreen. The previous manager is put back before the
    // reset, because until then the global pointer refers to the object inside m_Screen.
    if (m_Screen.has_value())
    {
        SetScreenManager(m_PreviousScreen);
        m_Screen.reset();
        BattleHeroView::selectionChanged = nullptr;
        BattleHeroView::released = nullptr;
        ActiveContent::instance = nullptr;
    }
    for (KestrumEngine::GameObject* object : m_Objects)
    {
        // A test may have destroyed a tracked object itself, as the label tests do.
        if (KestrumEngine::Object::op_Implicit(object))
            KestrumEngine::Object::DestroyImmediate(object);
    }
    m_Objects.clear();
    s_Prefabs.clear();
    // The roster's handlers on the coin, stat and reset events would otherwise stay until the
    // collector finalizes it, and answer the next tests' events.
    if (m_Progress != nullptr)
        m_Progress->get_Heroes()->Release();
    HeroRoster::HeroUnlocked = nullptr;
    HeroCatalog::instance = nullptr;
    HeroCatalog::definitionIndex = nullptr;
    // The running progress is withdrawn before the game data it ran on is released.
    kestrum::test::InstalledGameData::Run(nullptr);
    m_Installed.reset();
    m_Tags.reset();
    GameFixture::TearDown();
}

// Puts the hero into the roster at the given level and recomputes its stats, so tests can read
// them straight away.
HeroState* HeroViewFixture::Owned(int32_t index, int32_t level)
{
    HeroState* hero = m_Progress->get_Heroes()->AddHero(m_Heroes[index], level);
    hero->RecomputeStats();
    return hero;
}

// Returns its argument, so an object can be created and registered for cleanup in one expression.
KestrumEngine::GameObject* HeroViewFixture::Track(KestrumEngine::GameObject* object)
{
    m_Objects.push_back(object);
    return object;
}

void HeroViewFixture::UseFixedScreen()
{
    // Call this once per test: a second call would remember the fixture's own screen as the one to
    // restore.
    m_PreviousScreen = GetScreenManager();
    m_Screen.emplace(320, 480);
    SetScreenManager(&*m_Screen);
}

BattleHeroView* HeroViewFixture::NewPosition()
{
    KestrumEngine::GameObject* object = Track(KestrumEngine::GameObject::New(corvane::String::New("Position")));
    // Inactive until the kind and the renderer are set, so the view is not activated half wired.
    // The roster selection is shown last, on an active view.
    object->SetActive(false);
    auto* view = object->AddComponent<BattleHeroView>();
    view->kind = static_cast<int32_t>(HeroKind::First);
    view->bodyRenderer = object->AddComponent<KestrumEngine::SpriteRenderer>();
    object->SetActive(true);
    view->ShowRosterSelection();
    return view;
}
}

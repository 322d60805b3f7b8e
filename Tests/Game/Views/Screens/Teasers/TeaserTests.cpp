/*
 * Checks how a teaser is chosen, shown and pressed. A configuration says which kinds are allowed
 * and with which prefab, the registry holds one item per kind and picks one that is both allowed
 * and available, and a slot spawns a view for it when enabled. The fixture supplies a running new
 * player and a shop catalog of time warps; using those up is how tests make the offer vanish.
 * Presses travel through class-level Clicked delegates, which two recording classes listen to and
 * TearDown clears.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Screens/HeroOfferHolder.h"
#include "Game/Model/Screens/Teasers/FeatureTeaserItems.h"
#include "Game/Model/Screens/Teasers/TeaserConfig.h"
#include "Game/Model/Screens/Teasers/TeaserItem.h"
#include "Game/Model/Screens/Teasers/TeaserRegistry.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/Quests/QuestsScreen.h"
#include "Game/Views/Screens/Teasers/FeatureTeaserViews.h"
#include "Game/Views/Screens/Teasers/TeaserSlot.h"
#include "Game/Views/Screens/Teasers/TimeWarpTeaser.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace teaser_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Notes what the slots report.
class SlotPresses : public corvane::Object
{
    CORVANE_CLASS(SlotPresses, corvane::Object)

public:
    // Static, because the delegate is built with a null target and finds the method by name and
    // its two arguments. The number it records is whatever the slot sends; for a closed time warp
    // screen that is 0 or 1.
    static void OnPressed(TeaserSlot*, int32_t kind) { s_Kinds.push_back(kind); }
    static inline std::vector<int32_t> s_Kinds;
};

// Notes what the views report.
class ViewPresses : public corvane::Object
{
    CORVANE_CLASS(ViewPresses, corvane::Object)

public:
    static void OnPressed(TeaserView*, int32_t kind) { s_Kinds.push_back(kind); }
    // Lives on between tests, so the test clears it before it subscribes.
    static inline std::vector<int32_t> s_Kinds;
};

// A running game whose configuration lists time warps with the ids given, and a slot with a
// fallback view prefab.
class TeaserTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        m_Config->shopCatalog = KestrumEngine::ScriptableObject::CreateInstance<ShopCatalog>();
        m_Config->gameplaySettings = KestrumEngine::ScriptableObject::CreateInstance<GameplaySettings>();
        // Set once its catalog and settings are in place, so code that reads the shared instance
        // finds both.
        GameConfig::instance = m_Config;
        m_Prefab = MakeView("Teaser Prefab");
    }
    void TearDown() override
    {
        // The delegates are class-level and would go on calling this test's listeners in the next
        // test.
        TeaserSlot::Clicked = nullptr;
        TeaserView::Clicked = nullptr;
        HeroOfferHolder::Reset();
        GameConfig::instance = nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::ReleaseProgressModels(m_Progress);
        // The progress stops running before the data behind it is released.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }
    // Replaces the whole list. Each warp's SortOrder is its position in the ids given, and an
    // empty list leaves an array of length 0, not null.
    void SetWarps(std::initializer_list<int32_t> ids)
    {
        auto* warps = corvane::Array<TimeWarpDef*>::New(static_cast<int64_t>(ids.size()));
        int32_t index = 0;
        for (int32_t id : ids)
        {
            auto* warp = static_cast<TimeWarpDef*>(corvane::NewObject(corvane::ClassOf<TimeWarpDef>()));
            warp->Id = id;
            warp->SortOrder = index;
            warp->TitleKey = Str("timewarp.title");
            (*warps)[index++] = warp;
        }
        m_Config->shopCatalog->TimeWarps = warps;
    }
    // Five claims of a warp are enough to make it unusable in these tests.
    void UseUp(int32_t id)
    {
        for (int i = 0; i < 5; ++i)
            m_Progress->get_ClaimCounters()->Get(id)->Increment();
    }
    // Serves as a prefab and also as a view that belongs to no slot.
    TimeWarpTeaserView* MakeView(const char* name)
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str(name)));
        return host->AddComponent<TimeWarpTeaserView>();
    }
    // Keeps the entries in the order given, since the first match wins, and accepts a null prefab
    // so that an entry that does not count can be built.
    static TeaserConfig* Config(std::initializer_list<std::pair<int32_t, TeaserView*>> entries, TeaserView* fallback)
    {
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<TeaserConfig>();
        config->entries = corvane::Array<TeaserConfigEntry*>::New(static_cast<int64_t>(entries.size()));
        int32_t index = 0;
        for (const auto& [kind, prefab] : entries)
        {
            auto* entry = static_cast<TeaserConfigEntry*>(corvane::NewObject(corvane::ClassOf<TeaserConfigEntry>()));
            entry->kind = kind;
            entry->prefab = prefab;
            (*config->entries)[index++] = entry;
        }
        config->fallbackPrefab = fallback;
        return config;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameConfig* m_Config = nullptr;
    TimeWarpTeaserView* m_Prefab = nullptr;
};

constexpr int32_t kTimeWarp = static_cast<int32_t>(TeaserKind::TimeWarp);

TEST_F(TeaserTest, TheConfigurationChoosesThePrefabOfAKind)
{
    TimeWarpTeaserView* second = MakeView("Second Prefab");
    TimeWarpTeaserView* fallback = MakeView("Fallback Prefab");
    // In each row a kind is allowed exactly when a prefab is found for it, so a kind that passes
    // Allows can be spawned.
    const struct
    {
        const char* name;
        TeaserConfig* config;
        int32_t kind;
        bool allows;
        TeaserView* prefab;
    } rows[] = {
        {"no entries, no fallback", Config({}, nullptr), kTimeWarp, false, nullptr},
        {"a fallback allows every kind", Config({}, fallback), 3, true, fallback},
        {"the kind's own entry before the fallback", Config({{kTimeWarp, m_Prefab}}, fallback), kTimeWarp, true,
         m_Prefab},
        {"the first of two entries", Config({{kTimeWarp, m_Prefab}, {kTimeWarp, second}}, nullptr), kTimeWarp, true,
         m_Prefab},
        {"an entry without a prefab does not count", Config({{kTimeWarp, nullptr}}, nullptr), kTimeWarp, false,
         nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.config->Allows(row.kind), row.allows);
        EXPECT_EQ(row.config->GetPrefab(row.kind), row.prefab);
    }
}

TEST_F(TeaserTest, TheRegistryPicksOnlyAvailableAllowedKindsAndKeepsTheFirstItemOfAKind)
{
    SetWarps({1, 2});
    TeaserConfig* config = Config({{kTimeWarp, m_Prefab}}, nullptr);
    // Present before the test registers anything, so the registry brings its own item for this
    // kind.
    TeaserItem* builtIn = TeaserRegistry::Get(kTimeWarp);
    ASSERT_NE(dynamic_cast<TimeWarpTeaserItem*>(builtIn), nullptr);
    // A second item of the same kind is ignored. If it replaced the first, the time warp would
    // lose its real item and the picks below would find nothing.
    TeaserRegistry::Register(DefaultTeaserItem::New(kTimeWarp));
    EXPECT_EQ(TeaserRegistry::Get(kTimeWarp), builtIn) << "the first registration wins";
    EXPECT_FALSE(DefaultTeaserItem::New(0)->IsAvailable()) << "a kind without its item is never picked";

    EXPECT_EQ(TeaserRegistry::Pick(config), builtIn);
    EXPECT_EQ(TeaserRegistry::Pick(nullptr), nullptr);
    EXPECT_EQ(TeaserRegistry::Pick(Config({{3, m_Prefab}}, nullptr)), nullptr) << "the kind is not allowed";
    // With one of two warps used up the kind stays on offer, so availability asks whether any warp
    // is left.
    UseUp(1);
    EXPECT_EQ(TeaserRegistry::Pick(config), builtIn) << "one warp is still usable";
    // Asked ten times, so a choice that varies between calls and could still land on the used warp
    // 1 has a chance to show it.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(static_cast<TimeWarpTeaserItem*>(builtIn)->PickEntry()->Id, 2) << "the one usable warp is shown";
    // Now no warp is left. The item itself is still registered, but it has no line and the
    // registry has nothing to pick.
    UseUp(2);
    EXPECT_FALSE(builtIn->IsAvailable());
    EXPECT_EQ(builtIn->SecondQuery(), nullptr);
    EXPECT_FALSE(TeaserRegistry::HasAny(config));
}

TEST_F(TeaserTest, TheSlotShowsOneViewAndPassesOnlyItsOwnPressesOn)
{
    SetWarps({4});
    GameObject* slotHost = DestroyedAtTearDown(GameObject::New(Str("Slot")));
    // The slot makes its choice when it is enabled, so parent and config are set while its host is
    // still off.
    slotHost->SetActive(false);
    auto* slot = slotHost->AddComponent<TeaserSlot>();
    slot->parent = slotHost->get_transform();
    // The fallback allows every kind, but the one warp is the only thing a new player is offered,
    // so the time warp is what gets picked.
    slot->config = Config({}, m_Prefab);
    slotHost->SetActive(true);
    ASSERT_TRUE(slot->HasTeaser());
    ASSERT_NE(slot->spawned, nullptr);
    EXPECT_EQ(slot->spawned->get_transform()->get_parent(), slotHost->get_transform());
    auto* shown = static_cast<TimeWarpTeaserView*>(slot->spawned);
    EXPECT_EQ(shown->entry->Id, 4);
    TeaserView* first = slot->spawned;
    slot->Refresh();
    EXPECT_EQ(slot->spawned, first) << "the teaser does not change while the slot stays enabled";

    SlotPresses::s_Kinds.clear();
    // The null target fits a static method. Subscribing after the slot is up does not matter,
    // because presses are sent later.
    TeaserSlot::Clicked = static_cast<TeaserSlotClicked*>(System::MulticastDelegate::New(
        corvane::ClassOf<TeaserSlotClicked>(), nullptr, *corvane::ClassOf<SlotPresses>().FindMethod("OnPressed", 2)));
    TeaserView::RaiseClicked(MakeView("Another Slot's View"), 1);
    EXPECT_TRUE(SlotPresses::s_Kinds.empty()) << "another slot's view is not this slot's press";

    // Both closes are reported, 0 for an unused warp and 1 for a used one, but only the second
    // hides the view.
    shown->OnScreenClosed(false);
    EXPECT_TRUE(shown->get_gameObject()->get_activeSelf()) << "closed without use, the teaser stays";
    shown->OnScreenClosed(true);
    EXPECT_FALSE(shown->get_gameObject()->get_activeSelf()) << "a used warp hides the teaser";
    EXPECT_EQ(SlotPresses::s_Kinds, (std::vector<int32_t>{0, 1})) << "each close reports the press with its result";

    UseUp(4);
    // Refresh kept the chosen teaser, so the slot has to be disabled and enabled again to choose
    // anew. By then warp 4 is used up and there is nothing to choose.
    slotHost->SetActive(false);
    Frame();
    EXPECT_EQ(slot->spawned, nullptr);
    slotHost->SetActive(true);
    EXPECT_FALSE(slot->HasTeaser());
    EXPECT_EQ(slot->spawned, nullptr) << "nothing available: the slot stays empty";
}

TEST_F(TeaserTest, EveryKindHasItsFeaturesItemAndNothingIsOnOfferToANewPlayer)
{
    // An empty list of warps, so that the time warp has nothing to offer either.
    SetWarps({});
    const struct
    {
        TeaserKind kind;
        const corvane::Class& itemClass;
    } kinds[] = {{TeaserKind::Collection, corvane::ClassOf<ItemsTeaserItem>()},
                 {TeaserKind::TimeWarp, corvane::ClassOf<TimeWarpTeaserItem>()},
                 {TeaserKind::Offer, corvane::ClassOf<HeroOfferTeaserItem>()},
                 {TeaserKind::Quest, corvane::ClassOf<QuestTeaserItem>()},
                 {TeaserKind::Boost, corvane::ClassOf<BoostTeaserItem>()}};
    for (const auto& k : kinds)
    {
        TeaserItem* item = TeaserRegistry::Get(static_cast<int32_t>(k.kind));
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->GetClass().GetName());
        // Compares the class objects by address, which demands exactly this class; a cast would
        // also accept a class derived from it.
        EXPECT_EQ(&item->GetClass(), &k.itemClass);
        EXPECT_EQ(item->get_Kind(), static_cast<int32_t>(k.kind));
        EXPECT_FALSE(item->IsAvailable()) << "a new player has nothing to claim, buy or take";
    }
}

// An item of a feature that has something for the player now, and its line.
class ReadyItem : public TeaserItem
{
    CORVANE_CLASS(ReadyItem, TeaserItem)

public:
    bool IsAvailable() override { return ready; }
    corvane::Object* SecondQuery() override { return corvane::String::New("2 done"); }
    bool ready = true;
};

TEST_F(TeaserTest, AFeatureViewShowsItsItemsLineWhileAvailableAndItsPressOpensTheFeature)
{
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Quest Teaser")));
    auto* view = host->AddComponent<QuestTeaserView>();
    view->detailLabel = DestroyedAtTearDown(GameObject::New(Str("Detail")))->AddComponent<::Text>();
    auto* item = static_cast<ReadyItem*>(corvane::NewObject(corvane::ClassOf<ReadyItem>()));
    // Set by hand because the item does not come from the registry. The view reports this kind
    // when it is pressed.
    item->set_Kind(static_cast<int32_t>(TeaserKind::Quest));
    item->ready = false;
    // Setup decides on visibility each time it runs: it hides the host for an unavailable item,
    // and the second call shows it again with the item's line.
    view->Setup(item);
    EXPECT_FALSE(host->get_activeSelf()) << "nothing to show";
    item->ready = true;
    view->Setup(item);
    EXPECT_TRUE(host->get_activeSelf());
    EXPECT_EQ(view->detailLabel->get_text()->ToUtf8(), "2 done");

    ViewPresses::s_Kinds.clear();
    TeaserView::Clicked = static_cast<TeaserViewClicked*>(System::MulticastDelegate::New(
        corvane::ClassOf<TeaserViewClicked>(), nullptr, *corvane::ClassOf<ViewPresses>().FindMethod("OnPressed", 2)));
    // A press does two things, each checked for happening exactly once: it loads the quests scene
    // and it reports the kind to the listeners.
    view->OnClick();
    EXPECT_EQ(m_SceneLoads.LoadsOf(QuestsScreen::kSceneName), 1) << "the quests screen opens";
    EXPECT_EQ(ViewPresses::s_Kinds, (std::vector<int32_t>{static_cast<int32_t>(TeaserKind::Quest)}));
}
}

// The two recording classes list OnPressed because the tests look it up by name. ReadyItem lists
// nothing, as its methods are reached through virtual calls.
CORVANE_DEFINE_CLASS(teaser_tests::ReadyItem, GameAssembly, "Tests", "TeaserReadyItem", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(teaser_tests::ViewPresses, GameAssembly, "Tests", "TeaserViewPresses", corvane::kClassPublic,
                     CORVANE_METHOD(OnPressed))
CORVANE_DEFINE_CLASS(teaser_tests::SlotPresses, GameAssembly, "Tests", "TeaserSlotPresses", corvane::kClassPublic,
                     CORVANE_METHOD(OnPressed))

/*
 * Checks how a claimed reward is paid, shown and reported as complete. A claim pays coins into the
 * wallet or an item into the currency balances, puts a gain label under an anchor, and calls its
 * completion action once that label's animation ends, or at once when no label is shown. The tests
 * therefore look at three things together: the balances, the anchor's children and the callbacks
 * counted by a small runtime class. The fixture supplies one currency, a label prefab and a
 * running progress, and clears the static state that claims leave behind. Further tests cover the
 * registered claimer, the reward labels, the markers and the chest content.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Creatures/Rewards/RewardClaimer.h"
#include "Game/Views/Creatures/Rewards/RewardContent.h"
#include "Game/Views/Creatures/Rewards/RewardLabels.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reward_claimer_tests
{
// Counts completions and gain announcements.
class Counter : public corvane::Object
{
    // The delegates are bound by looking methods up by name, so the counter has to be a runtime
    // class and not a set of plain functions.
    CORVANE_CLASS(Counter, corvane::Object)
    static void OnDone() { ++s_Done; }
    static void OnGainShown() { ++s_Shown; }
    // Keeps the values in order and not just a count, so one comparison checks both how often the
    // event came and with which type.
    static void OnItemType(int32_t type) { s_Types.push_back(type); }
    static inline int s_Done = 0;
    static inline int s_Shown = 0;
    static inline std::vector<int32_t> s_Types;
};
}

// The runtime name differs from the C++ one, which does no harm, as Handler() finds the class by
// its C++ type. The method names, however, must match the strings passed to Handler().
CORVANE_DEFINE_CLASS(reward_claimer_tests::Counter, GameAssembly, "Tests", "RewardClaimCounter", corvane::kClassPublic,
                     CORVANE_METHOD(OnDone), CORVANE_METHOD(OnGainShown), CORVANE_METHOD(OnItemType))

namespace reward_claimer_tests
{
using KestrumEngine::GameObject;

// Makes a delegate of the requested type over one of the counter's static methods, hence the null
// target. The argument count has to fit both the method and the delegate: 1 for OnItemType, 0 for
// the other two.
template<class Delegate>
Delegate* Handler(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<Counter>().FindMethod(method, arguments)));
}

// Reads the text from the native mesh, so the tests compare what the mesh really holds and not
// what the script side was told.
std::string TextOf(KestrumEngine::TextMesh* mesh)
{
    return static_cast<TextRenderingPrivate::TextMesh*>(mesh->GetNativePointer())->GetText().c_str();
}

class RewardClaimerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Data = std::make_unique<kestrum::test::InstalledGameData>();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        // The currency goes into the game data before the progress is created, so the progress
        // never sees data without it.
        InstallCurrency();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Settings = KestrumEngine::ScriptableObject::CreateInstance<GainSettings>();
        m_Settings->labelPrefab = NewLabelPrefab();
        // Gain labels are made from the prefab in this shared settings object. One test sets that
        // prefab to null to see a claim without a label.
        GainSettings::current = m_Settings;
        m_Anchor = NewObject("Anchor")->get_transform();
        Counter::s_Done = 0;
        Counter::s_Shown = 0;
        Counter::s_Types.clear();
        RewardClaimer::GainShown = Handler<System::Action>("OnGainShown", 0);
    }
    void TearDown() override
    {
        RewardClaimer::GainShown = nullptr;
        // A claimer registers itself when it wakes. The registration is dropped before the objects
        // are destroyed, so no test starts with a claimer from the one before.
        RewardClaimer::instance = nullptr;
        RewardShortLabel::MarkerSpawned = nullptr;
        GainSettings::current = nullptr;
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        // The settings are an asset and not a game object, so they are not in m_Objects and need a
        // call of their own.
        KestrumEngine::Object::DestroyImmediate(m_Settings);
        ForgetCurrencies();
        Currency::AmountSpent = nullptr;
        Currency::TierRaised = nullptr;
        m_CoinTypes.reset();
        m_Data.reset();
        GameFixture::TearDown();
    }
    // The four lookups are static and hold definitions made from one test's rows. They are emptied
    // when a new table is installed and again at the end, so a key is never answered with a
    // currency from an earlier test.
    static void ForgetCurrencies()
    {
        CurrencyDefinition::byKey = nullptr;
        CurrencyDefinition::byCurrencyId = nullptr;
        CurrencyDefinition::byItemId = nullptr;
        CurrencyDefinition::all = nullptr;
    }
    // One currency, "EffectBurn", with the picture its gain labels show.
    void InstallCurrency()
    {
        auto* table = static_cast<CurrencyTable*>(corvane::NewObject(corvane::ClassOf<CurrencyTable>()));
        table->rows = corvane::Array<CurrencyRow*>::New(1);
        // Kept in a member because one test later takes the picture away from this row.
        m_Row = static_cast<CurrencyRow*>(corvane::NewObject(corvane::ClassOf<CurrencyRow>()));
        m_Row->id = CurrencyId::EffectBurn;
        m_Texture = KestrumEngine::Texture2D::New(2, 2);
        m_Row->texture = m_Texture;
        (*table->rows)[0] = m_Row;
        m_Data->data->currencyTable = table;
        // Has to follow the change of table: lookups filled before it would still answer from the
        // old rows.
        ForgetCurrencies();
    }
    // An object with a parent is destroyed together with it, so only those without one are
    // recorded. Recording both would destroy the children twice.
    GameObject* NewObject(const char* name, KestrumEngine::Transform* parent = nullptr)
    {
        GameObject* object = GameObject::New(corvane::String::New(name));
        if (parent != nullptr)
            object->get_transform()->SetParent(parent, false);
        else
            m_Objects.push_back(object);
        return object;
    }
    // The prefab is an ordinary object in the scene. It does not sit under the anchor, so
    // LabelsUnderAnchor() counts only the copies made by claims.
    GainLabel* NewLabelPrefab()
    {
        GameObject* root = NewObject("Gain label");
        auto* label = root->AddComponent<GainLabel>();
        label->iconRenderer = NewObject("Icon", root->get_transform())->AddComponent<KestrumEngine::SpriteRenderer>();
        label->text = NewObject("Text", root->get_transform())->AddComponent<KestrumEngine::TextMesh>();
        label->shadowText = NewObject("Shadow", root->get_transform())->AddComponent<KestrumEngine::TextMesh>();
        return label;
    }
    // A reward of the kind whose amount is already worked out.
    RewardItem* Reward(int32_t kind, double amount, const char* itemKey = "EffectBurn")
    {
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        entry->kind = kind;
        // This value comes back later as the item type that the marker event reports; the test of
        // the content prefabs replaces it for each case.
        entry->subKind = 3;
        entry->emitCount = 7;
        entry->itemKey = corvane::String::New(itemKey);
        RewardItem* item = RewardItem::New(entry);
        // With the amount already filled in, a claim uses this number and does not derive one from
        // the entry, so a test can state exactly what should be paid.
        item->cachedAmount = OptionalDouble{amount, true};
        return item;
    }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }
    double Burn() { return m_Progress->get_CurrencyBalances()->GetBalance(CurrencyDefinition::GetByKey(Key())); }
    static corvane::String* Key() { return corvane::String::New("EffectBurn"); }
    int LabelsUnderAnchor() { return m_Anchor->get_childCount(); }
    // A new child is added at the end, so the highest index is the newest label. Labels from
    // earlier claims may still be there, and at least one must be.
    GainLabel* LastLabel() { return m_Anchor->GetChild(m_Anchor->get_childCount() - 1)->GetComponent<GainLabel>(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Data;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    PlayerProgress* m_Progress = nullptr;
    GainSettings* m_Settings = nullptr;
    CurrencyRow* m_Row = nullptr;
    KestrumEngine::Texture2D* m_Texture = nullptr;
    KestrumEngine::Transform* m_Anchor = nullptr;
    corvane::RootedVector<GameObject*> m_Objects;
};

TEST_F(RewardClaimerTest, ClaimsPayByKindAndShowTheGainUntilItsLabelFinishes)
{
    // Each row gives a claim and what it should cause. The label count serves for the gain
    // announcements too, as one comes with each label, and a null text means that the wording is
    // not checked.
    const struct
    {
        const char* name;
        int32_t kind;
        double amount;
        bool answer;
        double coinsGained;
        double burnGained;
        int labels;
        const char* text;
    } cases[] = {
        {"coins", DropEntry::kStageCoins, 1500.0, true, 1500.0, 0.0, 1, nullptr},
        {"an item", DropEntry::kCurrency, 4.0, true, 0.0, 4.0, 1, "4"},
        {"a kind that cannot be claimed", DropEntry::kNestedDrop, 3.0, false, 0.0, 0.0, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Counter::s_Done = 0;
        Counter::s_Shown = 0;
        // Balances and labels carry over from case to case, so differences are compared: the 1500
        // coins of the first case are still in the wallet when the second expects a gain of 0.
        // Only the counters are reset.
        const double coinsBefore = Coins();
        const double burnBefore = Burn();
        const int labelsBefore = LabelsUnderAnchor();
        EXPECT_EQ(
            RewardClaimer::ClaimAt(Reward(c.kind, c.amount), m_Anchor, Handler<System::Action>("OnDone", 0), nullptr),
            c.answer);
        EXPECT_DOUBLE_EQ(Coins() - coinsBefore, c.coinsGained);
        EXPECT_DOUBLE_EQ(Burn() - burnBefore, c.burnGained);
        EXPECT_EQ(LabelsUnderAnchor() - labelsBefore, c.labels);
        EXPECT_EQ(Counter::s_Shown, c.labels);
        if (c.labels == 0)
        {
            // A refused claim still calls its completion action, so a caller waiting for it is not
            // left hanging; the false answer is what tells it that nothing was paid.
            EXPECT_EQ(Counter::s_Done, 1) << "completed at once";
            continue;
        }
        if (c.text != nullptr)
        {
            EXPECT_EQ(TextOf(LastLabel()->text), c.text);
        }
        EXPECT_EQ(Counter::s_Done, 0) << "completed when the label's animation ends";
        // Ends the animation by hand. No frames are run, so the completion counted next can only
        // come from this call.
        LastLabel()->OnAnimationFinished();
        EXPECT_EQ(Counter::s_Done, 1);
    }
    // Counted over the whole loop: of the three cases, only the nested drop may write this entry.
    EXPECT_EQ(EntriesContaining(RewardClaimer::kUnsupportedKindBefore), 1);
}

TEST_F(RewardClaimerTest, AnItemGainWithoutAmountItemOrPictureShowsNothingAndCompletesAtOnce)
{
    CurrencyDefinition* burn = CurrencyDefinition::GetByKey(Key());
    ASSERT_NE(burn, nullptr);
    // Each of the three calls lacks one thing: the amount is 0, then the item is null, then the
    // picture is gone. The last needs no new lookup, as the definition obtained above follows the
    // change to its row.
    RewardClaimer::ShowItemGain(burn, 0, m_Anchor, Handler<System::Action>("OnDone", 0));
    RewardClaimer::ShowItemGain(nullptr, 5, m_Anchor, Handler<System::Action>("OnDone", 0));
    m_Row->texture = nullptr;
    RewardClaimer::ShowItemGain(burn, 5, m_Anchor, Handler<System::Action>("OnDone", 0));
    // One completion for each call, added up. A call that showed nothing and forgot to complete
    // would leave this at 2.
    EXPECT_EQ(Counter::s_Done, 3);
    EXPECT_EQ(Counter::s_Shown, 0);
    EXPECT_EQ(LabelsUnderAnchor(), 0);
}

TEST_F(RewardClaimerTest, WithoutALiveClaimerTheClaimCompletesPaysNothingAndAnswersFalse)
{
    // No claimer has been created yet in this test, so there is no instance to claim through and
    // no anchor to show the gain at.
    EXPECT_FALSE(RewardClaimer::ClaimWithInstance(Reward(DropEntry::kStageCoins, 10.0),
                                                  Handler<System::Action>("OnDone", 0), nullptr));
    EXPECT_EQ(Counter::s_Done, 1);
    EXPECT_DOUBLE_EQ(Coins(), 0.0);

    auto* claimer = NewObject("Claimer")->AddComponent<RewardClaimer>();
    claimer->flyAnchor = m_Anchor;
    EXPECT_EQ(RewardClaimer::get_Instance(), claimer) << "a claimer registers itself when it wakes";
    // Passes no completion action, which a claim accepts. The 10 coins are the first in the
    // wallet, since the attempt above paid nothing.
    EXPECT_TRUE(RewardClaimer::ClaimWithInstance(Reward(DropEntry::kStageCoins, 10.0), nullptr, nullptr));
    EXPECT_DOUBLE_EQ(Coins(), 10.0);
    EXPECT_EQ(LabelsUnderAnchor(), 1) << "from the claimer's fly anchor";
}

TEST_F(RewardClaimerTest, DestroyingAClaimerForgetsTheInstanceOnlyWhenItIsTheRegisteredOne)
{
    auto* first = NewObject("First")->AddComponent<RewardClaimer>();
    // Created without NewObject() because the test destroys it itself, which also keeps "First"
    // the last entry of m_Objects.
    GameObject* secondObject = GameObject::New(corvane::String::New("Second"));
    secondObject->AddComponent<RewardClaimer>();
    // The second claimer took over the registration when it woke, so the first is put back by
    // hand. Destroying the second then has to leave a registration that is not its own.
    RewardClaimer::set_Instance(first);
    KestrumEngine::Object::DestroyImmediate(secondObject);
    EXPECT_EQ(RewardClaimer::get_Instance(), first);
    KestrumEngine::Object::DestroyImmediate(first->get_gameObject());
    // Drops the last entry, which is the first claimer's object destroyed just above, so that
    // TearDown does not destroy it again.
    m_Objects.erase(m_Objects.begin() + static_cast<long>(m_Objects.size()) - 1);
    EXPECT_EQ(RewardClaimer::get_Instance(), nullptr);
}

TEST_F(RewardClaimerTest, WithoutALabelPrefabThePaidGainIsLoggedAndCompleted)
{
    m_Settings->labelPrefab = nullptr;
    // The claim answers true because the payment does not depend on the label: the coins arrive,
    // the lack of a prefab is logged as an error, and the completion comes at once as there is no
    // animation to wait for.
    EXPECT_TRUE(RewardClaimer::ClaimAt(Reward(DropEntry::kStageCoins, 25.0), m_Anchor,
                                       Handler<System::Action>("OnDone", 0), nullptr));
    EXPECT_DOUBLE_EQ(Coins(), 25.0);
    EXPECT_EQ(Counter::s_Done, 1);
    EXPECT_EQ(ErrorsContaining(RewardClaimer::kNoLabelMessage), 1);
}

TEST_F(RewardClaimerTest, LabelsShowTheAmountAndMarkersFollowTheTarget)
{
    GameObject* labelObject = NewObject("Label");
    auto* amount = labelObject->AddComponent<RewardAmountLabel>();
    amount->amountText = NewObject("Amount", labelObject->get_transform())->AddComponent<Text>();
    amount->ShowReward(Reward(DropEntry::kCurrency, 2500.0));
    EXPECT_EQ(amount->amountText->get_text()->ToUtf8(), "2.5K") << "items in the short form";

    GameObject* markerPrefab = NewObject("Marker");
    auto* follow = markerPrefab->AddComponent<AttachToAnchor>();
    // The prefab moves itself, so the spawned copy is what ends up at the target.
    follow->moved = follow;
    GameObject* shortObject = NewObject("Short label");
    // The label stands at x = 5 and the target at x = -3, so the marker's final x tells clearly
    // which of the two it follows.
    shortObject->get_transform()->set_position(KestrumEngine::Vector3{5.0f, 6.0f, 0.0f});
    auto* label = shortObject->AddComponent<RewardShortLabel>();
    label->amountText = NewObject("Amount", shortObject->get_transform())->AddComponent<Text>();
    label->markerPrefab = follow;
    label->SetReward(Reward(DropEntry::kStageCoins, 1200.0));
    EXPECT_EQ(label->amountText->get_text()->ToUtf8(), "1.2K");
    // Attached just before Spawn(), so the single type 3 found below comes from the spawned marker
    // and not from setting the reward.
    RewardShortLabel::MarkerSpawned = Handler<RewardItemTypeEvent>("OnItemType", 1);

    GameObject* target = NewObject("Target");
    target->get_transform()->set_position(KestrumEngine::Vector3{-3.0f, 1.0f, 0.0f});
    AttachToAnchor* marker = label->Spawn(target->get_transform());
    ASSERT_NE(marker, nullptr);
    // Uses the engine's own equality, which compares the objects behind the script-side
    // references. As a child of the target, the marker is also destroyed with it.
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(marker->get_transform()->get_parent(), target->get_transform()));
    EXPECT_FLOAT_EQ(marker->get_transform()->get_position().x, -3.0f) << "then anchored to the target";
    EXPECT_TRUE(marker->get_enabled());
    EXPECT_EQ(Counter::s_Types, (std::vector<int32_t>{3}));

    // Without a target or a second argument there is nothing to play, and the completion still has
    // to come.
    label->Play(nullptr, nullptr, Handler<System::Action>("OnDone", 0));
    EXPECT_EQ(Counter::s_Done, 1);
}

TEST_F(RewardClaimerTest, ChestContentPaysItsRewardOnceFromWhereItStandsAndIsPickedByKindAndType)
{
    GameObject* contentObject = NewObject("Content");
    auto* content = contentObject->AddComponent<RewardContent>();
    content->Setup(Reward(DropEntry::kStageCoins, 40.0));
    // Collected twice in a row, with the same action each time. The first call pays and waits for
    // its label, the second finds the reward already taken and completes immediately, so the count
    // is 1 and the wallet holds 40, not 80.
    content->Collect(2, true, Handler<System::Action>("OnDone", 0));
    content->Collect(2, true, Handler<System::Action>("OnDone", 0));
    EXPECT_DOUBLE_EQ(Coins(), 40.0) << "paid once";
    EXPECT_EQ(contentObject->get_transform()->get_childCount(), 1) << "its gain label starts where it stands";
    EXPECT_EQ(Counter::s_Done, 1) << "the repeated collection completes at once; the first waits for its label";
    content->Dismiss(nullptr);
    EXPECT_FALSE(contentObject->get_activeSelf());

    auto* set = KestrumEngine::ScriptableObject::CreateInstance<RewardContentSet>();
    // Five separate objects, so that a wrong choice shows up as a different pointer.
    RewardContent* prefabs[5];
    for (auto*& prefab : prefabs)
        prefab = NewObject("Content prefab")->AddComponent<RewardContent>();
    set->type2Prefab = prefabs[0];
    set->type3Prefab = prefabs[1];
    set->type4Prefab = prefabs[2];
    set->type5Prefab = prefabs[3];
    set->coinPrefab = prefabs[4];
    // The kind decides first and the item type second. Stage coins get the coin prefab even with
    // type 3, which has a prefab of its own; currencies go by type, and type 6 has none; hero
    // coins get null although a prefab for type 2 exists.
    const struct
    {
        int32_t kind;
        int32_t itemType;
        RewardContent* prefab;
    } cases[] = {{DropEntry::kStageCoins, 3, prefabs[4]},
                 {DropEntry::kCurrency, 2, prefabs[0]},
                 {DropEntry::kCurrency, 5, prefabs[3]},
                 {DropEntry::kCurrency, 6, nullptr},
                 {DropEntry::kHeroCoins, 2, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", type " << c.itemType);
        RewardItem* reward = Reward(c.kind, 1.0);
        // Reward() gives every entry the same sub-kind, so the case's own type is written over it
        // before the lookup.
        reward->definition->subKind = c.itemType;
        EXPECT_EQ(set->PrefabFor(reward), c.prefab);
    }
    // An asset outside m_Objects, so TearDown would not destroy it.
    KestrumEngine::Object::DestroyImmediate(set);
}
}

// The reveal screen's contents: an offer's prefab or a collection item's card placed in the
// container, the collection's proposal when the offer names no item it knows, and an empty screen
// for arguments of another kind.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/SceneFlow/CollectionItems.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Model/Screens/OfferTable.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/SceneFlow/CollectionItemView.h"
#include "Game/Views/Screens/RevealScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reveal_screen_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;

corvane::String* RevealText(const char* text)
{
    return corvane::String::New(text);
}

// A route that notes the parts of every command it runs.
class RevealLinkRoute : public Route
{
    // Needs the matching CORVANE_DEFINE_CLASS at the end of the file, which supplies the class
    // that Make asks for.
    CORVANE_CLASS(RevealLinkRoute, Route)

public:
    static RevealLinkRoute* Make()
    {
        return static_cast<RevealLinkRoute*>(corvane::NewObject(corvane::ClassOf<RevealLinkRoute>()));
    }
    corvane::String* GetName() override { return corvane::String::New("shop"); }
    // The parts include the route's own name, so that link is noted as {"shop", "gems"}. They are
    // copied into plain strings, and the record does not depend on the array afterwards.
    void Execute(corvane::Array<corvane::String*>* parts) override
    {
        std::vector<std::string> texts;
        for (corvane::String* part : *parts)
            texts.push_back(part->ToUtf8());
        s_Calls.push_back(texts);
    }

    // Static, so it keeps calls from one test to the next. A test that reads it clears it first.
    static inline std::vector<std::vector<std::string>> s_Calls;
};

// Two items in the collection table; a card prefab with its item view and reveal content.
class RevealScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The clock is set to a fixed time so that the start times worked out in StartReady do not
        // depend on when the tests run.
        corvane::SetClockForTests(System::DateTime::Create(2026, 5, 4, 10, 0, 0).get_Ticks());
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<CollectionTable>();
        table->items = corvane::Array<CollectionItem*>::New(2);
        const char* ids[] = {"feather", "pearl"};
        for (size_t i = 0; i < 2; ++i)
        {
            auto* item = static_cast<CollectionItem*>(corvane::NewObject(corvane::ClassOf<CollectionItem>()));
            item->id = RevealText(ids[i]);
            item->nameKey = RevealText(ids[i]);
            (*table->items)[i] = item;
        }
        m_Table = table;
        m_Installed->data->collectionTable = table;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);

        GameObject* card = DestroyedAtTearDown(GameObject::New(RevealText("Card")));
        // The card is kept inactive as a prefab, so the copy on the screen has to be switched on,
        // which the collection test checks.
        card->SetActive(false);
        auto* view = card->AddComponent<CollectionItemView>();
        GameObject* name = DestroyedAtTearDown(GameObject::New(RevealText("Name")));
        name->get_transform()->SetParent(card->get_transform(), false);
        view->nameLabel = name->AddComponent<::Text>();
        // Carries the link from a shown card back to its screen; without it the card could not
        // close the screen or follow a link.
        card->AddComponent<RevealContent>();
        // A static shared with the code under test, so TearDown sets it back to null.
        CollectionStore::cardPrefab = card;
        TaggedArgs::s_Heard.clear();
    }
    // Clears the static state first (routes, card prefab and clock), then releases the progress
    // and unsets it while its game data is still there.
    void TearDown() override
    {
        RouteRegistry::Clear();
        CollectionStore::cardPrefab = nullptr;
        corvane::ClearClockForTests();
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }
    // Builds an offer of either kind. A prefab offer uses the prefab and a collection offer uses
    // the item id; a null id stays null, while an empty one is passed on as an empty string.
    OfferEntry* Offer(int32_t kind, KestrumEngine::Object* prefab, const char* itemId = nullptr)
    {
        auto* entry = KestrumEngine::ScriptableObject::CreateInstance<OfferEntry>();
        entry->id = RevealText("offer");
        entry->kind = kind;
        entry->content = prefab;
        entry->contentId = itemId != nullptr ? RevealText(itemId) : nullptr;
        // Travels with the offer to the card, where the tests find it again as the view's content.
        entry->contentData = RevealText("the offer's data");
        return entry;
    }
    // The screen arriving in its scene for the request already queued.
    RevealScreen* Arrive()
    {
        // The host stays inactive until the container is set, because the screen places its
        // content there as soon as it is shown. An offer that cannot be shown closes the screen
        // within the frame below, so the result may already be closed.
        GameObject* host = DestroyedAtTearDown(GameObject::New(RevealText("Reveal")));
        host->SetActive(false);
        auto* screen = host->AddComponent<RevealScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        GameObject* container = DestroyedAtTearDown(GameObject::New(RevealText("Container")));
        container->get_transform()->SetParent(host->get_transform(), false);
        screen->container = container->get_transform();
        host->SetActive(true);
        Frame();
        return screen;
    }
    // The one child of the screen's container, or null.
    static GameObject* Shown(RevealScreen* screen)
    {
        // Null also covers more than one child, so a test that means "nothing was placed" checks
        // the child count itself.
        return screen->container->get_childCount() == 1 ? screen->container->GetChild(0)->get_gameObject() : nullptr;
    }
    // Makes an item ready to be proposed: it started 120 seconds ago and takes 60, so it has been
    // finished for a minute by the test clock.
    void StartReady(const char* id)
    {
        CollectionItem* item = m_Table->FindItem(RevealText(id));
        m_Progress->get_Collection()->SetEntry(
            item, CollectionEntry::New(CollectionEntryState::Running, System::DateTime::get_UtcNow().AddSeconds(-120.0),
                                       60.0));
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    CollectionTable* m_Table = nullptr;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(RevealScreenTest, APrefabOfferIsPlacedInTheContainerAndItsContentClosesTheScreen)
{
    GameObject* prefab = DestroyedAtTearDown(GameObject::New(RevealText("Banner")));
    // A scale other than 1 shows that the screen sets the copy's scale to 1 instead of keeping the
    // prefab's.
    prefab->get_transform()->set_localScale(KestrumEngine::Vector3{3.0f, 3.0f, 3.0f});
    prefab->AddComponent<RevealContent>();
    RevealScreen::Open(RevealArgs::New(Offer(OfferEntry::kPrefab, prefab)));
    RevealScreen* screen = Arrive();
    GameObject* shown = Shown(screen);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, prefab) << "a copy of the prefab";
    const KestrumEngine::Vector3 scale = shown->get_transform()->get_localScale();
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    auto* content = shown->GetComponent<RevealContent>();
    // The placed content must know its screen, since its Close works through it.
    EXPECT_EQ(content->get_Screen(), screen);
    content->Close();
    // Closing from the content may take some frames, so the test gives it eight before looking.
    for (int frame = 0; frame < 8; ++frame)
        Frame();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
}

// The offered id wins if the table knows it, then comes the item that is ready, and with neither
// the screen closes.
TEST_F(RevealScreenTest, ACollectionOfferShowsItsItemOrTheCollectionsProposalAndClosesWithoutEither)
{
    const struct
    {
        const char* label;
        const char* offered;
        const char* ready;
        // Null means that nothing is shown and the screen closes by itself.
        const char* shown;
    } cases[] = {
        {"a known item", "pearl", nullptr, "pearl"},
        {"a known item before the proposal", "pearl", "feather", "pearl"},
        {"an empty id takes the proposal", "", "feather", "feather"},
        {"an unknown id takes the proposal", "amber", "pearl", "pearl"},
        {"no item at all", "", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The progress is shared by the cases. An item left ready by the case before would be
        // proposed in the last case, which expects none.
        m_Progress->get_Collection()->Delete();
        if (c.ready != nullptr)
            StartReady(c.ready);
        RevealScreen::Open(RevealArgs::New(Offer(OfferEntry::kCollectionItem, nullptr, c.offered)));
        RevealScreen* screen = Arrive();
        GameObject* shown = Shown(screen);
        if (c.shown == nullptr)
        {
            EXPECT_EQ(shown, nullptr);
            EXPECT_FALSE(ScreenLoader::IsOpen(screen)) << "closed at once";
        }
        else
        {
            ASSERT_NE(shown, nullptr);
            auto* view = shown->GetComponent<CollectionItemView>();
            ASSERT_NE(view->get_Item(), nullptr);
            EXPECT_EQ(view->get_Item()->get_Id()->ToUtf8(), c.shown);
            EXPECT_EQ(view->nameLabel->get_text()->ToUtf8(), view->get_Item()->GetLocalizedName()->ToUtf8());
            // The view holds its content as a general object; the cast is valid because Offer puts
            // a string there.
            EXPECT_EQ(static_cast<corvane::String*>(view->content)->ToUtf8(), "the offer's data");
            EXPECT_TRUE(shown->get_activeSelf());
            EXPECT_EQ(shown->GetComponent<RevealContent>()->get_Screen(), screen);
            screen->CloseNow(false);
        }
        // The screen is removed so that the next case's request is served by the new screen built
        // for it.
        KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
        Frame();
    }
}

TEST_F(RevealScreenTest, ShowItemOpensTheScreenOnTheItemsCardWithItsData)
{
    // ShowItem makes the offer and queues the request in one step, so Arrive follows it just as it
    // follows Open.
    RevealScreen::ShowItem(m_Table->FindItem(RevealText("feather")), RevealText("the offer's data"));
    RevealScreen* screen = Arrive();
    ASSERT_NE(screen->get_Args(), nullptr);
    OfferEntry* entry = screen->get_Args()->entry;
    EXPECT_EQ(entry->kind, OfferEntry::kCollectionItem);
    // The made-up offer gets a fixed id, not the item's own. The item is named by the content and
    // checked on the card below.
    EXPECT_EQ(entry->id->ToUtf8(), RevealScreen::kItemOfferId);
    EXPECT_EQ(entry->cooldownMinutes, OfferEntry::kDefaultCooldownMinutes);
    GameObject* shown = Shown(screen);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetComponent<CollectionItemView>()->get_Item()->get_Id()->ToUtf8(), "feather");
}

TEST_F(RevealScreenTest, ArgumentsOfAnotherKindOrAnUnknownOfferKindShowNothing)
{
    RevealScreen::Open(TaggedArgs::New("other"));
    RevealScreen* screen = Arrive();
    // Arguments of another type are not kept, so the screen has no offer to work from. It stays
    // open and empty, unlike an offer of a known kind that cannot be shown.
    EXPECT_EQ(screen->get_Args(), nullptr);
    EXPECT_EQ(screen->container->get_childCount(), 0);
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    screen->CloseNow(false);
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    Frame();

    // Kind 7 is neither a prefab nor a collection offer. The valid item id shows that the kind
    // decides and the id alone places nothing.
    RevealScreen::Open(RevealArgs::New(Offer(7, nullptr, "pearl")));
    RevealScreen* other = Arrive();
    EXPECT_NE(other->get_Args(), nullptr);
    EXPECT_EQ(other->container->get_childCount(), 0);
    EXPECT_TRUE(ScreenLoader::IsOpen(other));
}

TEST_F(RevealScreenTest, APrefabOfferWithoutItsPrefabLogsAndClosesAtOnce)
{
    // Must exist before the screen arrives, because the message is logged during that frame.
    kestrum::test::LogEntryRecorder log;
    RevealScreen::Open(RevealArgs::New(Offer(OfferEntry::kPrefab, nullptr)));
    RevealScreen* screen = Arrive();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    bool logged = false;
    for (const auto& entry : log.Entries())
        logged = logged || entry.message.find(RevealScreen::kNoPrefabMessage) != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(RevealScreenTest, AContentsLinkClosesTheScreenWithTrueAndRunsTheLinksRoute)
{
    RouteRegistry::Clear();
    RouteRegistry::Register(RevealLinkRoute::Make());
    RevealLinkRoute::s_Calls.clear();
    ScreenArgs* args = RevealArgs::New(Offer(OfferEntry::kCollectionItem, nullptr, "pearl"));
    // Borrows the recording callback of a TaggedArgs, so the close is noted under the tag "reveal"
    // while the arguments keep the type this screen needs.
    args->onClosed = TaggedArgs::New("reveal")->onClosed;
    RevealScreen::Open(args);
    RevealScreen* screen = Arrive();
    GameObject* shown = Shown(screen);
    ASSERT_NE(shown, nullptr);
    // No frame is run after this call: the close with true and the route's command must both have
    // happened when it returns.
    shown->GetComponent<RevealContent>()->GoToLink(RevealText("kestrum://shop/gems"));
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_EQ(TaggedArgs::s_Heard, std::vector<std::string>{"reveal true"});
    const std::vector<std::vector<std::string>> expected = {{"shop", "gems"}};
    // One inner list means that the route ran exactly once.
    EXPECT_EQ(RevealLinkRoute::s_Calls, expected);
}

TEST_F(RevealScreenTest, AnItemWhoseCardCannotBeMadeIsLoggedAndTheScreenClosesAtOnce)
{
    // Takes away the prefab that SetUp installed. The item "pearl" is still known, so making the
    // card is the step that fails.
    CollectionStore::cardPrefab = nullptr;
    kestrum::test::LogEntryRecorder log;
    RevealScreen::Open(RevealArgs::New(Offer(OfferEntry::kCollectionItem, nullptr, "pearl")));
    RevealScreen* screen = Arrive();
    // Nothing half-made may be left in the container when the card fails.
    EXPECT_EQ(screen->container->get_childCount(), 0);
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    bool logged = false;
    for (const auto& entry : log.Entries())
        logged = logged || entry.message.find(CollectionStore::kNoCardMessage) != std::string::npos;
    EXPECT_TRUE(logged);
}
}

// Stands outside the namespace and so names the class in full. It pairs with the CORVANE_CLASS
// line inside RevealLinkRoute.
CORVANE_DEFINE_CLASS(reveal_screen_tests::RevealLinkRoute, GameAssembly, "Tests", "RevealLinkRoute",
                     corvane::kClassPublic)

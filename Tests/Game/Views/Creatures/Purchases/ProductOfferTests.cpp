// The product rows and the product offer screen over the fake store: what a row shows, what a
// bought product plays, credits and announces, and the screen that lists the rows and closes after
// a purchase.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopPriceTexts.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Creatures/Purchases/ProductOfferScreen.h"
#include "Game/Views/Creatures/Purchases/ProductRows.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "Tests/Support/FakeStore.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ProductOfferProbes
{
// Notes what the two rows' purchased events carry.
class ProductRowsHeard : public corvane::Object
{
    CORVANE_CLASS(ProductRowsHeard, corvane::Object)
    static void OnFirst(ProductPurchaseResult* result) { s_Heard.push_back("first " + Describe(result)); }
    // The prefix tells which row class raised the event, since the two classes have separate
    // static events with the same argument type.
    static void OnSecond(ProductPurchaseResult* result) { s_Heard.push_back("second " + Describe(result)); }
    // Gives for example "false gems.mist" for a refused purchase, so the list shows the outcome
    // and the product together.
    static std::string Describe(ProductPurchaseResult* result)
    {
        return std::string(result->success ? "true " : "false ") + result->productId->ToUtf8();
    }

    static inline std::vector<std::string> s_Heard;
};
}

CORVANE_DEFINE_CLASS(ProductOfferProbes::ProductRowsHeard, GameAssembly, "Tests", "ProductRowsHeard",
                     corvane::kClassPublic, CORVANE_METHOD(OnFirst), CORVANE_METHOD(OnSecond))

namespace product_offer_tests
{
using namespace kestrum::test::shop;
using KestrumEngine::GameObject;
using RowsHeard = ProductOfferProbes::ProductRowsHeard;

// Creates a delegate for a static handler, hence the null target. SetUp assigns it directly, which
// makes it the event's sole listener.
ProductPurchased* RowProbe(const char* method)
{
    return static_cast<ProductPurchased*>(System::MulticastDelegate::New(
        corvane::ClassOf<ProductPurchased>(), nullptr, *corvane::ClassOf<RowsHeard>().FindMethod(method, 1)));
}

// A shop over the fake store ("gems.small", "gems.mist", ...) and rows built in the scene: each
// with its labels, title badge, buy button and burst effect.
class ProductOfferTest : public kestrum::test::shop::ShopStoreTest
{
protected:
    void SetUp() override
    {
        ShopStoreTest::SetUp();
        RowsHeard::s_Heard.clear();
        ProductRow::Purchased = RowProbe("OnFirst");
        SecondaryProductRow::Purchased = RowProbe("OnSecond");
    }
    void TearDown() override
    {
        // Only objects without a parent are listed here; children are destroyed along with their
        // parent.
        for (GameObject* object : m_Made)
            KestrumEngine::Object::DestroyImmediate(object);
        ProductRow::Purchased = nullptr;
        SecondaryProductRow::Purchased = nullptr;
        // Setup stores the purchase source per row class and not per row, so it would carry over
        // into the next test.
        ProductRow::Source = SecondaryProductRow::Source = nullptr;
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        kestrum::test::TaggedArgs::s_Heard.clear();
        RowsHeard::s_Heard.clear();
        ShopStoreTest::TearDown();
    }
    // Creates an object with a RectTransform. One without a parent is noted for TearDown, so every
    // root node a test makes has to come through here.
    GameObject* Node(const char* name, GameObject* parent)
    {
        GameObject* object = GameObject::New(ShopText(name));
        object->AddComponent<KestrumEngine::RectTransform>();
        if (parent != nullptr)
            object->get_transform()->SetParent(parent->get_transform(), false);
        else
            m_Made.push_back(object);
        return object;
    }
    ::Text* Label(const char* name, GameObject* parent)
    {
        GameObject* object = Node(name, parent);
        object->AddComponent<KestrumEngine::CanvasRenderer>();
        return object->AddComponent<::Text>();
    }
    // Works for both row classes because they share the same field names. The title label sits
    // inside the badge, so switching the badge off hides the title as well.
    template<class Row>
    Row* NewRow(GameObject* parent = nullptr)
    {
        GameObject* host = Node("Row", parent);
        auto* row = host->AddComponent<Row>();
        row->amountLabel = Label("Amount", host);
        row->descriptionLabel = Label("Description", host);
        row->priceLabel = Label("Price", host);
        row->titleBadge = Node("Badge", host);
        row->titleLabel = Label("Title", row->titleBadge);
        GameObject* button = Node("Buy", host);
        button->AddComponent<KestrumEngine::CanvasRenderer>();
        row->buyButton = button->AddComponent<Button>();
        row->burstEffect = Node("Burst", host)->AddComponent<AttachToAnchor>();
        return row;
    }
    static CoinPackOffer* Offer(const char* productId, int32_t amount, const char* titleKey)
    {
        CoinPackDef* pack = Pack(productId, 0, amount, 0);
        // A null key stays null and is not turned into an empty string, so the tests can offer
        // both forms of a missing title.
        pack->TitleKey = titleKey != nullptr ? ShopText(titleKey) : nullptr;
        pack->DescriptionKey = ShopText("pack.description");
        return pack->ToOffer();
    }

    corvane::RootedVector<GameObject*> m_Made;
};

// The division drops the remainder: 950 gives 9 + 10 = 19, 99 gives 0 + 10 = 10 and 12345 gives
// 123 + 10 = 133. Even an amount of 0 therefore emits ten.
TEST_F(ProductOfferTest, AnAmountEmitsAHundredthOfItselfAndTenMore)
{
    const std::pair<int32_t, int32_t> cases[] = {{950, 19}, {99, 10}, {0, 10}, {100, 11}, {12345, 133}};
    for (const auto& [amount, count] : cases)
    {
        SCOPED_TRACE(amount);
        EXPECT_EQ(ProductRowBase::BurstCount(amount), count);
    }
}

TEST_F(ProductOfferTest, ARowShowsItsProductAndOffersItOnlyWhenTheStoreSellsIt)
{
    struct Case
    {
        const char* product;
        const char* titleKey;
        bool buyable;
        bool badge;
    };
    // The badge depends on the title key alone and the button on the store alone: the unknown
    // product cannot be bought but still shows its badge.
    const Case cases[] = {{"gems.small", "pack.title", true, true},
                          {"gems.small", nullptr, true, false},
                          {"gems.small", "", true, false},
                          {"gems.unknown", "pack.title", false, true}};
    // One row serves all cases, so every Setup has to undo what the last one left, such as the
    // badge going from on to off and back on.
    ProductRow* row = NewRow<ProductRow>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.product) + " " + (c.titleKey != nullptr ? c.titleKey : "(none)"));
        row->Setup(Offer(c.product, 950, c.titleKey), ShopText("offer"));
        EXPECT_EQ(row->buyButton->get_interactable(), c.buyable);
        EXPECT_EQ(row->titleBadge->get_activeSelf(), c.badge);
        EXPECT_EQ(row->amountLabel->get_text()->ToUtf8(), "950");
        // Compared with the price helper instead of a fixed text, so the check also holds for the
        // product the store doesn't know.
        EXPECT_EQ(row->priceLabel->get_text()->ToUtf8(), ShopPriceTexts::StorePrice(ShopText(c.product))->ToUtf8());
        EXPECT_FALSE(row->descriptionLabel->get_text()->ToUtf8().empty());
    }
    EXPECT_EQ(ProductRow::get_Source()->ToUtf8(), "offer") << "the class's source";
    // A row without an item has to switch its button off, even though the source is still given.
    row->Setup(nullptr, ShopText("offer"));
    EXPECT_FALSE(row->buyButton->get_interactable()) << "no item, no purchase";
}

TEST_F(ProductOfferTest, ABoughtProductIsCreditedPlaysItsBurstAndIsAnnouncedByItsOwnRowClass)
{
    ProductRow* first = NewRow<ProductRow>();
    SecondaryProductRow* second = NewRow<SecondaryProductRow>();
    first->Setup(Offer("gems.small", 950, "pack.title"), ShopText("offer"));
    second->Setup(Offer("gems.mist", 99, nullptr), ShopText("shop"));
    EXPECT_EQ(ProductRow::get_Source()->ToUtf8(), "offer");
    EXPECT_EQ(SecondaryProductRow::get_Source()->ToUtf8(), "shop");

    first->OnBuyClicked();
    // The click only starts the purchase; the fake store delivers the result when it is pumped, so
    // the checks come after this.
    m_Store->Pump();
    EXPECT_EQ(Balance(0), 950) << "the pack's coins are credited";
    EXPECT_TRUE(first->burstEffect->shown);
    // 950 coins emit 950 / 100 + 10 = 19.
    EXPECT_EQ(first->burstEffect->shownCount, 19);
    EXPECT_EQ(PurchaseFlow::get_Current()->source->ToUtf8(), "offer");

    // The decline applies to the next purchase alone, so the second click on the same row goes
    // through.
    m_Store->Script({kestrum::test::FakeStore::Outcome::Decline});
    second->OnBuyClicked();
    m_Store->Pump();
    EXPECT_FALSE(second->burstEffect->shown) << "a refused purchase plays nothing";
    second->OnBuyClicked();
    m_Store->Pump();
    EXPECT_EQ(second->burstEffect->shownCount, 10);
    // A refusal is announced too, with success false, so listeners must read the flag and not
    // treat the event as a sale.
    EXPECT_EQ(RowsHeard::s_Heard,
              (std::vector<std::string>{"first true gems.small", "second false gems.mist", "second true gems.mist"}));
}

TEST_F(ProductOfferTest, TheScreenListsItsProductsAndClosesAfterAPurchaseButNotAfterARefusal)
{
    GameObject* host = Node("Product Offer Screen", nullptr);
    // Kept inactive until the labels, the container, the prefab and the pending arguments are in
    // place, because the screen reads them when it starts.
    host->SetActive(false);
    auto* screen = host->AddComponent<ProductOfferScreen>();
    screen->titleLabel = Label("Title", host);
    screen->rowContainer = Node("Rows", host)->get_transform();
    // A leftover row, to show that the screen empties the container before it fills it.
    Node("Old Row", screen->rowContainer->get_gameObject());
    ProductRow* prefab = NewRow<ProductRow>();
    prefab->get_gameObject()->SetActive(false);
    screen->rowPrefab = prefab;
    // The loader hands the screen its arguments when it starts.
    auto* items = corvane::Array<CoinPackOffer*>::New(2);
    (*items)[0] = Offer("gems.small", 950, "pack.title");
    (*items)[1] = Offer("gems.mist", 99, nullptr);
    ProductOfferScreen::Args* args = ProductOfferScreen::Args::New(items, 1200);
    // Borrows the close callback of a tagged argument, so closing the screen notes "offer" and the
    // result in s_Heard.
    args->onClosed = kestrum::test::TaggedArgs::New("offer")->onClosed;
    ScreenLoader::GetEntry(ProductOfferScreen::get_StaticSceneName(), true)->pendingArgs = args;
    host->SetActive(true);
    // The condition is never true, so this simply runs one frame, enough for the screen to start
    // and build its rows.
    RunFramesUntil([] { return false; }, 1);
    // An ASSERT, because the lines below fetch the children at 0 and 1 and use them without a
    // check.
    ASSERT_EQ(screen->rowContainer->get_childCount(), 2) << "the old row is gone, one row per product";
    EXPECT_NE(screen->titleLabel->get_text()->ToUtf8().find(ProductOfferScreen::kTitleKey), std::string::npos);
    auto* firstRow = screen->rowContainer->GetChild(0)->get_gameObject()->GetComponent<ProductRow>();
    auto* secondRow = screen->rowContainer->GetChild(1)->get_gameObject()->GetComponent<ProductRow>();
    EXPECT_EQ(firstRow->amountLabel->get_text()->ToUtf8(), "950");
    EXPECT_EQ(ProductRow::get_Source()->ToUtf8(), ProductOfferScreen::kPurchaseSource);

    m_Store->Script({kestrum::test::FakeStore::Outcome::Decline});
    secondRow->OnBuyClicked();
    m_Store->Pump();
    // Twelve frames are as many as the successful purchase below is given in total (8 + 4), so a
    // close wrongly started by the refusal would have shown up by now.
    RunFramesUntil([] { return false; }, 12);
    EXPECT_TRUE(kestrum::test::TaggedArgs::s_Heard.empty()) << "a refusal keeps the screen open";
    EXPECT_TRUE(firstRow->buyButton->get_interactable());

    // Buying in one row has to switch off the buttons of all rows, or a second purchase could
    // begin while the screen is waiting to close.
    firstRow->OnBuyClicked();
    m_Store->Pump();
    EXPECT_FALSE(firstRow->buyButton->get_interactable()) << "every button is off until the close";
    EXPECT_FALSE(secondRow->buyButton->get_interactable());
    // Eight frames make 2 seconds, so a frame is a quarter of a second. The screen must still be
    // open here and has to close within four more frames, by 3 seconds.
    RunFramesUntil([] { return false; }, 8);
    EXPECT_TRUE(kestrum::test::TaggedArgs::s_Heard.empty()) << "2 seconds in";
    ASSERT_TRUE(RunFramesUntil([] { return !kestrum::test::TaggedArgs::s_Heard.empty(); }, 4));
    EXPECT_EQ(kestrum::test::TaggedArgs::s_Heard, std::vector<std::string>{"offer true"});
}

TEST_F(ProductOfferTest, WrongArgumentsAreLoggedAndCloseTheScreenAtOnce)
{
    GameObject* host = Node("Product Offer Screen", nullptr);
    auto* screen = host->AddComponent<ProductOfferScreen>();
    // The entry's current arguments hold the close callback, while the arguments passed in below
    // are of the wrong type and tagged "other".
    ScreenLoader::GetEntry(ProductOfferScreen::get_StaticSceneName(), true)->currentArgs =
        kestrum::test::TaggedArgs::New("offer");
    screen->SetArgs(kestrum::test::TaggedArgs::New("other"));
    EXPECT_EQ(ErrorsContaining("ProductOfferScreen was opened without its product arguments"), 1);
    // The note reads "offer" and not "other", so the close used the callback from the loader's
    // entry, and it reports false because nothing was bought.
    EXPECT_EQ(kestrum::test::TaggedArgs::s_Heard, std::vector<std::string>{"offer false"});
}
}

// The real-money purchase flow over the fake store: what each request ends with, what a success
// counts and announces, and the record of the last purchase.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "Tests/Support/FakeStore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace PurchaseFlowProbes
{
// Notes the flow's callbacks and its purchased event.
class PurchaseFlowAnswers : public corvane::Object
{
    // The two handlers watch different ends of the flow: OnDone is passed to a single request,
    // while OnPurchased is attached to the flow and hears successes whoever asked.
    CORVANE_CLASS(PurchaseFlowAnswers, corvane::Object)
    static void OnDone(bool success, corvane::String* productId)
    {
        // A null id is written as a word, since a std::string cannot be built from a null pointer.
        s_Done.emplace_back(success, productId != nullptr ? productId->ToUtf8() : "(null)");
    }
    static void OnPurchased(PurchaseRecord* record)
    {
        // Product and source are joined, so "gems.small@offer" also proves that the source given
        // to Purchase reached the record.
        s_Purchased.push_back(record->productId->ToUtf8() + "@" + record->source->ToUtf8());
    }

    static inline std::vector<std::pair<bool, std::string>> s_Done;
    static inline std::vector<std::string> s_Purchased;
};
}

CORVANE_DEFINE_CLASS(PurchaseFlowProbes::PurchaseFlowAnswers, GameAssembly, "Tests", "PurchaseFlowAnswers",
                     corvane::kClassPublic, CORVANE_METHOD(OnDone), CORVANE_METHOD(OnPurchased))

namespace purchase_flow_tests
{
using namespace kestrum::test::shop;
using kestrum::test::FakeStore;
using FlowAnswers = PurchaseFlowProbes::PurchaseFlowAnswers;
using FlowAnswer = std::pair<bool, std::string>;

// The key under which successful purchases are counted. Tests reset and read it through the
// player's keyed values.
constexpr auto kFlowBuyerKey = static_cast<KeyedValueKey>(0);

// OnDone takes the outcome and the product id, hence the 2 in the lookup; with another count the
// method would not be found.
PurchaseFlowDone* DoneProbe()
{
    return static_cast<PurchaseFlowDone*>(System::MulticastDelegate::New(
        corvane::ClassOf<PurchaseFlowDone>(), nullptr, *corvane::ClassOf<FlowAnswers>().FindMethod("OnDone", 2)));
}

class PurchaseFlowTest : public ShopStoreTest
{
protected:
    void SetUp() override
    {
        ShopStoreTest::SetUp();
        FlowAnswers::s_Done.clear();
        FlowAnswers::s_Purchased.clear();
        // Attached once for the whole test, so it also hears purchases that were started without a
        // callback.
        PurchaseFlow::Succeeded = static_cast<PurchaseRecordHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<PurchaseRecordHandler>(), nullptr,
                                           *corvane::ClassOf<FlowAnswers>().FindMethod("OnPurchased", 1)));
    }
    void TearDown() override
    {
        FlowAnswers::s_Done.clear();
        FlowAnswers::s_Purchased.clear();
        ShopStoreTest::TearDown();
    }
    // A player who has never bought may have no such key yet, so the count is read with a default.
    int32_t BuyerCount() { return m_Progress->get_KeyedValues()->GetOrDefault(kFlowBuyerKey); }
};

TEST_F(PurchaseFlowTest, EachRequestEndsWithItsOutcomeAndOnlyASuccessCountsAndAnnounces)
{
    // Each case expects exactly one answer, so both a request left without an answer and one
    // answered twice fail the comparison. The field errors says how many new log entries must
    // contain the text in error.
    struct Case
    {
        const char* name;
        const char* product;
        bool withoutManager;
        FakeStore::Outcome outcome;
        std::vector<FlowAnswer> answers;
        int32_t buyerCount;
        const char* error;
        int errors;
    };
    const Case cases[] = {
        {"no manager",
         "gems.small",
         true,
         FakeStore::Outcome::Succeed,
         {{false, ""}},
         0,
         PurchaseFlow::kNoManagerError,
         2},
        {"unknown product",
         "gems.unknown",
         false,
         FakeStore::Outcome::Succeed,
         {{false, ""}},
         0,
         "gems.unknown (unknown to the store",
         1},
        {"success", "gems.small", false, FakeStore::Outcome::Succeed, {{true, "gems.small"}}, 1, nullptr, 0},
        {"refused by the store",
         "gems.mist",
         false,
         FakeStore::Outcome::Decline,
         {{false, "gems.mist"}},
         0,
         nullptr,
         0},
        {"cancelled", "gems.mist", false, FakeStore::Outcome::Cancel, {{false, "gems.mist"}}, 0, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The lists and the buyer count start afresh for each case, so the expected numbers are
        // totals and not differences.
        FlowAnswers::s_Done.clear();
        FlowAnswers::s_Purchased.clear();
        m_Progress->get_KeyedValues()->Set(kFlowBuyerKey, 0);
        // Kept so that the manager can be put back after the case without one. The checks in
        // between are EXPECTs, which do not leave the test, so the restoring line is always
        // reached.
        PurchaseManager* manager = PurchaseManager::s_Instance;
        if (c.withoutManager)
            PurchaseManager::s_Instance = nullptr;
        // Only a purchase that reaches the store takes a scripted outcome.
        if (c.error == nullptr)
            m_Store->Script({c.outcome});
        // Errors from earlier cases are still counted, so only the growth during this case is
        // compared.
        const int errorsBefore = c.error != nullptr ? ErrorsContaining(c.error) : 0;

        // In this table a case without an expected error is one that can reach the store. A
        // purchase that is declined or cancelled later still counts as possible here.
        EXPECT_EQ(PurchaseFlow::CanPurchase(ShopText(c.product)), !c.withoutManager && c.error == nullptr);
        PurchaseFlow::Purchase(ShopText(c.product), ShopText("offer"), DoneProbe());
        // Delivers the store's answer. The refused cases were answered inside Purchase already,
        // and for them nothing is waiting.
        m_Store->Pump();
        PurchaseManager::s_Instance = manager;

        EXPECT_EQ(FlowAnswers::s_Done, c.answers);
        EXPECT_EQ(BuyerCount(), c.buyerCount);
        // The buyer count doubles as the expected number of events, because a success adds one to
        // each and a failure adds to neither.
        EXPECT_EQ(FlowAnswers::s_Purchased.size(), static_cast<size_t>(c.buyerCount));
        // Every ending, refusals included, must leave the flow free, or the next case would be
        // turned away as a second request.
        EXPECT_FALSE(PurchaseFlow::IsPending());
        if (c.error != nullptr)
        {
            // Without a manager both CanPurchase and Purchase log the same text, which makes two.
            // For the unknown product only one entry contains the text looked for.
            EXPECT_EQ(ErrorsContaining(c.error), errorsBefore + c.errors) << "the test's check and the refusal's";
        }
    }
}

TEST_F(PurchaseFlowTest, EverySuccessCountsTheBuyerUpAndTheLastPurchaseStaysCurrent)
{
    // Before the first request there is no record at all, so readers of get_Current must expect
    // null.
    EXPECT_EQ(PurchaseFlow::get_Current(), nullptr);
    PurchaseFlow::Purchase(ShopText("gems.small"), ShopText("offer"), DoneProbe());
    m_Store->Pump();
    PurchaseFlow::Purchase(ShopText("gems.spark"), ShopText("shop"), nullptr);
    m_Store->Pump();

    EXPECT_EQ(BuyerCount(), 2) << "a purchase without callback still counts";
    EXPECT_EQ(FlowAnswers::s_Purchased, (std::vector<std::string>{"gems.small@offer", "gems.spark@shop"}));
    // The record is still there after the purchase has ended, so a record being present does not
    // mean that a purchase is running; IsPending tells that.
    ASSERT_NE(PurchaseFlow::get_Current(), nullptr);
    EXPECT_EQ(PurchaseFlow::get_Current()->productId->ToUtf8(), "gems.spark");
    EXPECT_EQ(PurchaseFlow::get_Current()->source->ToUtf8(), "shop");
}

TEST_F(PurchaseFlowTest, ASecondRequestWhileOneRunsIsRefusedAndTheFirstCompletes)
{
    // The first purchase has no callback: it runs all the same, and keeps the second out.
    m_Store->Script({FakeStore::Outcome::Silence});
    PurchaseFlow::Purchase(ShopText("gems.small"), ShopText("offer"), nullptr);
    ASSERT_TRUE(PurchaseFlow::IsPending());
    // Only this request has a callback, so the single answer checked below must belong to it.
    PurchaseFlow::Purchase(ShopText("gems.mist"), ShopText("offer"), DoneProbe());

    EXPECT_EQ(FlowAnswers::s_Done, (std::vector<FlowAnswer>{{false, ""}})) << "refused at once, never left waiting";
    EXPECT_EQ(ErrorsContaining(PurchaseFlow::kPendingError), 1);
    // The refusal leaves the running purchase's record in place; gems.mist never becomes the
    // current product.
    EXPECT_EQ(PurchaseFlow::get_Current()->productId->ToUtf8(), "gems.small");
    m_Store->Pump();
    EXPECT_TRUE(PurchaseFlow::IsPending()) << "a store that never answers keeps the flow busy";
    EXPECT_TRUE(FlowAnswers::s_Purchased.empty());

    // Two requests back to back against an answering store: the first completes normally.
    PurchaseFlow::instance = nullptr;
    FlowAnswers::s_Done.clear();
    // The unanswered purchase is held in two places, by the flow and by the manager. Both must be
    // cleared, or the requests below would find the manager still waiting for the old one.
    PurchaseManager::s_Instance->m_PendingProduct = nullptr;
    PurchaseManager::s_Instance->m_PendingCallback = nullptr;
    PurchaseFlow::Purchase(ShopText("gems.small"), ShopText("offer"), DoneProbe());
    PurchaseFlow::Purchase(ShopText("gems.mist"), ShopText("offer"), DoneProbe());
    m_Store->Pump();
    // The refusal of the second request comes first, because it is answered inside Purchase, while
    // the first request's success waits for Pump.
    EXPECT_EQ(FlowAnswers::s_Done, (std::vector<FlowAnswer>{{false, ""}, {true, "gems.small"}}));
    EXPECT_EQ(FlowAnswers::s_Purchased, std::vector<std::string>{"gems.small@offer"});
}

TEST_F(PurchaseFlowTest, FindProductAnswersTheStoresProductOrLogsWhyNot)
{
    // Asks the manager directly, without starting a purchase, so the flow's state plays no part.
    Product* product = PurchaseManager::FindProduct(ShopText("gems.small"));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->get_Id()->ToUtf8(), "gems.small");

    EXPECT_EQ(PurchaseManager::FindProduct(ShopText("gems.unknown")), nullptr);
    EXPECT_EQ(ErrorsContaining("The store has no product 'gems.unknown'"), 1);

    // gems.small was found a moment ago, so the null answer below can only come from the missing
    // manager. The instance is static and has to be put back at the end.
    PurchaseManager* manager = PurchaseManager::s_Instance;
    PurchaseManager::s_Instance = nullptr;
    EXPECT_EQ(PurchaseManager::FindProduct(ShopText("gems.small")), nullptr);
    EXPECT_EQ(ErrorsContaining(PurchaseManager::kNoManagerMessage), 1);
    PurchaseManager::s_Instance = manager;
}
}

// The purchase manager tells the game of every purchase the store completes or fails: with the
// record of a completed one, a failure's reason, and whether it answers the player's own buy.

#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/PurchaseEnumerations.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Tests/Game/Model/Shop/ShopTestSupport.h"
#include "Tests/Support/FakeStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PurchaseResultProbes
{
CORVANE_ASSEMBLY(PurchaseResultProbeAssembly, "GamePurchaseResultTests.dll")

// What the notification and the buy's callback heard, one line per result.
class HeardResults : public corvane::Object
{
    // Both handlers are static and the delegates over them are made with a null target, so the
    // results have to land in static lists, and those outlive a test unless they are cleared.
    CORVANE_CLASS(HeardResults, corvane::Object)
    static std::string Line(PurchaseResult* result)
    {
        // The parts follow in a fixed order, so one string comparison checks the whole result. A
        // completed buy of gems.small reads "success gems.small record gems.small own".
        std::string line = result->m_Success ? "success" : "failure";
        // A refused buy of an unknown id has no product, so the id is left out and the line reads
        // "failure ProductNotAvailable own".
        line += result->m_Product != nullptr ? " " + result->m_Product->get_definition()->get_id()->ToUtf8() : "";
        if (!result->m_Success)
            line += std::string(" ") + System::EnumServices::ToString(result->m_FailureKind)->ToUtf8();
        // The id is taken from the record, not from the product above, so a record made for
        // another product would show in the line.
        if (result->m_Record != nullptr)
            line += " record " + result->m_Record->productId->ToUtf8();
        line += result->m_AnswersOwnRequest ? " own" : " unasked";
        return line;
    }
    // HeardOn finds these handlers by their name as text, so a rename must also reach the strings
    // passed to it and the CORVANE_METHOD list below.
    static void OnReported(PurchaseResult* result) { s_Reported.push_back(Line(result)); }
    static void OnCallback(PurchaseResult* result) { s_Callbacks.push_back(Line(result)); }
    static inline std::vector<std::string> s_Reported;
    static inline std::vector<std::string> s_Callbacks;
};
}

CORVANE_DEFINE_CLASS(PurchaseResultProbes::HeardResults, PurchaseResultProbes::PurchaseResultProbeAssembly, "Tests",
                     "HeardResults", corvane::kClassPublic, CORVANE_METHOD(OnReported), CORVANE_METHOD(OnCallback))

namespace purchase_result_tests
{
using kestrum::test::FakeStore;
using PurchaseResultProbes::HeardResults;

// The result of FindMethod is dereferenced at once, so the name must be a registered method of
// HeardResults that takes one parameter.
PurchaseCompleted* HeardOn(const char* method)
{
    return static_cast<PurchaseCompleted*>(System::MulticastDelegate::New(
        corvane::ClassOf<PurchaseCompleted>(), nullptr, *corvane::ClassOf<HeardResults>().FindMethod(method, 1)));
}

class PurchaseResultNotificationTest : public kestrum::test::shop::ShopStoreTest
{
protected:
    void SetUp() override
    {
        ShopStoreTest::SetUp();
        HeardResults::s_Reported.clear();
        HeardResults::s_Callbacks.clear();
        // The same class hears both channels, but through different methods: OnReported fills one
        // list for the manager-wide notification, and OnCallback, handed to each Buy, fills the
        // other.
        PurchaseManager::ResultReported = HeardOn("OnReported");
    }
    void TearDown() override
    {
        // ResultReported is static, so a delegate left here would go on writing results into the
        // list during later tests.
        PurchaseManager::ResultReported = nullptr;
        ShopStoreTest::TearDown();
    }
};

TEST_F(PurchaseResultNotificationTest, EveryStoreResultIsReportedAndMarkedWhenItAnswersThePlayersBuy)
{
    PurchaseManager* manager = PurchaseManager::get_Instance();
    manager->Buy(corvane::String::New("gems.small"), HeardOn("OnCallback"));
    // Each buy is pumped before the next one starts, so its answer has arrived and no earlier buy
    // is still waiting.
    m_Store->Pump();
    // The decline is scripted only after the first buy has been answered, so it is the gems.mist
    // buy that takes it.
    m_Store->Script({FakeStore::Outcome::Decline});
    manager->Buy(corvane::String::New("gems.mist"), HeardOn("OnCallback"));
    m_Store->Pump();
    // A purchase the store delivers with no buy waiting: restored, or interrupted in an earlier run.
    manager->HandlePurchase(PurchaseEvent::New(manager->GetProduct(corvane::String::New("gems.spark"))));
    // A buy refused before it reaches the store is the caller's answer only.
    manager->Buy(corvane::String::New("no.such.product"), HeardOn("OnCallback"));

    // Four things happen but three lines are expected: the buy of no.such.product must not appear
    // here.
    const std::vector<std::string> reported = {
        "success gems.small record gems.small own",
        "failure gems.mist PaymentDeclined own",
        "success gems.spark record gems.spark unasked",
    };
    EXPECT_EQ(HeardResults::s_Reported, reported);
    // The first two lines are shared with the notification, because a buy's callback must hear the
    // same result. The gems.spark purchase has no callback to answer, so the refused buy comes
    // third.
    const std::vector<std::string> callbacks = {reported[0], reported[1], "failure ProductNotAvailable own"};
    EXPECT_EQ(HeardResults::s_Callbacks, callbacks);
}
}

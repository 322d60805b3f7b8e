/*
 * Drives the purchase manager and the native services while neither has anything behind it, and
 * checks that every call still ends in a defined answer instead of a crash or a wait. The purchase
 * callbacks reduce what they receive to short words in a static list, while a log recorder counts
 * the messages. Comparing the two tells an answered call from one that was merely logged. The
 * recorder is created just before the calls it should count, so its position in a test matters.
 */
#include "Game/Base/Services/NativeServices.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace UnavailableStoreFixtures
{
CORVANE_ASSEMBLY(UnavailableStoreAssembly, "GameUnavailableStoreTests.dll")

// Records what the purchase callbacks were given.
class Answers : public corvane::Object
{
    CORVANE_CLASS(Answers, corvane::Object)
    static void OnPurchase(PurchaseResult* result)
    {
        // Null is tested first because the later branches dereference the result. Splitting
        // "failed with product" from "failed" shows whether a failure carried a product.
        s_Answers.push_back(result == nullptr              ? "null"
                            : result->m_Success            ? "success"
                            : result->m_Product != nullptr ? "failed with product"
                                                           : "failed");
    }
    static void OnRestore(bool succeeded) { s_Answers.push_back(succeeded ? "restored" : "not restored"); }
    static inline std::vector<std::string> s_Answers;
};
}

CORVANE_DEFINE_CLASS(UnavailableStoreFixtures::Answers, UnavailableStoreFixtures::UnavailableStoreAssembly, "Tests",
                     "Answers", corvane::kClassPublic, CORVANE_METHOD(OnPurchase), CORVANE_METHOD(OnRestore))

namespace
{
using UnavailableStoreFixtures::Answers;
using UnavailableStoreServicesTest = kestrum::test::ScriptMathTest;

// The caller must pair the delegate type with a method of the same signature: OnPurchase with
// PurchaseCompleted, OnRestore with RestoreCompleted. The static_cast checks nothing at run time.
template<class Delegate>
Delegate* Callback(const char* method)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), nullptr,
                                                                 *corvane::ClassOf<Answers>().FindMethod(method, 1)));
}

TEST_F(UnavailableStoreServicesTest, WithoutAStoreThePurchaseManagerKnowsNoProductAndEveryBuyFails)
{
    // The list is static, so answers from an earlier run of a test would otherwise be compared
    // too.
    Answers::s_Answers.clear();
    PurchaseManager* manager = PurchaseManager::get_Instance();
    ASSERT_NE(manager, nullptr);
    // The missing store must not make the manager be created anew on each call.
    EXPECT_EQ(PurchaseManager::get_Instance(), manager);
    EXPECT_FALSE(PurchaseManager::IsInitialised());
    EXPECT_FALSE(PurchaseManager::CanRestore());
    for (const char* id : {"coins.small", ""})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(manager->GetProduct(corvane::String::New(id)), nullptr);
        EXPECT_FALSE(manager->HasProduct(corvane::String::New(id)));
    }
    EXPECT_EQ(manager->GetProduct(nullptr), nullptr);

    // Created after the lookups above, so anything they log stays out of the count.
    kestrum::test::LogEntryRecorder recorder;
    manager->Buy(corvane::String::New("coins.small"), Callback<PurchaseCompleted>("OnPurchase"));
    // Without a callback the buy still fails and is still logged; it only leaves no word in the
    // list.
    manager->Buy(corvane::String::New("coins.small"), nullptr);
    PurchaseManager::RestorePurchases(Callback<RestoreCompleted>("OnRestore"));
    PurchaseManager::RestorePurchases(nullptr);
    // Four calls give two answers, since the second buy and the second restore have nobody to
    // tell. The plain "failed" shows that the result held no product.
    EXPECT_EQ(Answers::s_Answers, (std::vector<std::string>{"failed", "not restored"}));
    // The restores run under the same recorder, so a total of two also means that they log
    // nothing.
    EXPECT_EQ(recorder.Count(), 2) << "each failed buy is logged";
    // The smallest date stands for no known expiry, so callers compare dates and need no separate
    // flag.
    EXPECT_EQ(PurchaseManager::GetSubscriptionExpiry(corvane::String::New("vip.monthly")).get_Ticks(),
              System::DateTime::get_MinValue().get_Ticks());
}

TEST_F(UnavailableStoreServicesTest, NativeServicesAnswerNotAvailableAndSaySoOnce)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // Drops the shared instance, so that get_Instance has to provide one anew for this test.
    NativeServices::s_Instance = nullptr;
    kestrum::test::LogEntryRecorder recorder;
    NativeServices* services = NativeServices::get_Instance();
    ASSERT_NE(services, nullptr);
    services->SetRemoteNotificationsRegistered(true);
    EXPECT_EQ(services->GetIdentifier(), nullptr);
    services->ReportEvent(corvane::String::New("purchase"));
    const auto entries = recorder.Entries();
    // Three calls on the services leave a single entry. This is an ASSERT because the next line
    // reads entries[0], which would be out of range on an empty list.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, NativeServices::kNotAvailableMessage);
}
}

/*
 * Feeds hand-built receipts to the subscription expiry lookup and checks which expiry values it
 * accepts. The helpers wrap tab-separated lines in the store's envelope and ask about the product
 * "vip"; the tests then compare the resulting date and count the warnings logged.
 */
#include "Game/Model/Purchasing/Stores/AppReceipt.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/StoreKit/StoreKitStandIn.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace app_receipt_tests
{
using AppReceiptTest = kestrum::test::GameFixture;

// The envelope the store hands over for a receipt of these lines after the header.
corvane::String* EnvelopeOf(const std::string& lines)
{
    // The header takes the first line, so the given lines start on the second.
    const std::string receipt = std::string(storekit::StoreKitStandIn::kReceiptHeader) + "\n" + lines;
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(receipt.size()));
    std::memcpy(bytes->Data(), receipt.data(), receipt.size());
    // Base64 output has no quotes, tabs or line breaks, so the payload can stand in the JSON text
    // without escaping.
    const std::string envelope = "{\"Payload\":\"" + System::Convert::ToBase64String(bytes)->ToUtf8() + "\"}";
    return corvane::String::New(envelope.c_str());
}

System::DateTime ExpiryOf(const std::string& lines)
{
    return AppReceipt::SubscriptionExpiry(EnvelopeOf(lines), corvane::String::New("vip"));
}

TEST_F(AppReceiptTest, AnExpiryOutsideTheDatesIsSkippedWithAWarningAndTheOtherLinesCount)
{
    // Seconds whose ticks overflow 64 bits, or pass the last or first date, or are no number.
    const char* const outside[] = {"9223372036854775807",  "300000000000", "253402300800", "-62135596801",
                                   "-9223372036854775808", "12x",          " 5",           "99999999999999999999"};
    for (const char* seconds : outside)
    {
        SCOPED_TRACE(seconds);
        // Log entries pile up across the loop, so each round checks for one more than before, not
        // for a total.
        const int before = EntriesContaining("expiry that is no date");
        // The bad line comes first, which shows that reading goes on after it. The second line's
        // 86400 seconds give the epoch plus one day.
        EXPECT_EQ(
            ExpiryOf(std::string("t1\tvip\t2\t0\t") + seconds + "\nt2\tvip\t2\t0\t86400\n"),
            System::DateTime::FromTicks(System::DateTime::kUnixEpochTicks + 86400 * System::DateTime::kTicksPerSecond,
                                        System::DateTime::kUtc));
        EXPECT_EQ(EntriesContaining("expiry that is no date"), before + 1);
    }
}

TEST_F(AppReceiptTest, TheFirstAndLastDatesAreRead)
{
    // 253402300799 is the last whole second of year 9999. The last tick lies at the end of that
    // second, hence the subtraction of one second less a tick; one second more is refused in the
    // test above.
    EXPECT_EQ(ExpiryOf("t\tvip\t2\t0\t253402300799\n").get_Ticks(),
              System::DateTime::kMaxTicks - (System::DateTime::kTicksPerSecond - 1));
    // One second after the first date, so the tick count is exactly one second's worth.
    EXPECT_EQ(ExpiryOf("t\tvip\t2\t0\t-62135596799\n").get_Ticks(), System::DateTime::kTicksPerSecond);
    EXPECT_EQ(EntriesContaining("expiry that is no date"), 0);
}
}

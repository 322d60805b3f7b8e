// The game's reading of the store's app receipt from any receipt text. It raises nothing, and the
// latest subscription expiry it gives is a date of the date-time range (a line whose expiry is no
// such date is skipped).
//
// Input: the receipt's lines after its header.

#include "Game/Model/Purchasing/Stores/AppReceipt.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/StoreKit/StoreKitStandIn.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Fuzz/FuzzTextInput.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cstring>
#include <string>

using kestrum::fuzz::Require;

namespace
{
// The envelope the store hands over for the receipt.
corvane::String* EnvelopeOf(const std::string& receipt)
{
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(receipt.size()));
    if (!receipt.empty())
        std::memcpy(bytes->Data(), receipt.data(), receipt.size());
    const std::string envelope = "{\"Payload\":\"" + System::Convert::ToBase64String(bytes)->ToUtf8() + "\"}";
    return corvane::String::New(envelope.c_str());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrum::test::EnsureCorvaneStarted();
    // The warning of a skipped line goes through the engine's log calls.
    static const bool registered = (RegisterAllInternalCalls(), true);
    (void)registered;
    const std::string receipt = std::string(storekit::StoreKitStandIn::kReceiptHeader) + "\n" +
                                std::string(reinterpret_cast<const char*>(data), size);
    try
    {
        const System::DateTime expiry =
            AppReceipt::SubscriptionExpiry(EnvelopeOf(receipt), corvane::String::New("vip"));
        Require(expiry.get_Ticks() >= 0 && expiry.get_Ticks() <= System::DateTime::kMaxTicks);
    }
    catch (const corvane::ScriptThrow&)
    {
        Require(false);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    seeds.Add("subscription", kestrum::fuzz::Utf8TextSeed("t1\tvip\t2\t1700000000\t1702592000\n"
                                                          "t2\tvip\t2\t1702592000\t1705184000\n"
                                                          "t3\tgems\t0\t1700000000\n"));
    seeds.Add("fields", kestrum::fuzz::Utf8TextSeed("t\tvip\t2\t0\t-1\nt\tvip\t2\t0\t+5\n\t\t\t\t\n"));
}

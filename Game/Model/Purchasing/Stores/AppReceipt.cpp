#include "Game/Model/Purchasing/Stores/AppReceipt.h"

#include "Assets/Plugins/iOS/StoreJson.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Purchasing/Core/PurchaseController.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/StoreKit/StoreKitStandIn.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

constexpr char kSubscriptionType[] = "2";
// The Unix seconds a date-time can hold, checked before any arithmetic so that no product of a
// stored number can overflow.
constexpr int64_t kEarliestSeconds = -System::DateTime::kUnixEpochTicks / System::DateTime::kTicksPerSecond;
constexpr int64_t kLatestSeconds =
    (System::DateTime::kMaxTicks - System::DateTime::kUnixEpochTicks) / System::DateTime::kTicksPerSecond;

// The expiry field as Unix seconds; false when it is no whole number or lies outside the date range.
bool ReadExpirySeconds(const std::string& field, int64_t& seconds)
{
    const char* end = field.data() + field.size();
    const auto read = std::from_chars(field.data(), end, seconds);
    return read.ec == std::errc() && read.ptr == end && seconds >= kEarliestSeconds && seconds <= kLatestSeconds;
}

// The envelope's app receipt (Base64); null when there is none.
corvane::String* PayloadOf(corvane::String* envelope)
{
    auto* members = KestrumEngine::SoftCast<ValueMap>(StoreJson::Deserialize(envelope));
    corvane::Object* payload = nullptr;
    if (members == nullptr || !members->TryGetValue(corvane::String::New(PurchaseController::kPayloadKey), &payload))
        return nullptr;
    return KestrumEngine::SoftCast<corvane::String>(payload);
}

// The Base64 app receipt as text; empty when there is none.
std::string DecodedText(corvane::String* base64)
{
    if (corvane::String::IsNullOrEmpty(base64))
        return std::string();
    corvane::Array<uint8_t>* bytes = System::Convert::FromBase64String(base64);
    return std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->get_Length());
}
}

System::DateTime AppReceipt::SubscriptionExpiry(corvane::String* envelope, corvane::String* storeProductId)
{
    if (corvane::String::IsNullOrEmpty(envelope) || corvane::String::IsNullOrEmpty(storeProductId))
        return System::DateTime::get_MinValue();
    corvane::String* payload = nullptr;
    try
    {
        payload = PayloadOf(envelope);
    }
    catch (const corvane::ScriptThrow&)
    {
        GameLog::Warning(corvane::String::New("The app receipt cannot be read; no subscription is taken from it"));
        return System::DateTime::get_MinValue();
    }
    return SubscriptionExpiryIn(payload, storeProductId);
}

System::DateTime AppReceipt::SubscriptionExpiryIn(corvane::String* appReceipt, corvane::String* storeProductId)
{
    System::DateTime latest = System::DateTime::get_MinValue();
    if (corvane::String::IsNullOrEmpty(appReceipt) || corvane::String::IsNullOrEmpty(storeProductId))
        return latest;
    std::string receipt;
    try
    {
        receipt = DecodedText(appReceipt);
    }
    catch (const corvane::ScriptThrow&)
    {
        GameLog::Warning(corvane::String::New("The app receipt cannot be read; no subscription is taken from it"));
        return latest;
    }
    std::istringstream lines(receipt);
    std::string line;
    if (!std::getline(lines, line) || line != storekit::StoreKitStandIn::kReceiptHeader)
        return latest;
    const std::string wanted = storeProductId->ToUtf8();
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 5 || fields[1] != wanted || fields[2] != kSubscriptionType)
            continue;
        int64_t seconds = 0;
        if (!ReadExpirySeconds(fields[4], seconds))
        {
            const std::string warning = "The app receipt's subscription line of " + wanted +
                                        " has an expiry that is no date, \"" + fields[4] + "\"; the line is skipped";
            GameLog::Warning(corvane::String::New(warning.c_str()));
            continue;
        }
        const System::DateTime expiry = System::DateTime::FromTicks(
            System::DateTime::kUnixEpochTicks + seconds * System::DateTime::kTicksPerSecond, System::DateTime::kUtc);
        if (latest < expiry)
            latest = expiry;
    }
    return latest;
}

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

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

constexpr int64_t kTicksPerSecond = 10000000;
constexpr char kSubscriptionType[] = "2";

// The envelope's app receipt as text; empty when there is none.
std::string ReceiptText(corvane::String* envelope)
{
    auto* members = KestrumEngine::SoftCast<ValueMap>(StoreJson::Deserialize(envelope));
    corvane::Object* payload = nullptr;
    if (members == nullptr || !members->TryGetValue(corvane::String::New(PurchaseController::kPayloadKey), &payload))
        return std::string();
    auto* text = KestrumEngine::SoftCast<corvane::String>(payload);
    if (corvane::String::IsNullOrEmpty(text))
        return std::string();
    corvane::Array<uint8_t>* bytes = System::Convert::FromBase64String(text);
    return std::string(reinterpret_cast<const char*>(bytes->Data()), bytes->get_Length());
}
}

System::DateTime AppReceipt::SubscriptionExpiry(corvane::String* envelope, corvane::String* storeProductId)
{
    System::DateTime latest = System::DateTime::get_MinValue();
    if (corvane::String::IsNullOrEmpty(envelope) || corvane::String::IsNullOrEmpty(storeProductId))
        return latest;
    std::string receipt;
    try
    {
        receipt = ReceiptText(envelope);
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
        const int64_t seconds = std::strtoll(fields[4].c_str(), nullptr, 10);
        const System::DateTime expiry = System::DateTime::FromTicks(
            System::DateTime::kUnixEpochTicks + seconds * kTicksPerSecond, System::DateTime::kUtc);
        if (latest < expiry)
            latest = expiry;
    }
    return latest;
}

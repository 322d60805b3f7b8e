/*
 * Turns the game service's asynchronous identity answer into a blocking call that returns text.
 * The caller starts the request, then waits on a state it shares with the answer's callback. Once
 * the answer is in, the signed bytes are rebuilt from the player, bundle, time stamp and salt, and
 * are returned with the signature and key URL. Each failure logs its own line and gives null.
 */
#include "Assets/Plugins/iOS/GameCenterSignatureNative.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "ScriptAPI/Logging/Debug.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace
{
// Shared by the waiting caller and the answer: an answer that comes after the caller gave up
// writes into this, never into what the caller freed.
struct PendingSignature
{
    // Guards done and answer, which the callback writes and the waiting caller reads.
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    gamekit::IdentityVerification answer;
};

void SignatureLog(const char* text)
{
    KestrumEngine::Debug::Log(corvane::String::New(text));
}

std::string Base64Of(const std::vector<uint8_t>& bytes)
{
    // The bytes go through a script array because the Base64 conversion takes one. An empty vector
    // skips the copy, as its data pointer may be null.
    auto* array = corvane::Array<uint8_t>::New(bytes.size());
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return System::Convert::ToBase64String(array)->ToUtf8();
}

char* CopyForSignatureCaller(const std::string& text)
{
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
}

std::vector<uint8_t> IdentityPayload(const std::string& playerId, const std::string& bundleId, uint64_t timestamp,
                                     const std::vector<uint8_t>& salt)
{
    std::vector<uint8_t> payload(playerId.begin(), playerId.end());
    payload.insert(payload.end(), bundleId.begin(), bundleId.end());
    // Shifts from 56 down to 0 put the highest byte first, whatever the machine's byte order:
    // 0x0102 becomes six zero bytes, then 01 and 02.
    for (int shift = 56; shift >= 0; shift -= 8)
        payload.push_back(static_cast<uint8_t>(timestamp >> shift));
    payload.insert(payload.end(), salt.begin(), salt.end());
    return payload;
}

std::string IdentitySignatureText(const std::string& payloadBase64, const std::string& signatureBase64,
                                  const std::string& publicKeyUrl)
{
    return "{ payload: \"" + payloadBase64 + "\", signature: \"" + signatureBase64 + "\", publicKeyUrl: \"" +
           publicKeyUrl + "\" }";
}

extern "C" char* GetGameCenterIdentitySignature(double timeoutSeconds)
{
    gamekit::GameKitStandIn& service = gamekit::GameKitStandIn::Get();
    if (!service.IsAuthenticated())
    {
        SignatureLog(kSignatureNotSignedIn);
        return nullptr;
    }
    const std::string playerId = service.PlayerId();
    const std::string bundleId = service.BundleIdentifier();
    auto pending = std::make_shared<PendingSignature>();
    // The callback holds its own reference to the state, so the state outlives a caller that has
    // already timed out.
    service.GenerateIdentityVerificationSignature([pending](const gamekit::IdentityVerification& answer) {
        std::lock_guard<std::mutex> lock(pending->lock);
        pending->answer = answer;
        pending->done = true;
        pending->answered.notify_all();
    });
    gamekit::IdentityVerification answer;
    {
        std::unique_lock<std::mutex> lock(pending->lock);
        // Zero, a negative number and NaN all become a wait of 0 seconds, which still accepts an
        // answer that has already arrived.
        const auto limit = std::chrono::duration<double>(timeoutSeconds > 0.0 ? timeoutSeconds : 0.0);
        // The predicate is tested before waiting and after each wake-up, so an early answer is not
        // missed and a spurious wake-up does not end the wait.
        if (!pending->answered.wait_for(lock, limit, [&] { return pending->done; }))
        {
            SignatureLog(kSignatureTimedOut);
            return nullptr;
        }
        answer = pending->answer;
    }
    if (!answer.error.empty())
    {
        SignatureLog(kSignatureFailed);
        return nullptr;
    }
    // The text is made here, on the caller's thread, where script objects may be made.
    const std::string text =
        IdentitySignatureText(Base64Of(IdentityPayload(playerId, bundleId, answer.timestamp, answer.salt)),
                              Base64Of(answer.signature), answer.publicKeyUrl);
    return CopyForSignatureCaller(text);
}

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gamekit
{
// What the game service answers to a request for the local player's identity-verification
// signature: the public key's address, the signature, the salt and the time stamp it signed, or
// an error text.
struct IdentityVerification
{
    std::string publicKeyUrl;
    std::vector<uint8_t> signature;
    std::vector<uint8_t> salt;
    uint64_t timestamp = 0;
    std::string error;
};

// The platform's game service on this host. The local player is whatever was set (none signed in
// unless a test or tool signs one in). A signature is made on a worker thread, as the service
// answers on a queue of its own: by a key made for this run (never a built-in one) over the
// player's identifier, the bundle identifier, the time stamp (milliseconds, big-endian) and a
// fresh 32-byte salt. The public key's address is a setting and is never fetched.
class GameKitStandIn
{
public:
    using VerificationHandler = std::function<void(const IdentityVerification&)>;

    static GameKitStandIn& Get();
    ~GameKitStandIn();

    void SetLocalPlayer(std::string playerId, bool authenticated);
    bool IsAuthenticated() const;
    std::string PlayerId() const;
    void SetBundleIdentifier(std::string identifier);
    std::string BundleIdentifier() const;
    void SetPublicKeyUrl(std::string url);

    // The next answers are this one instead of a signature, each after the delay.
    void ScriptAnswer(IdentityVerification answer, std::chrono::milliseconds delay);
    // The answer goes to the handler on a worker thread.
    void GenerateIdentityVerificationSignature(VerificationHandler handler);
    // The run's public key, DER-encoded, for checking a signature.
    std::vector<uint8_t> PublicKey();

    // Waits for the answers on their way, then forgets the player, the script and the settings.
    void Reset();

    static constexpr char kDefaultPublicKeyUrl[] = "https://127.0.0.1/identity/public-key.cer";
    static constexpr char kDefaultBundleIdentifier[] = "net.kestrum.game";

private:
    IdentityVerification Sign(const std::string& playerId, const std::string& bundleId, const std::string& url);
    void JoinWorkers();

    mutable std::mutex m_Lock;
    std::string m_PlayerId;
    bool m_Authenticated = false;
    std::string m_BundleIdentifier = kDefaultBundleIdentifier;
    std::string m_PublicKeyUrl = kDefaultPublicKeyUrl;
    std::optional<IdentityVerification> m_Scripted;
    std::chrono::milliseconds m_ScriptedDelay{0};
    std::vector<std::thread> m_Workers;
    void* m_Key = nullptr; // the run's signing key, made on first use
};
}

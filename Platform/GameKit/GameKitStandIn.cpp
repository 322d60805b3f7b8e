/*
 * Answers identity requests with an ECDSA P-256 signature, or with a scripted answer, and holds
 * the player and settings that go into it. Each request copies those settings under m_Lock and
 * starts its own thread, which calls the handler with no lock held. Sign and PublicKey share one
 * key, made by whichever needs it first and kept until destruction, so a signature can be checked
 * with the exported key even across a Reset. Reset and the destructor must drain the threads
 * before they touch the state those threads use.
 */
#include "Platform/GameKit/GameKitStandIn.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <utility>

namespace gamekit
{
namespace
{
constexpr size_t kSaltSize = 32;

// Returns null if generation fails; m_Key then stays null and the next caller tries again. The key
// belongs to the service, which frees it in its destructor.
EVP_PKEY* NewRunKey()
{
    return EVP_EC_gen("P-256");
}

// Writes eight bytes whatever the value: 0x0102 becomes six zero bytes, then 01 and 02. A checker
// has to rebuild the time stamp in this same form.
void AppendBigEndian(std::vector<uint8_t>& bytes, uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}
}

GameKitStandIn& GameKitStandIn::Get()
{
    // Never destroyed: its answer workers wait on it until the process ends, and a process forked
    // while they waited must still be able to exit.
    static GameKitStandIn* s_Service = new GameKitStandIn();
    return *s_Service;
}

// Both groups of threads are joined before the key is freed, because Sign uses the key pointer
// after it has released m_Lock.
GameKitStandIn::~GameKitStandIn()
{
    StopAnswerWorkers();
    JoinWorkers();
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_Key));
}

void GameKitStandIn::SetLocalPlayer(std::string playerId, bool authenticated)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PlayerId = std::move(playerId);
    m_Authenticated = authenticated;
}

bool GameKitStandIn::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Authenticated;
}

// Gives the identifier even when the player is not authenticated, unlike LocalPlayerAlias.
std::string GameKitStandIn::PlayerId() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_PlayerId;
}

void GameKitStandIn::SetBundleIdentifier(std::string identifier)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_BundleIdentifier = std::move(identifier);
}

std::string GameKitStandIn::BundleIdentifier() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BundleIdentifier;
}

void GameKitStandIn::SetPublicKeyUrl(std::string url)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PublicKeyUrl = std::move(url);
}

// The script stays in force for later requests until Reset; requests already started keep the copy
// they took.
void GameKitStandIn::ScriptAnswer(IdentityVerification answer, std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Scripted = std::move(answer);
    m_ScriptedDelay = delay;
}

// The thread works on copies, so a setting changed after this call does not alter an answer on its
// way. A handler must not call Reset, which would make the thread join itself.
void GameKitStandIn::GenerateIdentityVerificationSignature(VerificationHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::optional<IdentityVerification> scripted = m_Scripted;
    const std::chrono::milliseconds delay = m_ScriptedDelay;
    const std::string playerId = m_PlayerId;
    const std::string bundleId = m_BundleIdentifier;
    const std::string url = m_PublicKeyUrl;
    m_Workers.emplace_back([this, handler = std::move(handler), scripted, delay, playerId, bundleId, url] {
        if (scripted)
        {
            std::this_thread::sleep_for(delay);
            handler(*scripted);
            return;
        }
        handler(Sign(playerId, bundleId, url));
    });
}

// Signs the plain concatenation of player, bundle, time stamp and salt. A 3-byte player and a
// 5-byte bundle give 3 + 5 + 8 + 32 = 48 bytes. On failure the error is set and the signature is
// empty.
IdentityVerification GameKitStandIn::Sign(const std::string& playerId, const std::string& bundleId,
                                          const std::string& url)
{
    IdentityVerification answer;
    answer.publicKeyUrl = url;
    answer.timestamp = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    answer.salt.resize(kSaltSize);
    if (RAND_bytes(answer.salt.data(), static_cast<int>(answer.salt.size())) != 1)
    {
        answer.error = "no random salt could be made";
        return answer;
    }
    std::vector<uint8_t> signed_(playerId.begin(), playerId.end());
    signed_.insert(signed_.end(), bundleId.begin(), bundleId.end());
    AppendBigEndian(signed_, answer.timestamp);
    signed_.insert(signed_.end(), answer.salt.begin(), answer.salt.end());

    // Only fetching or making the key needs the lock; signing runs outside it, so other callers
    // are not held up.
    EVP_PKEY* key = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Key == nullptr)
            m_Key = NewRunKey();
        key = static_cast<EVP_PKEY*>(m_Key);
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t length = 0;
    // The call without a buffer only asks for the largest possible signature size.
    bool signedOk = key != nullptr && context != nullptr &&
                    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                    EVP_DigestSign(context, nullptr, &length, signed_.data(), signed_.size()) == 1;
    if (signedOk)
    {
        answer.signature.resize(length);
        signedOk = EVP_DigestSign(context, answer.signature.data(), &length, signed_.data(), signed_.size()) == 1;
        // A DER-encoded ECDSA signature varies in length, so the unused tail is cut: 72 bytes may
        // be reserved and 71 written.
        answer.signature.resize(length);
    }
    EVP_MD_CTX_free(context);
    if (!signedOk)
    {
        answer.signature.clear();
        answer.error = "the signature could not be made";
    }
    return answer;
}

// Makes the key if no signature has been asked for yet, so the order of the two calls does not
// matter. Returns an empty vector on failure.
std::vector<uint8_t> GameKitStandIn::PublicKey()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Key == nullptr)
        m_Key = NewRunKey();
    auto* key = static_cast<EVP_PKEY*>(m_Key);
    const int length = key != nullptr ? i2d_PUBKEY(key, nullptr) : 0;
    if (length <= 0)
        return {};
    std::vector<uint8_t> der(static_cast<size_t>(length));
    // i2d_PUBKEY moves the pointer it is given past the written bytes, hence a separate cursor.
    unsigned char* cursor = der.data();
    i2d_PUBKEY(key, &cursor);
    return der;
}

// The list is taken under the lock but joined outside it: a worker inside Sign needs m_Lock to
// finish, so joining while holding it would deadlock.
void GameKitStandIn::JoinWorkers()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        workers.swap(m_Workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

void GameKitStandIn::Reset()
{
    // Signature threads go first, since their handlers may still request answers that the next
    // wait then covers.
    JoinWorkers();
    WaitForAnswers();
    // The answer workers end too (the next request starts them again): no thread of the service
    // outlives a reset, so a process forked afterwards holds none of their state.
    StopAnswerWorkers();
    // State is cleared only after the waits, because a pending sign-in still writes
    // m_Authenticated when it completes.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Installed = false;
    m_NewerSystem = true;
    m_Alias.clear();
    m_Underage = false;
    m_SignIn = SignIn::kImmediate;
    m_AnswerDelay = std::chrono::milliseconds(0);
    m_Failures.clear();
    m_ReportRaises = false;
    m_Players.clear();
    m_Descriptions.clear();
    m_Achievements.clear();
    m_Scores.clear();
    m_LeaderboardDetails.clear();
    m_ReportedAchievements.clear();
    m_ReportedScores.clear();
    m_Queries.clear();
    m_PlayerId.clear();
    m_Authenticated = false;
    m_BundleIdentifier = kDefaultBundleIdentifier;
    m_PublicKeyUrl = kDefaultPublicKeyUrl;
    m_Scripted.reset();
    m_ScriptedDelay = std::chrono::milliseconds(0);
}
}

#include "Platform/GameKit/GameKitStandIn.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace
{
using gamekit::GameKitStandIn;
using gamekit::IdentityVerification;

std::vector<uint8_t> SignedBytesOf(const IdentityVerification& answer, const std::string& player,
                                   const std::string& bundle)
{
    std::vector<uint8_t> bytes(player.begin(), player.end());
    bytes.insert(bytes.end(), bundle.begin(), bundle.end());
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(answer.timestamp >> shift));
    bytes.insert(bytes.end(), answer.salt.begin(), answer.salt.end());
    return bytes;
}

bool Verifies(const std::vector<uint8_t>& der, const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& signature)
{
    const unsigned char* cursor = der.data();
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size()));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool verified =
        key != nullptr && EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestVerify(context, signature.data(), signature.size(), bytes.data(), bytes.size()) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return verified;
}

// Requests made together are each answered on a worker thread, with a fresh salt, by the one key of
// the run; Reset waits for the answers on their way.
TEST(GameKitStandInConcurrencyTest, RequestsMadeTogetherAreEachSignedByTheRunsKeyOffTheCallersThread)
{
    GameKitStandIn& service = GameKitStandIn::Get();
    service.Reset();
    service.SetLocalPlayer("G:42", true);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex lock;
    std::vector<IdentityVerification> answers;
    std::atomic<int> onCaller{0};
    constexpr int kRequests = 8;
    for (int i = 0; i < kRequests; ++i)
        service.GenerateIdentityVerificationSignature([&](const IdentityVerification& answer) {
            if (std::this_thread::get_id() == caller)
                ++onCaller;
            std::lock_guard<std::mutex> guard(lock);
            answers.push_back(answer);
        });
    service.Reset();
    ASSERT_EQ(answers.size(), static_cast<size_t>(kRequests));
    EXPECT_EQ(onCaller.load(), 0);
    const std::vector<uint8_t> der = service.PublicKey();
    for (const IdentityVerification& answer : answers)
    {
        EXPECT_TRUE(answer.error.empty());
        EXPECT_EQ(answer.salt.size(), 32u);
        EXPECT_EQ(answer.publicKeyUrl, GameKitStandIn::kDefaultPublicKeyUrl);
        EXPECT_TRUE(
            Verifies(der, SignedBytesOf(answer, "G:42", GameKitStandIn::kDefaultBundleIdentifier), answer.signature));
    }
    EXPECT_NE(answers[0].salt, answers[1].salt);
}
}

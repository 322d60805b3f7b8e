#include "Assets/Plugins/iOS/GameCenterSignatureNative.h"
#include "Game/Model/PlatformServices/GameCenterSignature.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace
{
using gamekit::GameKitStandIn;
using gamekit::IdentityVerification;

// Copies the bytes into a vector, so the result does not depend on the lifetime of the runtime's
// array.
std::vector<uint8_t> FromBase64(const std::string& text)
{
    corvane::Array<uint8_t>* bytes = System::Convert::FromBase64String(corvane::String::New(text.c_str()));
    return std::vector<uint8_t>(bytes->Data(), bytes->Data() + bytes->get_Length());
}

bool VerifiesWithRunKey(const std::vector<uint8_t>& payload, const std::vector<uint8_t>& signature)
{
    const std::vector<uint8_t> der = GameKitStandIn::Get().PublicKey();
    // d2i_PUBKEY moves the pointer it is given past the bytes it has read, so it gets a separate
    // cursor.
    const unsigned char* cursor = der.data();
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size()));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // The key is tested first, so a failed parse gives false. OpenSSL reports success as exactly 1
    // and may return a negative value on an error, so the results are compared with 1 and not used
    // as truth values.
    const bool verified =
        key != nullptr && EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestVerify(context, signature.data(), signature.size(), payload.data(), payload.size()) == 1;
    // Reached on failure too; both free functions accept null.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return verified;
}

class GameCenterSignatureTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        GameKitStandIn::Get().Reset();
        AppSettings::s_Instance = nullptr;
    }
    void TearDown() override
    {
        GameKitStandIn::Get().Reset();
        // Settings exist only in a test that called SetTimeout; the others run Get without any
        // settings instance.
        if (m_Settings != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Settings->get_gameObject());
        AppSettings::s_Instance = nullptr;
        GameFixture::TearDown();
    }
    void SetTimeout(float seconds)
    {
        m_Settings = KestrumEngine::GameObject::New(corvane::String::New("Settings"))->AddComponent<AppSettings>();
        m_Settings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
        m_Settings->data->clientTimeoutSeconds = seconds;
        AppSettings::s_Instance = m_Settings;
    }
    // Turns null into a visible text, so an unexpected null fails the comparison with a readable
    // message instead of crashing.
    static std::string Text(corvane::String* text) { return text != nullptr ? text->ToUtf8() : "(null)"; }

    AppSettings* m_Settings = nullptr;
};

TEST_F(GameCenterSignatureTest, ThePayloadIsTheIdsTheBigEndianStampAndTheSaltAndTheTextHasItsFixedForm)
{
    const std::vector<uint8_t> salt(32, 0xAB);
    const std::vector<uint8_t> payload = IdentityPayload("G:7", "net.k.game", 1, salt);
    // "G:7" takes 3 bytes, "net.k.game" 10, the stamp 8 and the salt 32, 53 in all. The stamp
    // therefore starts at byte 13, and the value 1 puts its single non-zero byte last.
    ASSERT_EQ(payload.size(), 3u + 10u + 8u + 32u);
    EXPECT_EQ(std::vector<uint8_t>(payload.begin() + 13, payload.begin() + 21),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(std::string(payload.begin(), payload.begin() + 13), "G:7net.k.game");

    GameKitStandIn::Get().SetLocalPlayer("G:7", true);
    GameKitStandIn::Get().SetBundleIdentifier("net.k.game");
    IdentityVerification scripted;
    scripted.publicKeyUrl = "https://127.0.0.1/key.cer";
    // These three bytes are "AQID" in Base64, which the expected text below spells out.
    scripted.signature = {1, 2, 3};
    scripted.salt = salt;
    scripted.timestamp = 1;
    GameKitStandIn::Get().ScriptAnswer(scripted, std::chrono::milliseconds(0));
    const std::string text = Text(GameCenterSignature::Get());
    const std::string payload64 = System::Convert::ToBase64String([&] {
                                      auto* bytes = corvane::Array<uint8_t>::New(payload.size());
                                      std::memcpy(bytes->Data(), payload.data(), payload.size());
                                      return bytes;
                                  }())
                                      ->ToUtf8();
    EXPECT_EQ(text,
              "{ payload: \"" + payload64 + "\", signature: \"AQID\", publicKeyUrl: \"https://127.0.0.1/key.cer\" }");
}

TEST_F(GameCenterSignatureTest, TheStandInsSignatureVerifiesWithTheRunsKey)
{
    GameKitStandIn::Get().SetLocalPlayer("G:1234", true);
    const std::string text = Text(GameCenterSignature::Get());
    std::smatch parts;
    // The pattern contains a parenthesis followed by a quote, which would end a plain raw string
    // early, hence the delimiter "re".
    const std::regex form(R"re(\{ payload: "([^"]+)", signature: "([^"]+)", publicKeyUrl: "([^"]+)" \})re");
    ASSERT_TRUE(std::regex_match(text, parts, form)) << text;
    EXPECT_EQ(parts[3].str(), GameKitStandIn::kDefaultPublicKeyUrl);
    const std::vector<uint8_t> payload = FromBase64(parts[1].str());
    EXPECT_EQ(payload.size(), 6u + std::strlen(GameKitStandIn::kDefaultBundleIdentifier) + 8u + 32u);
    EXPECT_TRUE(VerifiesWithRunKey(payload, FromBase64(parts[2].str())));
}

TEST_F(GameCenterSignatureTest, NoPlayerAnErrorOrALateAnswerGiveNullAndALine)
{
    EXPECT_EQ(GameCenterSignature::Get(), nullptr);
    EXPECT_EQ(EntriesContaining(kSignatureNotSignedIn), 1);

    GameKitStandIn::Get().SetLocalPlayer("G:1", true);
    IdentityVerification failed;
    failed.error = "The requested operation could not be completed";
    GameKitStandIn::Get().ScriptAnswer(failed, std::chrono::milliseconds(0));
    EXPECT_EQ(GameCenterSignature::Get(), nullptr);
    EXPECT_EQ(EntriesContaining(kSignatureFailed), 1);

    SetTimeout(0.05f);
    // Apart from its delay this answer carries a signature and a key address and reports no error,
    // so the time-out is what makes the result null.
    IdentityVerification late;
    late.signature = {9};
    late.publicKeyUrl = "https://127.0.0.1/key.cer";
    GameKitStandIn::Get().ScriptAnswer(late, std::chrono::milliseconds(300));
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(GameCenterSignature::Get(), nullptr);
    // The answer comes after 300 ms and the time-out is 50 ms. Returning within 280 ms shows that
    // Get did not wait for the answer, with room left for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(280)) << "bounded by the time-out";
    EXPECT_EQ(EntriesContaining(kSignatureTimedOut), 1);
    GameKitStandIn::Get().Reset(); // the late answer arrives into the shared state, after the caller left
}
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The local player's identity-verification signature as the text
// { payload: "...", signature: "...", publicKeyUrl: "..." } (payload and signature in Base64), or
// null when no player is signed in, the game service reports an error, or it gives no answer
// within the seconds. The caller frees the text with free().
extern "C" char* GetGameCenterIdentitySignature(double timeoutSeconds);

// What the signature covers: the player's identifier, the bundle identifier, the time stamp as
// eight big-endian bytes and the salt.
std::vector<uint8_t> IdentityPayload(const std::string& playerId, const std::string& bundleId, uint64_t timestamp,
                                     const std::vector<uint8_t>& salt);
std::string IdentitySignatureText(const std::string& payloadBase64, const std::string& signatureBase64,
                                  const std::string& publicKeyUrl);

inline constexpr char kSignatureNotSignedIn[] = "Identity signature: no player is signed in";
inline constexpr char kSignatureFailed[] = "Identity signature: the game service reported an error";
inline constexpr char kSignatureTimedOut[] = "Identity signature: no answer in time";

#include "Runtime/Player/Lifecycle/HardwareSurveyBody.h"

#include "Runtime/CoreServices/Hashing/ComputeMD5.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <cstring>

namespace
{
constexpr char kEscapedCharacters[] = "@&;:<=>?\"'/\\!#%+";

std::string Decimal(int64_t value)
{
    return std::to_string(value);
}

// One "key=value" pair; the key carries its own "&" and "=".
void AddPair(std::string& body, const char* key, const std::string& value, bool escaped)
{
    body += key;
    body += escaped ? EscapeStatsValue(value) : value;
}
}

std::string EscapeStatsValue(const std::string& text)
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            escaped += '+';
        else if (byte < 0x20 || byte > 0x7E || strchr(kEscapedCharacters, c) != nullptr)
        {
            escaped += '%';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0xF];
        }
        else
            escaped += c;
    }
    return escaped;
}

int32_t ComputeHardwareSurveyFlags(bool hasPROVersion, bool hasPublishingRights, bool graphicsCapability24,
                                   bool graphicsCapability25)
{
    uint32_t flags = (1u << 6) | (1u << 11) | (1u << 30) | (1u << 31);
    flags |= hasPROVersion ? 1u << 1 : 1u << 0;
    if (!hasPublishingRights)
        flags |= 1u << 3;
    if (graphicsCapability24)
        flags |= 1u << 24;
    if (graphicsCapability25)
        flags |= 1u << 25;
    return static_cast<int32_t>(flags);
}

std::string CleanGraphicsVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty() || driver.size() > version.size())
        return version;
    const size_t found = version.find(driver);
    if (found == std::string::npos || found < 2)
        return version;
    return version.substr(0, found - 1) + version.substr(found + driver.size());
}

std::string ComputeHardwareSurveyHash(const std::string& prefix, const HardwareSurveyFacts& facts)
{
    const std::string hashed = prefix + facts.uniqueIdentifier + facts.operatingSystem + facts.processorType +
                               facts.graphicsName + facts.graphicsVendor +
                               CleanGraphicsVersion(facts.graphicsVersion, facts.graphicsDriver);
    uint8_t digest[16];
    if (!ComputeMD5(hashed.data(), hashed.size(), digest))
        return std::string();
    return BytesToHexString(digest, sizeof(digest));
}

std::string BuildHardwareSurveyBody(const HardwareSurveyFacts& facts, const std::string& hash)
{
    std::string body;
    AddPair(body, "os=", facts.operatingSystem, true);
    AddPair(body, "&cpu=", facts.processorType, true);
    AddPair(body, "&gfxname=", facts.graphicsName, true);
    AddPair(body, "&gfxvendor=", facts.graphicsVendor, true);
    AddPair(body, "&gfxversion=", CleanGraphicsVersion(facts.graphicsVersion, facts.graphicsDriver), true);
    AddPair(body, "&gfxdriver=", facts.graphicsDriver, true);
    AddPair(body, "&gfxshader=", Decimal(facts.shaderLevel), true);
    if (facts.hasGraphicsDevice)
        AddPair(body, "&gfxapi=", Decimal(facts.graphicsRenderer), true);
    AddPair(body, "&gfxtex=", Decimal(facts.textureFormatBits), true);
    AddPair(body, "&gfxrt=", Decimal(facts.renderTextureFormatBits), true);
    AddPair(body, "&gfxflags=", Decimal(facts.graphicsFlagBits), true);
    AddPair(body, "&cpucount=", Decimal(facts.processorCount), true);
    AddPair(body, "&cpufreq=", "0", true);
    AddPair(body, "&ram=", Decimal(facts.physicalMemoryMB), true);
    AddPair(body, "&vram=", Decimal(facts.videoMemoryMB), true);
    AddPair(body, "&screen=", Decimal(facts.screenWidth) + " x " + Decimal(facts.screenHeight), true);
    AddPair(body, "&dpi=", Decimal(facts.dpi), true);
    AddPair(body, "&platform=", Decimal(facts.platform), true);
    AddPair(body, "&flags=", Decimal(facts.flags), true);
    AddPair(body, "&hash=", hash, false);
    AddPair(body, "&appId=", facts.applicationIdentifier, true);
    AddPair(body, "&uuid=", facts.uniqueIdentifier, false);
    AddPair(body, "&model=", facts.model, false);
    AddPair(body, "&kestrum=", facts.engineVersion, false);
    AddPair(body, "&build=", facts.build, false);
    if (!facts.projectIdentifier.empty())
        AddPair(body, "&projectId=", facts.projectIdentifier, false);
    return body;
}

std::string BuildHardwareUpdateBody(const HardwareSurveyFacts& facts, const std::string& advertisingIdentifier,
                                    bool trackingEnabled, const std::string& languageCode)
{
    std::string body;
    if (!facts.projectIdentifier.empty())
        AddPair(body, "&projectId=", facts.projectIdentifier, false);
    if (!advertisingIdentifier.empty())
    {
        AddPair(body, "&adId=", advertisingIdentifier, false);
        AddPair(body, "&limitAdTracking=", trackingEnabled ? "0" : "1", false);
    }
    AddPair(body, "&lang=", languageCode, false);
    AddPair(body, "&kestrum=", facts.engineVersion, false);
    AddPair(body, "&os=", facts.operatingSystem, false);
    AddPair(body, "&appId=", facts.applicationIdentifier, true);
    AddPair(body, "&uuid=", facts.uniqueIdentifier, false);
    AddPair(body, "&platform=", Decimal(facts.platform), false);
    return body;
}

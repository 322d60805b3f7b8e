#pragma once

#include <cstdint>
#include <string>

// What the hardware survey reports, gathered from the device, the graphics device and the
// settings.
struct HardwareSurveyFacts
{
    std::string uniqueIdentifier;
    std::string model;
    std::string operatingSystem;
    std::string processorType;
    std::string graphicsName;
    std::string graphicsVendor;
    std::string graphicsVersion;
    std::string graphicsDriver;
    int32_t shaderLevel = 0;
    // The graphics device's renderer value; the pair is left out without a device.
    bool hasGraphicsDevice = false;
    int32_t graphicsRenderer = 0;
    uint32_t textureFormatBits = 1;
    uint32_t renderTextureFormatBits = 1;
    uint32_t graphicsFlagBits = 1;
    int32_t processorCount = 0;
    int32_t physicalMemoryMB = 0;
    int32_t videoMemoryMB = 0;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    int32_t dpi = 0;
    int32_t platform = 8;
    std::string engineVersion;
    std::string build;
    std::string applicationIdentifier;
    std::string projectIdentifier;
    int32_t flags = 0;
};

// A value as the survey's form encoding sends it: a space becomes "+"; control bytes, bytes above
// 0x7E and the characters @&;:<=>?"'/\!#%+ become "%" and two lowercase hex digits; the rest stays.
std::string EscapeStatsValue(const std::string& text);

// The 32-bit flags value: the edition and publishing bits, the fixed bits 6, 11, 30 and 31, and
// two graphics capabilities as bits 24 and 25.
int32_t ComputeHardwareSurveyFlags(bool hasPROVersion, bool hasPublishingRights, bool graphicsCapability24,
                                   bool graphicsCapability25);

// The graphics version without the driver text that it repeats (with the character before it), when
// the driver text is not longer and first occurs at index 2 or later.
std::string CleanGraphicsVersion(const std::string& version, const std::string& driver);

// The lowercase hex MD5 of the prefix followed by the device's identifier, system, processor and
// graphics texts (the version cleaned).
std::string ComputeHardwareSurveyHash(const std::string& prefix, const HardwareSurveyFacts& facts);

// The form-encoded body of the once-per-installation survey.
std::string BuildHardwareSurveyBody(const HardwareSurveyFacts& facts, const std::string& hash);
// The form-encoded body of an update; the advertising pairs only with an identifier.
std::string BuildHardwareUpdateBody(const HardwareSurveyFacts& facts, const std::string& advertisingIdentifier,
                                    bool trackingEnabled, const std::string& languageCode);

#pragma once

#include "Platform/Enlighten/KitData.h"

#include <cstdint>

// The light records the host hands the kit, one layout per kind; each is a multiple of 16 bytes so
// the kit may copy them into its aligned command buffer as they are.
namespace gikit
{
struct Float4
{
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

enum LightKind : int32_t
{
    kSpotlightKind = 0,
    kPointLightKind = 1,
    kDirectionalLightKind = 2,
};

// Entries 2 to 14 hold the attenuation at the squared distances of kFalloffTableDistances.
constexpr int kFalloffTableSize = 16;

struct Spotlight
{
    int32_t kind = kSpotlightKind;
    uint8_t flag = 0;
    uint8_t filler[3] = {};
    uint64_t reserved = 0;
    Float4 position;
    Float4 direction;
    Float4 colour;
    int32_t flags = 0;
    float range = 0;
    float outerAngle = 0; // full cone, radians
    float innerAngle = 0;
    const float* falloffTable = nullptr;
    uint8_t padding[8] = {};
};
static_assert(sizeof(Spotlight) == 96);

struct PointLight
{
    int32_t kind = kPointLightKind;
    uint8_t flag = 0;
    uint8_t filler[3] = {};
    uint64_t reserved = 0;
    Float4 position;
    Float4 colour;
    int32_t flags = 0;
    float range = 0;
    const float* falloffTable = nullptr;
};
static_assert(sizeof(PointLight) == 64);

struct DirectionalLight
{
    int32_t kind = kDirectionalLightKind;
    uint8_t flag = 0;
    uint8_t filler[3] = {};
    uint64_t reserved = 0;
    Float4 direction;
    Float4 colour;
    int32_t flags = -1;
    uint8_t padding[12] = {};
};
static_assert(sizeof(DirectionalLight) == 64);

// What follows a light record in an update-light command.
struct LightUpdateArguments
{
    Guid guid;
    uint8_t directional = 0;
    uint8_t enabled = 1;
    int32_t first = 0;
    int32_t second = 1;
};

// A light as the solver keeps it, whatever record it came from.
struct SolverLight
{
    LightKind kind = kDirectionalLightKind;
    Float4 position;
    Float4 direction;
    Float4 colour;
    float range = 0;
    float outerAngle = 0;
    const float* falloffTable = nullptr;
};

// The record at the address as the solver keeps it; false for an unknown kind.
bool ReadLightRecord(const void* record, SolverLight& light);
}

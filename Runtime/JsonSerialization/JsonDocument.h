#pragma once

#include "Runtime/JsonSerialization/JsonTempAllocator.h"

#include <rapidjson/document.h>

#include <cstdint>

// The transfer flags the JSON utility runs its readers and writers with.
constexpr uint32_t kJsonUtilityTransferFlags = 0x4000;

// The document tree the JSON transfers read and build, all of it in temporary memory.
typedef rapidjson::GenericValue<rapidjson::UTF8<>, JsonTempAllocator> JsonNode;
typedef rapidjson::GenericDocument<rapidjson::UTF8<>, JsonTempAllocator, JsonTempAllocator> JsonDocument;

#pragma once

#include <rapidjson/document.h>

#include <string>

// Parses a description's JSON text with the iterative parser, which keeps deep input off the call
// stack. False, with "JSON error at offset N: reason" in error, for malformed text.
bool ParseDescriptionJson(const std::string& json, rapidjson::Document& document, std::string& error);

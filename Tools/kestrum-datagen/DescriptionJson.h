#pragma once

#include <rapidjson/document.h>

#include <string>

// Deep enough for any hand-written description; deeper input is refused before anything walks it.
inline constexpr int kMaxDescriptionDepth = 64;

// The nesting of the value below depth (depth counted for the value itself); it stops counting once
// past kMaxDescriptionDepth, so the walk stays within that many calls.
int DescriptionDepthOf(const rapidjson::Value& value, int depth);

// Parses a description's JSON text with the iterative parser, which keeps deep input off the call
// stack. False, with "JSON error at offset N: reason" in error, for malformed text, and for text
// that nests deeper than kMaxDescriptionDepth (the writers that lay descriptions together recurse).
bool ParseDescriptionJson(const std::string& json, rapidjson::Document& document, std::string& error);

// Lays the members of the layer's object over those of the description's object in json: each
// replaces the description's member of its name, or is added. False, with the reason in error,
// when either text is malformed or no object.
bool LayDescriptionMembers(std::string& json, const std::string& layer, std::string& error);

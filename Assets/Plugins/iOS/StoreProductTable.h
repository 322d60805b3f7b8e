#pragma once

#include "Platform/StoreKit/StoreKitStandIn.h"

#include <string>
#include <vector>

// The platform store's product table of a player run: a JSON array of objects with "identifier",
// "title", "description", "price" (decimal text), "currencyCode" and "type" ("consumable",
// "nonConsumable" or "subscription"). Entries without an identifier are skipped. False (and no
// products) when the file cannot be read or is not such an array. Main thread.
bool ReadStoreProductTable(const std::string& path, std::vector<storekit::Product>& products);

// The "storeSpecificId" texts of a product definition (an object) or of an array of them, in order;
// none for text that is neither. Main thread.
std::vector<std::string> StoreSpecificIdsOf(const std::string& json);

// The text as a JSON string literal: quotes, backslashes and control characters escaped.
std::string JsonString(const std::string& text);

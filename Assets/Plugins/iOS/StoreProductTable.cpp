/*
 * Turns JSON text into products and store identifiers, and text into JSON literals. Parsed builds
 * a tree of script objects, SoftCast tests its shape, and MemberText copies members out as
 * std::string, so the results hold no script objects.
 */
#include "Assets/Plugins/iOS/StoreProductTable.h"

#include "Assets/Plugins/iOS/ScriptThreadScope.h"
#include "Assets/Plugins/iOS/StoreJson.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using ValueList = System::Collections::Generic::List<corvane::Object*>;

// The tree of the text, null when it cannot be read.
corvane::Object* Parsed(const std::string& json)
{
    // A raised script exception, as for a malformed number, becomes the same null that other bad
    // text gives, so callers test one result.
    try
    {
        return StoreJson::Deserialize(corvane::String::New(json.c_str(), json.size()));
    }
    catch (const corvane::ScriptThrow&)
    {
        return nullptr;
    }
}

std::string MemberText(ValueMap* members, const char* key)
{
    corvane::Object* value = nullptr;
    if (!members->TryGetValue(corvane::String::New(key), &value))
        return std::string();
    auto* text = KestrumEngine::SoftCast<corvane::String>(value);
    return text != nullptr ? text->ToUtf8() : std::string();
}

storekit::ProductType TypeNamed(const std::string& name)
{
    if (name == "nonConsumable")
        return storekit::ProductType::NonConsumable;
    if (name == "subscription")
        return storekit::ProductType::Subscription;
    return storekit::ProductType::Consumable;
}
}

bool ReadStoreProductTable(const std::string& path, std::vector<storekit::Product>& products)
{
    // Cleared before the file is opened, so a failed read leaves no products from an earlier call.
    products.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    // Held until return, because the loop still walks script objects.
    const ScriptThreadScope attached;
    auto* items = KestrumEngine::SoftCast<ValueList>(Parsed(text.str()));
    if (items == nullptr)
        return false;
    for (corvane::Object* item : *items)
    {
        auto* members = KestrumEngine::SoftCast<ValueMap>(item);
        if (members == nullptr || MemberText(members, "identifier").empty())
            continue;
        products.push_back({MemberText(members, "identifier"), MemberText(members, "title"),
                            MemberText(members, "description"), MemberText(members, "price"),
                            MemberText(members, "currencyCode"), TypeNamed(MemberText(members, "type"))});
    }
    return true;
}

std::vector<std::string> StoreSpecificIdsOf(const std::string& json)
{
    const ScriptThreadScope attached;
    std::vector<std::string> identifiers;
    corvane::Object* tree = Parsed(json);
    auto* items = KestrumEngine::SoftCast<ValueList>(tree);
    if (auto* single = KestrumEngine::SoftCast<ValueMap>(tree))
        identifiers.push_back(MemberText(single, "storeSpecificId"));
    // An object without the member still adds an empty text; an item that is not an object adds
    // nothing.
    for (corvane::Object* item : items != nullptr ? *items : *ValueList::New())
        if (auto* members = KestrumEngine::SoftCast<ValueMap>(item))
            identifiers.push_back(MemberText(members, "storeSpecificId"));
    return identifiers;
}

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        }
        else
            quoted += c;
    }
    return quoted + "\"";
}

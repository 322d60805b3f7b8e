/*
 * Turns description text into a JSON tree and lays one description's members over another's.
 * Parsing is iterative, and the depth check right after it means that the recursive work on the
 * tree, copying values and writing the merged text, meets only bounded nesting. The merge assigns
 * json as its last step, so a refused layer leaves the caller's text as it was.
 */
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <utility>

int DescriptionDepthOf(const rapidjson::Value& value, int depth)
{
    // A value at depth 65 returns 65 at once, whatever lies below it: enough to refuse the text,
    // but not its true depth. Counted from 0, [[1]] gives 2, since the number inside is a level
    // too.
    if (depth > kMaxDescriptionDepth)
        return depth;
    int deepest = depth;
    if (value.IsObject())
    {
        for (const auto& member : value.GetObject())
            deepest = std::max(deepest, DescriptionDepthOf(member.value, depth + 1));
    }
    else if (value.IsArray())
    {
        for (const rapidjson::Value& element : value.GetArray())
            deepest = std::max(deepest, DescriptionDepthOf(element, depth + 1));
    }
    return deepest;
}

bool ParseDescriptionJson(const std::string& json, rapidjson::Document& document, std::string& error)
{
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (!document.HasParseError())
    {
        if (DescriptionDepthOf(document, 0) <= kMaxDescriptionDepth)
            return true;
        error = "the description nests deeper than " + std::to_string(kMaxDescriptionDepth) + " levels";
        return false;
    }
    error = std::string("JSON error at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
            rapidjson::GetParseError_En(document.GetParseError());
    return false;
}

bool LayDescriptionMembers(std::string& json, const std::string& layer, std::string& error)
{
    rapidjson::Document base;
    rapidjson::Document over;
    if (!ParseDescriptionJson(json, base, error))
        return false;
    if (!ParseDescriptionJson(layer, over, error))
    {
        error = "the layer: " + error;
        return false;
    }
    if (!base.IsObject() || !over.IsObject())
    {
        error = base.IsObject() ? "the layer must be an object" : "the description must be an object";
        return false;
    }
    // The layer is only read, and the base's end is taken as a const iterator: the library compares
    // member iterators as const ones, and a comparison of two non-const ones would need a conversion
    // on either side, which C++20 finds ambiguous with its reversed form.
    const rapidjson::Value& layerObject = over;
    for (const auto& member : layerObject.GetObject())
    {
        // A deep copy in the base's allocator: the layer's document owns the original and is
        // destroyed before the base.
        rapidjson::Value value(member.value, base.GetAllocator());
        const auto existing = base.FindMember(member.name);
        // Values are replaced whole, not merged: {"a":{"x":1,"y":2}} under the layer {"a":{"x":3}}
        // becomes {"a":{"x":3}}. If the layer repeats a name, its last value wins.
        if (existing != std::as_const(base).MemberEnd())
            existing->value = value;
        else
            base.AddMember(rapidjson::Value(member.name, base.GetAllocator()), value, base.GetAllocator());
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    base.Accept(writer);
    json.assign(text.GetString(), text.GetSize());
    return true;
}

#include "Tools/kestrum-datagen/DescriptionJson.h"

#include <rapidjson/error/en.h>

bool ParseDescriptionJson(const std::string& json, rapidjson::Document& document, std::string& error)
{
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (!document.HasParseError())
        return true;
    error = std::string("JSON error at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
            rapidjson::GetParseError_En(document.GetParseError());
    return false;
}

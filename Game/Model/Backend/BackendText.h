#pragma once

#include "Platform/Corvane/String.h"

#include <string>

// Texts of the backend code, built as UTF-8 and handed out as script strings.
namespace BackendText
{
inline std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}
inline corvane::String* Of(const std::string& text)
{
    return corvane::String::New(text.c_str(), text.size());
}
}

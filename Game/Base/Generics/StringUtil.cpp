#include "Game/Base/Generics/StringUtil.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace
{
bool IsArgumentError(const corvane::ScriptThrow& thrown)
{
    const corvane::Class& raised = thrown.GetException()->GetClass();
    const corvane::Class& argument = corvane::ClassOf<System::ArgumentException>();
    return &raised == &argument || raised.IsSubclassOf(argument, false);
}

bool IsFormatError(const corvane::ScriptThrow& thrown)
{
    const corvane::Class& raised = thrown.GetException()->GetClass();
    const corvane::Class& format = corvane::ClassOf<System::FormatException>();
    return &raised == &format || raised.IsSubclassOf(format, false);
}
}

corvane::String* StringUtil::SafeFormat(corvane::String* format, corvane::Array<corvane::Object*>* arguments)
{
    try
    {
        return corvane::String::Format(format, arguments);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        if (!IsFormatError(thrown))
            throw;
        std::string message = kFormatErrorStart;
        message += format->ToUtf8();
        message += kFormatErrorMiddle;
        corvane::String* reason = thrown.GetException()->get_Message();
        if (reason != nullptr)
            message += reason->ToUtf8();
        KestrumEngine::Debug::LogError(corvane::String::New(message.c_str()));
        return format;
    }
}

bool StringUtil::ParseMember(const corvane::Class& type, corvane::String* text, int64_t& value)
{
    if (text != nullptr && text->GetLength() == 0)
        return false;
    try
    {
        value = System::EnumServices::Parse(type, text, false);
        return true;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        if (!IsArgumentError(thrown))
            throw;
    }
    std::string message = kParseWarningStart;
    message += type.GetFullName();
    message += kParseWarningMiddle;
    if (text != nullptr)
        message += text->ToUtf8();
    message += kParseWarningEnd;
    KestrumEngine::Debug::LogWarning(corvane::String::New(message.c_str()));
    return false;
}

CORVANE_DEFINE_CLASS(StringUtil, GameAssembly, "", "StringUtil", corvane::kClassPublic | corvane::kClassSealed)

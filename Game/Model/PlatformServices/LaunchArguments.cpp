/*
 * Reads settings from the process's command line and keeps nothing between calls, so a lookup
 * parses the arguments afresh. Get asks Parse for the dictionary, Parse searches what Arguments
 * returns, and Joined supplies the whole command line for the error texts. Missing or malformed
 * input is logged, and the caller goes on with an empty text or a dictionary without that entry.
 */
#include "Game/Model/PlatformServices/LaunchArguments.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/TextUtil.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Environment.h"

#include <string>

namespace
{
std::string LaunchUtf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}
}

corvane::Array<corvane::String*>* LaunchArguments::Arguments()
{
    return System::Environment::GetCommandLineArgs();
}

corvane::String* LaunchArguments::Joined()
{
    corvane::Array<corvane::String*>* arguments = Arguments();
    if (arguments->GetLength() == 0)
    {
        GameLog::Error(corvane::String::New(kNoArguments));
        return corvane::String::New("");
    }
    std::string joined;
    // The separator goes before each argument but the first: "a" and "b" give "a b".
    for (size_t i = 0; i < arguments->GetLength(); ++i)
        joined += (i > 0 ? kSeparator : "") + LaunchUtf8((*arguments)[i]);
    return corvane::String::New(joined.c_str());
}

LaunchArguments::Settings* LaunchArguments::Parse()
{
    Settings* settings = Settings::New();
    corvane::Array<corvane::String*>* arguments = Arguments();
    std::string marked;
    bool found = false;
    // The search stops at the first marked argument, wherever in it the marker stands; later
    // marked ones are ignored.
    for (size_t i = 0; i < arguments->GetLength() && !found; ++i)
    {
        marked = LaunchUtf8((*arguments)[i]);
        found = marked.find(kMarker) != std::string::npos;
    }
    if (!found)
    {
        GameLog::Error(corvane::String::New(
            (std::string(kNoMarked) + LaunchUtf8(Joined()) + kNoMarkedAfter + "no argument holds " + kMarker).c_str()));
        return settings;
    }
    // The marker holds an '=' itself, so it must go before the split: "--settings=a=1;b=2" becomes
    // "a=1;b=2". Left in, it would give the first part three pieces and have it skipped.
    for (size_t at = marked.find(kMarker); at != std::string::npos; at = marked.find(kMarker))
        marked.erase(at, std::char_traits<char>::length(kMarker));
    for (const std::string& part : TextUtil::Split(marked, ';'))
    {
        const std::vector<std::string> pieces = TextUtil::Split(part, '=');
        if (pieces.size() != 2)
        {
            GameLog::Warning(corvane::String::New((std::string(kBadPart) + part + kQuoteEnd).c_str()));
            continue;
        }
        corvane::String* key = corvane::String::New(pieces[0].c_str());
        if (settings->ContainsKey(key))
        {
            GameLog::Warning(corvane::String::New((std::string(kRepeatedKey) + pieces[0] + kQuoteEnd).c_str()));
            continue;
        }
        settings->Add(key, corvane::String::New(pieces[1].c_str()));
    }
    return settings;
}

corvane::String* LaunchArguments::Get(corvane::String* key)
{
    corvane::String* value = nullptr;
    // A null key goes straight to the error. With no marked argument, Parse logs its own error
    // before the one below.
    if (key != nullptr && Parse()->TryGetValue(key, &value))
        return value;
    GameLog::Error(corvane::String::New(
        (std::string(kMissingKey) + LaunchUtf8(key) + kMissingKeyMiddle + LaunchUtf8(Joined()) + kMissingKeyEnd)
            .c_str()));
    return corvane::String::New("");
}

CORVANE_DEFINE_CLASS(LaunchArguments, GameAssembly, "", "LaunchArguments",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Arguments),
                     CORVANE_METHOD(Joined), CORVANE_METHOD(Parse), CORVANE_METHOD(Get))

/*
 * Resolves text keys through one shared table, which SetTable replaces as a whole. Format builds
 * on Get, so a key without a translation is itself used as the format. Neither lets a missing
 * table or a bad format stop the caller: both log an error and return something that can be
 * displayed.
 */
#include "Game/Presentation/Localization.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
void LogError(const char* message, corvane::String* subject)
{
    KestrumEngine::Debug::LogError(corvane::String::Concat(corvane::String::New(message),
                                                           subject != nullptr ? subject : corvane::String::Empty()));
}
}

corvane::String* Localization::Get(corvane::String* key)
{
    if (table == nullptr)
    {
        LogError(kNoTableMessage, key);
        return key;
    }
    corvane::String* text = nullptr;
    // A null key skips the lookup and comes back as null.
    if (key != nullptr && table->TryGetValue(key, &text))
        return text;
    return key;
}

corvane::String* Localization::Format(corvane::String* key, corvane::Array<corvane::Object*>* arguments)
{
    corvane::String* text = Get(key);
    try
    {
        return corvane::String::Format(text, arguments);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Only format and argument errors are handled here; another script exception is passed on
        // unchanged by the bare throw.
        if (dynamic_cast<System::FormatException*>(thrown.GetException()) == nullptr &&
            dynamic_cast<System::ArgumentException*>(thrown.GetException()) == nullptr)
            throw;
        // Logs the looked-up text rather than the key, since the text is what failed to format.
        LogError(kFormatErrorMessage, text);
        return text;
    }
}

void Localization::SetTable(Table* texts)
{
    table = texts;
}

CORVANE_DEFINE_CLASS(LocalizeNotification, GameAssembly, "", "LocalizeNotification",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(Localization, GameAssembly, "", "Localization", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(table, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(language, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(LanguageChanged, corvane::kFieldPublic), CORVANE_METHOD(Get),
                     CORVANE_METHOD(Format), CORVANE_METHOD(SetTable), CORVANE_METHOD(get_Language),
                     CORVANE_METHOD(set_Language), CORVANE_METHOD(InstallKitHooks))

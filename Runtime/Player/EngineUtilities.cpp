/*
 * Answers small engine-wide questions for script code: the code of a language, the platform number
 * and the identifier of a shader property name. The platform number can be replaced for a while
 * through the shared s_PlatformOverride.
 */
#include "Runtime/Player/EngineUtilities.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

#include <iterator>
#include <string>

namespace
{
// Indexed by the language number, so the order must not change: 0 gives "af", 10 gives "en" and 39
// gives "vi".
constexpr const char* kLanguageCodes[] = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et", "fo", "fi",
    "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl",
    "pt", "ro", "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi",
};

constexpr int32_t kRuntimePlatformCode = 8;
}

const char* SystemLanguageToCode(int32_t language)
{
    if (language < 0 || language >= static_cast<int32_t>(std::size(kLanguageCodes)))
        return "";
    return kLanguageCodes[language];
}

namespace
{
// Only tests set it; -1 while none is in force.
int32_t s_PlatformOverride = -1;
}

int32_t GetRuntimePlatform()
{
    // Any negative override counts as none.
    return s_PlatformOverride >= 0 ? s_PlatformOverride : kRuntimePlatformCode;
}

// Remembers the value it replaces, so overrides can nest; they must end in reverse order of
// creation to restore correctly.
RuntimePlatformOverride::RuntimePlatformOverride(int32_t platform) : m_Previous(s_PlatformOverride)
{
    s_PlatformOverride = platform;
}

RuntimePlatformOverride::~RuntimePlatformOverride()
{
    s_PlatformOverride = m_Previous;
}

int32_t ScriptingStringToPropertyID(ScriptingStringPtr name)
{
    if (name == nullptr)
        return FastPropertyName::kNotInitialized;
    // Before start-up a name is only remembered by address, which a temporary cannot give.
    KS_ERROR_RETURN_IF(!AreShaderPropertyNamesRunning(), FastPropertyName::kNotInitialized,
                       "Shader property names are not available yet");
    // The named string keeps the characters alive while Init reads them.
    const std::string utf8 = ScriptingStringToStdString(name);
    FastPropertyName property;
    property.Init(utf8.c_str());
    return property.index;
}

#include "Platform/Corvane/System/Regex.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>

namespace System::Text::RegularExpressions
{
namespace
{
// Beyond this many distinct patterns a pattern is compiled for each match instead of kept.
constexpr size_t kMaxKeptPatterns = 256;

// The breadth-first matcher: its time is linear in the text and its recursion bounded by the
// pattern, so an outside text can neither stall the caller nor exhaust its stack. It refuses
// back-references, which no pattern of ours uses.
constexpr auto kSyntax = std::regex_constants::ECMAScript | std::regex_constants::__polynomial;

struct PatternCache
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const std::regex>> compiled;
};

PatternCache& Cache()
{
    static PatternCache cache;
    return cache;
}

std::shared_ptr<const std::regex> Compile(const std::string& pattern)
{
    try
    {
        return std::make_shared<const std::regex>(pattern, kSyntax);
    }
    catch (const std::regex_error& failure)
    {
        const std::string message = "Invalid pattern '" + pattern + "': " + failure.what();
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
    }
}

std::shared_ptr<const std::regex> CompiledFor(const std::string& pattern)
{
    PatternCache& cache = Cache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto found = cache.compiled.find(pattern);
        if (found != cache.compiled.end())
            return found->second;
    }
    std::shared_ptr<const std::regex> made = Compile(pattern);
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.compiled.size() < kMaxKeptPatterns)
        cache.compiled.emplace(pattern, made);
    return made;
}
}

Regex* Regex::New(corvane::String* pattern)
{
    if (pattern == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("pattern"));
    CompiledFor(pattern->ToUtf8());
    auto* made = static_cast<Regex*>(corvane::NewObject(corvane::ClassOf<Regex>()));
    made->m_Pattern = pattern;
    return made;
}

bool Regex::IsMatch(corvane::String* input)
{
    if (input == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("input"));
    const std::shared_ptr<const std::regex> compiled = CompiledFor(m_Pattern->ToUtf8());
    const std::string text = input->ToUtf8();
    return std::regex_search(text, *compiled);
}
}

CORVANE_DEFINE_CLASS(System::Text::RegularExpressions::Regex, corvane::CoreLibrary, "System.Text.RegularExpressions",
                     "Regex", corvane::kClassPublic, CORVANE_FIELD(m_Pattern, corvane::kFieldPrivate),
                     CORVANE_METHOD(IsMatch), CORVANE_METHOD(ToString))

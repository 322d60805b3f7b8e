/*
 * Turns keyword names into small indices and sets of them into bit masks, and back into text. One
 * name-ordered map holds the registry; lookups create it when it is missing and add unknown names
 * until it is full. Parsing cuts a text into names and enables the bit of each; the way back scans
 * the bits, looks up their names, then sorts and joins them.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

namespace
{
// Indices 0-31, in this order.
const char* const kBuiltinKeywords[] = {
    "SPOT",
    "DIRECTIONAL",
    "DIRECTIONAL_COOKIE",
    "POINT",
    "POINT_COOKIE",
    "SHADOWS_OFF",
    "SHADOWS_DEPTH",
    "SHADOWS_SCREEN",
    "SHADOWS_CUBE",
    "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES",
    "SHADOWS_NATIVE",
    "SHADOWS_SINGLE_CASCADE",
    "LIGHTMAP_OFF",
    "LIGHTMAP_ON",
    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE",
    "DYNAMICLIGHTMAP_OFF",
    "DYNAMICLIGHTMAP_ON",
    "FOG_LINEAR",
    "FOG_EXP",
    "FOG_EXP2",
    "_EMISSION",
    "VERTEXLIGHT_ON",
    "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON",
    "ENABLE_LOD_FADE",
    "KESTRUM_HDR_ON",
    "LOD_FADE_PERCENTAGE",
    "LOD_FADE_CROSSFADE",
    "ETC1_EXTERNAL_ALPHA",
};
// A built-in keyword's index is its position here, so inserting or reordering entries would shift
// the fixed indices; POINT, the fourth entry, is 3.
static_assert(std::size(kBuiltinKeywords) == 32);

// Name copies (label "Shader") to index, in byte-wise name order.
typedef std::map<const char*, int, CStringLess, stl_allocator<std::pair<const char* const, int>, MemoryLabel::Shader>>
    KeywordMap;

KeywordMap* s_Keywords = nullptr;

// Takes the map's size as the next index, which stays gap-free because entries are never removed
// singly: after the 32 built-ins the next name gets 32. The name must not be registered yet, as
// the copy made here is freed only through the map.
int RegisterKeyword(const char* name)
{
    const int index = static_cast<int>(s_Keywords->size());
    s_Keywords->emplace(DuplicateString(name, MemoryLabel::Shader), index);
    return index;
}

void InitializeKeywordsAtStartup(void*)
{
    InitShaderKeywords();
}

void CleanupKeywordsAtShutdown(void*)
{
    CleanupShaderKeywords();
}

const int s_KeywordsRegistered =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &InitializeKeywordsAtStartup, &CleanupKeywordsAtShutdown, 0, nullptr);
}

void InitShaderKeywords()
{
    if (s_Keywords != nullptr)
        return;
    s_Keywords = KS_NEW_ALIGNED(KeywordMap, MemoryLabel::Shader, 16)();
    for (const char* name : kBuiltinKeywords)
        RegisterKeyword(name);
}

void CleanupShaderKeywords()
{
    if (s_Keywords == nullptr)
        return;
    // The map's keys are bare pointers, so destroying it would not free the names; they go first,
    // while the map can still be walked.
    for (const auto& entry : *s_Keywords)
        KS_FREE(const_cast<char*>(entry.first), MemoryLabel::Shader);
    KS_DELETE(s_Keywords, MemoryLabel::Shader);
    s_Keywords = nullptr;
}

int GetShaderKeywordIndex(const char* name)
{
    if (s_Keywords == nullptr)
        InitShaderKeywords();
    const auto found = s_Keywords->find(name);
    if (found != s_Keywords->end())
        return found->second;
    // With 127 entries the new name still gets index 127, the last bit of the mask; with 128 the
    // name is refused.
    if (s_Keywords->size() < static_cast<size_t>(kMaxShaderKeywords))
        return RegisterKeyword(name);

    CoreString message(Format("Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\n"
                              "You will have to delete some shaders or make them use less keywords.\n"
                              "Keywords used in project now:",
                              kMaxShaderKeywords, name)
                           .c_str());
    for (const auto& entry : *s_Keywords)
    {
        message += ' ';
        message += entry.first;
    }
    LogSinkOnce(message, kLogModeError, 0);
    // Still a bit inside the mask, so callers can enable the result unchecked.
    return kMaxShaderKeywords - 1;
}

const char* GetShaderKeywordName(int index)
{
    if (s_Keywords == nullptr)
        InitShaderKeywords();
    // The map is ordered by name, so finding an index means walking it.
    for (const auto& entry : *s_Keywords)
    {
        if (entry.second == index)
            return entry.first;
    }
    return "";
}

ShaderKeywordMask ParseShaderKeywords(const char* text, size_t length)
{
    ShaderKeywordMask mask;
    if (length == 0)
        return mask;

    // Each name is copied out with a terminating zero; short texts (the usual case) use the stack.
    constexpr size_t kStackBufferSize = 2000;
    char stackBuffer[kStackBufferSize];
    char* buffer = stackBuffer;
    // The heap buffer has room for the whole text as one name plus its zero. A length of 1983
    // still uses the stack, 1984 does not.
    if (length + 16 >= kStackBufferSize)
        buffer = static_cast<char*>(KS_MALLOC(length + 1, MemoryLabel::TempAlloc));

    size_t start = 0;
    while (start < length)
    {
        const void* space = memchr(text + start, ' ', length - start);
        const size_t end = space != nullptr ? static_cast<size_t>(static_cast<const char*>(space) - text) : length;
        if (end > start)
        {
            memcpy(buffer, text + start, end - start);
            buffer[end - start] = '\0';
            mask.Enable(GetShaderKeywordIndex(buffer));
        }
        // Steps over the separator. "SPOT  POINT" (11 characters, two spaces) gives the pieces
        // 0-4, the empty 5-5 and 6-11; then start is 12 and the loop ends with bits 0 and 3 set.
        start = end + 1;
    }

    if (buffer != stackBuffer)
        KS_FREE(buffer, MemoryLabel::TempAlloc);
    return mask;
}

int CountShaderKeywords(const ShaderKeywordMask& mask)
{
    return mask.Count();
}

void GetShaderKeywordNames(const ShaderKeywordMask& mask, std::vector<CoreString>& names)
{
    names.clear();
    names.reserve(static_cast<size_t>(CountShaderKeywords(mask)));
    for (int index = 0; index < kMaxShaderKeywords; ++index)
    {
        if (mask.IsEnabled(index))
            names.emplace_back(GetShaderKeywordName(index));
    }
    // Bits come in index order, which for later keywords depends on who asked first; sorting makes
    // the result depend on the names alone.
    std::sort(names.begin(), names.end(),
              [](const CoreString& a, const CoreString& b) { return strcmp(a.c_str(), b.c_str()) < 0; });
}

CoreString JoinShaderKeywordNames(const std::vector<CoreString>& names)
{
    // Sized once: the names plus one separator between them.
    size_t length = 0;
    // Both loops add a separator only once something precedes it, so the bytes written match the
    // size: FOG_EXP and SPOT give 7 + 1 + 4 = 12.
    for (const CoreString& name : names)
        length += name.size() + (length != 0 ? 1 : 0);
    CoreString joined;
    joined.resize(length);
    size_t position = 0;
    for (const CoreString& name : names)
    {
        if (position != 0)
            joined.data()[position++] = ' ';
        memcpy(joined.data() + position, name.data(), name.size());
        position += name.size();
    }
    return joined;
}

CoreString GetShaderKeywordString(const ShaderKeywordMask& mask)
{
    std::vector<CoreString> names;
    GetShaderKeywordNames(mask, names);
    return JoinShaderKeywordNames(names);
}

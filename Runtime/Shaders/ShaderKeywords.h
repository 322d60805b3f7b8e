#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>
#include <vector>

// Shader variants are selected by keywords. Every keyword name gets a small index once, through
// one process-wide registry; keyword sets are 128-bit masks. The first 32 indices are fixed (the
// render code sets light, shadow, lightmap and fog keywords by index); later names get the next
// index in the order code first asks for them.
constexpr int kMaxShaderKeywords = 128;

// Keyword index i is bit (i mod 64) of word (i div 64).
struct ShaderKeywordMask
{
    uint64_t words[2] = {0, 0};

    void Enable(int index) { words[index >> 6] |= uint64_t(1) << (index & 63); }
    void Disable(int index) { words[index >> 6] &= ~(uint64_t(1) << (index & 63)); }
    bool IsEnabled(int index) const { return (words[index >> 6] & (uint64_t(1) << (index & 63))) != 0; }
    int Count() const { return __builtin_popcountll(words[0]) + __builtin_popcountll(words[1]); }
    bool operator==(const ShaderKeywordMask& other) const = default;
};

// Creates the registry with the 32 built-in keywords; nothing when it exists.
void InitShaderKeywords();
// Frees the registry and every name copy.
void CleanupShaderKeywords();

// The index of the keyword, registering it when new (creating the registry first when needed).
// Past 128 keywords the name is not registered: an error listing the registered keywords is
// logged once and 127 is returned.
int GetShaderKeywordIndex(const char* name);

// The name registered with the index, "" when none has it (creating the registry when needed).
const char* GetShaderKeywordName(int index);

// The mask of the space-separated names in the text, registering new ones. Only the space
// character separates; empty pieces are skipped.
ShaderKeywordMask ParseShaderKeywords(const char* text, size_t length);
inline ShaderKeywordMask ParseShaderKeywords(const CoreString& text)
{
    return ParseShaderKeywords(text.c_str(), text.size());
}

int CountShaderKeywords(const ShaderKeywordMask& mask);
// The names of the set bits, sorted byte-wise; a bit without a name gives "".
void GetShaderKeywordNames(const ShaderKeywordMask& mask, std::vector<CoreString>& names);
// The names joined by single spaces.
CoreString JoinShaderKeywordNames(const std::vector<CoreString>& names);
// The sorted names of the set bits joined by single spaces; "" for an empty mask.
CoreString GetShaderKeywordString(const ShaderKeywordMask& mask);

#pragma once

#include <cstdint>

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

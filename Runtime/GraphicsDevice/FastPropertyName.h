#pragma once

#include <cstdint>

// A shader property name as an index, assigned once per name text for the life of the process.
// -1: not initialised. Top bits 01, 10, 11: the built-in vector, matrix or texture-environment
// parameter whose position is in the low 30 bits. Top bits 00: the position of the name in the
// registry of every other name, in registration order. Registered indices depend on that order and
// are never stored in files.
class FastPropertyName
{
public:
    static constexpr int32_t kNotInitialized = -1;
    static constexpr uint32_t kBuiltinVectorBits = 0x40000000u;
    static constexpr uint32_t kBuiltinMatrixBits = 0x80000000u;
    static constexpr uint32_t kBuiltinTexEnvBits = 0xC0000000u;
    static constexpr uint32_t kKindMask = 0xC0000000u;
    static constexpr uint32_t kPositionMask = 0x3FFFFFFFu;

    constexpr FastPropertyName() : index(kNotInitialized) {}
    explicit constexpr FastPropertyName(int32_t inIndex) : index(inIndex) {}

    // Sets the index of the name. Before the registry starts (static initialisers) the name is
    // only remembered and resolved at start-up, so it must be a text that lives for the whole
    // process, and so must this variable; the index stays as it is until then. Any thread.
    void Init(const char* name);
    // The index of the name, registering it when it is new (-1 while the registry is not running).
    static int32_t LookupOrRegister(const char* name);
    // The property of the name, registered when it is new.
    static FastPropertyName Named(const char* name) { return FastPropertyName(LookupOrRegister(name)); }
    // The index of a registered name whose PropertyNameHash is the hash (the last in byte-wise name
    // order when several are); -1 when none is.
    static int32_t FindIndexByHash(uint32_t hash);
    // The name text of the index; "<noninit>" for -1, an index out of range or a registry that is
    // not running.
    const char* GetName() const;

    bool IsBuiltin() const { return index != kNotInitialized && (static_cast<uint32_t>(index) & kKindMask) != 0; }
    bool operator==(const FastPropertyName& other) const = default;

    int32_t index;
};

// The start-up and clean-up of the registry, run as a runtime-initialisation entry: start-up builds
// the built-in name tables, creates the registry and resolves every name declared before it;
// clean-up frees the registry and the built-in tables. Start-up while running does nothing.
void InitializeShaderPropertyNames();
// CRC-32 of the name's bytes (as zlib computes it) masked with 0x0FFFFFFF: what animation curves
// store instead of a property name.
uint32_t PropertyNameHash(const char* name);
// The names the texture and rendering code use for the hash and its reverse lookup: the identifier
// of the registered name with the hash (-1 when none) is stored and returned.
inline uint32_t GetPropertyNameHash(const char* name)
{
    return PropertyNameHash(name);
}
inline int32_t PropertyIDFromNameHash(FastPropertyName& identifier, uint32_t hash)
{
    identifier.index = FastPropertyName::FindIndexByHash(hash);
    return identifier.index;
}
void CleanupShaderPropertyNames();
// Whether names given to FastPropertyName::Init now get their index at once.
bool AreShaderPropertyNamesRunning();

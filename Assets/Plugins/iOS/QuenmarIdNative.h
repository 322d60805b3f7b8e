#pragma once

// The install identifier kept in the keychain item "quenmarid" (its account attribute), so that it
// outlives a reinstall. The identifier logs the installation in: no log line carries it.

// The stored identifier, or a new UUID text stored first. Null when the keychain cannot be read
// (a stored identifier is never replaced then) or the new one could not be stored. The caller
// frees the text with free().
extern "C" char* GetQuenmarId();
// Stores the identifier the backend handed out; the same text writes nothing, null is refused.
extern "C" void SetLinkedQuenmarId(const char* identifier);

inline constexpr char kQuenmarIdItem[] = "quenmarid";
inline constexpr char kQuenmarIdFound[] = "QUENMARID: stored id read";
inline constexpr char kQuenmarIdGenerated[] = "QUENMARID: Generating new id";
inline constexpr char kQuenmarIdSaveFailed[] = "QUENMARID: failed to save id to keychain";
inline constexpr char kQuenmarIdLinkedSaveFailed[] = "QUENMARID: failed to save linked id to keychain";
inline constexpr char kQuenmarIdReadFailed[] = "QUENMARID: failed to read id from keychain";

#pragma once

#include "Game/Base/SaveData/IKeyValueBackend.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// The back end over the engine's persistent preferences. Reads always ask the preferences; a
// cache of the last value known to be stored under each key skips unchanged writes, and a save
// reaches the preferences only after something changed. Booleans are stored as the ints 0 and 1.
class PlayerPrefsBackend : public IKeyValueBackend
{
    CORVANE_CLASS(PlayerPrefsBackend, IKeyValueBackend)

    static PlayerPrefsBackend* New();

    int32_t GetInt(corvane::String* key, int32_t defaultValue) override;
    float GetFloat(corvane::String* key, float defaultValue) override;
    corvane::String* GetString(corvane::String* key, corvane::String* defaultValue) override;
    bool GetBool(corvane::String* key, bool defaultValue) override;
    // Each writes when the value differs from the cached one, or when the preferences no longer
    // hold the cached value (other code deleted or replaced it), and caches it once the
    // preferences took it; a refused write raises the preferences' error and caches nothing.
    void SetInt(corvane::String* key, int32_t value) override;
    void SetFloat(corvane::String* key, float value) override;
    void SetString(corvane::String* key, corvane::String* value) override;
    void SetBool(corvane::String* key, bool value) override;
    // Always deletes in the preferences; a change when the key was there.
    void DeleteKey(corvane::String* key) override;
    bool HasKey(corvane::String* key) override;
    // Saves the preferences when anything changed since the last save that succeeded: a failed
    // save (false, logged by the preferences) keeps its changes counted, so the next one retries.
    bool Save() override;
    // A span of one update for the preferences' own timed write-out.
    void BeginUpdate() override;
    void EndUpdate() override;

    int32_t get_ChangeCount() { return m_ChangeCount; }

private:
    // Caches a value read, unless the key already has an entry. Called only when the read proves
    // the key is stored: a default answered for an absent key is never cached, so a later write
    // of that same value still reaches the preferences.
    void CacheIfAbsent(corvane::String* key, corvane::Object* value);
    // Whether the value differs from the cached one (by its own kind), or the preferences no
    // longer hold what is cached; true when nothing is cached.
    bool NeedsWrite(corvane::String* key, corvane::Object* value);
    // Whether the preferences still hold the value under the key, as its own kind.
    static bool StillStored(corvane::String* key, corvane::Object* value);
    // After the preferences took the value: the cache holds it and one change is counted.
    void Remember(corvane::String* key, corvane::Object* value);

    int32_t m_ChangeCount = 0;
    System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>* m_Cache = nullptr;
};

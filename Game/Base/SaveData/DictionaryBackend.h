#pragma once

#include "Game/Base/SaveData/IKeyValueBackend.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// A back end over a dictionary in memory, shared with whoever handed it in; nothing is ever
// persisted. Getters convert what is stored by the class library's general conversion and answer
// the default when the key is missing or the value does not convert; a stored null converts to
// 0, false or the empty text.
class DictionaryBackend : public IKeyValueBackend
{
    CORVANE_CLASS(DictionaryBackend, IKeyValueBackend)

    using Entries = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    static DictionaryBackend* New(Entries* entries);

    int32_t GetInt(corvane::String* key, int32_t defaultValue) override;
    float GetFloat(corvane::String* key, float defaultValue) override;
    corvane::String* GetString(corvane::String* key, corvane::String* defaultValue) override;
    bool GetBool(corvane::String* key, bool defaultValue) override;
    void SetInt(corvane::String* key, int32_t value) override;
    void SetFloat(corvane::String* key, float value) override;
    void SetString(corvane::String* key, corvane::String* value) override;
    void SetBool(corvane::String* key, bool value) override;
    void DeleteKey(corvane::String* key) override;
    bool HasKey(corvane::String* key) override;
    bool Save() override { return true; }

    Entries* get_Entries() { return m_Entries; }

protected:
    Entries* CheckedEntries();

    Entries* m_Entries = nullptr;
};

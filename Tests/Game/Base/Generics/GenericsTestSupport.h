#pragma once

#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Tests/Support/GameFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane
{
class String;
}

namespace GenericsFixtures
{
corvane::Assembly& GenericsTestsAssembly();

// Members out of declaration order, so that ascending value order shows.
enum class Fruit : int32_t
{
    Cherry = 2,
    Apple = 0,
    Banana = 1,
};
CORVANE_DECLARE_ENUM(Fruit)

enum class Colour : int32_t
{
    Red = 0,
    Green = 5,
    Blue = 9,
};
CORVANE_DECLARE_ENUM(Colour)

// An object whose text is given, null included.
class Labelled : public corvane::Object
{
    CORVANE_CLASS(Labelled, corvane::Object)
    static Labelled* New(corvane::String* label);
    corvane::String* ToString() { return m_Label; }
    corvane::String* m_Label = nullptr;
};

// A stored record of two fields.
class Balance : public corvane::Object
{
    CORVANE_CLASS(Balance, corvane::Object)
    static Balance* New(int32_t amount);
    static auto PersistedFields()
    {
        return std::tuple{Persist("Amount", &Balance::m_Amount), Persist("Label", &Balance::m_Label)};
    }
    int32_t m_Amount = 0;
    corvane::String* m_Label = nullptr;
};

// A dictionary back end that notes every read, write and delete ("get k", "set k=v", "delete k").
class JournalBackend : public DictionaryBackend
{
    CORVANE_CLASS(JournalBackend, DictionaryBackend)
    static JournalBackend* New();
    static inline std::vector<std::string> s_Journal;

    int32_t GetInt(corvane::String* key, int32_t defaultValue) override;
    float GetFloat(corvane::String* key, float defaultValue) override;
    corvane::String* GetString(corvane::String* key, corvane::String* defaultValue) override;
    bool GetBool(corvane::String* key, bool defaultValue) override;
    void SetInt(corvane::String* key, int32_t value) override;
    void SetFloat(corvane::String* key, float value) override;
    void SetString(corvane::String* key, corvane::String* value) override;
    void SetBool(corvane::String* key, bool value) override;
    void DeleteKey(corvane::String* key) override;
    bool Save() override;
};
}

namespace kestrum::test
{
corvane::String* Text(const char* text);
std::string Utf8(corvane::String* text);

// A game fixture that counts the warnings and errors logged since the last call of Mark.
class GenericsTest : public GameFixture
{
protected:
    void SetUp() override;
    void Mark();
    // A store over a new journal back end; the journal starts empty.
    KeyValueStore* NewJournalStore();
    // The journal's entries since the last call, then it starts empty again.
    static std::vector<std::string> TakeJournal();
    // Every key the store's (dictionary) back end holds.
    static std::vector<std::string> StoredKeys(KeyValueStore* store);
    std::vector<std::string> WarningsSinceMark() const;
    std::vector<std::string> ErrorsSinceMark() const;

private:
    size_t m_Mark = 0;
};
}

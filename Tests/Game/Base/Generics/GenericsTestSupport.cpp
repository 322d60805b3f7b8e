/*
 * Supplies what the generics tests share: enums and small classes registered with the script type
 * system, string conversions, and a fixture that reads the game log and builds stores.
 * JournalBackend notes a keyed call in a static journal before passing it to DictionaryBackend, so
 * tests can check the order of calls as well as the stored data. All its instances write to that
 * one journal, which NewJournalStore clears and TakeJournal empties. Mark remembers the length of
 * the log, and the warning and error queries return only what came later.
 */
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>

namespace GenericsFixtures
{
// The types defined here all register in this assembly under the namespace "Tests", which is where
// the "Tests.Fruit" in a parse warning comes from.
CORVANE_ASSEMBLY(GenericsTestsAssembly, "GameGenericsTests.dll")

CORVANE_DEFINE_ENUM(Fruit, GenericsTestsAssembly, "Tests", "Fruit", corvane::kClassPublic, CORVANE_ENUM_VALUE(Apple),
                    CORVANE_ENUM_VALUE(Banana), CORVANE_ENUM_VALUE(Cherry))
CORVANE_DEFINE_ENUM(Colour, GenericsTestsAssembly, "Tests", "Colour", corvane::kClassPublic, CORVANE_ENUM_VALUE(Blue),
                    CORVANE_ENUM_VALUE(Red), CORVANE_ENUM_VALUE(Green))

Labelled* Labelled::New(corvane::String* label)
{
    // Goes through the runtime's NewObject so that the object carries its script class. A null
    // label is allowed, and ToString then returns null.
    auto* made = static_cast<Labelled*>(corvane::NewObject(corvane::ClassOf<Labelled>()));
    made->m_Label = label;
    return made;
}
}

namespace GenericsFixtures
{
Balance* Balance::New(int32_t amount)
{
    auto* made = static_cast<Balance*>(corvane::NewObject(corvane::ClassOf<Balance>()));
    made->m_Amount = amount;
    return made;
}

JournalBackend* JournalBackend::New()
{
    auto* made = static_cast<JournalBackend*>(corvane::NewObject(corvane::ClassOf<JournalBackend>()));
    made->m_Entries = Entries::New();
    return made;
}

namespace
{
// An empty value leaves out the equals sign, so storing an empty string reads "set k", while
// SetString passes a null one as "<null>". The key is dereferenced and must not be null.
void Note(const char* what, corvane::String* key, const std::string& value = "")
{
    JournalBackend::s_Journal.push_back(std::string(what) + " " + key->ToUtf8() + (value.empty() ? "" : "=" + value));
}
}

int32_t JournalBackend::GetInt(corvane::String* key, int32_t defaultValue)
{
    Note("get", key);
    return DictionaryBackend::GetInt(key, defaultValue);
}
float JournalBackend::GetFloat(corvane::String* key, float defaultValue)
{
    Note("get", key);
    return DictionaryBackend::GetFloat(key, defaultValue);
}
corvane::String* JournalBackend::GetString(corvane::String* key, corvane::String* defaultValue)
{
    Note("get", key);
    return DictionaryBackend::GetString(key, defaultValue);
}
bool JournalBackend::GetBool(corvane::String* key, bool defaultValue)
{
    Note("get", key);
    return DictionaryBackend::GetBool(key, defaultValue);
}
void JournalBackend::SetInt(corvane::String* key, int32_t value)
{
    Note("set", key, std::to_string(value));
    DictionaryBackend::SetInt(key, value);
}
void JournalBackend::SetFloat(corvane::String* key, float value)
{
    // std::to_string writes six decimals, so 1.5 is noted as "1.500000", and expected journals
    // must spell it that way.
    Note("set", key, std::to_string(value));
    DictionaryBackend::SetFloat(key, value);
}
void JournalBackend::SetString(corvane::String* key, corvane::String* value)
{
    Note("set", key, value != nullptr ? value->ToUtf8() : "<null>");
    DictionaryBackend::SetString(key, value);
}
void JournalBackend::SetBool(corvane::String* key, bool value)
{
    Note("set", key, value ? "true" : "false");
    DictionaryBackend::SetBool(key, value);
}
void JournalBackend::DeleteKey(corvane::String* key)
{
    Note("delete", key);
    DictionaryBackend::DeleteKey(key);
}
bool JournalBackend::Save()
{
    // Reports success without calling the base class, so a save leaves its trace in the journal
    // alone.
    s_Journal.push_back("save");
    return true;
}
}

CORVANE_DEFINE_CLASS(GenericsFixtures::Balance, GenericsFixtures::GenericsTestsAssembly, "Tests", "Balance",
                     corvane::kClassPublic, CORVANE_FIELD(m_Amount, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Label, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GenericsFixtures::JournalBackend, GenericsFixtures::GenericsTestsAssembly, "Tests",
                     "JournalBackend", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(GenericsFixtures::Labelled, GenericsFixtures::GenericsTestsAssembly, "Tests", "Labelled",
                     corvane::kClassPublic, CORVANE_FIELD(m_Label, corvane::kFieldPrivate), CORVANE_METHOD(ToString))

namespace kestrum::test
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string("<null>");
}

void GenericsTest::SetUp()
{
    GameFixture::SetUp();
    // Marking last keeps whatever the base set-up logged out of the counts, so a test can ask for
    // warnings without calling Mark itself.
    Mark();
}

KeyValueStore* GenericsTest::NewJournalStore()
{
    // The journal is static and outlives a test; entries left by an earlier store would otherwise
    // head the next TakeJournal.
    GenericsFixtures::JournalBackend::s_Journal.clear();
    return KeyValueStore::New(GenericsFixtures::JournalBackend::New());
}

std::vector<std::string> GenericsTest::TakeJournal()
{
    std::vector<std::string> journal;
    // The swap hands the entries over and leaves the static journal empty in one step, without
    // copying a string.
    journal.swap(GenericsFixtures::JournalBackend::s_Journal);
    return journal;
}

std::vector<std::string> GenericsTest::StoredKeys(KeyValueStore* store)
{
    std::vector<std::string> keys;
    // The cast is unchecked: the active back end has to be a DictionaryBackend or derive from it,
    // as JournalBackend does.
    auto* backend = static_cast<DictionaryBackend*>(store->get_ActiveBackend());
    for (corvane::String* key : backend->get_Entries()->get_Keys())
        keys.push_back(key->ToUtf8());
    // Sorted so that expectations need not depend on the dictionary's own order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void GenericsTest::Mark()
{
    // The mark is an index. With 5 entries logged it becomes 5, and the next entry, at index 5, is
    // the first to count.
    m_Mark = m_Log->Entries().size();
}

namespace
{
// An entry is taken when it shares at least one bit with mode. If the log holds no more than mark
// entries, the loop does not run and the result is empty.
std::vector<std::string> MessagesSince(const LogEntryRecorder& log, size_t mark, int32_t mode)
{
    std::vector<std::string> found;
    const auto entries = log.Entries();
    for (size_t i = mark; i < entries.size(); ++i)
    {
        if ((entries[i].mode & mode) != 0)
            found.push_back(entries[i].message);
    }
    return found;
}
}

std::vector<std::string> GenericsTest::WarningsSinceMark() const
{
    return MessagesSince(*m_Log, m_Mark, kLogModeWarning);
}

std::vector<std::string> GenericsTest::ErrorsSinceMark() const
{
    // Either bit is enough, and an entry that has both is still returned once.
    return MessagesSince(*m_Log, m_Mark, kLogModeError | kLogModeScriptingError);
}
}

/*
 * Supplies the types and the fixture that the generics tests share: two enums, a class with a
 * chosen text, string conversions and a view of the log. Mark remembers a position in the log, and
 * the queries return only the matching messages written after it.
 */
#include "Tests/Game/Generics/GenericsTestSupport.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

namespace GenericsFixtures
{
CORVANE_ASSEMBLY(GenericsTestsAssembly, "GameGenericsTests.dll")

CORVANE_DEFINE_ENUM(Fruit, GenericsTestsAssembly, "Tests", "Fruit", corvane::kClassPublic, CORVANE_ENUM_VALUE(Apple),
                    CORVANE_ENUM_VALUE(Banana), CORVANE_ENUM_VALUE(Cherry))
CORVANE_DEFINE_ENUM(Colour, GenericsTestsAssembly, "Tests", "Colour", corvane::kClassPublic, CORVANE_ENUM_VALUE(Blue),
                    CORVANE_ENUM_VALUE(Red), CORVANE_ENUM_VALUE(Green))

Labelled* Labelled::New(corvane::String* label)
{
    auto* made = static_cast<Labelled*>(corvane::NewObject(corvane::ClassOf<Labelled>()));
    // A null label is kept as it is, and ToString then returns null.
    made->m_Label = label;
    return made;
}
}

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
    // Comes after the base setup, so messages logged during it are not counted.
    Mark();
}

void GenericsTest::Mark()
{
    // The entry count is also the index of the next entry: with 3 entries, reading starts at index
    // 3.
    m_Mark = m_Log->Entries().size();
}

namespace
{
std::vector<std::string> MessagesSince(const LogEntryRecorder& log, size_t mark, int32_t mode)
{
    std::vector<std::string> found;
    const auto entries = log.Entries();
    for (size_t i = mark; i < entries.size(); ++i)
    {
        // One bit in common is enough, so a mask can combine several kinds, as the error query
        // does.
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
    return MessagesSince(*m_Log, m_Mark, kLogModeError | kLogModeScriptingError);
}
}

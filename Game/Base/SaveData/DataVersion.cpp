/*
 * Keeps a version as an array of non-negative integer parts, made from dotted text or from a ready
 * array, and compares such versions. Ordering treats missing trailing parts as zeros, while
 * equality and hash go by the exact parts: "1.2" and "1.2.0" compare as 0 but are not equal.
 * Versions without usable input share one static array, which IsZero recognizes by its address.
 */
#include "Game/Base/SaveData/DataVersion.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/CollectionErrors.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <string>
#include <vector>

corvane::Array<int32_t>* DataVersion::ZeroParts()
{
    // Made on first use and then shared by many versions, so its element must not be written to.
    if (s_ZeroParts == nullptr)
        s_ZeroParts = corvane::Array<int32_t>::New(1);
    return s_ZeroParts;
}

DataVersion* DataVersion::New(corvane::String* text)
{
    auto* version = static_cast<DataVersion*>(corvane::NewObject(corvane::ClassOf<DataVersion>()));
    version->Parse(text != nullptr ? text : corvane::String::Empty());
    return version;
}

DataVersion* DataVersion::FromParts(corvane::Array<int32_t>* parts)
{
    if (parts != nullptr)
    {
        for (int32_t part : *parts)
        {
            if (part < 0)
                System::Collections::Generic::detail::RaiseArgumentOutOfRange("parts",
                                                                              "A version part cannot be negative.");
        }
    }
    auto* version = static_cast<DataVersion*>(corvane::NewObject(corvane::ClassOf<DataVersion>()));
    // The caller's array is kept, not copied; changing it later changes the version and bypasses
    // the check above.
    version->m_Parts = parts != nullptr ? parts : ZeroParts();
    return version;
}

void DataVersion::Parse(corvane::String* text)
{
    const std::string utf8 = text != nullptr ? text->ToUtf8() : std::string();
    // Starting with one empty piece keeps front and back valid for empty text.
    std::vector<std::string> pieces(1);
    for (char c : utf8)
    {
        if (c == '.')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    // Only the first piece decides this: "" and ".5" both become the shared zero version.
    if (pieces.front().empty())
    {
        m_Parts = ZeroParts();
        return;
    }
    m_Parts = corvane::Array<int32_t>::New(static_cast<int64_t>(pieces.size()));
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // A negative part is refused like any piece that is no version number: it would make
        // "0.-4" equal to "0" but smaller than "0.0".
        int32_t part = 0;
        // An unreadable piece counts as 0 and keeps its place, so "1.x.3" becomes 1.0.3.
        if (!System::Int32::TryParse(corvane::String::New(pieces[i].c_str()), part) || part < 0)
            part = 0;
        m_Parts->UncheckedAt(i) = part;
    }
}

corvane::String* DataVersion::ToString()
{
    std::string text;
    for (size_t i = 0; i < m_Parts->GetLength(); ++i)
    {
        if (i > 0)
            text += '.';
        text += std::to_string(m_Parts->UncheckedAt(i));
    }
    return corvane::String::New(text.c_str());
}

bool DataVersion::Equals(corvane::Object* other)
{
    if (other == nullptr || &other->GetClass() != &GetClass())
        return false;
    auto* version = static_cast<DataVersion*>(other);
    if (version->m_Parts->GetLength() != m_Parts->GetLength())
        return false;
    for (size_t i = 0; i < m_Parts->GetLength(); ++i)
    {
        if (version->m_Parts->UncheckedAt(i) != m_Parts->UncheckedAt(i))
            return false;
    }
    return true;
}

int32_t DataVersion::GetHashCode()
{
    // Unsigned arithmetic wraps on overflow. For 1.2 the steps are 17 * 31 + 1 = 528 and 528 * 31
    // + 2 = 16370.
    uint32_t hash = 17;
    for (size_t i = 0; i < m_Parts->GetLength(); ++i)
        hash = hash * 31u + static_cast<uint32_t>(m_Parts->UncheckedAt(i));
    return static_cast<int32_t>(hash);
}

int32_t DataVersion::CompareTo(corvane::Object* other)
{
    if (other == this)
        return 0;
    if (other == nullptr)
        return 1;
    if (&other->GetClass() != &GetClass())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                "A data version compares only with another data version.");
    corvane::Array<int32_t>* mine = m_Parts;
    corvane::Array<int32_t>* theirs = static_cast<DataVersion*>(other)->m_Parts;
    const size_t shared = std::min(mine->GetLength(), theirs->GetLength());
    for (size_t i = 0; i < shared; ++i)
    {
        if (mine->UncheckedAt(i) != theirs->UncheckedAt(i))
            return mine->UncheckedAt(i) > theirs->UncheckedAt(i) ? 1 : -1;
    }
    // With equal lengths this picks theirs, and the loop below has nothing left to visit.
    corvane::Array<int32_t>* longer = mine->GetLength() > shared ? mine : theirs;
    for (size_t i = shared; i < longer->GetLength(); ++i)
    {
        if (longer->UncheckedAt(i) > 0)
            return longer == mine ? 1 : -1;
    }
    return 0;
}

int32_t DataVersion::Compare(corvane::String* first, corvane::String* second)
{
    // Null text counts as empty and so as the zero version.
    return New(first)->CompareTo(New(second));
}

bool DataVersion::IsZero()
{
    // The text "0" gets an array of its own and gives false. The null test keeps a version without
    // parts from matching before the shared array exists.
    return m_Parts == s_ZeroParts && s_ZeroParts != nullptr;
}

CORVANE_DEFINE_CLASS(DataVersion, GameAssembly, "", "DataVersion", corvane::kClassPublic,
                     CORVANE_FIELD(m_Parts, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_ZeroParts, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(DataUpgradeStep, GameAssembly, "", "DataUpgradeStep",
                     corvane::kClassPublic | corvane::kClassAbstract)

/*
 * Remembers finished transactions as directories whose mere existence is the record. Record and
 * HasRecordOf both go through RecordPath, which turns an id into a name by HashName, so the two
 * agree only as long as that mapping stays the same. ShortForm is separate and serves log messages
 * alone.
 */
#include "Game/Model/Purchasing/Core/PurchaseTransactionLog.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/Directory.h"
#include "Platform/Corvane/System/IO/Path.h"
#include "ScriptAPI/Logging/Logger.h"

PurchaseTransactionLog* PurchaseTransactionLog::New(KestrumEngine::Logger* logger, corvane::String* persistentDataPath)
{
    auto* made = static_cast<PurchaseTransactionLog*>(corvane::NewObject(corvane::ClassOf<PurchaseTransactionLog>()));
    made->m_Logger = logger;
    // A null path becomes the empty text, which leaves the relative folder
    // Purchasing/Transactions.
    corvane::String* base = persistentDataPath != nullptr ? persistentDataPath : corvane::String::New("");
    made->m_Directory = System::IO::Path::Combine(System::IO::Path::Combine(base, corvane::String::New("Purchasing")),
                                                  corvane::String::New("Transactions"));
    return made;
}

std::string PurchaseTransactionLog::HashName(corvane::String* transactionId)
{
    uint64_t hash = kHashStart;
    const char16_t* units = corvane::Required(transactionId).GetChars();
    // Each unit is added before the multiplication, so the order of units counts, and overflow
    // wraps modulo 2 to the 64th. Changing a constant or this step would give known ids new names,
    // and their transactions would be taken for new ones.
    for (int32_t i = 0; i < transactionId->GetLength(); ++i)
        hash = (hash + units[i]) * kHashFactor;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name;
    for (int byte = 0; byte < 8; ++byte)
    {
        // A hash of 0x1122334455667788 becomes "8877665544332211".
        const auto value = static_cast<unsigned>((hash >> (8 * byte)) & 0xFF);
        name.push_back(kDigits[value >> 4]);
        name.push_back(kDigits[value & 0xF]);
    }
    return name;
}

std::string PurchaseTransactionLog::ShortForm(corvane::String* transactionId)
{
    if (transactionId == nullptr)
        return "(none)";
    const int32_t length = transactionId->GetLength();
    // An id of eight units, "12345678", gives "...5678"; one of four units or fewer is shown
    // whole.
    const int32_t kept = length < 4 ? length : 4;
    corvane::String* tail =
        corvane::String::NewUtf16(transactionId->GetChars() + (length - kept), static_cast<size_t>(kept));
    return "..." + tail->ToUtf8();
}

corvane::String* PurchaseTransactionLog::RecordPath(corvane::String* transactionId)
{
    const std::string name = HashName(transactionId);
    // The name is always sixteen hexadecimal digits, so characters in the id, such as a slash,
    // cannot affect the path.
    return System::IO::Path::Combine(m_Directory, corvane::String::New(name.data(), name.size()));
}

bool PurchaseTransactionLog::HasRecordOf(corvane::String* transactionId)
{
    // The empty check comes first because HashName raises on null.
    return !corvane::String::IsNullOrEmpty(transactionId) && System::IO::Directory::Exists(RecordPath(transactionId));
}

void PurchaseTransactionLog::Record(corvane::String* transactionId)
{
    if (corvane::String::IsNullOrEmpty(transactionId))
        return;
    try
    {
        // Creating a directory that already exists is no error, so recording an id twice is
        // harmless.
        System::IO::Directory::CreateDirectory(RecordPath(transactionId));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The id itself stays out of the log: it names a purchase of the player.
        corvane::String* reason = thrown.GetException()->get_Message();
        const std::string message =
            "Could not record a transaction: " + (reason != nullptr ? reason->ToUtf8() : std::string());
        if (m_Logger != nullptr)
            m_Logger->Log(KestrumEngine::LogType::Error, corvane::String::New(message.data(), message.size()));
    }
}

CORVANE_DEFINE_CLASS(PurchaseTransactionLog, GameAssembly, "", "PurchaseTransactionLog", corvane::kClassPublic,
                     CORVANE_FIELD(m_Logger, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Directory, corvane::kFieldPrivate), CORVANE_METHOD(HasRecordOf),
                     CORVANE_METHOD(Record))

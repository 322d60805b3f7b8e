#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

#include <cstdint>
#include <string>

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Logger;
}

// Which store transactions the game has already taken, across launches: one empty directory per
// transaction, named by a hash of its id, under the persistent data path. Names only; nothing is
// read and nothing is ever deleted.
class PurchaseTransactionLog : public corvane::Object
{
    CORVANE_CLASS(PurchaseTransactionLog, corvane::Object)

    static constexpr uint64_t kHashStart = 3074457345618258791ull;
    static constexpr uint64_t kHashFactor = 3074457345618258799ull;

    // Touches no file.
    static PurchaseTransactionLog* New(KestrumEngine::Logger* logger, corvane::String* persistentDataPath);

    // False for a null or empty id, and when no directory is at the id's record path.
    bool HasRecordOf(corvane::String* transactionId);
    // Makes the id's directory (and the folders above it) durably; a null or empty id records
    // nothing. A failure is logged, never raised.
    void Record(corvane::String* transactionId);

    // The id's record name: the hash's eight bytes, least significant first, as two lower-case
    // hexadecimal digits each. It depends only on the id's UTF-16 units.
    static std::string HashName(corvane::String* transactionId);
    // How logs name a transaction: its last four units only, since ids are the player's.
    static std::string ShortForm(corvane::String* transactionId);
    corvane::String* RecordPath(corvane::String* transactionId);
    corvane::String* get_Directory() { return m_Directory; }

    KestrumEngine::Logger* m_Logger = nullptr;
    corvane::String* m_Directory = nullptr;
};

/*
 * Holds a store's downloaded values and converts them on request to the type a reader asks for.
 * GetValue in the header calls TryConvert, which looks up the key, converts the stored object and
 * checks the class of the result before it is unboxed or cast. Script exceptions from the
 * conversion end in a warning and false, which GetValue turns into the caller's default.
 */
#include "Game/Model/Backend/StoreSnapshot.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendText.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"

#include <string>

namespace
{
// Gives "System.Int32" for the class Int32 in the namespace System, and the bare name when the
// namespace is null or empty.
std::string SnapshotClassName(const corvane::Class& type)
{
    const char* space = type.GetNamespace();
    return (space != nullptr && space[0] != '\0' ? std::string(space) + "." : std::string()) + type.GetName();
}
}

StoreSnapshot* StoreSnapshot::New(corvane::String* name)
{
    auto* snapshot = static_cast<StoreSnapshot*>(corvane::NewObject(corvane::ClassOf<StoreSnapshot>()));
    snapshot->Name = name;
    snapshot->Values = ValueMap::New();
    return snapshot;
}

bool StoreSnapshot::TryConvert(corvane::String* key, const corvane::Class& type, bool valueType,
                               corvane::Object*& converted)
{
    corvane::Object* stored = nullptr;
    // An absent key is an ordinary case and gives no warning. The lookup stands outside the try,
    // so an exception from a null Values reaches the caller instead of becoming a default.
    if (!corvane::Required(Values).TryGetValue(key, &stored))
        return false;
    try
    {
        // A null has nothing to unbox, so it takes the same path as a failed conversion; for a
        // reference type it goes on.
        if (stored == nullptr && valueType)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                    "Null cannot be converted to a value type");
        converted = System::Convert::ChangeType(stored, type);
        // GetValue unboxes or casts the result without a further check, so its class must be
        // exactly the one asked for.
        if (converted != nullptr && &converted->GetClass() != &type)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                    "The converted value is of another type");
        return true;
    }
    catch (const corvane::ScriptThrow&)
    {
        // The stored object may be null here, as the raise above for value types shows, so its
        // class is read only when there is one.
        const std::string storedType = stored != nullptr ? SnapshotClassName(stored->GetClass()) : "null";
        GameLog::Warning(BackendText::Of(kUnconvertibleValue + SnapshotClassName(type) + ": key '" +
                                         BackendText::Utf8(key) + "' holds " + storedType + "; the default is used"));
        return false;
    }
}

CORVANE_DEFINE_CLASS(StoreSnapshot, GameAssembly, "", "StoreSnapshot", corvane::kClassPublic,
                     CORVANE_FIELD(Name, corvane::kFieldPublic), CORVANE_FIELD(FirstTime, corvane::kFieldPublic),
                     CORVANE_FIELD(SecondTime, corvane::kFieldPublic), CORVANE_FIELD(Label, corvane::kFieldPublic),
                     CORVANE_FIELD(HasError, corvane::kFieldPublic), CORVANE_FIELD(Version, corvane::kFieldPublic),
                     CORVANE_FIELD(Values, corvane::kFieldPublic))

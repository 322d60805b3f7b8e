#pragma once

#include "Game/Generics/StringUtil.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cstdint>
#include <string>
#include <type_traits>

// One row of a data table being imported: a cell's text by column name. Its text form names the
// row in messages.
class IDataRow : public corvane::Object
{
    CORVANE_CLASS(IDataRow, corvane::Object)
    virtual corvane::String* Get(corvane::String* column) = 0;
    virtual corvane::String* ToString() = 0;
};

// Reads typed values out of data-row cells. Every problem goes to the import log through
// ReportError (engine error log, one log entry, error count + 1) unless the caller asked for
// silence; the readers then answer false, member 0 or null, and importing goes on.
class DataRowReader : public corvane::Object
{
    CORVANE_CLASS(DataRowReader, corvane::Object)

public:
    using ImportLog = System::Collections::Generic::List<corvane::String*>;
    // Loads the asset named by a cell from a folder as the given type; null when nothing loads.
    using AssetLoader = KestrumEngine::Object* (*)(corvane::String* name, corvane::String* folder,
                                                   const corvane::Class& type);

    static void ReportError(corvane::String* text);
    static ImportLog* GetImportLog();
    static int32_t get_ErrorCount();
    // Empties the import log and sets the error count to 0 (at the start of an import).
    static void ResetImportLog();
    // The loader ReadAsset uses: Resources.Load of "<folder>/<name>" unless one is set.
    static void SetAssetLoader(AssetLoader loader);

    // The empty text fails silently (a null text is not empty); a text naming no member is
    // reported unless quiet. The variable is written only on success.
    template<class T>
    static bool TryParseEnum(corvane::String* text, T& value, bool quiet)
    {
        static_assert(std::is_enum_v<T>, "the enumeration readers read enumeration members");
        int64_t parsed = 0;
        if (!TryParseMember(corvane::ClassOf<T>(), text, quiet, parsed))
            return false;
        value = static_cast<T>(parsed);
        return true;
    }
    template<class T>
    static T ParseEnum(corvane::String* text, bool quiet)
    {
        T value = static_cast<T>(0);
        TryParseEnum<T>(text, value, quiet);
        return value;
    }
    template<class T>
    static T ReadEnum(IDataRow* row, corvane::String* column, bool quiet)
    {
        return ParseEnum<T>(corvane::Required(row).Get(column), quiet);
    }
    // An empty cell is an error only when required; a cell naming no member is reported twice
    // (the parse, then the cell) unless quiet.
    template<class T>
    static bool TryReadEnum(IDataRow* row, corvane::String* column, T& value, bool required, bool quiet)
    {
        corvane::String* text = corvane::Required(row).Get(column);
        const bool empty = text != nullptr && text->GetLength() == 0;
        if (!empty)
        {
            if (TryParseEnum<T>(text, value, quiet))
                return true;
            if (quiet)
                return false;
        }
        else if (quiet || !required)
            return false;
        ReportCell(row, text, column, corvane::ClassOf<T>());
        return false;
    }
    // An empty cell gives null, reported unless optional; a name that loads nothing is reported
    // with the cell text, the type and the folder.
    template<class T>
    static T* ReadAsset(IDataRow* row, corvane::String* column, corvane::String* folder, bool optional)
    {
        return KestrumEngine::StrictCast<T>(ReadAssetOfClass(row, column, folder, optional, corvane::ClassOf<T>()));
    }

    static constexpr char kRowStart[] = "Data row ";                     // F1
    static constexpr char kAfterRow[] = ": the cell '";                  // F2
    static constexpr char kBeforeColumn[] = "' of the column '";         // F3
    static constexpr char kBeforeEnumType[] = "' names no member of ";   // F4
    static constexpr char kMessageEnd[] = ".";                           // F5
    static constexpr char kBeforeEmptyType[] = "' is empty, but a ";     // F6
    static constexpr char kAfterEmptyType[] = " is required.";           // F7
    static constexpr char kBeforeAssetType[] = "' names no ";            // F8
    static constexpr char kAfterAssetType[] = ": nothing named '";       // F9
    static constexpr char kBeforeFolder[] = "' loads from the folder '"; // F10

private:
    static bool TryParseMember(const corvane::Class& type, corvane::String* text, bool quiet, int64_t& value);
    static void ReportCell(IDataRow* row, corvane::String* text, corvane::String* column, const corvane::Class& type);
    static KestrumEngine::Object* ReadAssetOfClass(IDataRow* row, corvane::String* column, corvane::String* folder,
                                                   bool optional, const corvane::Class& type);
};

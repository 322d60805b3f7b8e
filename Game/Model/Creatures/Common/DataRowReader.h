#pragma once

#include "Game/Base/Generics/StringUtil.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cstdint>
#include <string>
#include <type_traits>

class DateRecord;
class DateRecordPair;

// One row of a data table being imported: a cell's text by column name. Its text form names the
// row in messages.
class IDataRow : public corvane::Object
{
    CORVANE_CLASS(IDataRow, corvane::Object)
    virtual corvane::String* Get(corvane::String* column) = 0;
    virtual corvane::String* ToString() = 0;
};

// Reads typed values out of data-row cells. Every problem goes to the validation log (engine log,
// one entry, its count + 1) unless the caller asked for silence; the readers then answer a safe
// value (false, 0, member 0, null, the bound) and importing goes on.
class DataRowReader : public corvane::Object
{
    CORVANE_CLASS(DataRowReader, corvane::Object)

public:
    // Loads the asset named by a cell from a folder as the given type; null when nothing loads.
    using AssetLoader = KestrumEngine::Object* (*)(corvane::String* name, corvane::String* folder,
                                                   const corvane::Class& type);

    // ValidationLog::LogError.
    static void ReportError(corvane::String* text);
    // The validation log's error count.
    static int32_t get_ErrorCount();
    // Empties the validation log and sets its counts to 0 (at the start of an import).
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

    // The cell, the empty text for a blank (null) one.
    static corvane::String* ReadText(IDataRow* row, corvane::String* column);
    // A key the localization table has; otherwise an error when the cell is not empty or required,
    // and the empty text when blankWhenInvalid, else the cell.
    static corvane::String* ReadLocalizationKey(IDataRow* row, corvane::String* column, bool required,
                                                bool blankWhenInvalid);
    // The key; an error when it is empty or the localization table lacks it.
    static corvane::String* CheckLocalizationKey(corvane::String* key);
    // A decimal cell kept within min..max: an unreadable cell (an empty one only when required) is
    // an error and 0; a value out of bounds is an error and the bound it crossed.
    static int32_t ReadInt(IDataRow* row, corvane::String* column, int32_t min, int32_t max, bool required);
    // A number in any style; an empty or unreadable cell is an error and 0.
    static double ReadDouble(IDataRow* row, corvane::String* column);
    // "true" or "false" in any case; anything else is a warning and false.
    static bool ReadBool(IDataRow* row, corvane::String* column);
    // The date and time cells as one record; a blank cell or a record out of its bounds is an error.
    static DateRecord* ReadDate(IDataRow* row, corvane::String* dateColumn, corvane::String* timeColumn);
    static DateRecordPair* ReadDateRange(IDataRow* row, corvane::String* startDateColumn,
                                         corvane::String* startTimeColumn, corvane::String* endDateColumn,
                                         corvane::String* endTimeColumn);
    // "#RRGGBB", "RRGGBB", optionally followed by two alpha digits (255 when missing or unreadable).
    // False, and white, for the empty text or unreadable red, green or blue.
    static bool TryParseColour(corvane::String* text, KestrumEngine::Color& colour);
    // The cells prefix0, prefix1, ... up to the first blank or unreadable one.
    static corvane::Array<float>* ReadFloatSeries(IDataRow* row, corvane::String* prefix);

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
    static constexpr char kNoLocalizationKey[] = "' is no localization key";
    static constexpr char kKeyStart[] = "The localization key '";
    static constexpr char kKeyUnknown[] = "' is empty or not in the localization table.";
    static constexpr char kNotInteger[] = "' is no whole number.";
    static constexpr char kNotNumber[] = "' is no number.";
    static constexpr char kNotBoolean[] = "' is neither true nor false; false is used.";
    static constexpr char kValueStart[] = "The value '";
    static constexpr char kBelowMin[] = "' is below the lowest value allowed, ";
    static constexpr char kAboveMax[] = "' is above the highest value allowed, ";
    static constexpr char kBoundUsed[] = "; it is set to ";
    static constexpr char kDateMissing[] = ": a date or time cell is empty.";
    static constexpr char kDateInvalid[] = ": the date is out of its bounds.";

private:
    static bool TryParseMember(const corvane::Class& type, corvane::String* text, bool quiet, int64_t& value);
    static void ReportCell(IDataRow* row, corvane::String* text, corvane::String* column, const corvane::Class& type);
    static KestrumEngine::Object* ReadAssetOfClass(IDataRow* row, corvane::String* column, corvane::String* folder,
                                                   bool optional, const corvane::Class& type);
};

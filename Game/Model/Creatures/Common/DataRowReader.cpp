/*
 * Reads typed cells from data rows and reports the ones that cannot be read. TryParseMember turns
 * text into an enumeration value, and ReadAssetOfClass turns a name into an asset through a
 * replaceable loader. Bad input is not thrown at the caller: it becomes a message sent through
 * ReportError to ValidationLog, which also holds the error count and is cleared by ResetImportLog.
 * The loader and that log are shared by all reads.
 */
#include "Game/Model/Creatures/Common/DataRowReader.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DateRecord.h"
#include "Game/Model/Creatures/Common/ValidationLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/Handle.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Resources/Resources.h"

namespace
{
// A null part adds nothing.
void AppendText(std::string& message, corvane::String* text)
{
    if (text != nullptr)
        message += text->ToUtf8();
}

KestrumEngine::Object* LoadFromResources(corvane::String* name, corvane::String* folder, const corvane::Class& type)
{
    std::string path = folder != nullptr ? folder->ToUtf8() : std::string();
    // Folders "Icons" and "Icons/" both give "Icons/sword" for the name "sword"; a null or empty
    // folder gives just "sword".
    if (!path.empty() && path.back() != '/')
        path += '/';
    AppendText(path, name);
    return KestrumEngine::Resources::Load(corvane::String::New(path.c_str()), System::Type::From(type));
}
// Starts with the resource loader, so assets can be read without calling SetAssetLoader first.
DataRowReader::AssetLoader g_RowAssetLoader = &LoadFromResources;

bool IsArgumentFailure(const corvane::ScriptThrow& thrown)
{
    const corvane::Class& raised = thrown.GetException()->GetClass();
    const corvane::Class& argument = corvane::ClassOf<System::ArgumentException>();
    // The class itself is compared separately, so both ArgumentException and the classes derived
    // from it count.
    return &raised == &argument || raised.IsSubclassOf(argument, false);
}
}

void DataRowReader::ReportError(corvane::String* text)
{
    ValidationLog::LogError(text);
}

int32_t DataRowReader::get_ErrorCount()
{
    return ValidationLog::get_ErrorCount();
}

void DataRowReader::ResetImportLog()
{
    ValidationLog::Clear();
}

void DataRowReader::SetAssetLoader(AssetLoader loader)
{
    // Passing null brings back the resource loader, which undoes an earlier replacement.
    g_RowAssetLoader = loader != nullptr ? loader : &LoadFromResources;
}

bool DataRowReader::TryParseMember(const corvane::Class& type, corvane::String* text, bool quiet, int64_t& value)
{
    // An empty text fails without a message even when quiet is false, so a caller that needs the
    // cell filled must report that itself. A null text goes on to Parse.
    if (text != nullptr && text->GetLength() == 0)
        return false;
    try
    {
        value = System::EnumServices::Parse(type, text, false);
        return true;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Only argument failures mean that the text names no member; any other exception goes on
        // to the caller.
        if (!IsArgumentFailure(thrown))
            throw;
    }
    // On this path value has not been assigned, so the caller keeps what it held before.
    if (quiet)
        return false;
    std::string message = StringUtil::kParseWarningStart;
    message += type.GetFullName();
    message += StringUtil::kParseWarningMiddle;
    AppendText(message, text);
    message += StringUtil::kParseWarningEnd;
    ReportError(corvane::String::New(message.c_str()));
    return false;
}

// The row is used without a check and must not be null, while a null text or column only leaves a
// gap in the message.
void DataRowReader::ReportCell(IDataRow* row, corvane::String* text, corvane::String* column,
                               const corvane::Class& type)
{
    std::string message = kRowStart;
    AppendText(message, row->ToString());
    message += kAfterRow;
    AppendText(message, text);
    message += kBeforeColumn;
    AppendText(message, column);
    message += kBeforeEnumType;
    message += type.GetFullName();
    message += kMessageEnd;
    ReportError(corvane::String::New(message.c_str()));
}

KestrumEngine::Object* DataRowReader::ReadAssetOfClass(IDataRow* row, corvane::String* column, corvane::String* folder,
                                                       bool optional, const corvane::Class& type)
{
    // The row is checked here, before the messages below call its ToString directly.
    corvane::String* text = corvane::Required(row).Get(column);
    if (text != nullptr && text->GetLength() == 0)
    {
        // Being optional excuses only an empty cell. A name that is present but cannot be loaded
        // is reported below either way.
        if (optional)
            return nullptr;
        std::string message = kRowStart;
        AppendText(message, row->ToString());
        message += kBeforeColumn;
        AppendText(message, column);
        message += kBeforeEmptyType;
        message += type.GetName();
        message += kAfterEmptyType;
        ReportError(corvane::String::New(message.c_str()));
        return nullptr;
    }
    KestrumEngine::Object* loaded = g_RowAssetLoader(text, folder, type);
    // Tested as an engine object and not as a bare pointer, so a destroyed object counts as not
    // loaded.
    if (KestrumEngine::Object::op_Implicit(loaded))
        return loaded;
    std::string message = kRowStart;
    AppendText(message, row->ToString());
    message += kAfterRow;
    AppendText(message, text);
    message += kBeforeColumn;
    AppendText(message, column);
    message += kBeforeAssetType;
    message += type.GetName();
    message += kAfterAssetType;
    // The name appears a second time here, next to the folder, to show where the asset was looked
    // for.
    AppendText(message, text);
    message += kBeforeFolder;
    AppendText(message, folder);
    message += kMessageEnd;
    ReportError(corvane::String::New(message.c_str()));
    // Returns what the loader gave, not a fixed null, so callers should test the result with
    // op_Implicit too.
    return loaded;
}

CORVANE_DEFINE_CLASS(IDataRow, GameAssembly, "", "IDataRow", corvane::kClassPublic | corvane::kClassAbstract)
CORVANE_DEFINE_CLASS(DataRowReader, GameAssembly, "", "DataRowReader", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(ReportError), CORVANE_METHOD(get_ErrorCount))

/*
 * Turns a parsed table into C++ source text and writes it to disk. EmitTable has the header and
 * the source built as strings from the same Table, and both take their field names and kinds from
 * the same small helpers, so declarations and definitions agree. Row and column positions tie the
 * output together: enumeration values, cell arrays, fields and switch cases all count from zero in
 * table order. EmitSharedTexts produces a separate file of common texts in a fixed key order.
 * Failures leave as TableTextError, and no state is kept between calls.
 */
#include "Tools/TableGen/TableEmitter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace tablegen
{
namespace
{
// Quotes any bytes as a C++ string literal in plain ASCII. Bytes outside the printable range
// become octal escapes, so a UTF-8 é (C3 A9) is written as \303\251 and the result does not depend
// on the compiler's source encoding.
std::string Literal(const std::string& text)
{
    std::string literal = "\"";
    // Read as unsigned, since a negative char would be widened to a large number and print far
    // more than three octal digits.
    for (const unsigned char unit : text)
    {
        if (unit == '"' || unit == '\\')
            literal += std::string("\\") + static_cast<char>(unit);
        else if (unit >= 0x20 && unit < 0x7F)
            literal += static_cast<char>(unit);
        else
        {
            char octal[8];
            // Three digits are always written because an octal escape ends after three at most. A
            // line feed followed by the character 7 becomes \0127, which is read back as the same
            // two characters; a shorter escape could swallow the 7.
            snprintf(octal, sizeof octal, "\\%03o", unit);
            literal += octal;
        }
    }
    return literal + "\"";
}

// Names a field by position, so a column's own name need not be a valid identifier; it is kept as
// text in kColumns. Column 3 gives Column03, and column 100 simply grows to Column100. Header and
// Source must both use this function.
std::string FieldName(size_t column)
{
    char name[32];
    snprintf(name, sizeof name, "Column%02zu", column);
    return name;
}

// The C++ type of a field. Any kind not listed falls through to text. This mapping, KindConstant
// and Reader must change together, or a generated field would be assigned from a reader of another
// type.
std::string FieldType(const std::string& kind)
{
    if (kind == "float")
        return "float";
    if (kind == "int")
        return "int32_t";
    if (kind == "bool")
        return "bool";
    return "corvane::String*";
}

std::string KindConstant(const std::string& kind)
{
    if (kind == "float")
        return "DataTableColumnKind::kFloat";
    if (kind == "int")
        return "DataTableColumnKind::kInt";
    if (kind == "bool")
        return "DataTableColumnKind::kBool";
    return "DataTableColumnKind::kText";
}

// Names the reader called in the generated New. Its result is assigned directly to the field whose
// type FieldType chose.
std::string Reader(const std::string& kind)
{
    if (kind == "float")
        return "ReadFloatCell";
    if (kind == "int")
        return "ReadIntCell";
    if (kind == "bool")
        return "ReadBoolCell";
    return "ReadTextCell";
}

void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps each \n as one byte on every platform. The folder must already exist, as
    // opening a file does not create it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // A failed open also ends here, because the stream stays in its failed state through the
    // write. Flushing now brings out buffered write errors that the destructor would drop
    // silently. The old content may already be gone when this throws.
    if (!file.flush())
        throw TableTextError{path + ": cannot be written"};
}

// Builds the declarations. Names from the table are pasted in without quoting, so the table name
// and the row names must be valid C++ identifiers.
std::string Header(const Table& table)
{
    const std::string& name = table.name;
    const std::string row = name + "Row";
    std::ostringstream out;
    out << "#pragma once\n\n// Made by the table generator from " << name << ".tsv.\n\n"
        << "#include \"Game/Model/GameData/Tables/DataTableCells.h\"\n"
        << "#include \"Platform/Corvane/DeclarationKit.h\"\n"
        << "#include \"Platform/Corvane/System/GenericList.h\"\n\n"
        << "namespace GameDataTables\n{\n"
        << "enum class " << name << "RowId : int32_t\n{\n";
    // The value is the row's position, written out because GetRow uses it as an index into rows.
    // Rows Sword and Shield give Sword = 0 and Shield = 1; reordering rows therefore changes their
    // ids.
    for (size_t at = 0; at < table.rows.size(); ++at)
        out << "    " << table.rows[at].name << " = " << at << ",\n";
    out << "};\nCORVANE_DECLARE_ENUM(" << name << "RowId)\n\n"
        << "class " << row << " : public corvane::Object\n{\n    CORVANE_CLASS(" << row << ", corvane::Object)\n\n"
        << "    static constexpr int32_t kColumnCount = " << table.columns.size() << ";\n"
        << "    static const DataTableColumn kColumns[kColumnCount];\n"
        << "    // Column name to index, shared by every row; absent until the first by-name read.\n"
        << "    static inline std::atomic<const DataTableColumnIndex*> columnIndexByName{nullptr};\n\n"
        << "    // One cell text per column, in column order.\n"
        << "    static " << row << "* New(corvane::Array<corvane::String*>* cells);\n"
        << "    int32_t GetColumnCount();\n"
        << "    corvane::String* get_Item(int32_t columnIndex);\n"
        << "    corvane::String* GetCellText(int32_t columnIndex);\n"
        << "    corvane::String* GetCellText(corvane::String* columnName);\n"
        << "    corvane::String* ToString();\n\n";
    for (size_t column = 0; column < table.columns.size(); ++column)
        out << "    " << FieldType(table.columns[column].kind) << " " << FieldName(column) << ";\n";
    out << "};\n\n"
        << "class " << name << " : public corvane::Object\n{\n    CORVANE_CLASS(" << name << ", corvane::Object)\n\n"
        << "    // Holds the one table, made by its class initialiser on first use.\n"
        << "    class Holder : public corvane::Object\n    {\n        CORVANE_CLASS(Holder, corvane::Object)\n"
        << "        static inline " << name << "* instance = nullptr;\n"
        << "        static void Initialize();\n    };\n\n"
        << "    static constexpr int32_t kRowCount = " << table.rows.size() << ";\n\n"
        << "    static " << name << "* get_Instance();\n"
        << "    " << row << "* GetRow(corvane::String* rowName);\n"
        << "    " << row << "* GetRow(" << name << "RowId id);\n\n"
        << "    corvane::Array<corvane::String*>* rowNames;\n"
        << "    System::Collections::Generic::List<" << row << "*>* rows;\n"
        << "};\n}\n";
    return out.str();
}

// Builds the definitions for what Header declares. The literal arrays come first, because the
// generated Holder::Initialize further down reads them.
std::string Source(const Table& table)
{
    const std::string& name = table.name;
    const std::string row = name + "Row";
    const size_t columnCount = table.columns.size();
    std::ostringstream out;
    out << "// Made by the table generator from " << name << ".tsv.\n\n"
        << "#include \"" << name << ".gen.h\"\n\n"
        << "#include \"Game/Base/GameAssembly.h\"\n"
        << "#include \"Platform/Corvane/ClassInitialization.h\"\n"
        << "#include \"Platform/Corvane/Exceptions.h\"\n\n"
        << "namespace GameDataTables\n{\nnamespace\n{\n"
        << "const char* const k" << name << "RowNames[] = {\n";
    // Same order as the enumeration and the cell array, so one index picks the name, the id and
    // the cells of a row.
    for (const auto& each : table.rows)
        out << "    " << Literal(each.name) << ",\n";
    out << "};\n\n// One line per row, the cells in column order.\n"
        << "const char* const k" << name << "Cells[][" << columnCount << "] = {\n";
    for (const auto& each : table.rows)
    {
        out << "    {";
        // Each row must hold at least as many cells as there are columns, since the access is
        // unchecked. Every cell is written as text whatever its kind; an int cell 12 appears as
        // "12" and is converted when the generated New runs.
        for (size_t column = 0; column < columnCount; ++column)
            out << (column > 0 ? ", " : "") << Literal(each.cells[column]);
        out << "},\n";
    }
    out << "};\n}\n\n"
        << "const DataTableColumn " << row << "::kColumns[kColumnCount] = {\n";
    // The entries are initialised by position, so this order of name, label, failure prefix and
    // kind has to follow the members of DataTableColumn.
    for (const auto& column : table.columns)
        out << "    {" << Literal(column.name) << ", " << Literal(column.texts.label) << ", "
            << Literal(column.texts.failurePrefix) << ", " << KindConstant(column.kind) << "},\n";
    out << "};\n\n"
        << row << "* " << row << "::New(corvane::Array<corvane::String*>* cells)\n{\n"
        << "    auto* made = static_cast<" << row << "*>(corvane::NewObject(corvane::ClassOf<" << row << ">()));\n";
    for (size_t column = 0; column < columnCount; ++column)
    {
        const std::string& kind = table.columns[column].kind;
        // An int column at 2 gives made->Column02 = ReadIntCell((*cells)[2], kColumns[2]); while a
        // text column at 0 gives ReadTextCell((*cells)[0]). Only the exact kind "text" leaves out
        // the column entry.
        out << "    made->" << FieldName(column) << " = " << Reader(kind) << "((*cells)[" << column << "]"
            << (kind == "text" ? "" : ", kColumns[" + std::to_string(column) + "]") << ");\n";
    }
    out << "    return made;\n}\n\n"
        << "int32_t " << row << "::GetColumnCount()\n{\n    return kColumnCount;\n}\n\n"
        << "corvane::String* " << row
        << "::get_Item(int32_t columnIndex)\n{\n    return GetCellText(columnIndex);\n}\n\n"
        << "corvane::String* " << row << "::GetCellText(int32_t columnIndex)\n{\n    switch (columnIndex)\n    {\n";
    // One case per column, in the same numbering as kColumns, so an index found by name can be
    // passed straight to this overload.
    for (size_t column = 0; column < columnCount; ++column)
        out << "    case " << column << ":\n        return CellText(" << FieldName(column) << ");\n";
    // Unknown columns read as empty text, by index or by name. The generated Initialize reuses one
    // cells array for all rows, which works because every slot receives a new string before each
    // New. It assigns instance last, after the table is filled, and get_Instance ensures the
    // initialiser has run before reading it. An unknown row name gives null; for an id, the script
    // exception thrown by get_Item is caught, logged and turned into null.
    out << "    default:\n        return corvane::String::Empty();\n    }\n}\n\n"
        << "corvane::String* " << row << "::GetCellText(corvane::String* columnName)\n{\n"
        << "    const int32_t column = FindColumnIndex(columnIndexByName, kColumns, kColumnCount, columnName);\n"
        << "    return column < 0 ? corvane::String::Empty() : GetCellText(column);\n}\n\n"
        << "corvane::String* " << row << "::ToString()\n{\n"
        << "    return DescribeRow(kColumns, kColumnCount, [](corvane::Object* self, int32_t column) {\n"
        << "        return static_cast<" << row << "*>(self)->GetCellText(column);\n    }, this);\n}\n\n"
        << "void " << name << "::Holder::Initialize()\n{\n"
        << "    auto* table = static_cast<" << name << "*>(corvane::NewObject(corvane::ClassOf<" << name << ">()));\n"
        << "    table->rowNames = corvane::Array<corvane::String*>::New(kRowCount);\n"
        << "    for (int32_t at = 0; at < kRowCount; ++at)\n"
        << "        (*table->rowNames)[at] = corvane::String::New(k" << name << "RowNames[at]);\n"
        << "    table->rows = System::Collections::Generic::List<" << row << "*>::New();\n"
        << "    auto* cells = corvane::Array<corvane::String*>::New(" << row << "::kColumnCount);\n"
        << "    for (int32_t at = 0; at < kRowCount; ++at)\n    {\n"
        << "        for (int32_t column = 0; column < " << row << "::kColumnCount; ++column)\n"
        << "            (*cells)[column] = corvane::String::New(k" << name << "Cells[at][column]);\n"
        << "        table->rows->Add(" << row << "::New(cells));\n    }\n"
        << "    instance = table;\n}\n\n"
        << name << "* " << name << "::get_Instance()\n{\n"
        << "    corvane::EnsureClassInitialized(corvane::ClassOf<Holder>());\n    return Holder::instance;\n}\n\n"
        << row << "* " << name << "::GetRow(corvane::String* rowName)\n{\n"
        << "    const int32_t at = FindRowIndex(corvane::ClassOf<" << name << "RowId>(), rowName, rows->get_Count());\n"
        << "    return at < 0 ? nullptr : rows->get_Item(at);\n}\n\n"
        << row << "* " << name << "::GetRow(" << name << "RowId id)\n{\n"
        << "    try\n    {\n        return rows->get_Item(static_cast<int32_t>(id));\n    }\n"
        << "    catch (const corvane::ScriptThrow& thrown)\n    {\n"
        << "        LogRowIdFailure(corvane::ClassOf<" << name << "RowId>(), static_cast<int32_t>(id),\n"
        << "                        thrown.GetException()->get_Message());\n        return nullptr;\n    }\n}\n\n"
        << "CORVANE_DEFINE_ENUM(" << name << "RowId, GameAssembly, \"GameDataTables\", \"" << name
        << "RowId\", corvane::kClassPublic";
    // Registers the enumeration values in row order, by the same identifiers that Header declared.
    for (const auto& each : table.rows)
        out << ",\n                    CORVANE_ENUM_VALUE(" << each.name << ")";
    out << ")\n}\n\n"
        << "CORVANE_DEFINE_CLASS(GameDataTables::" << row << ", GameAssembly, \"GameDataTables\", \"" << row
        << "\", corvane::kClassPublic";
    // Registers the fields under their positional names, so by reflection a column is found as
    // Column00 and not by its name in the table.
    for (size_t column = 0; column < columnCount; ++column)
        out << ",\n                     CORVANE_FIELD(" << FieldName(column) << ", corvane::kFieldPublic)";
    // GetCellText and GetRow each have two overloads, so the generated casts pick the member
    // function that each registration means. The Holder is registered with its Initialize
    // function, which is how EnsureClassInitialized in get_Instance gets the table built.
    out << ",\n                     CORVANE_METHOD(GetColumnCount), CORVANE_METHOD(get_Item),\n"
        << "                     CORVANE_METHOD_NAMED(\"GetCellText\", static_cast<corvane::String* "
           "(Self::*)(int32_t)>(&Self::GetCellText)),\n"
        << "                     CORVANE_METHOD_NAMED(\"GetCellText\", static_cast<corvane::String* "
           "(Self::*)(corvane::String*)>(&Self::GetCellText)),\n"
        << "                     CORVANE_METHOD(ToString))\n"
        << "CORVANE_DEFINE_CLASS(GameDataTables::" << name
        << "::Holder, GameAssembly, \"GameDataTables\", \"Holder\",\n"
        << "                     corvane::kClassNestedPrivate, corvane::NestedIn<GameDataTables::" << name << ">(),\n"
        << "                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPublic),\n"
        << "                     corvane::WithInitializer(&GameDataTables::" << name << "::Holder::Initialize))\n"
        << "CORVANE_DEFINE_CLASS(GameDataTables::" << name << ", GameAssembly, \"GameDataTables\", \"" << name
        << "\", corvane::kClassPublic,\n"
        << "                     CORVANE_FIELD(rowNames, corvane::kFieldPublic), CORVANE_FIELD(rows, "
           "corvane::kFieldPublic),\n"
        << "                     CORVANE_METHOD(get_Instance),\n"
        << "                     CORVANE_METHOD_NAMED(\"GetRow\", static_cast<GameDataTables::" << row
        << "* (Self::*)(corvane::String*)>(&Self::GetRow)),\n"
        << "                     CORVANE_METHOD_NAMED(\"GetRow\", static_cast<GameDataTables::" << row
        << "* (Self::*)(GameDataTables::" << name << "RowId)>(&Self::GetRow)))\n";
    return out.str();
}
}

void EmitTable(const Table& table, const std::string& outputFolder)
{
    // The header is on disk before the source is built, so a failure in the second step can leave
    // a new header beside an old source file.
    WriteFile(outputFolder + "/" + table.name + ".gen.h", Header(table));
    WriteFile(outputFolder + "/" + table.name + ".gen.cpp", Source(table));
}

void EmitSharedTexts(const std::map<std::string, std::string>& texts, const std::string& sourcePath,
                     const std::string& outputFolder)
{
    // The order of these keys is the order of the generated initialiser and must match the members
    // of DataTableSharedTexts. The map cannot be walked instead, as it is sorted by key.
    const char* const keys[] = {"floatFailureSuffix", "intFailureSuffix", "boolFailureSuffix",
                                "rowNameFailure",     "rowIdFailure",     "descriptionSeparator"};
    // The count catches extra entries and the lookups below catch missing ones. Together they
    // admit exactly these keys: a misspelt key still counts as six but then fails its lookup.
    if (texts.size() != std::size(keys))
        throw TableTextError{sourcePath + ": expected exactly the six shared texts"};
    std::ostringstream out;
    out << "// Made by the table generator from Shared.tsv.\n\n"
        << "#include \"Game/Model/GameData/Tables/DataTableCells.h\"\n\n"
        << "namespace GameDataTables\n{\nconst DataTableSharedTexts kDataTableSharedTexts = {\n";
    for (const char* key : keys)
    {
        const auto found = texts.find(key);
        if (found == texts.end())
            throw TableTextError{sourcePath + ": missing shared text " + key};
        out << "    " << Literal(found->second) << ",\n";
    }
    out << "};\n}\n";
    // Written only after every key was found, so a missing text leaves an existing output file
    // untouched.
    WriteFile(outputFolder + "/DataTableSharedTexts.gen.cpp", out.str());
}
}

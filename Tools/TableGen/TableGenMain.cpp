// The table generator: checks the readable design-data tables and writes their C++ sources.
//
//   kestrum-tablegen shared <Shared.tsv> <output folder>
//   kestrum-tablegen table <Columns.tsv> <DataTableNN.tsv> <output folder>

#include "Tools/TableGen/TableEmitter.h"
#include "Tools/TableGen/TableText.h"

#include <cstdio>
#include <string>

namespace
{
// Takes the file name without folder and last extension: "Data/DataTable07.tsv" gives
// "DataTable07". Only '/' counts as a separator, and a name without a dot is returned whole.
std::string TableNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
}

int main(int argumentCount, char** arguments)
{
    // Without the count test, a run with no arguments would build a string from a null pointer.
    const std::string mode = argumentCount > 1 ? arguments[1] : "";
    try
    {
        if (mode == "shared" && argumentCount == 4)
            tablegen::EmitSharedTexts(tablegen::ReadSharedTexts(arguments[2]), arguments[2], arguments[3]);
        else if (mode == "table" && argumentCount == 5)
        {
            // The file name becomes the table's class name, so it is checked before either file is
            // read; "My-Table.tsv" is refused here.
            const std::string tableName = TableNameOf(arguments[3]);
            if (!tablegen::IsMemberName(tableName))
                throw tablegen::TableTextError{std::string(arguments[3]) + ": the file name must be a class name"};
            const auto columns = tablegen::ReadColumnTexts(arguments[2]);
            // ReadTable has returned a whole, checked table before EmitTable starts, so a refused
            // table writes nothing.
            tablegen::EmitTable(tablegen::ReadTable(arguments[3], tableName, columns), arguments[4]);
        }
        else
        {
            fprintf(stderr, "usage: kestrum-tablegen shared <Shared.tsv> <folder>\n"
                            "       kestrum-tablegen table <Columns.tsv> <Table.tsv> <folder>\n");
            // Exit code 2 means wrong usage and 1 a refused table text.
            return 2;
        }
    }
    catch (const tablegen::TableTextError& error)
    {
        fprintf(stderr, "kestrum-tablegen: %s\n", error.message.c_str());
        return 1;
    }
    return 0;
}

/*
 * Gives the 26 generated table classes one common shape, so that tests can pick a table by its
 * name at run time. Small templates wrap the typed calls of a table, and a macro puts their
 * instances for one table into a FamilyTable of plain function pointers. TableFamily holds those
 * entries, FamilyMember searches them, and ContentsOf and CellByName build on that search.
 */
#include "Tests/Game/Model/GameData/DataTableFamily.h"

#include "DataTable01.gen.h"
#include "DataTable02.gen.h"
#include "DataTable03.gen.h"
#include "DataTable04.gen.h"
#include "DataTable05.gen.h"
#include "DataTable06.gen.h"
#include "DataTable07.gen.h"
#include "DataTable08.gen.h"
#include "DataTable09.gen.h"
#include "DataTable10.gen.h"
#include "DataTable11.gen.h"
#include "DataTable12.gen.h"
#include "DataTable13.gen.h"
#include "DataTable14.gen.h"
#include "DataTable15.gen.h"
#include "DataTable16.gen.h"
#include "DataTable17.gen.h"
#include "DataTable18.gen.h"
#include "DataTable19.gen.h"
#include "DataTable20.gen.h"
#include "DataTable21.gen.h"
#include "DataTable22.gen.h"
#include "DataTable23.gen.h"
#include "DataTable24.gen.h"
#include "DataTable25.gen.h"
#include "DataTable26.gen.h"

#include <map>
#include <stdexcept>

namespace kestrum::test
{
namespace
{
// Finds the row by address, since the caller knows only the index and not the row type. A null row
// becomes -1, while a row that is not in the list throws, so a stray object cannot pass for "no
// row".
template<class Table>
int32_t IndexOfRow(Table* table, const void* row)
{
    if (row == nullptr)
        return -1;
    for (int32_t at = 0; at < table->rows->get_Count(); ++at)
        if (table->rows->get_Item(at) == row)
            return at;
    throw std::logic_error("GetRow gave a row outside the table's rows");
}

template<class Table>
int32_t FindByName(corvane::String* rowName)
{
    Table* table = Table::get_Instance();
    return IndexOfRow(table, table->GetRow(rowName));
}

// The cast lets a test pass ids that have no enumerator, such as -1.
template<class Table, class RowId>
int32_t FindById(int32_t id)
{
    Table* table = Table::get_Instance();
    return IndexOfRow(table, table->GetRow(static_cast<RowId>(id)));
}

template<class Table>
std::string CellTextByName(int32_t row, corvane::String* columnName)
{
    return Table::get_Instance()->rows->get_Item(row)->GetCellText(columnName)->ToUtf8();
}

template<class Table>
std::string Describe(int32_t row)
{
    return Table::get_Instance()->rows->get_Item(row)->ToString()->ToUtf8();
}

// NN must be written with both digits, because it is pasted into the class name and also turned
// into the string: 01 gives DataTable01 and "DataTable01".
#define KESTRUM_FAMILY_TABLE(NN)                                                                                       \
    FamilyTable                                                                                                        \
    {                                                                                                                  \
        "DataTable" #NN, ReadContents<GameDataTables::DataTable##NN>, FindByName<GameDataTables::DataTable##NN>,       \
            FindById<GameDataTables::DataTable##NN, GameDataTables::DataTable##NN##RowId>,                             \
            CellTextByName<GameDataTables::DataTable##NN>, Describe<GameDataTables::DataTable##NN>                     \
    }
}

const std::vector<FamilyTable>& TableFamily()
{
    static const std::vector<FamilyTable> family = {
        KESTRUM_FAMILY_TABLE(01), KESTRUM_FAMILY_TABLE(02), KESTRUM_FAMILY_TABLE(03), KESTRUM_FAMILY_TABLE(04),
        KESTRUM_FAMILY_TABLE(05), KESTRUM_FAMILY_TABLE(06), KESTRUM_FAMILY_TABLE(07), KESTRUM_FAMILY_TABLE(08),
        KESTRUM_FAMILY_TABLE(09), KESTRUM_FAMILY_TABLE(10), KESTRUM_FAMILY_TABLE(11), KESTRUM_FAMILY_TABLE(12),
        KESTRUM_FAMILY_TABLE(13), KESTRUM_FAMILY_TABLE(14), KESTRUM_FAMILY_TABLE(15), KESTRUM_FAMILY_TABLE(16),
        KESTRUM_FAMILY_TABLE(17), KESTRUM_FAMILY_TABLE(18), KESTRUM_FAMILY_TABLE(19), KESTRUM_FAMILY_TABLE(20),
        KESTRUM_FAMILY_TABLE(21), KESTRUM_FAMILY_TABLE(22), KESTRUM_FAMILY_TABLE(23), KESTRUM_FAMILY_TABLE(24),
        KESTRUM_FAMILY_TABLE(25), KESTRUM_FAMILY_TABLE(26),
    };
    return family;
}
#undef KESTRUM_FAMILY_TABLE

const FamilyTable& FamilyMember(const std::string& name)
{
    for (const FamilyTable& table : TableFamily())
        if (name == table.name)
            return table;
    throw std::invalid_argument("no table " + name);
}

// Reads a table on first request and keeps the result for the rest of the process. Returned
// references stay valid, as std::map does not move its elements on later inserts. An unknown name
// throws before anything is stored.
const TableContents& ContentsOf(const std::string& name)
{
    static std::map<std::string, TableContents> read;
    auto found = read.find(name);
    if (found == read.end())
        found = read.emplace(name, FamilyMember(name).read()).first;
    return found->second;
}

std::string CellByName(const std::string& table, int32_t row, const char* columnName)
{
    // A null name is passed on as a null string, so the table's own handling of a missing name can
    // be tested.
    return FamilyMember(table).cellTextByName(row, columnName == nullptr ? nullptr : corvane::String::New(columnName));
}
}

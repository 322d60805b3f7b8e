#pragma once

#include "Tools/TableGen/TableText.h"

#include <map>
#include <string>

namespace tablegen
{
// Writes <name>.gen.h and <name>.gen.cpp: the row-id enumeration, the row class with one field per
// column, the table class with its holder, and the literal cell texts. Rows are parsed when the
// table is first used, by the shared cell readers; nothing is parsed here.
void EmitTable(const Table& table, const std::string& outputFolder);
// Writes DataTableSharedTexts.gen.cpp from the shared texts.
void EmitSharedTexts(const std::map<std::string, std::string>& texts, const std::string& sourcePath,
                     const std::string& outputFolder);
}

/*
 * Fills the game data's tables from JSON and checks that they hold what the game relies on.
 * Unknown names are refused first; then each field that the class itself declares must have a
 * description, and gets a new table asset that is stored in the root and filled. The fixed-row
 * check follows because it reads the filled tables, while the icon check walks the JSON again.
 * After a failure the root may be left partly filled.
 */
#include "Tools/kestrum-datagen/GameDataDescription.h"

#include "Tools/kestrum-datagen/AssetDescription.h"
#include "Tools/kestrum-datagen/DescriptionJson.h"

#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/Metadata.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <cstring>
#include <string_view>

namespace
{
typedef rapidjson::Value Json;

// The rows the game reads by fixed number: every built asset must hold them.
struct FixedRow
{
    // Must be the exact name of an instance field that GameData declares, because RowCountOf uses
    // the field it looks up without a null test.
    const char* member;
    // Counted from zero: row 4 needs a table of at least 5 rows.
    int32_t row;
};
constexpr FixedRow kFixedRows[] = {
    {"heroTable", HeroTable::kTapUpgradeRow},
    {"rowTable", 0},
    {"tuningTable", 4},
    {"tuningTable", 5},
    {"tuningTable", 9},
    {"tuningTable", 17},
    {"tuningTable", 36},
    {"tuningTable", 44},
    {"tuningTable", 45},
    {"tuningTable", 50},
    {"tuningTable", 56},
    {"tuningTable", 58},
    {"tuningTable", 59},
    {"tuningTable", 60},
    {"tuningTable", 63},
    {"stageRangeTable", 3},
    {"stageRangeTable", 4},
    {"stageRangeTable", 6},
};

// Static and inherited fields count as unknown. The filling loop applies the same filter, so a
// name accepted here is one that the loop fills; the two must stay in step.
const corvane::Field* FindMember(const char* name)
{
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (!field.IsStatic() && field.declaringClass == &corvane::ClassOf<GameData>() &&
            std::strcmp(field.name, name) == 0)
            return &field;
    }
    return nullptr;
}

bool IsIconKeyField(std::string_view name)
{
    constexpr std::string_view kSuffix = "Icon";
    // The suffix needs something before it and case counts: "icon" and "heroIcon" match, "Icon"
    // and "iconKey" do not.
    return name == "icon" || (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix);
}

// Every icon key under json (at path) names a sprite the finder finds; false with the first that
// does not.
bool CheckIconKeys(const Json& json, const std::string& path, const FindDescribedObject& findObject,
                   AssetDescriptionReader& reader)
{
    // The recursion is bounded, since ParseDescriptionJson has already refused text that nests too
    // deep.
    if (json.IsArray())
    {
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i)
        {
            if (!CheckIconKeys(json[i], path + "[" + std::to_string(i) + "]", findObject, reader))
                return false;
        }
        return true;
    }
    if (!json.IsObject())
        return true;
    for (const auto& member : json.GetObject())
    {
        const std::string at = path + "." + member.name.GetString();
        // Only a string directly under an icon name is taken as a key. An object or array there is
        // walked like any other value, and bare strings in an array have no name to go by, so they
        // pass.
        if (member.value.IsString() && IsIconKeyField(member.name.GetString()))
        {
            const std::string key = member.value.GetString();
            // An empty key is accepted without a lookup, so a row can go without an icon.
            if (key.empty())
                continue;
            corvane::Object* found = findObject(kIconSpriteFolder + key);
            // An object of another class at that path is refused just as a missing one is.
            if (found == nullptr || !found->GetClass().IsSubclassOf(corvane::ClassOf<KestrumEngine::Sprite>(), false))
                return reader.Fail(at, "the icon \"" + key + "\" names no sprite \"" + kIconSpriteFolder + key +
                                           "\" of the description");
        }
        else if (!CheckIconKeys(member.value, at, findObject, reader))
            return false;
    }
    return true;
}

// The member's row count: every member's first field is its array of rows.
int32_t RowCountOf(GameData& root, const char* member)
{
    // Works on raw offsets into the objects, so the root's table must already be set. The first
    // field of a table class must stay its row array: whatever comes first is read as an array
    // reference.
    const corvane::Field* field = FindMember(member);
    corvane::Object* table = ReferenceAt(reinterpret_cast<char*>(&root) + field->offset);
    const corvane::Field& rows = table->GetClass().GetFields().front();
    return GameDataLookup::RowCount(
        static_cast<corvane::ArrayBase*>(ReferenceAt(reinterpret_cast<char*>(table) + rows.offset)));
}
}

bool ReadGameDataDescription(const std::string& json, GameData& root, const NewDescribedAsset& newAsset,
                             std::string& error, const FindDescribedObject& findObject)
{
    rapidjson::Document document;
    // The reader follows the tables' fields, never the input's nesting.
    if (!ParseDescriptionJson(json, document, error))
        return false;
    // The reader is given no asset maker; the tables are made below through newAsset.
    AssetDescriptionReader reader(error, {}, findObject);
    const Json& members = document;
    if (!members.IsObject())
        return reader.Fail("game data", "must be an object");
    // Done before any asset is made, so a misspelt member is reported under the name written, not
    // as a missing table.
    for (const auto& member : members.GetObject())
    {
        if (FindMember(member.name.GetString()) == nullptr)
            return reader.Fail("game data", std::string("unknown member \"") + member.name.GetString() + "\"");
    }
    // Goes by the class's fields instead of the JSON's members, which is how a table left out of
    // the description is noticed.
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (field.IsStatic() || field.declaringClass != &corvane::ClassOf<GameData>())
            continue;
        const auto described = members.FindMember(field.name);
        if (described == members.MemberEnd())
            return reader.Fail("game data", std::string("has no ") + field.name);
        const corvane::Class& tableClass = field.GetType().GetClass();
        corvane::Object* table = newAsset(tableClass);
        // The maker's own reason, when it gave one, is kept.
        if (table == nullptr)
            return error.empty() ? reader.Fail(field.name, "its asset could not be made") : false;
        ReferenceAt(reinterpret_cast<char*>(&root) + field.offset) = table;
        if (!reader.FillObject(described->value, tableClass, table, field.name))
            return false;
    }
    for (const FixedRow& fixed : kFixedRows)
    {
        // With 50 rows in tuningTable, the entries up to 45 pass and row 50 is the first reported,
        // as the last row is 49.
        if (RowCountOf(root, fixed.member) <= fixed.row)
            return reader.Fail(fixed.member,
                               "has no row " + std::to_string(fixed.row) + ", which the game reads by its number");
    }
    // Without a finder there is nothing to look sprites up in, and icon keys go unchecked.
    if (findObject)
    {
        for (const auto& member : members.GetObject())
        {
            if (!CheckIconKeys(member.value, member.name.GetString(), findObject, reader))
                return false;
        }
    }
    return true;
}

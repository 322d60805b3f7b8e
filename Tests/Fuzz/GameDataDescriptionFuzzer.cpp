// The data builder's game-data descriptions from any bytes. A description is refused with a
// reason, or accepted with every member of the game data set and the rows the game reads by fixed
// number present.
//
// Input: the JSON text.

#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tools/kestrum-datagen/GameDataDescription.h"

#include <fstream>
#include <sstream>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;

// Reads each input into a fresh GameData, so no field set by one input can satisfy the checks of
// the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kestrum::test::EnsureCorvaneStarted();
    const std::string json(reinterpret_cast<const char*>(data), size);
    auto* root = static_cast<GameData*>(corvane::NewObject(corvane::ClassOf<GameData>()));
    std::string error;
    const bool read = ReadGameDataDescription(
        json, *root, [](const corvane::Class& klass) { return corvane::NewObject(klass); }, error);
    // Traps on a refusal that gives no reason and on an acceptance that leaves an error text.
    Require(read == error.empty());
    if (!read)
        return 0;
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        // Static and inherited fields are skipped. The rest are read as object pointers at their
        // offset from root, so GameData's own instance fields must all be references.
        if (!field.IsStatic() && field.declaringClass == &corvane::ClassOf<GameData>())
            Require(*reinterpret_cast<corvane::Object**>(reinterpret_cast<char*>(root) + field.offset) != nullptr);
    }
    // The loop above has shown the tables to be non-null. Each bound is the highest row index
    // needed: more than 63 rows means that index 63 exists.
    Require(root->heroTable->rows->GetLength() > static_cast<size_t>(HeroTable::kTapUpgradeRow));
    Require(root->rowTable->rows->GetLength() > 0);
    Require(root->tuningTable->rows->GetLength() > 63);
    Require(root->stageRangeTable->rows->GetLength() > 6);
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    std::ifstream sample(KESTRUM_SAMPLE_GAME_DATA, std::ios::binary);
    std::ostringstream text;
    text << sample.rdbuf();
    const std::string json = text.str();
    seeds.Add("sample-game-data", Bytes(json.begin(), json.end()));
    // A short text with one filled row and one empty row object, which mutations can reshape more
    // cheaply than the whole sample.
    const std::string small =
        R"({"goalTable": {"rows": [{"id": "HireThree", "order": 2, "target": 1.5}]}, "dropTable": {"rows": [{}]}})";
    seeds.Add("two-members", Bytes(small.begin(), small.end()));
}

/*
 * Places a stage, given as a group and a number, in the world that contains it, and answers
 * questions and builds texts from that. get_Info is the centre: it works out a StageInfo from the
 * world table and keeps it in the stage, and the accessors for world, index, count and progress as
 * well as Format read it from there. Set drops the kept result, so a stage whose place has already
 * been asked for must be changed through Set. The checks against a world index compare the number
 * with the table directly.
 */
#include "Game/Model/Creatures/Common/StageRef.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/StringUtil.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Math/Mathf.h"

#include <algorithm>

namespace
{
// The statistic that moves the start of a new run on by whole stages.
constexpr int32_t kStartStageStat = 35;

// Null while there is no game data. get_Info turns that into a place without a world, while the
// checks by world index raise through Required.
StageRangeTable* WorldTable()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->stageRangeTable : nullptr;
}

// The text formatter takes its arguments as objects, so a plain integer has to be boxed first.
corvane::Object* BoxInt(int32_t value)
{
    return corvane::Box(corvane::ClassOf<int32_t>(), &value);
}
}

StageInfo* StageInfo::New(StageRange* world, int32_t index, int32_t count)
{
    auto* info = static_cast<StageInfo*>(corvane::NewObject(corvane::ClassOf<StageInfo>()));
    info->world = world;
    info->index = index;
    info->count = count;
    return info;
}

float StageInfo::get_Progress()
{
    // A stage outside the main sequence has no count: its positive position over 0 clamps to 1.
    return KestrumEngine::Mathf::Saturate(static_cast<float>(index) / static_cast<float>(count));
}

corvane::String* StageInfo::get_WorldName()
{
    return world != nullptr ? world->get_Name() : corvane::String::New("");
}

StageRef* StageRef::New()
{
    return New(0, 1);
}

StageRef* StageRef::New(int32_t number)
{
    return New(0, number);
}

StageRef* StageRef::New(int32_t group, int32_t number)
{
    auto* stage = static_cast<StageRef*>(corvane::NewObject(corvane::ClassOf<StageRef>()));
    stage->group = group;
    stage->number = number;
    return stage;
}

// Copies only the group and number; the new stage works out its own place when asked.
StageRef* StageRef::New(StageRef* other)
{
    return New(corvane::Required(other).group, other->number);
}

StageRef* StageRef::New(StageRef* other, int32_t number)
{
    return New(corvane::Required(other).group, number);
}

StageRef* StageRef::First()
{
    return New();
}

StageRef* StageRef::GetStartStage()
{
    StageRef* first = First();
    PlayerStats* stats = corvane::Required(Game::get_Progress()).get_Stats();
    const int32_t skipped = corvane::ConvertToInt32(corvane::Required(stats).GetStat(kStartStageStat));
    // With a stat value of 10 the start is stage 1 + 10 = 11. The addition wraps on overflow
    // instead of raising.
    return New(first, corvane::WrappingAdd(first->number, skipped));
}

void StageRef::Set(int32_t newGroup, int32_t newNumber)
{
    group = newGroup;
    number = newNumber;
    // get_Info returns a kept place without comparing it to the stage, so leaving it here would
    // answer for the old group and number.
    info = nullptr;
}

StageInfo* StageRef::get_Info()
{
    if (info != nullptr)
        return info;
    // Worlds divide only group 0. Stage 7 of another group therefore gets no world, position 7 and
    // count 0, and so does a main stage while the world table is missing or empty.
    StageRangeTable* worlds = group == 0 ? WorldTable() : nullptr;
    if (worlds == nullptr || GameDataLookup::RowCount(worlds->rows) == 0)
    {
        info = StageInfo::New(nullptr, number, 0);
        return info;
    }
    StageRange* world = worlds->FindContaining(number);
    // The subtraction runs in 64 bits so that extreme numbers cannot overflow before the clamp. In
    // a world that starts at stage 11 and has 10 stages, stage 13 is at 13 - 11 + 1 = 3, and a
    // number of 25 would give 15 and be held at 10.
    const int64_t position = static_cast<int64_t>(number) - world->firstStage + 1;
    info = StageInfo::New(world, static_cast<int32_t>(std::clamp<int64_t>(position, 0, world->stageCount)),
                          world->stageCount);
    return info;
}

// Null outside the main sequence and while the world table has no rows, so callers have to test
// the result.
StageRange* StageRef::get_World()
{
    return get_Info()->world;
}

int32_t StageRef::get_Index()
{
    return get_Info()->index;
}

int32_t StageRef::get_Count()
{
    return get_Info()->count;
}

float StageRef::get_WorldProgress()
{
    return get_Info()->get_Progress();
}

corvane::String* StageRef::get_WorldName()
{
    return get_Info()->get_WorldName();
}

bool StageRef::IsRegularStage()
{
    GameData* data = GameData::get_Instance();
    StageRow* row = data != nullptr && data->stageTable != nullptr ? data->stageTable->GetEntry(this) : nullptr;
    return row != nullptr && row->IsRegular();
}

bool StageRef::IsCheckpointStage()
{
    constexpr int32_t kRunCheckpoint = 2;
    // The run sequence has a fixed checkpoint and is answered before any game data or progress is
    // needed.
    if (group == static_cast<int32_t>(StageGroup::Run))
        return number == kRunCheckpoint;
    if (group != static_cast<int32_t>(StageGroup::Main))
        return false;
    GameData* data = GameData::get_Instance();
    // The checkpoint is looked up from the highest stage, not from this one, so the answer for the
    // same stage can change as the player advances.
    const int32_t highest = Game::get_Progress()->get_StageProgress()->get_HighestStage();
    return number == corvane::Required(corvane::Required(data).stageTable).FindCheckpoint(highest);
}

bool StageRef::HasPassedWorld(int32_t worldIndex)
{
    // The comparison is strict: with a world that ends at stage 20, stage 20 has not passed it and
    // stage 21 has. The group is not looked at, so the answer has meaning for main stages only.
    return corvane::Required(WorldTable()).GetByIndex(worldIndex)->get_LastStage() < number;
}

bool StageRef::HasReachedWorld(int32_t worldIndex)
{
    // Inclusive, and still true once the world has been passed, since only its first stage is
    // compared.
    return number >= corvane::Required(WorldTable()).GetByIndex(worldIndex)->firstStage;
}

corvane::String* StageRef::ToString()
{
    corvane::String* groupName = System::EnumServices::ToString(corvane::ClassOf<StageGroup>(), group);
    return corvane::String::Format(corvane::String::New(kTextFormat), groupName, BoxInt(number));
}

corvane::String* StageRef::Describe()
{
    return Format(Localization::Get(corvane::String::New(kDescribeKey)));
}

corvane::String* StageRef::Format(corvane::String* format)
{
    StageInfo* place = get_Info();
    StageRange* world = place->world;
    // The order of the elements is the meaning of {0} to {5} in the localized formats, so moving
    // one changes existing texts. The world's 0-based index is shown from 1, which leaves 0 to
    // stand for no world.
    auto* arguments = corvane::Array<corvane::Object*>::New(6);
    (*arguments)[0] = BoxInt(number);
    (*arguments)[1] = BoxInt(place->index);
    (*arguments)[2] = BoxInt(place->count);
    (*arguments)[3] = place->get_WorldName();
    (*arguments)[4] = BoxInt(world != nullptr ? world->index + 1 : 0);
    (*arguments)[5] = BoxInt(world != nullptr ? world->get_LastStage() : 0);
    return StringUtil::SafeFormat(format, arguments);
}

CORVANE_DEFINE_ENUM(StageGroup, GameAssembly, "", "StageGroup", corvane::kClassPublic, CORVANE_ENUM_VALUE(Main),
                    CORVANE_ENUM_VALUE(Run), CORVANE_ENUM_VALUE(Event))
CORVANE_DEFINE_CLASS(StageInfo, GameAssembly, "", "StageInfo", corvane::kClassPublic,
                     CORVANE_FIELD(world, corvane::kFieldPublic), CORVANE_FIELD(index, corvane::kFieldPublic),
                     CORVANE_FIELD(count, corvane::kFieldPublic), CORVANE_METHOD(IsFirstInWorld),
                     CORVANE_METHOD(IsLastInWorld), CORVANE_METHOD(get_Progress), CORVANE_METHOD(get_WorldName))
CORVANE_DEFINE_CLASS(StageRef, GameAssembly, "", "StageRef", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(group, corvane::kFieldPublic), CORVANE_FIELD(number, corvane::kFieldPublic),
                     CORVANE_FIELD(info, corvane::kFieldPrivate), CORVANE_METHOD(get_Group), CORVANE_METHOD(get_Number),
                     CORVANE_METHOD(get_Info), CORVANE_METHOD(get_WorldProgress), CORVANE_METHOD(get_WorldName),
                     CORVANE_METHOD(IsRegularStage), CORVANE_METHOD(IsCheckpointStage), CORVANE_METHOD(HasPassedWorld),
                     CORVANE_METHOD(HasReachedWorld), CORVANE_METHOD(Describe), CORVANE_METHOD(Format))

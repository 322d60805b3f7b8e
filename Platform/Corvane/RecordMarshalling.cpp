/*
 * Copies script records to a native layout and back by replaying a list of field steps that is
 * worked out once per type and cached. PlanOf serves the cache and BuildPlan works out what is
 * missing, each calling the other for nested records. The two copies ask MarshallablePlan, which
 * raises for a type that has a refusal; the size query and the clean-up ask PlanOf and quietly
 * give 0 or do nothing. Texts made on the way to native stay allocated until CleanUpNativeRecord
 * frees them.
 */
#include "Platform/Corvane/RecordMarshalling.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace corvane
{
namespace
{
enum class FieldKind
{
    kBytes,
    kBoolean,
    kString,
    kRecord,
};

struct FieldStep
{
    FieldKind kind;
    uint32_t recordOffset;
    uint32_t nativeOffset;
    uint32_t size;
    // Set for kRecord steps alone; the copies look its plan up again through the type.
    const Class* nested;
};

// How one record type crosses, worked out once from its fields.
struct RecordPlan
{
    std::vector<FieldStep> steps;
    // While the plan is built, this is the end of the last placed field; the final padding is
    // added after the loop.
    uint32_t nativeSize = 0;
    uint32_t nativeAlignment = 1;
    // Set when the record cannot be marshalled: the refusal raised by both copies.
    std::string refusal;
    bool refusalIsReferenceField = false;
};

struct PlanTable
{
    std::mutex mutex;
    // Plans sit behind pointers and no entry is erased, so a reference from PlanOf stays valid
    // after the lock is released.
    std::map<const Class*, std::unique_ptr<RecordPlan>> plans;
};

PlanTable& Plans()
{
    // Never destroyed: records may still cross in static destructors at exit.
    static PlanTable& table = *new PlanTable;
    return table;
}

uint32_t AlignUp(uint32_t value, uint32_t alignment)
{
    // Needs a non-zero alignment: 9 at 8 gives (9 + 7) / 8 * 8 = 16, and 16 stays 16.
    return (value + alignment - 1) / alignment * alignment;
}

const RecordPlan& PlanOf(const Class& type);

void Refuse(RecordPlan& plan, const Class& type, const Field& field, bool referenceField)
{
    // A non-empty text is what marks the plan as refused; there is no separate flag.
    plan.refusal = std::string("Cannot marshal field '") + field.name + "' of type '" + type.GetName() + "'" +
                   (referenceField ? ": Reference type field marshaling is not supported." : ".");
    plan.refusalIsReferenceField = referenceField;
}

// The plan of the type; nested records are planned first, outside the table's lock.
std::unique_ptr<RecordPlan> BuildPlan(const Class& type)
{
    auto plan = std::make_unique<RecordPlan>();
    for (const Field& field : type.GetFields())
    {
        if (field.IsStatic())
            continue;
        const Class& fieldClass = field.GetType().GetClass();
        // Field offsets count the object header, record addresses do not: a field at offset 24
        // lies at 8 in the record.
        FieldStep step{FieldKind::kBytes, field.offset - static_cast<uint32_t>(kObjectHeaderSize), 0, 0, nullptr};
        uint32_t alignment = 0;
        if (fieldClass.GetKind() == TypeKind::kBoolean)
        {
            step.kind = FieldKind::kBoolean;
            step.size = alignment = 4;
        }
        else if (fieldClass.GetKind() == TypeKind::kString)
        {
            step.kind = FieldKind::kString;
            step.size = alignment = sizeof(char*);
        }
        else if (fieldClass.IsArray())
        {
            // Tested ahead of the value-type check, so that an array gets the plain message and
            // TypeLoadException.
            Refuse(*plan, type, field, false);
            return plan;
        }
        else if (!fieldClass.IsValueType())
        {
            Refuse(*plan, type, field, true);
            return plan;
        }
        else if (fieldClass.IsPrimitive() || fieldClass.IsEnum())
        {
            step.size = alignment = fieldClass.GetArrayElementSize();
        }
        else
        {
            // Takes the table's lock itself, and std::mutex is not recursive, so BuildPlan must
            // not be called with the lock held.
            const RecordPlan& nested = PlanOf(fieldClass);
            if (!nested.refusal.empty())
            {
                Refuse(*plan, type, field, false);
                return plan;
            }
            step.kind = FieldKind::kRecord;
            step.nested = &fieldClass;
            step.size = nested.nativeSize;
            alignment = nested.nativeAlignment;
        }
        // A 1-byte field, a string and a 2-byte field, with 8-byte pointers, land at 0, 8 and 16;
        // the end at 18 is then padded to 24.
        step.nativeOffset = AlignUp(plan->nativeSize, alignment);
        plan->nativeSize = step.nativeOffset + step.size;
        plan->nativeAlignment = std::max(plan->nativeAlignment, alignment);
        plan->steps.push_back(step);
    }
    plan->nativeSize = AlignUp(plan->nativeSize, plan->nativeAlignment);
    return plan;
}

const RecordPlan& PlanOf(const Class& type)
{
    PlanTable& table = Plans();
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto found = table.plans.find(&type);
        if (found != table.plans.end())
            return *found->second;
    }
    std::unique_ptr<RecordPlan> plan = BuildPlan(type);
    std::lock_guard<std::mutex> lock(table.mutex);
    // Another thread may have planned it meanwhile: the first plan stays.
    return *table.plans.emplace(&type, std::move(plan)).first->second;
}

// The plan, or the refusal raised.
const RecordPlan& MarshallablePlan(const Class& type)
{
    const RecordPlan& plan = PlanOf(type);
    if (!plan.refusal.empty())
    {
        auto* exception = static_cast<System::Exception*>(plan.refusalIsReferenceField
                                                              ? NewObject(ClassOf<System::MarshalDirectiveException>())
                                                              : NewObject(ClassOf<System::TypeLoadException>()));
        exception->SetMessage(String::New(plan.refusal.c_str()));
        Raise(exception);
    }
    return plan;
}

char* CopyText(const String* text)
{
    // Null stays null, distinct from an empty string, which becomes a lone terminator.
    if (text == nullptr)
        return nullptr;
    const std::string utf8 = text->ToUtf8();
    char* copy = static_cast<char*>(std::malloc(utf8.size() + 1));
    std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
    return copy;
}
}

uint32_t GetNativeRecordSize(const Class& type)
{
    const RecordPlan& plan = PlanOf(type);
    return plan.refusal.empty() ? plan.nativeSize : 0;
}

void MarshalRecordToNative(const Class& type, const void* record, void* native)
{
    const RecordPlan& plan = MarshallablePlan(type);
    const auto* from = static_cast<const char*>(record);
    auto* to = static_cast<char*>(native);
    // Gives the padding between fields a defined value; no step writes there.
    std::memset(to, 0, plan.nativeSize);
    for (const FieldStep& step : plan.steps)
    {
        switch (step.kind)
        {
        case FieldKind::kBytes: std::memcpy(to + step.nativeOffset, from + step.recordOffset, step.size); break;
        case FieldKind::kBoolean:
        {
            const int32_t value = from[step.recordOffset] != 0 ? 1 : 0;
            std::memcpy(to + step.nativeOffset, &value, sizeof(value));
            break;
        }
        case FieldKind::kString:
        {
            const String* text = nullptr;
            std::memcpy(&text, from + step.recordOffset, sizeof(text));
            char* copy = CopyText(text);
            std::memcpy(to + step.nativeOffset, &copy, sizeof(copy));
            break;
        }
        case FieldKind::kRecord:
            // Meets no refusal here: a refused nested type would have made the outer plan refused
            // too.
            MarshalRecordToNative(*step.nested, from + step.recordOffset, to + step.nativeOffset);
            break;
        }
    }
}

void MarshalRecordFromNative(const Class& type, const void* native, void* record)
{
    const RecordPlan& plan = MarshallablePlan(type);
    const auto* from = static_cast<const char*>(native);
    auto* to = static_cast<char*>(record);
    for (const FieldStep& step : plan.steps)
    {
        switch (step.kind)
        {
        case FieldKind::kBytes: std::memcpy(to + step.recordOffset, from + step.nativeOffset, step.size); break;
        case FieldKind::kBoolean:
        {
            int32_t value = 0;
            std::memcpy(&value, from + step.nativeOffset, sizeof(value));
            // Tests all 32 bits: 256 gives 1, where cutting it to a byte would give 0.
            to[step.recordOffset] = value != 0 ? 1 : 0;
            break;
        }
        case FieldKind::kString:
        {
            const char* text = nullptr;
            std::memcpy(&text, from + step.nativeOffset, sizeof(text));
            // The native text is left allocated; freeing it is up to CleanUpNativeRecord.
            String* copy = text != nullptr ? String::New(text) : nullptr;
            // From here the record holds the reference, so it must lie in memory the collector
            // scans for the string to stay alive.
            std::memcpy(to + step.recordOffset, &copy, sizeof(copy));
            break;
        }
        case FieldKind::kRecord:
            MarshalRecordFromNative(*step.nested, from + step.nativeOffset, to + step.recordOffset);
            break;
        }
    }
}

void CleanUpNativeRecord(const Class& type, void* native)
{
    const RecordPlan& plan = PlanOf(type);
    // Both copies raise for a refused type before they write anything, so there is no text to
    // free.
    if (!plan.refusal.empty())
        return;
    auto* data = static_cast<char*>(native);
    for (const FieldStep& step : plan.steps)
    {
        if (step.kind == FieldKind::kString)
        {
            char* text = nullptr;
            std::memcpy(&text, data + step.nativeOffset, sizeof(text));
            // Frees the pointer the slot holds now, which must be null or come from malloc; for
            // null, free does nothing.
            std::free(text);
            char* const none = nullptr;
            // With the slot null, a second clean-up does not free the text again.
            std::memcpy(data + step.nativeOffset, &none, sizeof(none));
        }
        else if (step.kind == FieldKind::kRecord)
            CleanUpNativeRecord(*step.nested, data + step.nativeOffset);
    }
}
}

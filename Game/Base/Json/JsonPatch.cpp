#include "Game/Base/Json/JsonPatch.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonDocument.h"
#include "Game/Base/Json/NodeMapError.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

namespace
{
constexpr const char* kNoOperations = "The JSON patch text is not an array of steps.";
constexpr const char* kNotNumericBefore = "The JSON patch step at ";
constexpr const char* kNotNumericAfter = " needs numbers.";

void RequireNumber(JsonTreeNode* node, corvane::String* path)
{
    if (node == nullptr || !node->IsNumericText())
        NodeMapError::Raise(kNotNumericBefore, path, kNotNumericAfter);
}
}

JsonPatch* JsonPatch::New(corvane::String* text)
{
    JsonTreeNode* root = JsonTreeNode::Parse(text, JsonTreeSet::Backend);
    JsonTreeArray* operations = root != nullptr ? root->AsArrayNode() : nullptr;
    if (operations == nullptr)
        NodeMapError::Raise(kNoOperations);
    return New(operations);
}

JsonPatch* JsonPatch::New(JsonTreeArray* operations)
{
    auto* made = static_cast<JsonPatch*>(corvane::NewObject(corvane::ClassOf<JsonPatch>()));
    made->m_Operations = operations;
    return made;
}

void JsonPatch::Apply(JsonDocument* target)
{
    for (JsonTreeNode* element : *corvane::Required(m_Operations).Entries())
    {
        JsonDocument* step = JsonDocument::New(element != nullptr ? element->AsObjectNode() : nullptr);
        const auto operation =
            System::EnumServices::Parse<JsonPatchOperation>(step->GetString(corvane::String::New(kOperationKey)));
        corvane::String* path = step->GetString(corvane::String::New(kPathKey));
        JsonTreeNode* operand = step->Get(corvane::String::New(kValueKey));
        if (operation == JsonPatchOperation::Set)
        {
            target->SetNode(path, operand);
            continue;
        }
        RequireNumber(operand, path);
        JsonTreeNode* current = target->Get(path);
        if (current == nullptr)
            current = JsonTreeValue::FromDouble(0.0);
        else
            RequireNumber(current, path);
        switch (operation)
        {
        case JsonPatchOperation::Add:
            current = JsonTreeValue::FromDouble(current->GetDouble() + operand->GetDouble());
            break;
        case JsonPatchOperation::Subtract:
            current = JsonTreeValue::FromDouble(current->GetDouble() - operand->GetDouble());
            break;
        case JsonPatchOperation::Multiply:
            current = JsonTreeValue::FromDouble(current->GetDouble() * operand->GetDouble());
            break;
        default: break;
        }
        target->SetNode(path, current);
    }
}

CORVANE_DEFINE_ENUM(JsonPatchOperation, GameAssembly, "", "JsonPatchOperation", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Set), CORVANE_ENUM_VALUE(Add), CORVANE_ENUM_VALUE(Subtract),
                    CORVANE_ENUM_VALUE(Multiply))
CORVANE_DEFINE_CLASS(JsonPatch, GameAssembly, "", "JsonPatch", corvane::kClassPublic,
                     CORVANE_FIELD(m_Operations, corvane::kFieldPublic))

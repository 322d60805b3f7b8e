/*
 * Builds the exception object for node mapping failures and raises it with a message joined from
 * up to three pieces.
 */
#include "Game/Base/Json/NodeMapError.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

NodeMapError* NodeMapError::New(corvane::String* message)
{
    auto* made = static_cast<NodeMapError*>(corvane::NewObject(corvane::ClassOf<NodeMapError>()));
    made->SetMessage(message);
    return made;
}

// The detail goes between the two fixed texts and may be null: "Field ", "hp" and " is missing"
// give "Field hp is missing".
void NodeMapError::Raise(const char* text, corvane::String* detail, const char* after)
{
    corvane::String* message = corvane::String::New(text);
    if (detail != nullptr)
        message = corvane::String::Concat(message, detail);
    corvane::Raise(New(corvane::String::Concat(message, corvane::String::New(after))));
}

CORVANE_DEFINE_CLASS(NodeMapError, GameAssembly, "", "NodeMapError",
                     corvane::kClassPublic | corvane::kClassSerializable)

/*
 * Carries an identifier between script strings and the native functions, keeping null distinct
 * from text in both directions.
 */
#include "Game/Model/PlatformServices/QuenmarIdPlugin.h"

#include "Assets/Plugins/iOS/QuenmarIdNative.h"
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

#include <cstdlib>
#include <string>

corvane::String* QuenmarIdPlugin::GetQuenmarId()
{
    char* native = ::GetQuenmarId();
    if (native == nullptr)
        return nullptr;
    corvane::String* text = corvane::String::New(native);
    // The text has been copied by now; freeing the buffer any earlier would make String::New read
    // released memory.
    std::free(native);
    return text;
}

void QuenmarIdPlugin::SetLinkedQuenmarId(corvane::String* identifier)
{
    if (identifier == nullptr)
    {
        ::SetLinkedQuenmarId(nullptr);
        return;
    }
    // The named copy keeps the bytes alive until the native call returns; the pointer is not valid
    // after that.
    const std::string text = identifier->ToUtf8();
    ::SetLinkedQuenmarId(text.c_str());
}

CORVANE_DEFINE_CLASS(QuenmarIdPlugin, GameAssembly, "", "QuenmarIdPlugin",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(GetQuenmarId),
                     CORVANE_METHOD(SetLinkedQuenmarId))

/*
 * Creates SheetSpriteSource objects through the runtime's allocator and describes the class and
 * its public fields to the runtime, marked as serializable.
 */
#include "Game/Model/PlatformServices/Components/SheetSpriteSource.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Material.h"

SheetSpriteSource* SheetSpriteSource::New()
{
    return static_cast<SheetSpriteSource*>(corvane::NewObject(corvane::ClassOf<SheetSpriteSource>()));
}

// The table covers all eight data members of the header; a new member needs its own CORVANE_FIELD
// entry to be part of it.
CORVANE_DEFINE_CLASS(SheetSpriteSource, GameAssembly, "", "SheetSpriteSource",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(resourcePath, corvane::kFieldPublic), CORVANE_FIELD(originX, corvane::kFieldPublic),
                     CORVANE_FIELD(originY, corvane::kFieldPublic), CORVANE_FIELD(insetX, corvane::kFieldPublic),
                     CORVANE_FIELD(insetY, corvane::kFieldPublic), CORVANE_FIELD(frameWidth, corvane::kFieldPublic),
                     CORVANE_FIELD(frameHeight, corvane::kFieldPublic), CORVANE_FIELD(material, corvane::kFieldPublic))

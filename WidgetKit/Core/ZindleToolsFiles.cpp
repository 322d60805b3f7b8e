/*
 * Gives stateless helpers for byte storage, random numbers, rounding, colour and scene paths.
 * Saving and loading take the same platform test and then the same folder, so a name is loaded
 * from where it was saved. The other helpers keep nothing between calls.
 */
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "WidgetKit/Core/KitFiles.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"

#include <string>

namespace
{
constexpr int32_t kPlatformWithoutFilesA = 3;
constexpr int32_t kPlatformWithoutFilesB = 5;
constexpr const char* kHierarchySeparator = "/";

std::string PersistentFolder()
{
    return KestrumEngine::Application::get_persistentDataPath()->ToUtf8();
}
}

bool ZindleTools::CanUseFilesOn(int32_t platform)
{
    return platform != kPlatformWithoutFilesA && platform != kPlatformWithoutFilesB;
}

bool ZindleTools::get_canUseFiles()
{
    return CanUseFilesOn(KestrumEngine::Application::get_platform());
}

// Returns false without touching storage where files are barred; elsewhere the result is that of
// KitFiles.
bool ZindleTools::SaveBytes(corvane::String* fileName, corvane::Array<uint8_t>* bytes)
{
    if (!get_canUseFiles())
        return false;
    return KitFiles::SaveBytesIn(PersistentFolder(), fileName, bytes);
}

corvane::Array<uint8_t>* ZindleTools::LoadBytes(corvane::String* fileName)
{
    if (!get_canUseFiles())
        return nullptr;
    return KitFiles::LoadBytesFrom(PersistentFolder(), fileName);
}

// With 1 and 6 the engine is asked for 1 up to, but not including, 7. Equal bounds return at once
// and draw no random number.
int32_t ZindleTools::RandomInclusive(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    // The engine's range leaves out its upper end.
    return KestrumEngine::Random::Range(min, max + 1);
}

KestrumEngine::Vector3 ZindleTools::RoundVector(KestrumEngine::Vector3 value)
{
    return {static_cast<float>(KitMath::RoundHalfEven(value.x)), static_cast<float>(KitMath::RoundHalfEven(value.y)),
            static_cast<float>(KitMath::RoundHalfEven(value.z))};
}

KestrumEngine::Color ZindleTools::PremultiplyAlpha(KestrumEngine::Color colour)
{
    // Alpha itself stays as it was: red 0.8 with alpha 0.5 becomes 0.4. At alpha 1 the products
    // would change nothing.
    if (colour.a != 1.0f)
    {
        colour.r *= colour.a;
        colour.g *= colour.a;
        colour.b *= colour.a;
    }
    return colour;
}

corvane::String* ZindleTools::HierarchyPath(KestrumEngine::GameObject* object)
{
    if (!KestrumEngine::Object::op_Implicit(object))
        return corvane::String::New("");
    std::string path = object->get_name()->ToUtf8();
    // Each parent goes in front, so the path grows from the leaf up: Button, Panel/Button,
    // Root/Panel/Button. The loop ends when no parent is left.
    for (KestrumEngine::Transform* parent = object->get_transform()->get_parent();
         KestrumEngine::Object::op_Implicit(parent); parent = parent->get_parent())
        path = parent->get_gameObject()->get_name()->ToUtf8() + kHierarchySeparator + path;
    return corvane::String::New(path.c_str());
}

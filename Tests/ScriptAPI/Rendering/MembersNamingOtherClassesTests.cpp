// Members whose signatures name another script class (cameras, materials, meshes) are described to
// the runtime like every other member, so script code finds them by name and parameter count.

#include "ScriptAPI/Rendering/Graphics.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"

#include <gtest/gtest.h>

namespace
{
TEST(MembersNamingOtherClassesTest, AreFoundByNameAndParameterCount)
{
    const struct
    {
        const corvane::Class& owner;
        const char* name;
        int parameterCount;
    } cases[] = {
        {corvane::ClassOf<KestrumEngine::Graphics>(), "Blit", 2},
        {corvane::ClassOf<KestrumEngine::Graphics>(), "Blit", 4},
        {corvane::ClassOf<KestrumEngine::Graphics>(), "Internal_BlitMaterial", 5},
        {corvane::ClassOf<KestrumEngine::Canvas>(), "get_worldCamera", 0},
        {corvane::ClassOf<KestrumEngine::Canvas>(), "set_worldCamera", 1},
        {corvane::ClassOf<KestrumEngine::Canvas>(), "GetDefaultCanvasMaterial", 0},
        {corvane::ClassOf<KestrumEngine::CanvasGroup>(), "AcceptsRaycastAt", 2},
        {corvane::ClassOf<KestrumEngine::Font>(), "get_material", 0},
        {corvane::ClassOf<KestrumEngine::CanvasRenderer>(), "SetMaterial", 2},
        {corvane::ClassOf<KestrumEngine::CanvasRenderer>(), "SetPopMaterial", 2},
        {corvane::ClassOf<KestrumEngine::CanvasRenderer>(), "SetMesh", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.owner.FindMethod(c.name, c.parameterCount), nullptr);
    }
}
}

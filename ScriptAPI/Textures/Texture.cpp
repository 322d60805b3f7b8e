#include "ScriptAPI/Textures/Texture.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Bindings/InternalCallForms.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
int32_t Texture::Internal_GetWidth(Texture* texture)
{
    return KS_INTERNAL_CALL("KestrumEngine.Texture::Internal_GetWidth(KestrumEngine.Texture)",
                            int32_t(Texture*))(texture);
}

int32_t Texture::Internal_GetHeight(Texture* texture)
{
    return KS_INTERNAL_CALL("KestrumEngine.Texture::Internal_GetHeight(KestrumEngine.Texture)",
                            int32_t(Texture*))(texture);
}

void Texture::set_filterMode(FilterMode mode)
{
    KS_INTERNAL_CALL("KestrumEngine.Texture::set_filterMode(KestrumEngine.FilterMode)", void(Texture*, FilterMode))
    (this, mode);
}

Vector2 Texture::get_texelSize()
{
    return FilledByEngine<Vector2>(
        KS_INTERNAL_CALL("KestrumEngine.Texture::INTERNAL_get_texelSize(KestrumEngine.Vector2&)",
                         void(Texture*, Vector2*)),
        this);
}

using corvane::kClassPublic;

CORVANE_DEFINE_ENUM(FilterMode, KestrumEngineAssembly, "KestrumEngine", "FilterMode", kClassPublic,
                    CORVANE_ENUM_VALUE(Point), CORVANE_ENUM_VALUE(Bilinear), CORVANE_ENUM_VALUE(Trilinear))

CORVANE_DEFINE_CLASS(Texture, KestrumEngineAssembly, "KestrumEngine", "Texture", kClassPublic,
                     CORVANE_METHOD(get_width), CORVANE_METHOD(get_height), CORVANE_METHOD(set_filterMode),
                     CORVANE_METHOD(get_texelSize), CORVANE_METHOD(Internal_GetWidth),
                     CORVANE_METHOD(Internal_GetHeight))
}

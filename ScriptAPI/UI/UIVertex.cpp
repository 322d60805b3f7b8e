#include "ScriptAPI/UI/UIVertex.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
Color32 UIVertex::defaultColor{};
Vector4 UIVertex::defaultTangent{};
UIVertex UIVertex::defaultVertex{};

void UIVertex::Initialize()
{
    defaultColor = Color32(255, 255, 255, 255);
    defaultTangent = Vector4(1.0f, 0.0f, 0.0f, -1.0f);
    defaultVertex.position = Vector3(0.0f, 0.0f, 0.0f);
    defaultVertex.normal = Vector3(0.0f, 0.0f, -1.0f);
    defaultVertex.color = defaultColor;
    defaultVertex.uv0 = Vector2(0.0f, 0.0f);
    defaultVertex.uv1 = Vector2(0.0f, 0.0f);
    defaultVertex.tangent = defaultTangent;
}

Color32 UIVertex::GetDefaultColor()
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    return defaultColor;
}

Vector4 UIVertex::GetDefaultTangent()
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    return defaultTangent;
}

UIVertex UIVertex::GetDefaultVertex()
{
    corvane::EnsureClassInitialized(CorvaneStaticClass());
    return defaultVertex;
}

using corvane::kFieldPublic;

CORVANE_DEFINE_VALUE_TYPE(UIVertex, 60, KestrumEngineAssembly, "KestrumEngine", "UIVertex", corvane::kClassPublic,
                          CORVANE_FIELD(position, kFieldPublic), CORVANE_FIELD(normal, kFieldPublic),
                          CORVANE_FIELD(color, kFieldPublic), CORVANE_FIELD(uv0, kFieldPublic),
                          CORVANE_FIELD(uv1, kFieldPublic), CORVANE_FIELD(tangent, kFieldPublic),
                          CORVANE_STATIC_FIELD(defaultColor, kFieldPublic),
                          CORVANE_STATIC_FIELD(defaultTangent, kFieldPublic),
                          CORVANE_STATIC_FIELD(defaultVertex, corvane::kFieldPublic),
                          corvane::WithInitializer(&UIVertex::Initialize))
}

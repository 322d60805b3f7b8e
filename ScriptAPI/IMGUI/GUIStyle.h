#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace KestrumEngine
{
class GUIContent;

// The script side of an immediate-mode style: the engine's style record behind m_Ptr measures
// content.
class GUIStyle : public corvane::Object
{
    CORVANE_CLASS(GUIStyle, corvane::Object)

    // A style with the defaults: no backgrounds, black text.
    void Construct();
    void Finalize() override;

    // The height of the content wrapped at the width.
    float CalcHeight(GUIContent* content, float width);
    // The narrowest and widest the content can be laid out.
    void CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth);

    System::IntPtr m_Ptr = nullptr;
};
}

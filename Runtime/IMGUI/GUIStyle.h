#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/Serialization/Transfer/NamedInstanceReference.h"

#include <cstdint>
#include <string>

// One interaction state of a style: its background texture (instance ID, 0 for none) and text colour.
struct GUIStyleState
{
    int32_t m_Background = 0;
    ColorRGBAf m_TextColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The style's font, kept as an instance ID and stored as a font reference.
typedef NamedInstanceReference<"PPtr<Font>"> FontReference;

// How an immediate-mode control looks. Script code reaches it through its GUIStyle wrapper;
// script field serialization copies it whole.
struct GUIStyle
{
    std::string m_Name;
    GUIStyleState m_Normal;
    GUIStyleState m_Hover;
    GUIStyleState m_Active;
    GUIStyleState m_Focused;
    GUIStyleState m_OnNormal;
    GUIStyleState m_OnHover;
    GUIStyleState m_OnActive;
    GUIStyleState m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    // Instance ID of the font; 0 for the default font.
    int32_t m_Font = 0;
    // Content anchor 0 to 8: row value / 3 (upper, middle, lower), column value % 3 (left, centre, right).
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    // 0 overflow, 1 clip.
    int32_t m_TextClipping = 0;
    // 0 image left of the text, 1 above, 2 image only, 3 text only.
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset = Vector2f(0.0f, 0.0f);
    // Not serialized.
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

    static const char* GetTypeString() { return "GUIStyle"; }
    // Defined for the six transfer kinds in GUIStyleTransfer.cpp.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

#include "Runtime/TextRendering/GUIText.h"

#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

namespace TextRenderingPrivate
{
GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

GUIText::~GUIText() = default;

int32_t GUIText::GetDynamicClassID() const
{
    return kClassID;
}

void GUIText::Reset()
{
    Super::Reset();
    m_Anchor = 0;
    m_Alignment = 0;
    m_PixelCorrect = 1;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.TransferWithTypeString(m_Font, "m_Font", "PPtr<Font>");
    transfer.TransferWithTypeString(m_Material, "m_Material", "PPtr<Material>");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_PixelCorrect, "m_PixelCorrect", boolType);
    transfer.TransferWithTypeString(m_RichText, "m_RichText", boolType);
}

IMPLEMENT_OBJECT_TRANSFER(GUIText)
}

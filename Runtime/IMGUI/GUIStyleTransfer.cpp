#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

namespace
{
// A state's background texture, kept as an instance ID.
typedef NamedInstanceReference<"PPtr<Texture2D>"> StyleBackgroundReference;

// A switch travels as one byte; any stored value but 0 reads as true, so a damaged byte never
// lands in a bool.
template<class TransferFunction>
void TransferStyleSwitch(TransferFunction& transfer, bool& value, const char* name)
{
    // Seeds the byte with exactly 1 or 0, which is what a writing transfer stores. On reading, a
    // stored 7 comes back as true.
    uint8_t byte = value ? 1 : 0;
    // The type string keeps the field described as a bool although a uint8_t is passed.
    transfer.TransferWithTypeString(byte, name, "bool");
    if constexpr (TransferFunction::kIsReading)
        value = byte != 0;
}
}

template<class TransferFunction>
void GUIStyleState::Transfer(TransferFunction& transfer)
{
    StyleBackgroundReference background{m_Background};
    transfer.Transfer(background, "m_Background");
    // Copied back without a test for reading, so an ID replaced by any kind of transfer, remapping
    // included, reaches the state.
    m_Background = background.instanceID;
    transfer.Transfer(m_TextColor, "m_TextColor");
}

template<class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    // The name aligns inside its own layout; the second step keeps the layout's stored form.
    CoreString name(m_Name.data(), m_Name.size());
    transfer.Transfer(name, "m_Name");
    // The explicit size keeps the whole name, even if it holds a null character.
    if constexpr (TransferFunction::kIsReading)
        m_Name.assign(name.c_str(), name.size());
    transfer.Align();

    transfer.Transfer(m_Normal, "m_Normal");
    transfer.Transfer(m_Hover, "m_Hover");
    transfer.Transfer(m_Active, "m_Active");
    transfer.Transfer(m_Focused, "m_Focused");
    transfer.Transfer(m_OnNormal, "m_OnNormal");
    transfer.Transfer(m_OnHover, "m_OnHover");
    transfer.Transfer(m_OnActive, "m_OnActive");
    transfer.Transfer(m_OnFocused, "m_OnFocused");

    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");

    FontReference font{m_Font};
    transfer.Transfer(font, "m_Font");
    m_Font = font.instanceID;

    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    TransferStyleSwitch(transfer, m_WordWrap, "m_WordWrap");
    TransferStyleSwitch(transfer, m_RichText, "m_RichText");
    // The two one-byte switches can leave the stream off its boundary; reader and writer must both
    // pad here or m_TextClipping is read from the wrong place.
    transfer.Align();

    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset");
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    TransferStyleSwitch(transfer, m_StretchWidth, "m_StretchWidth");
    TransferStyleSwitch(transfer, m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}

// The template bodies live in this source file, so a further transfer type needs its own line
// below or its callers fail to link.
#define KS_INSTANTIATE_STYLE_TRANSFER(TransferFunction)                                                                \
    template void GUIStyleState::Transfer<TransferFunction>(TransferFunction&);                                        \
    template void GUIStyle::Transfer<TransferFunction>(TransferFunction&);

KS_INSTANTIATE_STYLE_TRANSFER(StreamedWriter)
KS_INSTANTIATE_STYLE_TRANSFER(StreamedReader)
KS_INSTANTIATE_STYLE_TRANSFER(SwappedStreamedReader)
KS_INSTANTIATE_STYLE_TRANSFER(TypeTreeBuilder)
KS_INSTANTIATE_STYLE_TRANSFER(TypeTreeConvertingReader)
KS_INSTANTIATE_STYLE_TRANSFER(PPtrRemapper)

/*
 * Passes layout requests and results between script code and a native generator held in the script
 * object's native record. TextGenerator_Init makes the generator, TextGenerator_Dispose_cpp
 * deletes it, and in between GeneratorOf fetches it for the other calls. A populate call lays the
 * text out; the counts, extents and lists then report what the generator holds. The usual order is
 * therefore Init, populate, the readers, and Dispose at the end.
 */
#include "Bindings/NativeFamilies.h"
#include "Bindings/NativeRecords.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextRenderingScriptingClasses.h"

// The script API's TextGenerator: a script object owning a native text generator by address.
namespace
{
NativeTextGenerator& GeneratorOf(ScriptingObjectPtr self)
{
    // The result is dereferenced at once, so an object before Init or after Dispose has to be
    // stopped inside RequireNativeRecord.
    return *static_cast<NativeTextGenerator*>(RequireNativeRecord(self, kMissingRecordMessage));
}

void TextGenerator_Dispose_cpp(ScriptingObjectPtr self)
{
    // The memory label is the one Init allocates under, and the two must stay the same.
    DeleteNativeRecord<NativeTextGenerator>(self, MemoryLabel::Font);
}

void TextGenerator_Init(ScriptingObjectPtr self)
{
    // An earlier generator is deleted before its record is overwritten; the record holds its only
    // address here, so it would leak otherwise. A first Init passes through this call too, so it
    // has to accept an object with no record.
    TextGenerator_Dispose_cpp(self);
    SetNativeRecord(self, KS_NEW(NativeTextGenerator, MemoryLabel::Font)());
}

// Arguments are matched to the script declaration by position. Two neighbours of the same type,
// such as the minimum and maximum sizes, could be swapped without a compile error and would give a
// wrong layout.
bool TextGenerator_INTERNAL_CALL_Populate_Internal_cpp(
    ScriptingObjectPtr self, ScriptingStringPtr text, ScriptingObjectPtr font, const ColorRGBAf* color,
    int32_t fontSize, float scaleFactor, float lineSpacing, int32_t style, bool richText, bool resizeTextForBestFit,
    int32_t resizeTextMinSize, int32_t resizeTextMaxSize, int32_t verticalOverflow, int32_t horizontalOverflow,
    bool updateBounds, int32_t anchor, float extentsX, float extentsY, float pivotX, float pivotY,
    bool generateOutOfBounds, bool alignByGeometry)
{
    NativeTextGenerator& generator = GeneratorOf(self);
    TextGenerationRequest request;
    // A null string leaves text and length at the request's defaults; the other fields are still
    // filled in and Populate still runs.
    if (text != nullptr)
    {
        // The request gets the address of the script string's UTF-16 units and not a copy, so the
        // string must stay alive and in place until Populate returns.
        request.text = reinterpret_cast<const uint16_t*>(text->GetChars());
        request.length = text->GetLength();
    }
    // A missing or destroyed font lays out nothing.
    request.font =
        font != nullptr ? static_cast<TextRenderingPrivate::Font*>(ScriptingObjectGetCachedPtr(font)) : nullptr;
    request.color = *color;
    request.fontSize = fontSize;
    request.scaleFactor = scaleFactor;
    request.lineSpacing = lineSpacing;
    request.fontStyle = style;
    request.richText = richText;
    request.resizeTextForBestFit = resizeTextForBestFit;
    request.resizeTextMinSize = resizeTextMinSize;
    request.resizeTextMaxSize = resizeTextMaxSize;
    request.verticalOverflow = verticalOverflow;
    request.horizontalOverflow = horizontalOverflow;
    request.updateBounds = updateBounds;
    request.textAnchor = anchor;
    request.extents = Vector2f(extentsX, extentsY);
    request.pivot = Vector2f(pivotX, pivotY);
    request.generateOutOfBounds = generateOutOfBounds;
    request.alignByGeometry = alignByGeometry;
    // The request is a local variable, so the generator must not keep its address after this call.
    return generator.Populate(request);
}

void TextGenerator_INTERNAL_get_rectExtents(ScriptingObjectPtr self, Rectf* result)
{
    // The getter gives a size without a position, so the rectangle starts at the origin: extents
    // of 160 by 30 become 0, 0, 160, 30.
    const Vector2f extents = GeneratorOf(self).GetRectExtents();
    *result = Rectf(0.0f, 0.0f, extents.x, extents.y);
}

int32_t TextGenerator_get_vertexCount(ScriptingObjectPtr self)
{
    return GeneratorOf(self).GetVertexCount();
}

int32_t TextGenerator_get_characterCount(ScriptingObjectPtr self)
{
    return GeneratorOf(self).GetCharacterCount();
}

int32_t TextGenerator_get_lineCount(ScriptingObjectPtr self)
{
    return GeneratorOf(self).GetLineCount();
}

int32_t TextGenerator_get_fontSizeUsedForBestFit(ScriptingObjectPtr self)
{
    return GeneratorOf(self).GetFontSizeUsedForBestFit();
}

const TextRenderingScriptingClasses& Classes()
{
    // Natives run only while a domain exists, so the table does too.
    return *GetTextRenderingScriptingClasses();
}

void TextGenerator_GetVerticesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    const NativeTextGenerator& generator = GeneratorOf(self);
    // The elements are described only by a class, an address, an element size and a count, so
    // UIVertex must have the same layout as the script class.
    FillScriptingValueList(list, Classes().uiVertex, generator.GetVertices().data(), sizeof(UIVertex),
                           generator.GetVertices().size());
}

void TextGenerator_GetCharactersInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    const NativeTextGenerator& generator = GeneratorOf(self);
    // The class and the sizeof must name the same structure, as nothing else ties them together; a
    // mismatch would step through the elements at the wrong distance.
    FillScriptingValueList(list, Classes().uiCharInfo, generator.GetCharacters().data(), sizeof(UICharInfo),
                           generator.GetCharacters().size());
}

void TextGenerator_GetLinesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list)
{
    const NativeTextGenerator& generator = GeneratorOf(self);
    FillScriptingValueList(list, Classes().uiLineInfo, generator.GetLines().data(), sizeof(UILineInfo),
                           generator.GetLines().size());
}

// Prefixes such as get_ and INTERNAL_ belong to the script name, so the C++ functions have to
// carry them too.
#define KS_TEXT_GENERATOR_NATIVE(name)                                                                                 \
    {                                                                                                                  \
        "KestrumEngine.TextGenerator::" #name, reinterpret_cast<const void*>(&TextGenerator_##name)                    \
    }
const InternalCallEntry kTextGeneratorNatives[] = {
    KS_TEXT_GENERATOR_NATIVE(Init),
    KS_TEXT_GENERATOR_NATIVE(Dispose_cpp),
    KS_TEXT_GENERATOR_NATIVE(INTERNAL_CALL_Populate_Internal_cpp),
    KS_TEXT_GENERATOR_NATIVE(INTERNAL_get_rectExtents),
    KS_TEXT_GENERATOR_NATIVE(get_vertexCount),
    KS_TEXT_GENERATOR_NATIVE(get_characterCount),
    KS_TEXT_GENERATOR_NATIVE(get_lineCount),
    KS_TEXT_GENERATOR_NATIVE(GetVerticesInternal),
    KS_TEXT_GENERATOR_NATIVE(GetCharactersInternal),
    KS_TEXT_GENERATOR_NATIVE(GetLinesInternal),
    KS_TEXT_GENERATOR_NATIVE(get_fontSizeUsedForBestFit),
};
#undef KS_TEXT_GENERATOR_NATIVE
}

InternalCallFamily GetTextGeneratorNatives()
{
    return MakeInternalCallFamily(kTextGeneratorNatives);
}

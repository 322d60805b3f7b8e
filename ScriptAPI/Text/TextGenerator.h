#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Text/TextGenerationSettings.h"
#include "ScriptAPI/Text/TextLayoutRecords.h"
#include "ScriptAPI/UI/UIVertex.h"

#include <cstdint>

namespace KestrumEngine
{
// Lays strings out into vertices, characters and lines through an engine-side generator, and
// keeps the last result: the same text with equal settings is not laid out again. The result
// lists are filled on first read after each layout and reused from one layout to the next.
class TextGenerator : public corvane::Object
{
    CORVANE_CLASS(TextGenerator, corvane::Object)
    template<class T>
    using List = System::Collections::Generic::List<T>;
    static constexpr int32_t kDefaultCapacity = 50;
    static constexpr int32_t kLineCapacity = 20;

    // Lists for capacity characters: four vertices for each and for the end of the text.
    static TextGenerator* New(int32_t capacity = kDefaultCapacity);
    void Init();
    // The engine-side generator is released now; the collector's finaliser does the same for a
    // generator never disposed. Every later call but Dispose raises the null-reference exception.
    void Dispose();
    void Dispose_cpp();
    void Finalize() override;

    // The next Populate lays out again even for the text and settings of the last one.
    void Invalidate() { m_HasGenerated = false; }
    bool Populate(corvane::String* text, TextGenerationSettings settings);
    // The size of the text laid out without wrapping (width) or without a vertical limit (height).
    float PreferredTextWidth(corvane::String* text, TextGenerationSettings settings);
    float PreferredTextHeight(corvane::String* text, TextGenerationSettings settings);

    List<UIVertex>* get_verts();
    List<UICharInfo>* get_characters();
    List<UILineInfo>* get_lines();
    void GetVertices(List<UIVertex>* vertices) { GetVerticesInternal(vertices); }
    void GetCharacters(List<UICharInfo>* characters) { GetCharactersInternal(characters); }
    void GetLines(List<UILineInfo>* lines) { GetLinesInternal(lines); }
    void GetVerticesInternal(corvane::Object* vertices);
    void GetCharactersInternal(corvane::Object* characters);
    void GetLinesInternal(corvane::Object* lines);

    Rect get_rectExtents();
    int32_t get_vertexCount();
    int32_t get_characterCount();
    int32_t get_lineCount();
    int32_t get_fontSizeUsedForBestFit();
    // The characters that draw: one quad each, less the quad of the end of the text.
    int32_t get_visibleCharacterCount();

    void* m_Ptr = nullptr;
    corvane::String* m_LastString = nullptr;
    TextGenerationSettings m_LastSettings{};
    bool m_HasGenerated = false;
    bool m_LastValid = false;
    List<UIVertex>* m_Verts = nullptr;
    List<UICharInfo>* m_Characters = nullptr;
    List<UILineInfo>* m_Lines = nullptr;
    bool m_CachedVerts = false;
    bool m_CachedCharacters = false;
    bool m_CachedLines = false;

private:
    bool PopulateAlways(corvane::String* text, const TextGenerationSettings& settings);
    // A font that is not dynamic lays out at its own size and style, without best fit.
    static TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
    bool Populate_Internal(corvane::String* text, const TextGenerationSettings& settings);
};
}

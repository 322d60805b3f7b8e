#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>
#include <map>

typedef struct FT_FaceRec_* FT_Face;
typedef CoreString FontName;

// A face asked for by family name and style (bit 0 bold, bit 1 italic).
struct FontKey
{
    FontName name;
    int32_t style = 0;

    bool operator<(const FontKey& other) const { return name == other.name ? style < other.style : name < other.name; }
};

// The outline faces a dynamic font has opened, by key; it closes them when it goes.
class FontFaceTable
{
public:
    FontFaceTable() = default;
    ~FontFaceTable();
    FontFaceTable(const FontFaceTable&) = delete;
    FontFaceTable& operator=(const FontFaceTable&) = delete;

    bool IsEmpty() const { return m_Faces.empty(); }
    FT_Face Find(const FontKey& key) const;
    // Takes the face; a key already present keeps its face and the new one is closed.
    void Add(const FontKey& key, FT_Face face);

private:
    std::map<FontKey, FT_Face, std::less<FontKey>, stl_allocator<std::pair<const FontKey, FT_Face>, MemoryLabel::Font>>
        m_Faces;
};

// The style bits of a face from its own style flags.
int32_t FaceStyle(FT_Face face);

/*
 * Builds and updates a four-corner quad that shows one texture of an atlas. The GUID is resolved
 * to an index, the index gives pixel size and UV rectangle, and the Update methods write these
 * into the sprite's arrays and pass them to its mesh. Initialise binds the mesh, filter and
 * renderer; until then the setters still fill the arrays but have no mesh to load. Size and scale
 * are kept in step, with sizeMode saying which one leads. Changing the atlas or texture therefore
 * runs in a fixed order: resolve the index, refresh the size, then rebuild.
 */
#include "BoneAnimation2D/AtlasSprite.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Rendering/MeshFilter.h"
#include "ScriptAPI/Rendering/MeshRenderer.h"

using KestrumEngine::Color;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr int32_t kCornerCount = 4;
// Indices into the corner order top left, bottom left, bottom right, top right: the triangles are
// top left, top right, bottom left and top right, bottom right, bottom left. Both run the same way
// round, so both face the same side.
constexpr int32_t kQuadTriangles[] = {0, 3, 1, 3, 2, 1};
constexpr int32_t kIndexCount = 6;

// An empty array counts as missing too, since a field can arrive non-null but without elements.
template<class T>
bool IsMissing(corvane::Array<T>* array)
{
    return array == nullptr || array->get_Length() == 0;
}

KestrumEngine::MeshFilter* FilterOf(KestrumEngine::GameObject* object)
{
    auto* filter = object->GetComponent<KestrumEngine::MeshFilter>();
    if (!KestrumEngine::Object::op_Implicit(filter))
        filter = object->AddComponent<KestrumEngine::MeshFilter>();
    return filter;
}
}

// An array that already has elements is kept at its length, so it must have room for four corners,
// or six indices for triangles. The result tells Initialise whether the quad still has to be built
// from the fields.
bool AtlasSprite::EnsureArrays()
{
    bool created = false;
    if (IsMissing(vertices))
    {
        vertices = corvane::Array<Vector3>::New(kCornerCount);
        created = true;
    }
    if (IsMissing(colors))
    {
        colors = corvane::Array<Color>::New(kCornerCount);
        created = true;
    }
    if (IsMissing(uvs))
    {
        uvs = corvane::Array<Vector2>::New(kCornerCount);
        created = true;
    }
    if (IsMissing(triangles))
    {
        triangles = corvane::Array<int32_t>::New(kIndexCount);
        created = true;
    }
    if (IsMissing(normals))
    {
        normals = corvane::Array<Vector3>::New(kCornerCount);
        // Unlike the other arrays, normals get their values here, because none of the Update
        // methods writes them.
        for (int32_t i = 0; i < kCornerCount; ++i)
            (*normals)[i] = Vector3{0.0f, 0.0f, -1.0f};
        created = true;
    }
    return created;
}

void AtlasSprite::LoadArraysInto(KestrumEngine::Mesh* target)
{
    // Positions go in before the triangles that index them.
    target->set_vertices(vertices);
    target->set_uv(uvs);
    target->set_colors(colors);
    target->set_triangles(triangles);
    target->set_normals(normals);
    target->RecalculateBounds();
    // Computes normals from the triangles, replacing those just loaded.
    target->RecalculateNormals();
}

void AtlasSprite::Initialise()
{
    // Must run before the mesh is bound, because binding may load these arrays into it.
    const bool builtNow = EnsureArrays();
    // A sprite that already has a mesh keeps its bindings, so calling this again does not add
    // components.
    if (mesh == nullptr)
    {
        ownObject = get_gameObject();
        if (KestrumEngine::Object::op_Implicit(ownObject))
        {
            meshFilter = FilterOf(ownObject);
            if (meshFilter->get_sharedMesh() == nullptr)
                meshFilter->set_sharedMesh(KestrumEngine::Mesh::New());
            mesh = meshFilter->get_sharedMesh();
            // A mesh that already has vertices is used as it stands; only an empty one takes the
            // sprite's arrays.
            if (mesh->get_vertexCount() == 0)
                LoadArraysInto(mesh);
            meshRenderer = ownObject->GetComponent<KestrumEngine::Renderer>();
            if (!KestrumEngine::Object::op_Implicit(meshRenderer))
                meshRenderer = ownObject->AddComponent<KestrumEngine::MeshRenderer>();
        }
    }
    // Covers sprites whose index was left at -1 by an earlier failed lookup. A sprite with the
    // default index 0 skips this and is resolved below if its arrays were just built.
    if (textureIndex == -1 && atlas != nullptr)
        textureIndex = atlas->IndexOfGuid(textureGuid);
    // Arrays that were all present are taken as already built, for example after CopyFrom, and are
    // not recomputed.
    if (!builtNow || atlas == nullptr)
        return;
    // Scene data names the atlas, the texture and the sizing; the quad follows from them.
    ResolveTexture(textureGuid);
    // Either path brings size and scale into step before the quad is rebuilt. With an explicit
    // size the scale is derived from it; otherwise the size follows from the scale.
    if (sizeMode == kExplicitSize)
        SetSize(size.x, size.y);
    else
        RefreshSizeFromScale();
    RebuildAll();
    // A material already on the renderer is left alone; SetAtlas, in contrast, replaces it.
    if (KestrumEngine::Object::op_Implicit(meshRenderer) &&
        !KestrumEngine::Object::op_Implicit(meshRenderer->get_sharedMaterial()))
        meshRenderer->set_sharedMaterial(atlas->material);
}

void AtlasSprite::ReleaseMesh()
{
    if (mesh == nullptr)
        return;
    // The filter is not told, so it still refers to the emptied mesh. A later Initialise can pick
    // that mesh up again and, finding no vertices, reload the arrays.
    mesh->Clear();
    mesh = nullptr;
}

void AtlasSprite::ClearMesh()
{
    if (mesh != nullptr)
        mesh->Clear();
}

// Gives the filter a new mesh instead of clearing the old one, so anything else using the old mesh
// is unaffected. The arrays are loaded as they stand, without being recomputed.
void AtlasSprite::RebuildMesh()
{
    EnsureArrays();
    meshFilter = FilterOf(get_gameObject());
    mesh = KestrumEngine::Mesh::New();
    meshFilter->set_sharedMesh(mesh);
    LoadArraysInto(mesh);
}

void AtlasSprite::CopyFrom(AtlasSprite* other, bool rebind)
{
    halfWidth = other->halfWidth;
    halfHeight = other->halfHeight;
    textureIndex = other->textureIndex;
    topLeft = other->topLeft;
    topRight = other->topRight;
    bottomLeft = other->bottomLeft;
    bottomRight = other->bottomRight;
    // From here both sprites hold the same arrays, and the Update methods write into them in
    // place. The mesh, filter, renderer and own object are not copied, so each sprite keeps its
    // own bindings.
    vertices = other->vertices;
    colors = other->colors;
    uvs = other->uvs;
    triangles = other->triangles;
    normals = other->normals;
    atlas = other->atlas;
    textureGuid = other->textureGuid;
    sizeMode = other->sizeMode;
    size = other->size;
    scale = other->scale;
    pivotOffset = other->pivotOffset;
    useDefaultPivot = other->useDefaultPivot;
    color = other->color;
    // ownObject is set by Initialise, so a sprite that has not been bound only takes the values,
    // even with rebind.
    if (!rebind || !KestrumEngine::Object::op_Implicit(ownObject))
        return;
    EnsureArrays();
    meshFilter = FilterOf(ownObject);
    if (meshFilter->get_sharedMesh() == nullptr)
        meshFilter->set_sharedMesh(KestrumEngine::Mesh::New());
    mesh = meshFilter->get_sharedMesh();
    LoadArraysInto(mesh);
}

void AtlasSprite::SetAtlas(TextureAtlas* value)
{
    atlas = value;
    // The index belongs to the old atlas's lists, so it is looked up again before the size or UVs
    // are read.
    ResolveTexture(textureGuid);
    RefreshSizeFromScale();
    RebuildAll();
    // With no atlas the material is cleared as well, and the quad has already collapsed to a
    // point.
    if (KestrumEngine::Object::op_Implicit(meshRenderer))
        meshRenderer->set_sharedMaterial(atlas != nullptr ? atlas->material : nullptr);
}

void AtlasSprite::SetTexture(corvane::String* guid)
{
    textureGuid = guid;
    // Needs the atlas to be set first: without one, or with a GUID it does not list,
    // ResolveTexture empties textureGuid again.
    ResolveTexture(textureGuid);
    RefreshSizeFromScale();
    RebuildAll();
}

void AtlasSprite::SetTextureByName(corvane::String* textureName)
{
    if (atlas != nullptr)
        SetTexture(atlas->GetGuidOfName(textureName));
}

corvane::String* AtlasSprite::GetTextureName()
{
    return atlas != nullptr ? atlas->GetTextureName(textureGuid) : corvane::String::Empty();
}

void AtlasSprite::SetSizeMode(int32_t mode)
{
    // Each setter derives the other value, so switching modes keeps the size shown while the
    // texture is known. Any other mode is stored without recomputing anything.
    sizeMode = mode;
    if (mode == kExplicitSize)
        SetSize(size.x, size.y);
    else if (mode == kSizeFromScale)
        SetScale(scale.x, scale.y);
}

void AtlasSprite::SetScale(float x, float y)
{
    sizeMode = kSizeFromScale;
    scale = Vector2{x, y};
    // For a texture of 200 by 100 pixels, a scale of 0.5 on both axes gives a size of 100 by 50.
    // When the pixel size is unknown or zero, the size falls back to 1 by 1.
    const Vector2 pixels = KnowsTexture(SizeCount()) ? atlas->GetTextureSize(textureIndex) : Vector2{0.0f, 0.0f};
    if (pixels.x != 0.0f && pixels.y != 0.0f)
        size = Vector2{x * pixels.x, y * pixels.y};
    else
        size = Vector2{1.0f, 1.0f};
    UpdateVertices();
}

void AtlasSprite::SetSize(float width, float height)
{
    sizeMode = kExplicitSize;
    size = Vector2{width, height};
    const Vector2 pixels = KnowsTexture(SizeCount()) ? atlas->GetTextureSize(textureIndex) : Vector2{0.0f, 0.0f};
    // Guards the division. For a 200 by 100 texture, a size of 50 by 50 gives a scale of 0.25 by
    // 0.5.
    if (pixels.x != 0.0f && pixels.y != 0.0f)
        scale = Vector2{width / pixels.x, height / pixels.y};
    else
        scale = Vector2{1.0f, 1.0f};
    UpdateVertices();
}

void AtlasSprite::SetPivot(bool useDefault, float x, float y)
{
    // Tests the old flag, so this has to come before the assignment below. Going from the default
    // pivot to an own one brings back the stored pivotOffset; a second call can then change it.
    if (!useDefaultPivot)
        pivotOffset = Vector2{x, y};
    useDefaultPivot = useDefault;
    UpdateVertices();
}

void AtlasSprite::SetColor(float r, float g, float b, float a)
{
    color = Color{r, g, b, a};
    UpdateColors();
}

void AtlasSprite::ResolveTexture(corvane::String* guid)
{
    if (atlas == nullptr)
    {
        textureIndex = -1;
        textureGuid = corvane::String::Empty();
        return;
    }
    textureIndex = atlas->IndexOfGuid(guid);
    // On a failed lookup the GUID is emptied along with the index, so the two never name different
    // textures. On success the field is left alone, since callers have already set it.
    if (textureIndex == -1)
        textureGuid = corvane::String::Empty();
}

void AtlasSprite::RefreshSizeFromScale()
{
    // An explicit size is left untouched when the texture changes. The range check matters because
    // SetScale would otherwise replace the size with 1 by 1.
    if (atlas != nullptr && textureIndex >= 0 && textureIndex < SizeCount() && sizeMode == kSizeFromScale)
        SetScale(scale.x, scale.y);
}

void AtlasSprite::RebuildAll()
{
    // The mesh is emptied first, then positions and triangles go back in before the per-corner UVs
    // and colours.
    ClearMesh();
    UpdateVertices();
    UpdateUVs();
    UpdateColors();
}

void AtlasSprite::ComputeHalfExtents()
{
    // For a 200 by 100 texture at scale 0.5, the half extents are 200 * 0.5 * 0.5 = 50 and 25. A
    // mode other than the two known ones leaves the previous values in place.
    if (sizeMode == kExplicitSize)
    {
        halfWidth = size.x * 0.5f;
        halfHeight = size.y * 0.5f;
    }
    else if (sizeMode == kSizeFromScale)
    {
        if (KnowsTexture(SizeCount()))
        {
            const Vector2 pixels = atlas->GetTextureSize(textureIndex);
            halfWidth = pixels.x * scale.x * 0.5f;
            halfHeight = pixels.y * scale.y * 0.5f;
        }
        else
        {
            halfWidth = size.x * 0.5f;
            halfHeight = size.y * 0.5f;
        }
    }
}

void AtlasSprite::UpdateVertices()
{
    EnsureArrays();
    Vector2 pivot = pivotOffset;
    if (useDefaultPivot)
        pivot = atlas != nullptr ? atlas->GetDefaultPivot(textureIndex) : Vector2{0.0f, 0.0f};
    if (KnowsTexture(SizeCount()))
    {
        ComputeHalfExtents();
        // The pivot is a fraction of the size measured from the centre, and the corners move the
        // opposite way. With size 100 by 50 and pivot (0.5, 0), a is 50 and b is 0, so x runs from
        // -100 to 0 and the right edge sits at the origin.
        const float a = pivot.x * size.x;
        const float b = pivot.y * size.y;
        topLeft = Vector2{-halfWidth - a, halfHeight - b};
        bottomLeft = Vector2{-halfWidth - a, -halfHeight - b};
        bottomRight = Vector2{halfWidth - a, -halfHeight - b};
        topRight = Vector2{halfWidth - a, halfHeight - b};
    }
    else
    {
        // Without a known texture all corners meet at the origin, so nothing is visible even when
        // an explicit size is set.
        topLeft = bottomLeft = bottomRight = topRight = Vector2{0.0f, 0.0f};
    }
    (*vertices)[0] = Vector3{topLeft.x, topLeft.y, 0.0f};
    (*vertices)[1] = Vector3{bottomLeft.x, bottomLeft.y, 0.0f};
    (*vertices)[2] = Vector3{bottomRight.x, bottomRight.y, 0.0f};
    (*vertices)[3] = Vector3{topRight.x, topRight.y, 0.0f};
    for (int32_t i = 0; i < kIndexCount; ++i)
        (*triangles)[i] = kQuadTriangles[i];
    // The arrays are already filled at this point, so a mesh bound later by Initialise can load
    // them.
    if (mesh == nullptr)
        return;
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
}

void AtlasSprite::UpdateUVs()
{
    EnsureArrays();
    // Checked against the UV list, not the size list, because the two are separate and may differ
    // in length.
    if (KnowsTexture(UvCount()))
    {
        // The corners follow the vertex order, with v growing upwards. A rectangle at (0.25, 0.5)
        // that is 0.25 wide and high gives the top left corner (0.25, 0.75) and the bottom right
        // (0.5, 0.5).
        const KestrumEngine::Rect r = atlas->uvRects->get_Item(textureIndex);
        (*uvs)[0] = Vector2{r.x, r.y + r.height};
        (*uvs)[1] = Vector2{r.x, r.y};
        (*uvs)[2] = Vector2{r.x + r.width, r.y};
        (*uvs)[3] = Vector2{r.x + r.width, r.y + r.height};
    }
    else
    {
        for (int32_t i = 0; i < kCornerCount; ++i)
            (*uvs)[i] = Vector2{0.0f, 0.0f};
    }
    if (mesh != nullptr)
        mesh->set_uv(uvs);
}

void AtlasSprite::UpdateColors()
{
    EnsureArrays();
    // All four corners get the same colour, so the quad is tinted evenly.
    for (int32_t i = 0; i < kCornerCount; ++i)
        (*colors)[i] = color;
    if (mesh != nullptr)
        mesh->set_colors(colors);
}

// The caller passes the length of the list it is about to index, so a true result makes that read
// valid for any index that is not negative.
bool AtlasSprite::KnowsTexture(int32_t listCount)
{
    return atlas != nullptr && atlas->textureGuids != nullptr && atlas->textureGuids->get_Count() > 0 &&
           textureIndex != -1 && textureIndex < listCount;
}

// A missing atlas or list counts as 0, which makes KnowsTexture false for index 0 as well.
int32_t AtlasSprite::SizeCount()
{
    return atlas != nullptr && atlas->textureSizes != nullptr ? atlas->textureSizes->get_Count() : 0;
}

int32_t AtlasSprite::UvCount()
{
    return atlas != nullptr && atlas->uvRects != nullptr ? atlas->uvRects->get_Count() : 0;
}

// The fields flagged public are the inputs Initialise rebuilds the quad from; those flagged
// private are bindings and derived state. Helpers such as ResolveTexture and UpdateVertices are
// not listed, although they are public in C++.
CORVANE_DEFINE_CLASS(
    AtlasSprite, BoneAnimation2DAssembly, "", "AtlasSprite", corvane::kClassPublic,
    CORVANE_FIELD(meshRenderer, corvane::kFieldPrivate), CORVANE_FIELD(meshFilter, corvane::kFieldPrivate),
    CORVANE_FIELD(mesh, corvane::kFieldPrivate), CORVANE_FIELD(halfWidth, corvane::kFieldPrivate),
    CORVANE_FIELD(halfHeight, corvane::kFieldPrivate), CORVANE_FIELD(ownObject, corvane::kFieldPrivate),
    CORVANE_FIELD(textureIndex, corvane::kFieldPrivate), CORVANE_FIELD(topLeft, corvane::kFieldPrivate),
    CORVANE_FIELD(topRight, corvane::kFieldPrivate), CORVANE_FIELD(bottomLeft, corvane::kFieldPrivate),
    CORVANE_FIELD(bottomRight, corvane::kFieldPrivate), CORVANE_FIELD(vertices, corvane::kFieldPrivate),
    CORVANE_FIELD(colors, corvane::kFieldPrivate), CORVANE_FIELD(uvs, corvane::kFieldPrivate),
    CORVANE_FIELD(triangles, corvane::kFieldPrivate), CORVANE_FIELD(normals, corvane::kFieldPrivate),
    CORVANE_FIELD(atlas, corvane::kFieldPublic), CORVANE_FIELD(textureGuid, corvane::kFieldPublic),
    CORVANE_FIELD(sizeMode, corvane::kFieldPublic), CORVANE_FIELD(size, corvane::kFieldPublic),
    CORVANE_FIELD(scale, corvane::kFieldPublic), CORVANE_FIELD(pivotOffset, corvane::kFieldPublic),
    CORVANE_FIELD(color, corvane::kFieldPublic), CORVANE_FIELD(useDefaultPivot, corvane::kFieldPublic),
    CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Initialise), CORVANE_METHOD(ReleaseMesh),
    CORVANE_METHOD(ClearMesh), CORVANE_METHOD(RebuildMesh), CORVANE_METHOD(CopyFrom), CORVANE_METHOD(SetAtlas),
    CORVANE_METHOD(SetTexture), CORVANE_METHOD(SetTextureByName), CORVANE_METHOD(GetTextureName),
    CORVANE_METHOD(SetSizeMode), CORVANE_METHOD(SetScale), CORVANE_METHOD(SetSize), CORVANE_METHOD(SetPivot),
    CORVANE_METHOD(SetColor))

/*
 * Reuses UIDrawCall objects through two class-wide lists, one of calls in use and one of idle
 * calls. Acquire revives an idle call or builds a new object, configures it for a panel and enters
 * it in the active list. Recycle moves it to the idle list during play and destroys its object
 * otherwise, while DeactivateAll, DestroyPooled and DestroyAll empty the lists in bulk. Apart from
 * that, GetQuadIndices shares triangle index arrays between callers that ask for the same index
 * count.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

// Draw calls are hidden objects that a scene unload may destroy behind the lists' back: every walk
// tests each entry, and the pool never hands out a destroyed one.

namespace
{
// At most this many shared index arrays are kept; the oldest goes first.
constexpr int32_t kIndexCacheLimit = 11;
}

// Made on first request, so a caller gets a list and not null; it is the shared list itself, and
// changes to it are seen by the other methods.
UIDrawCall::DrawCallList* UIDrawCall::get_activeList()
{
    if (s_ActiveList == nullptr)
        s_ActiveList = DrawCallList::New();
    return s_ActiveList;
}

UIDrawCall::DrawCallList* UIDrawCall::get_pooledList()
{
    if (s_PooledList == nullptr)
        s_PooledList = DrawCallList::New();
    return s_PooledList;
}

UIDrawCall* UIDrawCall::Acquire(KitPanel* panel, KestrumEngine::Material* material, KestrumEngine::Texture* texture,
                                KestrumEngine::Shader* shader)
{
    return Acquire(nullptr, panel, material, texture, shader);
}

UIDrawCall* UIDrawCall::Acquire(corvane::String* name, KitPanel* panel, KestrumEngine::Material* material,
                                KestrumEngine::Texture* texture, KestrumEngine::Shader* shader)
{
    DrawCallList* pooled = get_pooledList();
    UIDrawCall* drawCall = nullptr;
    // drawCall starts null, so a pool with entries gives up at least one. Destroyed entries are
    // thrown away on the way: from [live, destroyed, destroyed] three are taken and the live one
    // is used. When none is live, the else branch builds a new call.
    while (pooled->count > 0 && !KitAlive(drawCall))
        drawCall = pooled->TakeLast();
    if (KitAlive(drawCall))
    {
        get_activeList()->Append(drawCall);
        // Without a name, a reused object keeps the one it had before.
        if (name != nullptr)
            drawCall->get_gameObject()->set_name(name);
        ZindleTools::SetTreeActive(drawCall->get_gameObject(), true);
    }
    else
    {
        auto* host = KestrumEngine::GameObject::New(name);
        // The class-wide lists outlast a scene, so the host object has to as well.
        KestrumEngine::Object::DontDestroyOnLoad(host);
        drawCall = host->AddComponent<UIDrawCall>();
        get_activeList()->Append(drawCall);
    }
    // Applied to reused and new calls alike, so the former panel, material and queue do not carry
    // over. The panel must be live, since its layer, queue and order are read here.
    drawCall->get_gameObject()->set_layer(panel->get_gameObjectCache()->get_layer());
    drawCall->set_sourceMaterial(material);
    drawCall->set_sourceTexture(texture);
    drawCall->set_sourceShader(shader);
    drawCall->set_drawQueue(panel->firstQueue);
    drawCall->set_drawSortingOrder(panel->panelSortingOrder);
    drawCall->ownerPanel = panel;
    return drawCall;
}

void UIDrawCall::Recycle(UIDrawCall* drawCall)
{
    if (!KitAlive(drawCall))
        return;
    // Acquire does not reset the hook, so it has to be cleared here or the next user would inherit
    // it.
    drawCall->renderHook = nullptr;
    if (KestrumEngine::Application::get_isPlaying())
    {
        // The removal doubles as a guard: recycling the same call twice finds nothing the second
        // time, so it cannot enter the pool twice and be handed to two panels.
        if (get_activeList()->RemoveFirst(drawCall))
        {
            ZindleTools::SetTreeActive(drawCall->get_gameObject(), false);
            get_pooledList()->Append(drawCall);
        }
        return;
    }
    get_activeList()->RemoveFirst(drawCall);
    ZindleTools::DestroyEditorAware(drawCall->get_gameObject());
}

void UIDrawCall::DeactivateAll()
{
    DrawCallList* active = get_activeList();
    const bool playing = KestrumEngine::Application::get_isPlaying();
    for (int32_t i = active->count - 1; i >= 0; --i)
    {
        UIDrawCall* drawCall = active->GetAt(i);
        if (!KitAlive(drawCall))
            continue;
        if (playing)
            ZindleTools::SetTreeActive(drawCall->get_gameObject(), false);
        else
            ZindleTools::DestroyEditorAware(drawCall->get_gameObject());
    }
    active->Empty();
}

void UIDrawCall::DestroyAll()
{
    DeactivateAll();
    DestroyPooled();
}

void UIDrawCall::DestroyPooled()
{
    DrawCallList* pooled = get_pooledList();
    for (int32_t i = pooled->count - 1; i >= 0; --i)
        if (UIDrawCall* drawCall = pooled->GetAt(i); KitAlive(drawCall))
            ZindleTools::DestroyEditorAware(drawCall->get_gameObject());
    pooled->Empty();
}

int32_t UIDrawCall::CountForPanel(KitPanel* panel)
{
    DrawCallList* active = get_activeList();
    int32_t found = 0;
    for (int32_t i = 0; i < active->count; ++i)
        if (UIDrawCall* drawCall = active->GetAt(i); KitAlive(drawCall) && drawCall->ownerPanel == panel)
            ++found;
    return found;
}

corvane::Array<int32_t>* UIDrawCall::GetQuadIndices(int32_t vertexCount, int32_t indexCount)
{
    if (s_IndexCache == nullptr)
        s_IndexCache = KitGrowableList<corvane::Array<int32_t>*>::New();
    // The match is on the array's length alone. The array is shared, so a caller that wrote to it
    // would change it for the others.
    for (int32_t i = 0; i < s_IndexCache->count; ++i)
        if (corvane::Array<int32_t>* cached = s_IndexCache->GetAt(i);
            static_cast<int32_t>(cached->GetLength()) == indexCount)
            return cached;
    auto* indices = corvane::Array<int32_t>::New(indexCount > 0 ? indexCount : 0);
    int32_t written = 0;
    // Each quad takes four vertices and six indices: 8 vertices and 12 indices give 0 1 2 2 3 0,
    // then 4 5 6 6 7 4. The second condition stops before a quad that would not fit whole.
    for (int32_t i = 0; i < vertexCount && written + 6 <= indexCount; i += 4)
    {
        for (int32_t corner : {0, 1, 2, 2, 3, 0})
            (*indices)[written++] = i + corner;
    }
    // Evicting before the append keeps the count within the limit; an evicted array stays usable
    // by those who hold it.
    if (s_IndexCache->count >= kIndexCacheLimit)
        s_IndexCache->RemoveAt(0);
    s_IndexCache->Append(indices);
    return indices;
}

// Reads the count without creating the cache, so it is 0 until the first GetQuadIndices.
int32_t UIDrawCall::CachedIndexArrayCount()
{
    return s_IndexCache != nullptr ? s_IndexCache->count : 0;
}

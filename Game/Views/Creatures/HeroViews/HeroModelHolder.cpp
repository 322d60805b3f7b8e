/*
 * Builds a hero model under modelParent and keeps it in step with the stage, tint and paused state
 * held in settings. The setters record their value first and then act on whatever model exists, so
 * they may be called before Start. Start and SetStage both lead to Rebuild, which replaces the
 * model when the stage differs and then applies the stored tint and paused state to it. The
 * renderers list belongs to the current model and is replaced along with it.
 */
#include "Game/Views/Creatures/HeroViews/HeroModelHolder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/LayerUtil.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Views/Creatures/HeroViews/HeroModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/UI/Canvas.h"

using KestrumEngine::Object;

HeroModelHolderSettings* HeroModelHolder::Settings()
{
    // Created on first use, so a null settings in Start means that no setter has been called yet.
    if (settings == nullptr)
        settings =
            static_cast<HeroModelHolderSettings*>(corvane::NewObject(corvane::ClassOf<HeroModelHolderSettings>()));
    return settings;
}

void HeroModelHolder::Awake()
{
    if (!Object::op_Implicit(modelParent))
        modelParent = get_transform();
}

void HeroModelHolder::Start()
{
    started = true;
    // The stage is still null when just a tint or a paused state was set; Rebuild then builds
    // nothing.
    if (settings != nullptr)
        Rebuild(settings->stage);
}

void HeroModelHolder::SetStage(HeroStage* stage)
{
    Settings()->stage = stage;
    if (started)
        Rebuild(stage);
}

void HeroModelHolder::Rebuild(HeroStage* stage)
{
    // Passing the stage already shown keeps the live model, while a null stage removes it.
    if (Object::op_Implicit(model) && stage != currentStage)
    {
        Object::Destroy(model->get_gameObject());
        // Cleared at once, so the test below and the setters see no model even if the new stage is
        // null or its prefab does not load.
        model = nullptr;
        currentStage = nullptr;
        renderers = nullptr;
    }
    // The second test rebuilds the same stage when its model has been destroyed elsewhere or its
    // prefab failed to load earlier.
    if (stage != nullptr && (stage != currentStage || !Object::op_Implicit(model)))
    {
        Object* prefab = stage->LoadPrefab();
        if (Object::op_Implicit(prefab))
        {
            model = HeroModel::Create(prefab, modelParent);
            currentStage = stage;
            renderers = SetupRenderers(GetComponentInParent<KestrumEngine::Canvas>(), model, prefab);
        }
    }
    if (settings != nullptr && started && Object::op_Implicit(model))
    {
        if (settings->hasTint)
            SetTint(settings->tint);
        if (settings->hasPaused)
            SetPaused(settings->paused);
    }
}

HeroModelHolder::RendererList* HeroModelHolder::SetupRenderers(KestrumEngine::Canvas* canvas, HeroModel* model,
                                                               Object* prefab)
{
    KestrumEngine::GameObject* object = model->get_gameObject();
    // The cast gives null when the prefab is not a game object, and the model then keeps the scale
    // it was created with.
    if (auto* prefabObject = KestrumEngine::SoftCast<KestrumEngine::GameObject>(prefab))
        model->get_transform()->set_localScale(prefabObject->get_transform()->get_localScale());
    const int32_t layer = KestrumEngine::LayerMask::NameToLayer(corvane::String::New(kModelLayer));
    // A negative index means the layer is not defined, and the objects stay on their own layers.
    if (layer >= 0)
        LayerUtil::SetLayerRecursively(object, layer);
    corvane::String* sortingLayer = corvane::String::New(kDefaultSortingLayer);
    int32_t baseOrder = kBaseOrderWithoutCanvas;
    if (Object::op_Implicit(canvas))
    {
        sortingLayer = canvas->get_sortingLayerName();
        baseOrder = canvas->get_sortingOrder() + kOrderAboveCanvas;
    }
    auto* list = RendererList::New();
    corvane::Array<KestrumEngine::SpriteRenderer*>* found =
        object->GetComponentsInChildren<KestrumEngine::SpriteRenderer>(true);
    for (int32_t i = 0; i < found->get_Length(); ++i)
    {
        KestrumEngine::SpriteRenderer* renderer = (*found)[i];
        renderer->set_sortingLayerName(sortingLayer);
        // Adding the renderer's own order keeps the parts of the model stacked as in the prefab.
        // On a canvas of order 20 a part of order 3 gets 20 + 10 + 3 = 33; without a canvas it
        // gets 35 + 3 = 38.
        renderer->set_sortingOrder(baseOrder + renderer->get_sortingOrder());
        list->Add(renderer);
    }
    object->SetActive(true);
    return list;
}

void HeroModelHolder::SetTint(KestrumEngine::Color colour)
{
    Settings()->hasTint = true;
    settings->tint = colour;
    // No model has been set up yet; the stored tint reaches the next one at the end of Rebuild.
    if (renderers == nullptr)
        return;
    for (int32_t i = 0; i < renderers->get_Count(); ++i)
    {
        // The list can outlive single renderers, so each is checked before use.
        if (Object::op_Implicit(renderers->get_Item(i)))
            renderers->get_Item(i)->set_color(colour);
    }
}

void HeroModelHolder::SetPaused(bool paused)
{
    Settings()->hasPaused = true;
    settings->paused = paused;
    if (Object::op_Implicit(model))
        model->SetPaused(paused);
}

CORVANE_DEFINE_CLASS(HeroModelHolderSettings, GameAssembly, "", "HeroModelHolderSettings", corvane::kClassPublic,
                     CORVANE_FIELD(stage, corvane::kFieldPublic), CORVANE_FIELD(hasTint, corvane::kFieldPublic),
                     CORVANE_FIELD(tint, corvane::kFieldPublic), CORVANE_FIELD(hasPaused, corvane::kFieldPublic),
                     CORVANE_FIELD(paused, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroModelHolder, GameAssembly, "", "HeroModelHolder", corvane::kClassPublic,
                     CORVANE_FIELD(modelParent, corvane::kFieldPublic), CORVANE_FIELD(settings, corvane::kFieldPrivate),
                     CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(model, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentStage, corvane::kFieldPrivate),
                     CORVANE_FIELD(renderers, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Start),
                     CORVANE_METHOD(SetStage), CORVANE_METHOD(SetTint), CORVANE_METHOD(SetPaused), CORVANE_METHOD(Stop))

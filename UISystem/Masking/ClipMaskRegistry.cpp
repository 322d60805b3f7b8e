/*
 * Keeps the list of clipping providers in one lazily made instance and has each of them clip when
 * the rebuild registry runs its clipping pass. Providers are stored as script objects and cast
 * back to the interface for the call.
 */
#include "UISystem/Masking/ClipMaskRegistry.h"

#include "Platform/Corvane/Exceptions.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

namespace
{
corvane::Object* ScriptObjectOf(IClippingProvider* provider)
{
    // A cross-cast from the interface to the script base of the same object; Register and
    // Unregister must both use it so that they look for the same pointer.
    return dynamic_cast<corvane::Object*>(provider);
}

// Clips between the rebuild registry's layout and render stages. Installed before main: the UI
// layer is linked whole, so every program with the registry has this file too.
struct ClippingPassRegistrar
{
    ClippingPassRegistrar()
    {
        CanvasRebuildRegistry::SetClippingPass([] { ClipMaskRegistry::get_instance()->RunClipping(); });
    }
} s_ClippingPassRegistrar;
}

ClipMaskRegistry* ClipMaskRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* made = static_cast<ClipMaskRegistry*>(corvane::NewObject(corvane::ClassOf<ClipMaskRegistry>()));
        made->m_Clippers = IndexedUniqueList<corvane::Object*>::New();
        // Published only once its list exists, so callers never get an instance without one.
        s_Instance = made;
    }
    return s_Instance;
}

void ClipMaskRegistry::RunClipping()
{
    for (int32_t i = 0; i < m_Clippers->get_Count(); ++i)
        dynamic_cast<IClippingProvider*>(m_Clippers->get_Item(i))->ApplyClipping();
}

void ClipMaskRegistry::Register(IClippingProvider* provider)
{
    if (provider == nullptr)
        return;
    get_instance()->m_Clippers->AddUnique(ScriptObjectOf(provider));
}

void ClipMaskRegistry::Unregister(IClippingProvider* provider)
{
    // Unlike Register, which ignores null, removal raises an argument exception for it.
    if (provider == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("key"));
    get_instance()->m_Clippers->Remove(ScriptObjectOf(provider));
}

CORVANE_DEFINE_CLASS(ClipMaskRegistry, UISystemAssembly, "KestrumEngine.UI", "ClipMaskRegistry", corvane::kClassPublic,
                     CORVANE_FIELD(m_Clippers, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(get_instance),
                     CORVANE_METHOD(RunClipping))

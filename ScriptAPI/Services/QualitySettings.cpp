/*
 * Forwards quality and sorting-layer queries to the engine by signature text, keeping no state
 * here, and registers both classes for script code.
 */
#include "ScriptAPI/Services/QualitySettings.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void QualitySettings::set_masterTextureLimit(int32_t limit)
{
    KS_INTERNAL_CALL("KestrumEngine.QualitySettings::set_masterTextureLimit(System.Int32)", void(int32_t))(limit);
}

// The colour space comes back as a plain integer, with no enum conversion on this side.
int32_t QualitySettings::get_activeColorSpace()
{
    return KS_INTERNAL_CALL("KestrumEngine.QualitySettings::get_activeColorSpace()", int32_t())();
}

int32_t SortingLayer::GetLayerValueFromID(int32_t id)
{
    return KS_INTERNAL_CALL("KestrumEngine.SortingLayer::GetLayerValueFromID(System.Int32)", int32_t(int32_t))(id);
}
}

// A method added to either class needs an entry here too; the two classes differ in that
// QualitySettings is sealed and SortingLayer is not.
CORVANE_DEFINE_CLASS(KestrumEngine::QualitySettings, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "QualitySettings", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(set_masterTextureLimit), CORVANE_METHOD(get_activeColorSpace))
CORVANE_DEFINE_CLASS(KestrumEngine::SortingLayer, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "SortingLayer",
                     corvane::kClassPublic, CORVANE_METHOD(GetLayerValueFromID))

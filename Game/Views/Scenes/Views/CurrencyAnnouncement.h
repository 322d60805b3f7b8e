#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyDefinition;
namespace KestrumEngine
{
class SpriteRenderer;
class TextMesh;
class Transform;
}

// A label in the world that names a currency, for instance when it is first met; at most one is
// on screen at a time.
class CurrencyAnnouncement : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrencyAnnouncement, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kTextKey[] = "currency.announcement";

    // Nothing while one is on screen unless forced; else an instance of the prefab under the
    // parent at its origin, naming the currency.
    static CurrencyAnnouncement* Show(KestrumEngine::Transform* parent, CurrencyAnnouncement* prefab,
                                      CurrencyDefinition* definition, bool force);
    // The currency's icon and its name in the announcement's text.
    void Set(CurrencyDefinition* shown);
    static void set_Current(CurrencyAnnouncement* value) { current = value; }
    void OnDestroy();
    void Close();

    KestrumEngine::SpriteRenderer* iconRenderer = nullptr;
    KestrumEngine::TextMesh* text = nullptr;
    KestrumEngine::TextMesh* shadowText = nullptr;
    CurrencyDefinition* definition = nullptr;

    static inline CurrencyAnnouncement* current = nullptr;
};

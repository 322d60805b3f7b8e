#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

namespace KestrumEngine
{
class Texture;
}

// One denomination of the coins: worth 10^exponent base coins, with its looks and its name key.
// The icon and the shared material are engine objects of the sprite and material kinds.
class CoinType : public corvane::Object
{
    CORVANE_CLASS(CoinType, corvane::Object)
    int32_t exponent = 0;
    KestrumEngine::Object* icon = nullptr;
    KestrumEngine::Texture* texture = nullptr;
    corvane::String* nameKey = nullptr;
    KestrumEngine::Object* material = nullptr;
    // 10^exponent, computed on first use; below 1 means not computed yet.
    double divisor = 0.0;

    double get_Divisor();
    // x in coins of this type.
    double ToUnits(double x);
    corvane::String* GetName();
    // The coin's name in one of the two label forms (the first when form is set).
    corvane::String* GetLabel(bool form);
    // How many coins of the other type this one is worth; a null other counts as the base coin.
    double RatioTo(CoinType* other);
    // x in this coin's units, compact, small values as whole numbers.
    corvane::String* Format(bool capAtLastUnit, double x);
    // The same, with two decimals for small values of any coin above the base coin.
    corvane::String* FormatUnits(bool capAtLastUnit, double x);

    static constexpr char kLabelFormKey[] = "coin_label_form";
    static constexpr char kLabelPlainKey[] = "coin_label_plain";
};

// The coin types of the game, ascending by exponent (the data's rule).
class CoinTypeTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(CoinTypeTable, KestrumEngine::ScriptableObject)
    corvane::Array<CoinType*>* types = nullptr;

    // The last type whose exponent is at most e, scanning from the first; 0 for an empty table.
    int32_t IndexForExponent(int32_t e);
    // IndexForExponent of the whole part of log10(x) for x > 1, else of 0.
    int32_t IndexForValue(double x);
    // The type at i clamped to the table; an empty table raises the index exception.
    CoinType* At(int32_t i);
    CoinType* ForExponent(int32_t e);
    CoinType* ForValue(double x);
};

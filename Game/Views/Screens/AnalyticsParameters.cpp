/*
 * Registers AnalyticsParameters with the accessors of its dictionary, whose field is itself
 * registered as private.
 */
#include "Game/Views/Screens/AnalyticsParameters.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(AnalyticsParameters, GameAssembly, "", "AnalyticsParameters", corvane::kClassPublic,
                     CORVANE_FIELD(parameters, corvane::kFieldPrivate), CORVANE_METHOD(get_Parameters),
                     CORVANE_METHOD(set_Parameters))

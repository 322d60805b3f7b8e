/*
 * Registers the AnalyticsParameters script class with its private parameters field and the two
 * accessors for it.
 */
#include "Game/Screens/AnalyticsParameters.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(AnalyticsParameters, GameAssembly, "", "AnalyticsParameters", corvane::kClassPublic,
                     CORVANE_FIELD(parameters, corvane::kFieldPrivate), CORVANE_METHOD(get_Parameters),
                     CORVANE_METHOD(set_Parameters))

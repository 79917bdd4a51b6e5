#pragma once
// The fit of a passive model chosen by its component kind and model kind, among
// the fit procedures built so far: the simple high-frequency fits of every kind
// and the ESR fits of capacitors. The multi-resonant and dispersion models have
// no fit here yet; their fit, like a kind without any, returns false and leaves
// the model as it was, MessageStatusFitting included.
#include "passives/passive_model.h"

bool FitPassiveModel(Passive& p);

#pragma once
// The equivalent circuits of the passive-component model and their impedance
// (the operations themselves are members of Passive).
#include "passives/model/passive_model.h"

// Whether a component kind has a circuit for a model kind: resistors and
// inductors the simple and multi-resonant ones, capacitors (ceramic and
// aluminium) also the ESR one, ferrite beads and chokes also the dispersion one;
// tantalum and film capacitors none.
bool HasEquivalentCircuit(ComposantType kind, ModeleComposantType model);

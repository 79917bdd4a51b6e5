#pragma once
// The FFT window as the susceptibility tools and the netlist window use it: the
// power display of the main window's "Susceptibility analysis", the waveform of
// a manual threshold extraction with its failure time marked, the thresholds of
// a sweep plotted in watts, and the impedance mode chosen by the netlist window
// when the schematic holds an impedance probe.
#include "spectrum/fft/D_FFT.h"
#include "spectrum/susceptibility/D_RFI.h"
#include "spice/D_Spice.h"

// The waveform of a manual extraction: the waveform mode refreshed from the
// schematic's result and shown; after a failure the plot spans 1.2 times the
// failure time and 1.2 times the limits, and the failure time is marked.
void ShowThresholdWaveform(TFormFFT& fft, const ManualThreshold& threshold);
// The thresholds into the simulation plane at the frequencies run, listed in
// watts on the page "Freq", the frequency axis fitted to them and the status
// saying what is shown.
void PlotForwardPower(TFormFFT& fft, const ForwardPowerPlot& plot);

// Hooks the set-up window to the FFT window of the registry (looked up when a
// hook runs; nothing happens while it does not exist).
void ConnectRfiToFFT(TFormRFI& rfi);
// Hooks the netlist window: its "Susceptibility" button runs the main window's
// "Susceptibility analysis", and its refresh puts the FFT window in the
// impedance mode (without refreshing it) when the schematic holds an impedance
// probe.
void ConnectSpiceToFFT(TFormSpice& spice);
// The main window's "Susceptibility analysis": the FFT window's power display,
// the set-up window refreshed and shown only when the schematic holds an RFI
// source.
void SusceptibilityAnalysis();

#pragma once
// Parametric sweeps: the swept-parameter records, the values of each parameter
// (linear by step, linear by number of points, logarithmic by points per
// decade), the order of the combinations and their result-file names, and the
// profile file (".par") that records a sweep for the parametric results window
// and fills the "Parametric analysis" window's rows again. Plain logic.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int MaxSweepParams = 5;
constexpr int MaxParamValues = 100;      // the value table of one parameter
constexpr int MaxLinearValues = 99;      // values a linear sweep may have
constexpr int MaxLogValues = 98;         // values a logarithmic sweep may have
constexpr int MaxVectorElements = 10;    // elements of a source vector

constexpr const char* SweepLinStep = "Lin Sweep - Step";
constexpr const char* SweepLinNb = "Lin Sweep - Nb";
constexpr const char* SweepLogDec = "Log Sweep - Dec";
constexpr const char* TemperatureEntry = ".Temperature";
constexpr const char* DefaultParamAnalysis = ".AC DEC 100 10MEG 1G";

// One swept parameter. Indexed tables start at 1 (slot 0 unused).
struct ParamType {
    std::string compo_name;    // run: instance, model or source-vector entry; after: the row's whole entry
    std::string model_name;    // instance name, model name, or the source's instance name
    std::string param_name;    // the parameter; "sin" or "pulse" for a source vector
    std::string element_name;  // the swept element of a source vector ("VA"); empty otherwise
    std::string sweep_type;    // SweepLinStep, SweepLinNb or SweepLogDec
    double start = 0, stop = 0, sweep = 0;
    std::int32_t NbVal = 0;
    bool IsAVector = false;
    bool IsAModel = false;     // a model parameter (ngspice changes it with altermod)
    std::array<std::string, MaxParamValues + 1> value;   // 1..NbVal
    std::array<std::string, MaxParamValues + 1> vector;  // 1..NbVal: "[" + elements + "]"
};

// The element vector of one source entry of the component list.
struct VectorSourceType {
    std::string ElementName;
    std::int32_t NbElement = 0;
    std::array<std::string, MaxVectorElements + 1> Vector;  // 1..NbElement
};

// One source whose elements are swept.
struct VectorSweep {
    std::int32_t CompoIndex = 0;   // 1-based position of its entry in the component list
    std::int32_t SweptCount = 0;   // rows sweeping it
    std::array<std::int32_t, MaxSweepParams + 1> ElementIndex{};  // per parameter: element number, 0 none
};

// One entry of the sweepable-parameter table.
struct CompoType {
    std::string name;
    std::int32_t nb = 0;
    std::array<std::string, 51> ParamList;  // 1..nb
};

constexpr int MaxCompoListEntries = 1000;

// The state of the "Parametric analysis" window that the netlist writer reads.
struct ParametricState {
    std::array<ParamType, MaxSweepParams + 1> SweepParams;  // 1..ParamSweepCount
    std::int32_t ParamSweepCount = 0;
    std::vector<CompoType> CompoParamTable;  // 1..CompoParamTableCount (slot 0 unused)
    std::int32_t CompoParamTableCount = 0;
    std::vector<std::string> CompoList;      // the component entries, 0-based
    std::vector<VectorSourceType> VectorSourceList = std::vector<VectorSourceType>(MaxCompoListEntries + 1);
    std::array<VectorSweep, MaxSweepParams + 1> VectorSweeps;  // 1..VectorSweepCount
    std::int32_t VectorSweepCount = 0;
    std::string ParamSweepAnalysis;
};
ParametricState& ParamSweep();
void ResetParametricState();

// The number of values of a row and, for a logarithmic sweep, its decade-rounded
// bounds. No value (0) for a logarithmic sweep whose bounds are zero or of
// mixed sign.
struct SweepCount {
    std::int64_t NbVal = 0;
    double start = 0, stop = 0;  // the bounds the values start from (decades for a log sweep)
};
SweepCount CountSweepValues(const std::string& type, double start, double stop, double sweep);

// Why a row cannot be swept (a step or point count that is not above zero, a
// logarithmic sweep with a zero bound or bounds of mixed sign, no value, more
// values than the table holds), naming the window's row as "Parameter N";
// empty when it can.
std::string SweepRowFault(int row, const std::string& type, double start, double stop, double sweep);

// The value texts of a sweep whose bounds are those its values start from (a
// logarithmic sweep's decades, as the profile holds them), the bounds used as
// they are: linear values from start to stop; logarithmic values start x
// 10^(k/sweep) closed by the stop. Empty for a type without values or a count
// outside the table; values beyond the table are never computed.
std::vector<std::string> SweepValueTexts(const std::string& type, double start, double stop, double sweep);

// Fills NbVal and value[1..NbVal] of the record from its type, start, stop and
// sweep; a logarithmic sweep first replaces start and stop by their decades.
void ComputeSweepValues(ParamType& p);
void ComputeSweepValues(int k);  // record k of ParamSweep()

// Calls visit for every combination of the values of parameters 1..count, in the
// nested order (parameter 1 outermost); index[k] is the value number of
// parameter k. No call when a parameter has no value.
void ForEachCombination(const ParametricState& st, int count,
                        const std::function<void(const std::array<int, MaxSweepParams + 1>& index)>& visit);

// The suffix of a combination's result file: n1 + "_" + i1 + "_" + n2 + "_" + i2 ...,
// nk the element name of a source-vector parameter, its model name otherwise.
std::string CombinationSuffix(const ParametricState& st, int count, const std::array<int, MaxSweepParams + 1>& index);

// The schematic's base name: CurrentFileName less its last 4 characters.
std::string SweepBaseName(const std::string& currentFileName);

// The profile's lines for the state, the schematic file and the "SPICE
// simulation" text of the window.
std::vector<std::string> ParFileLines(const ParametricState& st, const std::string& currentFileName,
                                      const std::string& simulationText);
// Writes the profile of ParamSweep() beside the schematic (base + ".par"),
// whole or not at all; returns its path.
std::string WriteParFile(const std::string& simulationText);

// One row of a profile as read back.
struct ParRow {
    std::string compo, param;
    std::string start, stop, sweepType, sweep;
};

// Reads a profile. onCount receives the NBPARAM count, onSimulation the SIMU text
// (only when the count is not 0), onRow each row k = 1..min(count, 5) as soon as
// it is read, so the rows read before a fault stay. A bad count throws
// ConversionError; a line shorter than its prefix or without its closing
// parenthesis (or separator) throws RangeError; a start, stop or sweep text that
// ParseEngValue cannot read throws its error.
struct ParReader {
    std::function<void(int count)> onCount;
    std::function<void(const std::string& simulation)> onSimulation;
    std::function<void(int k, const ParRow& row)> onRow;
};
void ReadParFile(const std::string& path, const ParReader& reader);

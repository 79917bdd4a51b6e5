#pragma once
// Sweeps of one input of a line with one output recorded at each point, and the
// two plain-text reports of a line: its computed parameters and its last sweep.
// Every number of the reports is written with '.' as decimal mark; the date in
// their header is NowDateTimeText's fixed form.
#include "interconnect/lines/cable_geometry.h"
#include "interconnect/lines/rlcg_line.h"

#include <string>

class Fichier;

// The sweep described by the line's sweep settings: point i (1..ParamInSweep_Nb)
// goes into ResuAnalyseParam[i] as (swept value, chosen output). Each point is
// computed on a fresh copy of the line's geometry and materials, so nothing else
// of the line changes and a refused point does not carry over to the next one.
// A point whose value the line refuses, or whose model fails, is stored with a
// not-a-number output; the first such failure is described in `message` and the
// result is false. Settings that cannot be swept (a kind without a model, a
// point count outside 1..100, a parameter index outside the lists, a
// logarithmic range through or from zero) store nothing, give a message and
// false. The failure names the swept input and the sizes of a cross-section
// that cannot exist through `name` (the window's field captions); without it,
// by their input keys.
bool LaunchParamAnalysis(rlcgLine& line, std::string& message, const SizeName& name = {});

// The geometry lines and the result lines of the line's present kind, appended
// to the file's text block, which is then written and emptied.
void WriteGeometryParametersTextFile(rlcgLine& line, Fichier& file);
void WriteResultTextFile(rlcgLine& line, Fichier& file);

// The computed-parameters report and the sweep report. Both write only when
// FileExtension is exactly "txt"; they return false when nothing was written
// (another extension, or the overwrite question declined).
bool SaveComputedParam(rlcgLine& line, const std::string& FileName, const std::string& FileExtension);
bool SaveParamAnalysisResult(rlcgLine& line, const std::string& FileName, const std::string& FileExtension);

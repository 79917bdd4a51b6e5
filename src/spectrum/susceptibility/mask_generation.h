#pragma once
// The tolerance mask around a reference waveform: the reference is the first
// signal of a transient text listing (the circuit without interference); each
// point's lower and upper limits are the smallest and the largest reference
// voltage within a time margin around it, widened by a voltage margin. Points
// before a skip time keep the reference as both limits. The mask file holds a
// comment line, an empty line, then "time lower upper" per point.
//
// Plain C++.
#include <string>
#include <vector>

// The most reference points read.
constexpr int MaxMaskReferencePoints = 100000;

struct MaskPoint {
    double Time = 0;     // s
    double Voltage = 0;  // V
};

// Reads the first signal of a transient listing. False (nothing read) unless
// lines 1 and 2 begin with two blanks, line 3 with '-', line 4 with "Index" and
// line 5 with '-'. Throws RangeError for a header without "time" after "Index"
// and for a data line that ends inside its index or time field;
// ConversionError for a malformed number; SampleValueError for a time or
// voltage that is not finite. A throw leaves `reference` as it was.
bool ReadMaskReference(const std::string& path, std::vector<MaskPoint>& reference);

// Why a mask cannot be built around this reference, or empty: it needs at
// least two points whose times never fall, the last after the first.
std::string MaskReferenceRefusal(const std::vector<MaskPoint>& reference);

// The first point (from 1) whose time is not below t; the count + 1 when none.
// The reference times rise, so the point is found by bisection.
int FindRefTimeIndex(const std::vector<MaskPoint>& reference, double t);

struct MaskCurves {
    std::vector<MaskPoint> Lower, Upper;
};
// Builds the mask; skip and marginT in seconds, marginV in volts. False (curves
// untouched) when MaskReferenceRefusal refuses the reference or its last time
// does not exceed skip.
bool BuildMask(const std::vector<MaskPoint>& reference, double skip, double marginT, double marginV,
               MaskCurves& mask);

// The mask file's text: "//Limits extracted from Ref signal in : " + the
// reference's name, an empty line, then per point the time, lower and upper
// voltage in the shortest general form with '.', one blank between them.
std::string MaskFileText(const std::string& referenceName, const std::vector<MaskPoint>& reference,
                         const MaskCurves& mask);

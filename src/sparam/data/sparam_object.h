#pragma once
// Sparam: the older network-parameter set that the power-plane and
// passive-component tools compute, read and export: up to 20 ports at up to
// 2001 frequency points, one matrix converted in place, one real reference
// impedance Zc for every port, S or Z content, single-ended or mixed mode.
// Its conversions are those of the program's one library
// (network_conversion.h) on the reference Zc.
#include "sparam/data/port_data.h"
#include "sparam/touchstone/touchstone.h"

#include <string>

inline constexpr int SparamMaxFreq = 2001;
// The storage forms: 0 holds 2 ports, 1 holds 4, 2 holds 20.
int SparamCapacity(int format);

// The description of the last Touchstone file read or of the file to write.
struct SparamTouchstoneType : TouchstoneRecord {
    std::string typeData = "S";  // "S" or "Z"
};

class Sparam : public PortSetCommon {
public:
    // Storage form 0, 1 or 2 (any other is taken as 0).
    explicit Sparam(int format = 0);

    int SourceFormat;
    double Zc = 50;
    SparamTouchstoneType Touchstone;

    int Capacity() const { return data_.Capacity(); }
    // Any of the 20 names, whatever the storage form; other indices are ignored.
    void SetPortName(int indPort, const std::string& name);

    // Elements (point 1..2001, row and column 1..capacity; RangeError outside).
    void FillMatrixDataComplex(int indF, int ind1, int ind2, complexe v) { data_.Set(indF, ind1, ind2, v); }
    void FillMatrixDataRI(int indF, int ind1, int ind2, double re, double im) { data_.Set(indF, ind1, ind2, {re, im}); }
    complexe GetMatrixDataComplex(int indF, int ind1, int ind2) const { return data_.Get(indF, ind1, ind2); }

    // Single-ended S to Z (from S) and Z to S (from Z), in place.
    ConversionReport ConvertStoZ_SE();
    ConversionReport ConvertZtoS_SE();

    // DUT impedance of a two-port fixture from S12 (1) or S21 (other) at point
    // numFreq: series 2 Zc (1 - s) / s, shunt (Zc / 2) s / (1 - s). 0 with a
    // message when the data are not S.
    complexe ComputeZDUT_Config2portSeries(int numFreq, int s12orS21);
    complexe ComputeZDUT_Config2portParallel(int numFreq, int s12orS21);

    // Mixed mode (2 or 4 ports): S and Z only.
    void ConvertS_SEtoMM();
    void ConvertZ_SEtoMM();
    void ConvertS_MMtoSE();
    void ConvertZ_MMtoSE();
    void ConvertStoZ_MM();
    void ConvertZtoS_MM();
    // DUT impedance of a four-port in common mode, Zc (1 - s) / s of Scc12 (1)
    // or Scc21, and in differential mode, 4 Zc (1 - s) / s of Sdd12 or Sdd21.
    complexe ComputeZCM_Config4port(int numFreq, int scc12or21);
    complexe ComputeZDM_Config4port(int numFreq, int sdd12or21);

    // Touchstone files through the program's one reader and writer. Reading
    // keeps S and Z data as read (Z de-normalised by R), takes Y as Z and 2-port
    // ABCD as S, and sets Zc to R; false for a name that is not a Touchstone
    // name, a file of more ports than the storage holds (StatusSparam and
    // MessageError then say why) and a file the reader refuses. Writing puts the
    // data (S, or Z normalised to Zc) under the name with ".s<n>p", in the unit
    // and format of Touchstone.FormatFreq and Touchstone.FormatData.
    bool ReadTouchstone(const std::string& fileName);
    bool WriteTouchstone(const std::string& fileName);

private:
    ConversionReport ConvertSE(NetworkKind from, NetworkKind to);
    complexe DutOfTwoPort(int numFreq, int s12orS21, bool series);
    complexe DutOfFourPort(int numFreq, int row, int col, double scale);

    PortDataStore data_;
};

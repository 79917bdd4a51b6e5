#pragma once
// SParamMatrix: one set of network parameters of up to 6 ports at up to 4001
// frequency points, as the S-parameter analysis window keeps its sources. It
// holds the data twice: the core matrix (S-parameters as read) and the buffer
// matrix (one converted quantity at a time, named by FormatParam and
// ModeParam). Every buffer conversion starts again from the core's S.
//
// The conversions (network_conversion.h) use power waves on a complex
// reference impedance per port (ZcPort), so the n-port forms are the exact
// inverses of each other and agree with the 1- and 2-port closed forms.
#include "sparam/data/port_data.h"
#include "sparam/touchstone/touchstone.h"
#include "util/points.h"

#include <string>
#include <vector>

// What the Touchstone reader learnt of a file and what the writer uses.
struct TouchstoneType : TouchstoneRecord {
    std::string typeDataString = "S";  // "S", "Z", "Y" or "ABCD"
    TypeSParam typeDataSparam = TypeSParam::S;
};

// The storage forms: 0 holds 6 ports, 1 holds 4, 2 holds 2.
inline constexpr int SParamMatrixMaxFreq = 4001;
int SParamMatrixCapacity(int format);

class SParamMatrix : public PortSetCommon {
public:
    // Storage form 0, 1 or 2 (any other is taken as 0).
    explicit SParamMatrix(int format = 0);

    int MaxNbPort;
    int SourceFormat;
    complexe DefaultZcPort{50, 0};
    std::vector<complexe> ZcPort;    // [0] is port 1, MaxNbPort entries
    std::vector<complexe> ZcMatrix;  // the diagonal of the reference matrix, as Generate_ZcMatrix last built it
    TouchstoneType Touchstone;
    bool AddNoise = false;  // the refill from the core adds normal noise of StdDevNoise
    double StdDevNoise = 0;

    // Ports.
    int SetPortNumber(int numberPort);  // min(numberPort, MaxNbPort)
    Point2DTypeInt ReturnRowColNumPort(int numPort) const;  // (0, 0) without ports
    void SetPortName(int indPort, const std::string& name);
    std::string GetPortName(int indPort) const;  // empty outside 1..MaxNbPort
    void SetAllPortDefaultName();                // "Port1", "Port2", ...
    void SetPortImpedanceCarac(int indPort, complexe zc);
    complexe GetPortImpedanceCarac(int indPort) const;  // DefaultZcPort outside 1..MaxNbPort
    void SetAllPortImpedanceCaracDefault();
    void Generate_ZcMatrix();
    // The references the conversions use: ZcPort of ports 1..NbPort.
    PortReferences References() const;

    // Frequencies.
    int SetFreqNb(int numberFreq);  // min(numberFreq, 4001)
    void SetFreqPt(int indFreq, double freqHz);  // ignored above 4001; RangeError below 1
    double GetFreqPt(int indFreq) const;         // 0 above 4001; RangeError below 1

    // Kind of data.
    void SetFormatData(TypeSParam type) { FormatParam = type; }
    TypeSParam GetFormatData() const { return FormatParam; }
    std::string GetFormatDataString() const;  // "S" .. "T", empty for the derived kinds
    // The kind of its exact name ("S", "Z", "Y", "ABCD", "T", "Zseries",
    // "Zparallel", "L", "C"); any other text gives T, which no buffer
    // conversion takes.
    static TypeSParam ConvertStringToTypeSParam(const std::string& text);

    // Elements (point 1..4001, row and column 1..MaxNbPort; RangeError outside).
    void FillMatrixCoreComplex(int indF, int ind1, int ind2, complexe v) { core_.Set(indF, ind1, ind2, v); }
    void FillMatrixCoreRI(int indF, int ind1, int ind2, double re, double im) {
        core_.Set(indF, ind1, ind2, {re, im});
    }
    complexe GetMatrixCoreComplex(int indF, int ind1, int ind2) const { return core_.Get(indF, ind1, ind2); }
    void FillMatrixBufferComplex(int indF, int ind1, int ind2, complexe v) { buffer_.Set(indF, ind1, ind2, v); }
    complexe GetMatrixBufferComplex(int indF, int ind1, int ind2) const { return buffer_.Get(indF, ind1, ind2); }
    // Buffer := core over the block in use (with noise when AddNoise), then S,
    // single-ended.
    void TransferCoreToBufferMatrix();

    // Conversions. The core from Z, Y or ABCD (2 ports) to S; other kinds
    // leave it alone.
    ConversionReport ConvertCoreMatrixParamsToS(TypeSParam from);
    // Refill the buffer from the core and convert it to S, Z, Y or ABCD (ABCD
    // only for 2 ports; other port counts keep S). Other kinds: nothing.
    ConversionReport ConvertBufferMatrix(TypeSParam to);
    // The buffer, which holds S, to Z, Y or ABCD (FormatParam set also when the
    // port count does not fit ABCD).
    ConversionReport ConvertBufferMatrix_SToZ();
    ConversionReport ConvertBufferMatrix_SToY();
    ConversionReport ConvertBufferMatrix_SToABCD();
    // Series and shunt impedance of S12 (core) into buffer element (1, 2).
    void ComputeZseries();
    void ComputeZparallel();
    // Inductance and capacitance of impedance element (row, col) in place.
    void ComputeL(int indRow, int indCol);
    void ComputeC(int indRow, int indCol);

    // Mixed mode of the buffer (2 or 4 ports, single-ended buffer).
    void ConvertS_SEtoMM() { ToMixed(TypeSParam::S); }
    void ConvertZ_SEtoMM() { ToMixed(TypeSParam::Z); }
    void ConvertY_SEtoMM() { ToMixed(TypeSParam::Y); }
    void ConvertS_MMtoSE() { ToSingleEnded(TypeSParam::S); }
    void ConvertZ_MMtoSE() { ToSingleEnded(TypeSParam::Z); }
    void ConvertY_MMtoSE() { ToSingleEnded(TypeSParam::Y); }
    // A mixed-mode buffer to another kind, computed afresh from the core.
    void ConvertBufferMatrix_MM(TypeSParam to);
    // DUT impedance in common mode (Scc12 or Scc21) or differential mode
    // (Sdd12 or Sdd21) of a four-port at point numFreq.
    complexe ComputeZCM_Config4port(int numFreq, int scc12or21);
    complexe ComputeZDM_Config4port(int numFreq, int sdd12or21);

    // Touchstone files (the program's one reader and writer, touchstone.h).
    // Reading: a name that is not a Touchstone name, or of more ports than
    // the storage holds, or a file the reader refuses, gives false with the
    // status and message set. The option line's R sets the port references;
    // Z, Y and 2-port ABCD data are converted to S.
    bool ReadTouchstone(const std::string& fileName);
    // Writes the core S-parameters (the data as read, no derived buffer or
    // noise) under the name with the extension ".s<n>p", with the comment lines,
    // Touchstone.FormatFreq and Touchstone.FormatData, R the port references.
    bool WriteTouchstone(const std::string& fileName);
    // Writes what the buffer holds, under the name with its extension
    // replaced: a series or shunt impedance (Zseries, Zparallel) as a one-port
    // Z file of element (1, 2); S, Z or Y (single-ended or mixed mode) as an
    // n-port file of that parameter. Other kinds write nothing: false.
    bool WriteBufferTouchstone(const std::string& fileName);
    std::string GetHeaderLine() const;
    // Appends "!" + line (the line itself when it begins with "!"), while fewer
    // than 100 are stored.
    void AddCommentLine(const std::string& line);
    void AddPortListToComment();  // "! Port k : name" for each port
    void ClearCommentLines() { Touchstone.CommentLines.clear(); }

    // Simulator results named by a ".spc" description file (sparam_data.h).
    // More ports than the storage holds: false with the message. Result files
    // that are missing are listed in the message (status false); their
    // elements keep what they held. True when every result file was read.
    bool readSPCFile(const std::string& fileName);

private:
    TouchstoneWriteOptions WriteOptions() const;
    void WriteData(const PortDataStore& data, int ports, int row0, int col0, const std::string& fileName,
                   TouchstoneWriteOptions options);
    void ToMixed(TypeSParam kind);
    void ToSingleEnded(TypeSParam kind);
    ConversionReport BufferFromS(NetworkKind to);
    void SeriesOrShunt(TypeSParam kind);
    void InductanceOrCapacitance(TypeSParam kind, int indRow, int indCol);
    complexe DutOfFourPort(int numFreq, int row, int col, double scale);

    PortDataStore core_, buffer_;
};

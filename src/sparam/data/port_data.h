#pragma once
// What the two S-parameter holders (SParamMatrix of the analysis window and the
// older twenty-port Sparam) share: the matrix storage of a set, the kinds of
// quantity, the frequency and port bookkeeping, the mixed-mode port pairs and
// the status of the last refused operation.
#include "sparam/data/network_conversion.h"

#include <string>
#include <vector>

// The kind of quantity a matrix holds. The older object uses S .. T only.
enum class TypeSParam { S = 0, Z = 1, Y = 2, ABCD = 3, T = 4, Zseries = 5, Zparallel = 6, L = 7, C = 8 };
enum class TypeMode { SingleEnded = 0, Mixed = 1 };

// The conversion kind of S, Z, Y and ABCD; false for the others.
bool NetworkKindOf(TypeSParam type, NetworkKind& kind);

// A complex matrix per frequency point, `capacity` ports a side and
// `maxPoints` points, element (point, row, column) from 1. Its memory is taken
// at the first write; until then every element reads 0. An index outside the
// capacity raises RangeError and stores nothing.
class PortDataStore {
public:
    PortDataStore(int capacity, int maxPoints) : capacity_(capacity), maxPoints_(maxPoints) {}
    int Capacity() const { return capacity_; }
    int MaxPoints() const { return maxPoints_; }
    complexe Get(int f, int i, int j) const;
    void Set(int f, int i, int j, complexe v);
    // The leading n x n block of point f into m, and back.
    void Load(int f, int n, PortMatrix& m) const;
    void Store(int f, const PortMatrix& m);

private:
    std::size_t Offset(int f, int i, int j) const;
    int capacity_, maxPoints_;
    std::vector<complexe> data_;
};

// The state both holders keep beside their matrices.
class PortSetCommon {
public:
    int NbPort = 0;
    int NbFreq = 0;
    TypeSParam FormatParam = TypeSParam::S;
    TypeMode ModeParam = TypeMode::SingleEnded;
    std::vector<std::string> NamePort;  // [0] is port 1
    std::vector<double> Freq;           // hertz, [0] is point 1
    bool FreqLinOrLog = false;
    int NbPortMixte = 0;
    int DefPortMixte[2][2] = {{1, 2}, {0, 0}};  // [k][0] the + terminal, [k][1] the - terminal of mixed port k + 1
    bool StatusSparam = true;
    std::string MessageError;

    PortSetCommon(int maxPoints, int nameCount);

    int GetPortNumber() const { return NbPort; }
    int GetFreqNb() const { return NbFreq; }
    // Freq[3] - Freq[2] = Freq[2] - Freq[1], exactly; nothing with fewer than 3 points.
    void UpdateLinOrLogFreq();
    bool GetErrorStatus() const { return StatusSparam; }
    const std::string& GetErrorMessage() const { return MessageError; }

    // 1 mixed port for 2 ports, 2 for 4, 0 otherwise; the pairs go back to the
    // defaults (1, 2), or (1, 3) and (2, 4).
    void DefineNbPortMixte();
    // The terminals of mixed port k (1 or 2 for four ports, 1 for two); any
    // other port count records nothing and sets NbPortMixte to 0.
    void DefinePortMixte(int k, int plus, int minus);
    // The transformation of the current pairs.
    MixedModeBasis FillMatricePassage() const;

protected:
    // Every point's leading NbPort block of `data` replaced by what `convert`
    // makes of it; the report counts the points it refused.
    template <typename Convert>
    ConversionReport ForEachPoint(PortDataStore& data, Convert convert);
    // True for four ports; otherwise false with the status and message of a
    // DUT impedance asked of another port count.
    bool FourPortsForDut();
    // The S, Z or Y single-ended matrices of `data` to mixed mode, or back.
    // False (nothing changed) when the port count or the pairs do not fit.
    bool MixedModeInPlace(PortDataStore& data, NetworkKind kind, bool toMixed);
};

// The impedance of a device in series between two ports of reference zref,
// from its transmission s: 2 zref (1 - s) / s; in shunt: (zref / 2) s / (1 - s).
complexe SeriesDutImpedance(complexe zref, complexe s);
complexe ShuntDutImpedance(complexe zref, complexe s);

template <typename Convert>
ConversionReport PortSetCommon::ForEachPoint(PortDataStore& data, Convert convert) {
    ConversionReport report;
    PortMatrix in, out;
    for (int f = 1; f <= NbFreq; ++f) {
        data.Load(f, NbPort, in);
        report.Note(convert(in, out), Freq[static_cast<std::size_t>(f - 1)]);
        data.Store(f, out);
    }
    return report;
}

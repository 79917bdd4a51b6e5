#pragma once
// An elementary near-field source: an electric dipole (current element, moment
// I.dl in A.m) or a magnetic dipole (small loop, moment I.dS in A.m^2) radiating
// at one frequency, in free space, over a ground plane, or - the electric one -
// over a dielectric board lying on the ground plane (image series). Given a scan
// point it computes the complex E and H vectors there.
#include "util/points.h"

#include <string>

enum NFProbeType { DipoleElecElem = 0, DipoleMagElem = 1 };

class NFProbe {
public:
    explicit NFProbe(NFProbeType type);  // CreateNFProbe

    void InitNFProbe(NFProbeType type);
    void SetProbeMoment(complexe m) { moment = m; }
    void SetProbePosition(double x, double y, double z) { centre = {x, y, z}; }
    // Axis angles in radians: the axis is (sin t cos p, sin t sin p, cos t).
    void SetProbeOrientation(double t, double p) {
        theta = t;
        phi = p;
    }
    void SetFrequencyProbe(double hz);
    void SetScanPoint(double x, double y, double z) { PointCalcul = {x, y, z}; }
    void SetGround(bool here, double altitude) {
        ground = here;
        Zground = altitude;
    }
    void SetBoardParam(bool here, double thickness, double permittivity) {
        BoardDielecLayer = here;
        BoardThick = thickness;
        BoardEpsr = permittivity;
    }

    // Each computation gives true with the total fields in Efield and Hfield, or
    // false with MessageError set and the previous fields kept.
    bool ComputeFieldDipoleMagElem();
    bool ComputeFieldDipoleElecElem_noDielec();
    // The ground plane at Zground is always part of this model.
    bool ComputeFieldDipoleElecElem_WithDielecAndGnd();

    std::string ReadErrorMessage() const { return MessageError; }
    void EraseErrorMessage() {
        MessageError.clear();
        StatusProbe = true;
    }

    NFProbeType NFProbeModel = DipoleElecElem;
    complexe moment{};
    Point3DType centre{};
    double theta = 0, phi = 0;
    double epsr = 1, ur = 1;
    bool BoardDielecLayer = false;
    bool ground = false;
    double Zground = 0;
    double BoardEpsr = 1, BoardThick = 0.0016;
    Point3DType PointCalcul{};
    double FreqCalcul = 0, Puls = 0, bo = 0;
    Point3DcomplexType Efield{}, Hfield{};
    bool StatusProbe = false;
    std::string MessageError;

private:
    bool Check(NFProbeType wanted);
    bool Fail(const char* text);
    // Adds the field of one dipole term: source altitude zs, axis angle th, real
    // factors on the magnetic and the electric part.
    void AddTerm(double zs, double th, double magFactor, double elecFactor, Point3DcomplexType& E,
                 Point3DcomplexType& H) const;
};

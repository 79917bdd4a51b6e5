#pragma once
// The cable window ("Cable Modeling" in the Tools menu): five cable kinds, their
// dimensions and materials checked into the window's line, the listing of the
// computed parameters with the cable loss, the sweep page, reports and models,
// as in the interconnect parameters window.
#include "interconnect/lines/D_LineTool.h"

// The cable defaults the window starts from (SI units); only the presets
// change the permittivity and the conductivity.
struct CableState {
    double Length = 1.0, WireDiam = 5e-4, CoaxInsulDiam = 1.8e-3, CoaxOuterDiam = 2e-3, Spacing = 2e-3,
           Height = 5e-3;
    double Epsr = 2.2, Cond = 5.8e7, LossTan = 0.001, Freq = 1e8;
};
CableState& Cable();

class TFormCable : public LineToolForm {
public:
    TFormCable();

    // Before each showing: the bifilar cable with the cable defaults, a fresh
    // line and an empty plot.
    void UpdateOptions();

    rlcgLine* LineCable() const { return Line(); }
    Graph2D* GraphCable() const { return Graph(); }

    plat::SpeedButton *sbBif, *sbWire, *sbCoax, *sbBifAboveGnd, *sbShieldedPair;
    plat::PageControl* PageCable;
    plat::TabSheet *TabBifilar, *TabWireAboveGnd, *TabCoax, *TabBifAboveGnd, *TabShieldedPair;
    plat::Edit *EditBifDiam, *EditBifSep, *EditBifLength, *EditBifCoating;
    plat::Edit *EditWireDiam, *EditWireHeight, *EditWireLength;
    plat::Edit *EditCoaxInDiam, *EditCoaxInsulDiam, *EditCoaxOutDiam, *EditCoaxLength;
    plat::Edit *EditBifGndDiam, *EditBifGndSep, *EditBifGndHeight, *EditBifGndLength, *EditBifGndCoating;
    plat::Edit *EditShieldedWireDiameter, *EditShieldedInsulDiam, *EditShieldOutDiam, *EditShieldSep,
        *EditShieldLEngth;

protected:
    void ReadGeometry(FieldChain& chain) override;
    void WriteListing() override;
    void StoreEpsr(double epsr) override;
    void StoreResist(double resist) override;

private:
    void CableClick(plat::TabSheet* page, LineName kind);
};

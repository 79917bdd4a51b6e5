#pragma once
// The "Interconnect Parameters" window: eleven printed interconnect geometries,
// their dimensions and materials checked into the window's line, the listing of
// the computed parameters, a parameter sweep with its plot, reports, and the
// line as a test bench on the schematic or as a sub-circuit symbol.
#include "interconnect/lines/D_LineTool.h"

class TFormFem : public LineToolForm {
public:
    TFormFem();

    // Before each showing (and before "Update R,L,C"): the microstrip with the
    // interconnect defaults, a fresh line and an empty plot.
    void UpdateOptions();
    // The closed-form R, L, C of the interconnect defaults (Interco()).
    void DelormeRLC();
    void CheckBoxNFClick();
    // The coordinate fields into the line; the refusal of one that does not read.
    std::string ReadIntercoCoordinates();

    // A geometry button: its line kind, page, picture and spacing field.
    struct Geometry;

    rlcgLine* LineFem() const { return Line(); }
    Graph2D* GraphFem() const { return Graph(); }

    plat::SpeedButton *sbOne, *sbWire, *sbCenterStrip, *sbBurried, *sbTwo, *sbCoplanarStrip, *sbTwoDouble,
        *SpeedButtonVia, *sbCPW, *sbCPWG, *sbNlines;
    plat::PaintBox *ImageInterco, *ImageWire, *ImageDoubleMicrostrip, *ImageBurried, *ImageTwoMicrostrip,
        *ImageCoplanarStriplines, *ImageTwoMicrostripHigh, *ImageVia, *ImageCPW, *ImageCPWG, *ImageNLines;
    plat::PageControl* PageWire;
    plat::TabSheet *TabWires, *TabVia, *TabCPW, *TabNlines, *TabBondWire;
    plat::Label* LabelS;
    plat::Edit *EditW, *EditT, *EditH, *EditS, *EditLength;
    plat::Edit *EditViaRadius, *EditViaHeight, *EditViaThick, *EditAntiPadRad, *EditPlaneThick;
    plat::Edit *EditWcpw, *EditGcpw, *EditTcpw, *EditHcpw, *EditLcpw;
    plat::Edit *EditNbLine, *EditWline, *EditTLine, *EditSline, *EditHline, *EditLengthLine;
    plat::UpDown* UpDownNbLine;
    plat::CheckBox* CheckBoxGndLine;
    plat::Edit *EditRadWire, *EditHwire, *EditLengthWire;
    plat::CheckBox* CheckBoxNF;
    plat::Label *LabelCoord, *LabelX0, *LabelY0, *LabelX1, *LabelY1;
    plat::Edit *EditX0, *EditY0, *EditX1, *EditY1;

protected:
    void ReadGeometry(FieldChain& chain) override;
    void WriteListing() override;
    std::string PrepareModel() override;
    void StoreEpsr(double epsr) override;
    void StoreResist(double resist) override;

private:
    void GeometryClick(const Geometry& g);
    void ShowOnly(plat::TabSheet* page, plat::PaintBox* picture);
    plat::Edit* DimRow(plat::FormBuilder& b, int row, const std::string& label, const std::string& name,
                       const char* unit = "mm");
};

/*
 * Builds the text listings of a computed rlcgLine, keeps the interconnect window's defaults as
 * process-wide state, computes closed-form microstrip and coupled-line values, and implements the
 * field-checking chain. A Listing is made per call with a line and a form; Build fills out_
 * through Add, reading the line's outputs with Out and Mat, which scale SI values to display units
 * and format them with FixedWD. FieldChain methods each return at once when Going() is false, so
 * the first unreadable or refused field ends the chain. Message prefers message_, set by captioned
 * reads and the geometry checks, over the line's own reason.
 */
#include "interconnect/lines/interco_listing.h"

#include "interconnect/lines/cable_geometry.h"
#include "interconnect/lines/wavelength.h"
#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/global_state.h"

#include <cmath>

namespace {

IntercoState interco;
// The reset lambda puts the defaults of IntercoState back whenever global state is reset.
const GlobalStateReset intercoReset([] { interco = IntercoState{}; });

// Vacuum permittivity in F/m, kept as long double so the closed-form sums stay in extended
// precision until the final cast.
constexpr long double kEps0 = 8.854187e-12L;

// The signs of the value lines, shown as such in every listing.
struct Signs {
    const char* Ohm;
    const char* Delta;
    const char* Lambda;
};
constexpr Signs kSigns{"Ω", "δ", "λ"};

class Listing {
public:
    Listing(rlcgLine& line, ListingForm form) : line_(line), form_(form) {
        // The frequency input is in hertz; ×1e-9 gives GHz, formatted once and reused by the
        // resistance, conductance and length lines.
        F_ = FixedWD(line.GetParamIn("F") * 1e-9, 5, 2);
    }

    std::vector<std::string> Build(bool withLoss) {
        // The via form has its own shorter listing and ignores withLoss.
        if (form_ == ListingForm::Via) {
            Via();
            return std::move(out_);
        }
        const bool coupled = form_ == ListingForm::Coupled;
        Add("Capacitance:");
        // Totals are in farads, so ×1e15 gives fF; per-unit-length values are per metre, so ×1e-3
        // first gives per mm, e.g. 1e-10 F/m → 100 fF/mm.
        Add("  C11 = " + Out("C11Tot", 1e15, 5, 3) + " fF (" + Out("C11PUL", 1e-3 * 1e15, 5, 3) + " fF/mm)");
        if (coupled)
            Add("  C12 = " + Out("C12Tot", 1e15, 5, 3) + " fF (" + Out("C12PUL", 1e-3 * 1e15, 5, 3) + " fF/mm)");
        Add(" ");
        Add("Inductance:");
        Add("  L11 = " + Out("L11Tot", 1e9, 5, 3) + " nH (" + Out("L11PUL", 1e-3 * 1e9, 5, 3) + " nH/mm)");
        if (coupled) {
            Add("  L12 = " + Out("L12Tot", 1e9, 5, 3) + " nH (" + Out("L12PUL", 1e-3 * 1e9, 5, 3) + " nH/mm)");
            Add("  Mutual coupling coeffficient K =" + Out("K", 1, 5, 3));
        }
        Add(" ");
        Resistance(true);
        Add("Conductance:");
        Add("  Cond. G (" + F_ + " GHz) = " + Out("GTot", 1e6, 5, 3) + " µS (" + Out("GPUL", 1e6 * 1e-3, 5, 3) +
            " µS/mm)");
        Add(" ");
        Add("Characteristic impedance:");
        Add("  Z0 = " + Out("Zc", 1, 3, 1) + " " + signs_.Ohm);
        if (coupled) {
            Add("  Zodd = " + Out("Zodd", 1, 3, 1) + " Ω  Zeven = " + Out("Zeven", 1, 3, 1) + " Ω");
            Add("  Zdm = " + Out("Zdm", 1, 3, 1) + " Ω  Zcm = " + Out("Zcm", 1, 3, 1) + " Ω");
        }
        Add(" ");
        Add("Propagation delay and speed:");
        // Mat reads the diagonal element (index, index) of a matrix output; in the coupled form,
        // index 1 and 2 are listed as the odd and even modes.
        Add("  Propag. delay Td = " + Mat("Tp", 1, 1e12, 5, 3) + " ps (" + Mat("Tp_PUL", 1, 1e12 * 1e-3, 3, 1) +
            " ps/mm)");
        if (coupled)
            Add("  Propag. delay odd/even mode = " + Mat("Tp_mod_PUL", 1, 1e12 * 1e-3, 3, 1) + " ps/mm and " +
                Mat("Tp_mod_PUL", 2, 1e12 * 1e-3, 3, 1) + " ps/mm");
        Add("  Propag. velocity v = " + Mat("Vp", 1, 1e-3, 5, 0) + " km/s");
        if (coupled)
            Add("  Speed odd/even mode = " + Mat("Vp_mod", 1, 1e-3, 5, 0) + " km/s and " +
                Mat("Vp_mod", 2, 1e-3, 5, 0) + " km/s");
        Add(" ");
        if (withLoss) {
            Add("Loss:");
            Add("Total loss = " + Out("Loss_Tot", 1, 5, 3) + " dB (" + Out("Loss_PUL", 1, 3, 3) + " dB/m)");
            Add(" ");
        }
        Add(coupled ? "Specific length and frequency (for odd mode):" : "Specific length and frequency:");
        // L_lamb10 comes in metres, so ×1e3 gives millimetres.
        Add(std::string("  l = ") + signs_.Lambda + "/10 (f=" + F_ + " GHz) = " + Out("L_lamb10", 1e3, 5, 2) +
            " mm");
        Add(std::string("  l = ") + signs_.Lambda + "/4 at f=" + Out("F_lamb4", 1e-9, 5, 2) + " GHz");
        Add(" ");
        // out_ is moved out here, which is why LineListing builds a fresh Listing for each call.
        return std::move(out_);
    }

private:
    void Add(std::string text) { out_.push_back(std::move(text)); }
    std::string Out(const char* key, double scale, int w, int d) {
        return FixedWD(line_.GetParamOut(key) * scale, w, d);
    }
    std::string Mat(const char* key, int index, double scale, int w, int d) {
        return FixedWD(line_.GetParamMatRealOut(key, index, index) * scale, w, d);
    }

    // The resistance section; perLength adds the values per millimetre.
    void Resistance(bool perLength) {
        const std::string ohm = signs_.Ohm;
        const auto perMm = [&](const char* key) {
            return perLength ? " (" + Out(key, 1e-3, 5, 3) + " " + ohm + "/mm)" : std::string();
        };
        Add("Resistance:");
        Add("  Rdc = " + Out("R11DCTot", 1, 5, 3) + " " + ohm + perMm("R11DCPUL"));
        Add(std::string("  Skin depth ") + signs_.Delta + " (" + F_ + " GHz) = " + Out("Skin", 1e3, 6, 4) + " mm");
        Add("  Rac (" + F_ + " GHz) = " + Out("R11ACTot", 1, 5, 3) + " " + ohm + perMm("R11ACPUL"));
        Add(" ");
    }

    void Via() {
        Add("Capacitance:");
        Add("  C11 = " + Out("C11Tot", 1e15, 5, 3) + " fF (per crossed plane)");
        Add(" ");
        Add("Inductance:");
        Add("  L11 = " + Out("L11Tot", 1e9, 5, 3) + " nH");
        Add(" ");
        Resistance(false);
    }

    rlcgLine& line_;
    ListingForm form_;
    Signs signs_ = kSigns;
    std::string F_;
    std::vector<std::string> out_;
};

}  // namespace

// Finite values go straight to FixedDot; only the non-finite texts are padded here.
std::string FixedWD(double x, int w, int d) {
    std::string t;
    if (std::isnan(x))
        t = "Nan";
    else if (std::isinf(x))
        t = x > 0 ? "+Inf" : "-Inf";
    else
        return FixedDot(x, w, d);
    // Left padding to width w, e.g. NaN with w = 5 gives "  Nan".
    if (static_cast<int>(t.size()) < w) t.insert(0, static_cast<std::size_t>(w) - t.size(), ' ');
    return t;
}

bool HasIntercoListing(LineName kind) { return kind != EdgeCoupledStrip; }

ListingForm IntercoListingForm(LineName kind) {
    switch (kind) {
    case EdgeCoupledMicrostrip:
    case NparallelMicrostrip: return ListingForm::Coupled;
    case Via: return ListingForm::Via;
    default: return ListingForm::Single;
    }
}

ListingForm CableListingForm(LineName kind) {
    switch (kind) {
    case BifilarGnd:
    case ShieldedPair: return ListingForm::Coupled;
    default: return ListingForm::Single;
    }
}

std::vector<std::string> LineListing(rlcgLine& line, LineName kind, ListingForm form, bool withLoss) {
    // When extraction fails, the outputs are reset so the listing shows reset values rather than
    // those of an earlier computation.
    if (!line.ExtractRLCGParam(kind)) line.ReinitAllParamOut();
    return Listing(line, form).Build(withLoss);
}

IntercoState& Interco() { return interco; }

void DelormeRLC() {
    IntercoState& s = interco;
    const long double W = s.Width, H = s.Height, T = s.Thick;
    const long double wh = W / H;
    // Per-metre capacitance: kEps0 times εr times a dimensionless sum of the ratios W/H and T/H.
    s.Cpul = static_cast<double>(kEps0 * IntercoEpsr() *
                                 (1.128L * wh + 1.43L * RealPower(static_cast<double>(wh), 0.108) +
                                  1.475L * RealPower(static_cast<double>(T / H), 0.425)));
    s.Ctot = s.Length * s.Cpul;
    // Resistivity over cross-section gives Ω/m; with the defaults, 1.72e-8 / (1e-4 × 3.5e-5) ≈
    // 4.91 Ω/m, and over 0.01 m Rtot ≈ 0.049 Ω.
    s.Rpul = static_cast<double>(s.Resist / (W * T));
    s.Rtot = s.Rpul * s.Length;
    // The inductance of the same microstrip, from its line model.
    rlcgLine line;
    line.LineType = Microstrip;
    // The && chain stops at the first input the line refuses; later inputs are not set.
    const bool ok = line.SetParamIn("W", s.Width) && line.SetParamIn("H", s.Height) &&
                    line.SetParamIn("T", s.Thick) && line.SetParamIn("Leng", s.Length) &&
                    line.SetParamIn("epsr", IntercoEpsr()) && line.SetParamIn("Cond", 1.0 / s.Resist) &&
                    line.SetParamIn("LossTan", s.LossTan) && line.SetParamIn("F", s.Freq);
    // On any refusal or failed extraction, Lpul and Ltot keep their previous values (1.0 at
    // first).
    if (ok && line.ExtractRLCGParam(Microstrip)) {
        s.Lpul = line.L11PUL;
        s.Ltot = s.Lpul * s.Length;
    }
}

double CoupledLinesMutualCapa(double W, double S, double T, double H, double epsr) {
    const long double sum = static_cast<long double>(T) / S +
                            1.206L * RealPower(T / H, 0.1) * RealPower(S / H + 1.154, -2.22) +
                            0.253L * std::log(1.0L + 7.168L * W / S) * RealPower(S / H + 0.54, -0.64);
    return static_cast<double>(kEps0 * epsr * sum);
}

double CoupledLinesMutualInduc(double W, double S, double T, double H) {
    // 2e-7/2 is μ0/(4π) = 1e-7 H/m; with the defaults r = 3.375e-5, D = 2.175e-4, a = 4.3375e-4,
    // the log ratio is ln 4.86 ≈ 1.58, giving about 1.58e-7 H/m.
    const long double r = (static_cast<long double>(W) + T) / 4, D = 2 * r + S;
    const long double a = r + 2.0L * H;
    return static_cast<double>(2e-7L / 2 * std::log((a * a + D * D) / (D * D + r * r)));
}

std::string CaptionOfKey(const KeyCaptions& captions, const std::string& key) {
    // Linear search; when a key was captioned twice, the first caption wins.
    for (const auto& [k, caption] : captions)
        if (k == key) return caption;
    return key;
}

void FieldChain::Pass(const std::string& key, double value) {
    // accepted is overwritten with the line's verdict, so a refused value stops the chain.
    if (Going()) accepted = line_.SetParamIn(key, value);
}

void FieldChain::Field(const std::string& text, const std::string& key, double lo, double hi, double fallback,
                       double scale) {
    if (!Going()) return;
    double v = fallback;
    bool ok = true;
    // v starts at the fallback; only the first 255 characters are parsed.
    ParseSpiceReal(text.substr(0, 255), v, ok, lo, hi, fallback);
    // A plain read failure clears read but leaves message_ empty.
    if (!ok) {
        read = false;
        return;
    }
    accepted = line_.SetParamIn(key, v * scale);
}

void FieldChain::Named(const std::string& text, const std::string& caption, const std::string& key, double lo,
                       double hi, double scale) {
    if (!Going()) return;
    // The caption is recorded before reading, so even a field that then fails can be named by
    // CaptionOfKey.
    captions_.emplace_back(key, std::string(FieldReader::Name(caption)));
    FieldReader reader;
    const double v = reader.Within(text.substr(0, 255), caption, lo, hi);
    if (!reader.Ok()) {
        read = false;
        message_ = reader.Error();
        return;
    }
    accepted = line_.SetParamIn(key, v * scale);
}

void FieldChain::Count(const std::string& text, const std::string& caption, const std::string& key, int most) {
    if (!Going()) return;
    FieldReader reader;
    // Unlike the other readers, the count gets the whole text, untruncated.
    const int n = reader.Count(text, caption, most);
    if (!reader.Ok()) {
        read = false;
        message_ = reader.Error();
        return;
    }
    Pass(key, n);
}

void FieldChain::CableGeometry() {
    if (!Going()) return;
    // The lookup lets a geometry fault name the fields the user typed instead of raw keys; any
    // non-empty fault refuses.
    message_ = CableGeometryFault(line_, line_.LineType,
                                  [this](const std::string& key) { return CaptionOfKey(captions_, key); });
    if (!message_.empty()) accepted = false;
}

void FieldChain::BuriedHeight() {
    if (!Going()) return;
    // For example, H = 1.0 and B = 0.3 pass HB = 0.7, while B = 1.2 gives −0.2 and is refused.
    const double hb = line_.GetParamIn("H") - line_.GetParamIn("B");
    if (hb < 0) {
        accepted = false;
        message_ = BurialDepthMessage;
        return;
    }
    Pass("HB", hb);
}

std::string FieldChain::Message() const {
    if (!message_.empty()) return message_;
    // Once a read has failed, the line is not asked for its reason.
    return read ? line_.ReadErrorMessage() : std::string();
}

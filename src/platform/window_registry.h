#pragma once
// The program's windows by name. Each subsystem registers its windows (a name, a
// factory, its places in the start-up order and how a menu item opens it) from
// its own files; the start-up creates them in place order, and every other part
// of the program looks a window up here by its name.
#include "platform/forms.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat {

class Application;

// The places of the program's windows in the start-up order, from the first
// created to the last. Every window of the program has its place here, also
// those not yet part of it, so that a window added later only registers itself.
// A window created twice (the parametric window) has two places; its name then
// refers to the second creation.
enum class StartupPlace {
    MainWindow = 10,
    About = 20,  // the splash
    Palette = 30,
    Properties = 40,
    Confirm = 50,
    Ibis = 60,
    SymbolProperties = 70,
    Spice = 80,
    FFT = 90,
    CreateSubFromLib = 100,
    PassiveModel = 110,
    AC = 120,
    MultiFreq = 130,
    RE = 140,
    LoopCalc = 150,
    PGPlane = 160,
    ParamS2 = 170,
    EnvSpectr = 180,
    Cable = 190,
    Expert = 200,
    SchToSym = 210,
    Patch = 220,
    Scan = 230,
    Converter = 240,
    Wavelength = 250,
    PackageInfo = 260,
    SIP = 270,
    Generator = 280,
    View3d = 290,
    Loop = 300,
    MagZone = 310,
    RFI = 320,
    Sonagram = 330,
    BgaUtility = 340,
    EyeDiag = 350,
    NF2D = 360,
    DDP = 370,
    ParamFirst = 380,
    ViewParametric = 390,
    Lib = 400,
    FreqPlan = 410,
    InsertIC = 420,
    Mask = 430,
    InsertNetlist = 440,
    Xml = 450,
    InsertAnalysis = 460,
    Fourier = 470,
    Scan2 = 480,
    SimuConfig = 490,
    EditNetlist = 500,
    IVt = 510,
    RI = 520,
    Fem = 530,
    LCv2 = 540,
    Pck = 550,
    BGAModel = 560,
    EMR = 570,
    Deembed = 580,
    Fit = 590,
    Param = 600,
    ParamS = 610,
    Cavity = 620,
};

struct WindowEntry {
    std::string name;
    std::vector<StartupPlace> places;
    std::function<Form*()> create;
    // What a menu item or a tool button that opens the window does with it.
    std::function<void(Form&)> open;
};

class WindowRegistry {
public:
    // Registers a window; a second registration of a name replaces the first.
    void Register(WindowEntry entry);
    // Registers a window of type T, created with its default constructor.
    template <class T>
    void Register(const std::string& name, std::vector<StartupPlace> places, std::function<void(T&)> open = {}) {
        WindowEntry e{name, std::move(places), [] { return static_cast<Form*>(new T()); }, {}};
        if (open) e.open = [open](Form& f) { open(static_cast<T&>(f)); };
        Register(std::move(e));
    }
    void Unregister(const std::string& name);
    bool IsRegistered(const std::string& name) const;
    const WindowEntry* Entry(const std::string& name) const;
    // The registered windows in start-up order: (place, name) pairs, a window
    // created twice appearing twice.
    std::vector<std::pair<StartupPlace, std::string>> StartupOrder() const;

    // Creates every registered window in start-up order. A window's name refers
    // to it before its creation handler runs, so that handler and the later ones
    // find it.
    void CreateAll(Application& app);

    // The window of a name, nullptr when none exists (yet).
    Form* Find(const std::string& name) const;
    template <class T>
    T* Get(const std::string& name) const {
        return dynamic_cast<T*>(Find(name));
    }
    // Makes a name refer to a window (nullptr forgets it); for windows built by
    // hand, as tests do.
    void Set(const std::string& name, Form* form);
    // Opens the window of a name as its registration says (Show when it says
    // nothing); nothing when the window does not exist.
    void Open(const std::string& name) const;
    // Every window created by CreateAll, in creation order.
    const std::vector<Form*>& CreationOrder() const { return creationOrder_; }
    // Forgets the windows (not the registrations).
    void ForgetWindows();

private:
    std::vector<WindowEntry> entries_;
    std::map<std::string, Form*> windows_;
    std::vector<Form*> creationOrder_;
};

// How most tool windows open: brought up to date from the global state, then
// shown modally.
template <class T>
void RefreshAndShowModal(T& window) {
    window.UpdateOptions();
    window.ShowModal();
}

// The program's one registry.
WindowRegistry& Registry();

}  // namespace plat

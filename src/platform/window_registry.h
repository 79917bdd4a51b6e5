#pragma once
// The program's windows by name. Each subsystem registers its windows (a name, a
// factory, its places in the start-up order and how a menu item opens it) from
// its own files. The start-up creates, in place order, only the windows it shows
// or needs; any other window is created when it is first looked up here by its
// name, so a window that stays hidden costs nothing.
#include "platform/forms.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace plat {

class Application;

// The places of the program's windows in the start-up order, from the first
// created to the last. Every window of the program has its place here, also
// those not yet part of it, so that a window added later only registers itself.
// A window with two places (the parametric window) is still made once, when
// first looked up.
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
    // Created by the start-up itself; any other window when first looked up.
    bool atStartUp = false;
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
    // Has the start-up create a registered window (the windows it shows, and
    // those whose creation sets up what the start-up reads).
    void CreateAtStartUp(const std::string& name);
    // A start-up step that makes no window: `step` runs at its place of the
    // start-up order, after the windows made before that place (a subsystem's
    // shared state set up from the technology the main window read). A second
    // step of the same `by` replaces the first.
    void AtStartUp(StartupPlace place, const std::string& by, std::function<void()> step);
    // Connects a window to another subsystem: `connect` runs each time a window
    // of the name is created from its registration, after its OnCreate, when the
    // name already refers to it. A second connection of the same name and `by`
    // replaces the first.
    void WhenCreated(const std::string& name, const std::string& by, std::function<void()> connect);
    void Unregister(const std::string& name);
    bool IsRegistered(const std::string& name) const;
    const WindowEntry* Entry(const std::string& name) const;
    // The registered windows in start-up order: (place, name) pairs, a window
    // with two places appearing twice.
    std::vector<std::pair<StartupPlace, std::string>> StartupOrder() const;

    // Creates the windows marked for the start-up and runs the start-up steps,
    // in start-up order, each once. A window's name refers to it before its
    // creation handler runs, so that handler and the later ones find it.
    void CreateStartUpWindows(Application& app);

    // The window of a name, created from its registration when it does not
    // exist yet; nullptr for a name nobody registered, without a running
    // application, or while that window's constructor runs.
    Form* Find(const std::string& name);
    template <class T>
    T* Get(const std::string& name) {
        return dynamic_cast<T*>(Find(name));
    }
    // The window of a name only if it exists already (nothing is created).
    Form* Existing(const std::string& name) const;
    template <class T>
    T* GetExisting(const std::string& name) const {
        return dynamic_cast<T*>(Existing(name));
    }
    // Makes a name refer to a window (nullptr forgets it); for windows built by
    // hand, as tests do.
    void Set(const std::string& name, Form* form);
    // Opens the window of a name as its registration says (Show when it says
    // nothing), creating it first when needed; nothing for a name without window.
    void Open(const std::string& name);
    // Every window created from a registration since the start-up began, in
    // creation order.
    const std::vector<Form*>& CreationOrder() const { return creationOrder_; }
    // Forgets the windows (not the registrations).
    void ForgetWindows();

private:
    Form* Create(const std::string& name, Application& app);

    std::vector<WindowEntry> entries_;
    std::map<std::string, std::map<std::string, std::function<void()>>> connections_;
    std::map<std::string, std::pair<StartupPlace, std::function<void()>>> startUpSteps_;
    std::map<std::string, Form*> windows_;
    std::vector<Form*> creationOrder_;
    std::set<std::string> underConstruction_;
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

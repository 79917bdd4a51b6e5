#pragma once
// The capacitance of two or three conductors over a ground plane by the 3-D
// panel method of box_panels.py, stored in box_panels_family.tsv (written by box_family.py,
// which says how each value was found), and the package model of each of its
// geometries. The tests read the stored values instead of running the panel
// method; the table's recompute test runs it again.
#include "../../bar_model.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace panel_table {

// A box: its conductor, two opposite corners (mm) and the heading (degrees)
// that turns it about the vertical line through its centre.
struct Box {
    int conductor = 0;
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0, heading = 0;
};

// The place of element (i, j) of n conductors' matrix in its upper triangle
// row by row (C11, C12, ..., C1n, C22, ...).
inline std::size_t Upper(int n, int i, int j) {
    if (i > j) std::swap(i, j);
    return static_cast<std::size_t>((i - 1) * n - (i - 1) * (i - 2) / 2 + (j - i));
}

struct Geometry {
    std::string id, kind;
    std::string ground;     // the plane's depth below z = 0 (mm), as the panel method took it
    std::string reference;  // the panel method's mesh level, or "converged"
    int conductors = 0;
    std::vector<double> c;  // the matrix's upper triangle row by row: C11, C12, C22, or C11, C12, C13, C22, ... (F)
    std::string boxesText;  // the boxes as the panel method took them, ';' between boxes
    std::vector<Box> boxes;
    std::map<int, std::vector<double>> levels;  // the upper triangle (F) at each level computed
    std::vector<double> ratio;                  // of the last two changes over the levels

    // The element (i, j) of conductors 1..conductors (F).
    double C(int i, int j) const { return c[Upper(conductors, i, j)]; }
};

inline std::vector<double> Numbers(const std::string& text, char separator) {
    std::vector<double> v;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);) v.push_back(std::stod(word));
    return v;
}

// The upper triangle of n conductors' matrix, from pF.
inline std::vector<double> Picofarads(std::vector<double> v, int n) {
    if (v.size() != static_cast<std::size_t>(n * (n + 1) / 2))
        throw std::runtime_error("the panel table needs the upper triangle of the matrix of " + std::to_string(n) +
                                 " conductors");
    for (double& x : v) x *= 1e-12;
    return v;
}

inline std::vector<Geometry> Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Geometry> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("id\t", 0) == 0) continue;
        std::vector<std::string> f;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) f.push_back(cell);
        Geometry g;
        g.id = f[0], g.kind = f[1], g.ground = f[2], g.reference = f[3];
        // (The values up to the boxes, which hold commas.)
        std::size_t at = 4;
        std::vector<double> values;
        for (; at < f.size() && f[at].find(',') == std::string::npos; ++at) values.push_back(std::stod(f[at]));
        if (at >= f.size()) throw std::runtime_error("a panel table row without boxes: " + line);
        g.boxesText = f[at];
        std::istringstream boxes(f[at]);
        for (std::string text; std::getline(boxes, text, ';');) {
            const std::vector<double> v = Numbers(text, ',');
            if (v.size() < 7) throw std::runtime_error("a panel box of fewer than 7 numbers: " + text);
            g.boxes.push_back({static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v.size() > 7 ? v[7] : 0});
            g.conductors = std::max(g.conductors, static_cast<int>(v[0]));
        }
        g.c = Picofarads(values, g.conductors);
        std::istringstream levels(at + 1 < f.size() ? f[at + 1] : "");
        for (std::string word; levels >> word;) {
            const std::size_t colon = word.find(':');
            const std::string tag = word.substr(0, colon), values = word.substr(colon + 1);
            if (tag == "ratio")
                g.ratio = Numbers(values, ',');
            else
                g.levels[std::stoi(tag)] = Picofarads(Numbers(values, ','), g.conductors);
        }
        rows.push_back(g);
    }
    return rows;
}

inline const std::vector<Geometry>& Table() {
    static const std::vector<Geometry> rows =
        Read(RUDEVI_SOURCE_DIR "/tests/package/extraction/peer/box_panels_family.tsv");
    return rows;
}

inline const Geometry& Find(const std::string& id) {
    for (const Geometry& g : Table())
        if (g.id == id) return g;
    throw std::runtime_error("no geometry \"" + id + "\" in the panel table");
}

// The package model of a geometry, a lead per conductor: each box a bar along
// its long side, from the middle of one small end to the other's, of the box's
// width and thickness (the long side is the box's x side unless its y side is
// longer); conductor 2 of a "wire" geometry a bond wire whose diameter is the
// side of its square box.
inline void Build(const Geometry& g, PackageState& p) {
    ResetLeads(p, g.conductors);
    for (const Box& b : g.boxes) {
        const double t = b.heading * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, z = (b.z0 + b.z1) / 2;
        const bool alongX = b.x1 - b.x0 >= b.y1 - b.y0;
        const double half = (alongX ? b.x1 - b.x0 : b.y1 - b.y0) / 2, w = alongX ? b.y1 - b.y0 : b.x1 - b.x0;
        // The long side's direction: the box's x side turned by the heading, or its y side.
        const double ux = alongX ? c : -s, uy = alongX ? s : c;
        const VectorType a{cx - half * ux, cy - half * uy, z}, e{cx + half * ux, cy + half * uy, z};
        if (g.kind == "wire" && b.conductor == 2) {
            AddBond(p, b.conductor, a, e, w);
        } else {
            AddBar(p, b.conductor, a, e, w, b.z1 - b.z0);
        }
    }
}

}  // namespace panel_table

#pragma once
// Small package models built in code: straight rectangular bars (one lead
// each), for the solvers' tests. Lengths in mm.
#include "package/model/geometry_model.h"

#include <string>

// Makes the package a set of `count` empty leads.
inline void ResetLeads(PackageState& p, int count) {
    p = PackageState{};
    p.Leads.assign(static_cast<std::size_t>(count) + 1, LeadType{});
    p.LeadCount = count;
    p.CurrentGeoFile = "bars.geo";
    for (int i = 1; i <= count; ++i) p.Leads[i].name = std::to_string(i);
}

// Appends a LeadRect from a to b of width w and thickness e to lead i.
inline LeadSegmentType& AddBar(PackageState& p, int i, VectorType a, VectorType b, double w, double e) {
    LeadType& lead = p.Leads[i];
    const int j = ++lead.nb_tronc;
    LeadSegmentType& t = lead.tronc_tab[j];
    t.typ = LeadRect;
    t.P1 = a;
    t.P2 = b;
    SetSegmentEnds(t);
    SetSegmentWidth(lead, j, w);
    SetSegmentThickness(lead, j, e);
    return t;
}

// Appends a round segment of diameter d to lead i: a bonding wire or a via from
// a to b, or a ball centred at a.
inline LeadSegmentType& AddRound(PackageState& p, int i, ConnexType typ, VectorType a, VectorType b, double d) {
    LeadType& lead = p.Leads[i];
    LeadSegmentType& t = lead.tronc_tab[++lead.nb_tronc];
    t.typ = typ;
    t.P1 = a;
    t.P2 = b;
    SetSegmentEnds(t);
    SetSegmentDiameter(t, d, p);
    return t;
}

// Appends a bonding wire of diameter d from a to b to lead i.
inline LeadSegmentType& AddBond(PackageState& p, int i, VectorType a, VectorType b, double d) {
    return AddRound(p, i, Bonding, a, b, d);
}

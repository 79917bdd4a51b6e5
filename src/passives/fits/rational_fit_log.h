#pragma once
// The fit-log lines of the fits that read cells from an order scan: the
// number of band points and of decimated points, and the failure report.
#include "passives/model/passive_model.h"
#include "passives/fits/rational_fit.h"

#include <string>

inline void LogRationalPointCounts(Passive& p, const RationalFunction& f) {
    p.AddDebugResultLine("Fitting done on " + std::to_string(f.NbPt) + " freq points.");
    p.AddDebugResultLine("Preconditionning: " + std::to_string(f.NbPtPrec) + " freq points.");
}

// No order chosen: the message, and with DebugMode the point counts and the message.
inline void FailRationalFit(Passive& p, const RationalFunction& f, const char* message) {
    p.MessageStatusFitting = message;
    if (!p.DebugMode) return;
    LogRationalPointCounts(p, f);
    p.AddDebugResultLine(message);
}

#pragma once
// The parametric sweep of the loop calculator: one geometric parameter of loop
// 1 or loop 2 between two values over at most 100 points, computing L11, L22 or
// M12 at each, and the text table of the result.
#include "nearfield/loops/loop_inductance.h"

#include <string>
#include <vector>

inline constexpr int kLoopSweepMaxPoints = 100;
inline constexpr const char* kLoopSweepGroundError = "Error (loop below gnd)!";

// The parameter names, loop 1's first, then loop 2's.
std::vector<std::string> LoopSweepParameters(bool rect1, bool rect2);
// The selection after each rebuild of the list.
inline constexpr int kLoopSweepDefaultParameter = 11;
// 1 or 2: the loop the parameter of the index belongs to.
int SweptLoopNumber(int index, bool rect1);
bool IsLoopSweepAngle(const std::string& name);

class FieldReader;

// The count of points from the text of its field "Nb of pts (<100)": a whole
// number of 1 or more, of which at most 100 are swept; anything else is refused
// in `fields` (and gives 1).
int LoopSweepCount(const std::string& text, FieldReader& fields);

struct LoopSweepResult {
    int Np = 0;
    std::vector<double> Computation;  // metres or radians
    std::vector<double> Shown;        // millimetres or degrees
    std::vector<double> Results;      // nH
    bool Failed = false;              // a loop lay below the ground plane
};

// Sweeps the parameter `name` of the loops g1 and g2 (as the page gives them)
// from min to max (in the unit of its name) over np points for "L11", "L22" or
// "M12". With ground, a loop below the plane ends the sweep with Failed set.
LoopSweepResult RunLoopSweep(const LoopGeometry& g1, const LoopGeometry& g2, bool ground, const std::string& name,
                             const std::string& output, double min, double max, int np,
                             const LoopProgress& progress = {});

// The saved table: "|name | output (nH)" then "shown result" per point.
std::string LoopSweepTable(const std::string& name, const std::string& output, const LoopSweepResult& r);

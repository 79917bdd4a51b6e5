#pragma once
// What the files of the power-ground plane window share: the plot's curve
// families, the overwrite question with its box flags, and the small helpers
// that build and fill its pages.
#include "interconnect/planes/pg_plane_board_view.h"
#include "platform/controls.h"
#include "platform/form_builder.h"
#include "platform/grid.h"
#include "util/ui_port.h"

#include <string>

namespace pg_plane_window {

constexpr const char* Simu = "Simu";
constexpr const char* Mem = "Mem";
constexpr const char* Gab = "Gab";
constexpr unsigned WarningFlags = MB_OKCANCEL | MB_ICONQUESTION;

inline bool Enter(int key) { return key == plat::VK_RETURN; }

inline void FillGrid(plat::StringGrid* g, const PGGridRows& rows) {
    g->SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) g->SetCells(int(c), int(r), rows[r][c]);
}

// A titled field: the caption on the left, the edit on its right.
inline plat::Edit* Field(plat::FormBuilder& b, const std::string& name, const std::string& caption, int x, int y,
                         int labelWidth = 120, int editWidth = 90) {
    b.AddLabel("Label" + name.substr(4), caption, {x, y + 4, labelWidth, 18});
    return b.AddEdit(name, {x + labelWidth, y, editWidth, 22});
}

}  // namespace pg_plane_window

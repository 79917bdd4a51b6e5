#pragma once
// The plot families of the emission window's curves. The window tells a curve's
// family by these addresses, so each name is one object for all of its files.
namespace emission_window {

inline constexpr char Simu[] = "Simu";
inline constexpr char Meas[] = "Meas";
inline constexpr char Mem[] = "Mem";

}  // namespace emission_window

#pragma once
// The two loss networks that the lossy cells of a line sub-circuit call, written
// as "SPI " lines of a user symbol file: a resistor-inductor ladder that makes a
// rectangular conductor's resistance and internal inductance follow the skin
// effect up to a highest frequency, and a resistor-capacitor network whose loss
// stays close to a constant loss tangent from 1 MHz up to that frequency.
#include <string>
#include <vector>

// The ladder between N1 and N2 for a conductor of length Long, thickness Thick
// and width Width (mm), highest frequency Fmax (MHz) and conductivity Cond
// (MS/m). Returns the number of its last internal node (1 when it has none).
// A length, thickness, width or conductivity that is not a positive finite
// number gives no line, a message and 0: its resistances would be infinite or
// undefined.
int WriteSymSkinModel(std::vector<std::string>& SymFile, const std::string& Name, const std::string& N1,
                      const std::string& N2, double Long, double Thick, double Width, double Fmax, double Cond,
                      std::string& message);

// The network between N1 and Nref for a cell capacitance CDC (pF), highest
// frequency Fmax (MHz) and loss tangent tand. Returns the number of its last
// internal node (1 when it has none).
int WriteSymDielecLossModel(std::vector<std::string>& SymFile, const std::string& Name, const std::string& N1,
                            const std::string& Nref, double Fmax, double CDC, double tand);

#pragma once
// The PWL file of the generator's triangle (1 V at 100 MHz, 1 ns steps, 16
// samples): the comment line, points 0 to 8, points 9 to 16, and the closing line.
inline constexpr const char* TrianglePwlFile =
    "* PWL description for 1.0000*triangle(100.0000*1e6*t)\n"
    "+(0.0NS -1.0000 1.0NS -0.6000 2.0NS -0.2000 3.0NS 0.2000 4.0NS 0.6000 5.0NS 1.0000 6.0NS 0.6000 "
    "7.0NS 0.2000 8.0NS -0.2000 \n"
    "+9.0NS -0.6000 10.0NS -1.0000 11.0NS -0.6000 12.0NS -0.2000 13.0NS 0.2000 14.0NS 0.6000 "
    "15.0NS 1.0000 16.0NS 0.6000 \n"
    "+)\n";

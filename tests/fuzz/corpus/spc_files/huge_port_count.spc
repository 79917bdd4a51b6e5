PortNumber(99999999999)
Simulator(WinSPICE)

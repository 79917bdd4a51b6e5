FreqNumber(2)
Freq(1000000;/w/sweep_RFI_amp1.txt)
Freq(50500000;/w/x (old)/sweep_RFI_amp2.txt)

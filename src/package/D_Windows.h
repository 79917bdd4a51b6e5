#pragma once
// Registers the advanced package extraction window and binds the Tools menu's
// "Advanced Package Model" to it.
void RegisterPackageWindows();

#pragma once
// The conversion of the stored abstracts to the master's NAACCR version,
// run by the upgrade phase when the control database carried an older one:
// every abstract of RegistryConnection, read in the older layout
// (OldNAACCRVersionNo), is converted and stored in the abstract tables of
// the master copy, from which the abstracts upgrade takes them.

// True when every abstract was converted and stored (AbstractsConvertedToMaster
// is then set); false after a failure that has been shown. A record the
// converter refuses ends the program after its message (ProgramEnd).
bool ConvertAbstractsToNAACCR11();

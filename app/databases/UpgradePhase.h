#pragma once

// The last phase of OpenDatabases: every database whose schema version is
// below the master copy's is upgraded, code values first, then control,
// then abstracts; the abstracts are converted to the master's NAACCR version
// when the control database carried an older one; an abstracts database
// without DBOption gets it; Null NAMEX and COMPLETED values are filled.
// Any failure shows one message and ends the program (ProgramEnd).
void RunUpgradePhase();

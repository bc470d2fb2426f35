#pragma once
// Installs, once at start, the implementation each room of the program gives
// of the interfaces in Subsystems.h.
void InstallRooms();

// True when every interface of Subsystems.h has its implementation.
// Otherwise a critical message names the interfaces without one and the
// answer is false: the program must not start.
bool RoomsAllInstalled();

#pragma once
// Installs, once at start, the implementation each room of the program gives
// of the interfaces in Subsystems.h. A room not listed here is served by its
// stand-in.
void InstallRooms();

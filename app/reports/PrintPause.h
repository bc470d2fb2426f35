#pragma once
// The pauses of a print run (600 ms before and after each report), during
// which the windows keep repainting. Tests turn them off.

void PrintPause(int milliseconds);
void SetPrintPausesOn(bool on);

#pragma once
// Keeps FieldMoveGuard raised for as long as it lives, so that the field
// selections the program makes itself run no movement edits; the guard is
// lowered again on every way out, an exception included.

#include "ProgramState.h"

class FieldMoveGuardHold
{
public:
    FieldMoveGuardHold() { ++FieldMoveGuard; }
    ~FieldMoveGuardHold() { --FieldMoveGuard; }
    FieldMoveGuardHold(const FieldMoveGuardHold &) = delete;
    FieldMoveGuardHold &operator=(const FieldMoveGuardHold &) = delete;
};

#pragma once
// Windows that preview the keys typed in them and turn every letter into
// its upper-case form before the control receives it (hospital and
// abstractor ids are entered in capitals). One filter on the application
// serves every window that asks for it.

class QWidget;

// From now on, letters typed anywhere in the window reach their control in
// upper case.
void PreviewKeysInUpperCase(QWidget *window);

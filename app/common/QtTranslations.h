#pragma once
// Qt's own texts (the buttons of message boxes, the standard dialogs) in the
// program's language, from Qt's translations (Debian: qt6-translations-l10n).

// 1034: Qt's Spanish texts from now on; any other language: Qt's English.
// Without Qt's translation files installed, Qt's English stays.
void UseQtTranslations(int language);

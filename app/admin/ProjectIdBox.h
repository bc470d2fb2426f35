#pragma once
// Reading the project windows' ID box, which holds digits and points only.

#include <QString>
#include <optional>

// The number a text starts with (digits, one point allowed), 0 when it
// starts with none: "10" 10, "1." 1, ".5" 0.5, "." 0.
double LeadingValue(const QString &text);

// The whole project number the box names: the whole part of its leading
// number; none when the text starts with no digit ("", ".").
std::optional<int> ProjectNumberInBox(const QString &text);

// The first two characters of a list entry: the number right-aligned in two
// places ("01" stays as typed, "3" becomes " 3").
QString ProjectNumberPart(const QString &trimmedIdText);

// The name part of a project entry: the text after its first TAB.
QString ProjectNamePart(const QString &entryText);

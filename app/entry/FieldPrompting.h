#pragma once
// A field's prompting specification, "NAME" or "NAME(arguments)": the name
// says which pick list or lookup serves the field, the first argument which
// table. The word "preload" anywhere marks a lookup filled at start.

#include <QString>

struct PromptSpec {
    QString name;          // in capitals, untrimmed
    QString firstArgument; // up to the first comma of the arguments
    bool preload = false;
};

// With both "(" and ")" the name is the text before the first "(" and the
// arguments stand between the first "(" and the first ")"; with either
// missing the whole text is the name and there are no arguments.
PromptSpec ParsePromptSpec(const QString &specification);

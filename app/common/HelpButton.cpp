/*
 * Gives a help button its caption in the current text language.
 */
#include "HelpButton.h"

#include "MlStringModule.h"

#include <QPushButton>

void SetHelpCaption(QPushButton *button)
{
    button->setText(TextByNumber(42));
}

#include "HelpButton.h"

#include "MlStringModule.h"

#include <QPushButton>

void SetHelpCaption(QPushButton *button)
{
    button->setText(TextByNumber(42));
    // A button placed at a fixed width keeps room for the text in either language.
    button->setMinimumWidth(button->sizeHint().width());
}

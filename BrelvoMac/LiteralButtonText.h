#pragma once

#include <QString>

// Buttons, actions, tabs, group boxes and menu titles read "&" as the mark of a keyboard
// mnemonic and hide it. User text (a slide title, an asset or file name) goes through here
// first, so "Tips & Q&A" shows as typed and takes no shortcut.
QString literalButtonText(const QString& userText);

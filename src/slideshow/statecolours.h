#pragma once

#include <QString>

// The Java file list's background tells the state of the project, and the
// whole program tests that state by the colour, so every part uses these.
namespace StateColour {
inline const QString NotLoaded = QStringLiteral("#FFFFE5"); // nothing loaded, or a load in progress
inline const QString Loaded = QStringLiteral("#CFE2F9");    // a slideshow is loaded
inline const QString Repaired = QStringLiteral("#FFCACA");  // legends corrupt, or system files repaired
inline const QString Examined = QStringLiteral("#E8FFD9");  // dummy legends added, or files examined
inline const QString Erased = QStringLiteral("#FFFFC0");    // the user deleted all JavaScript data
inline const QString ListSaved = QStringLiteral("#DAFCA5"); // a formatted file list was saved
} // namespace StateColour

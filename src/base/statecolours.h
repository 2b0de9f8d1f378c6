#pragma once

#include "base/projectstate.h"

#include <QString>

class ListModel;
enum class LegendBoxState;

// The Java file list's back colour for each state of the project, in one
// table. The colour shows the state; nothing reads the state back from it.
namespace StateColour {
inline const QString NotLoaded = QStringLiteral("#FFFFE5"); // nothing loaded, or a load in progress
inline const QString Loaded = QStringLiteral("#CFE2F9");    // a slideshow is loaded
inline const QString Repaired = QStringLiteral("#FFCACA");  // legends corrupt, or system files repaired
inline const QString Examined = QStringLiteral("#E8FFD9");  // dummy legends added, or files examined
inline const QString Erased = QStringLiteral("#FFFFC0");    // the user deleted all JavaScript data
inline const QString ListSaved = QStringLiteral("#DAFCA5"); // a formatted file list was saved
} // namespace StateColour

inline QString StateColour_Of(SlideshowState state)
{
    switch (state) {
    case SlideshowState::NotLoaded:
        return StateColour::NotLoaded;
    case SlideshowState::Loaded:
        return StateColour::Loaded;
    case SlideshowState::Repaired:
        return StateColour::Repaired;
    case SlideshowState::Examined:
        return StateColour::Examined;
    case SlideshowState::Erased:
        return StateColour::Erased;
    case SlideshowState::ListSaved:
        return StateColour::ListSaved;
    }
    return StateColour::NotLoaded;
}

// The state in words, for those who cannot tell the colours apart and for
// screen readers: the Java file list's accessible description.
QString StateDescription_Of(SlideshowState state);

// The project (projectState) enters state, and the Java file list shows it.
void Slideshow_SetState(SlideshowState& projectState, ListModel& javaList, SlideshowState state);

// The main window's legend box back colour for what the box shows.
namespace LegendBoxColour {
inline const QString Idle = QStringLiteral("#F0F0F0");   // no legend (or an image without one)
inline const QString InShow = QStringLiteral("#CFE2F9"); // the legend of an image in the slideshow
inline const QString NotInShow =
    QStringLiteral("#FF8B8B"); // the legend of an image the slideshow does not use
} // namespace LegendBoxColour

QString LegendBoxColour_Of(LegendBoxState state);
// What the legend box's colour says, in words.
QString LegendBoxDescription_Of(LegendBoxState state);

/*
 * Maps each project state and each legend box state to its colour and to words for screen readers,
 * and moves the project into a new state. Slideshow_SetState stores the state and then repaints
 * the Java file list with StateColour_Of, so the list's colour follows every state set through it.
 */
#include "base/statecolours.h"

#include "base/listmodel.h"
#include "base/windowstate.h"

void Slideshow_SetState(SlideshowState& projectState, ListModel& javaList, SlideshowState state)
{
    projectState = state;
    javaList.setBackColor(StateColour_Of(state));
}

QString LegendBoxColour_Of(LegendBoxState state)
{
    switch (state) {
    case LegendBoxState::Idle:
        return LegendBoxColour::Idle;
    case LegendBoxState::InShow:
        return LegendBoxColour::InShow;
    case LegendBoxState::NotInShow:
        return LegendBoxColour::NotInShow;
    }
    // Reached only for a value outside the enum, such as one cast from a stray integer; it falls
    // back to the idle grey.
    return LegendBoxColour::Idle;
}

QString StateDescription_Of(SlideshowState state)
{
    switch (state) {
    case SlideshowState::NotLoaded:
        return QStringLiteral("No slideshow loaded");
    case SlideshowState::Loaded:
        return QStringLiteral("Slideshow loaded");
    case SlideshowState::Repaired:
        return QStringLiteral("Legends corrupt or missing, or system files repaired");
    case SlideshowState::Examined:
        return QStringLiteral("Dummy legends added, or system files examined");
    case SlideshowState::Erased:
        return QStringLiteral("All JavaScript data deleted");
    case SlideshowState::ListSaved:
        return QStringLiteral("Slideshow loaded, formatted file list saved");
    }
    // A state outside the enum gets an empty description rather than wrong words.
    return QString();
}

QString LegendBoxDescription_Of(LegendBoxState state)
{
    switch (state) {
    case LegendBoxState::Idle:
        return QStringLiteral("No legend shown");
    case LegendBoxState::InShow:
        return QStringLiteral("Legend of an image in the slideshow");
    case LegendBoxState::NotInShow:
        return QStringLiteral("Legend of an image not in the slideshow");
    }
    return QString();
}

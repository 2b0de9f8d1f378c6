#include "base/appstate.h"
#include "base/statecolours.h"

void Slideshow_SetState(AppState& app, SlideshowState state)
{
    app.ProjectState = state;
    app.List1.setBackColor(StateColour_Of(state));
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
    return LegendBoxColour::Idle;
}

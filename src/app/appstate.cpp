#include "app/appstate.h"

#include "platform/paths.h"

namespace {
// The Java file list's colour while no slideshow is loaded.
const QString kNotLoadedColour = QStringLiteral("#FFFFE5");
} // namespace

AppState::AppState(Prompter& p) : prompter(p), ProgramFolder(Paths_ProgramFolder())
{
    List1.setBackColor(kNotLoadedColour);
}

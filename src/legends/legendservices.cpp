/*
 * Relays a main window change through the session's mainWindowChanged signal.
 */
#include "legends/legendservices.h"

#include "base/session.h"

void MainWindow_Changed(const LegendServices& with)
{
    emit with.session.mainWindowChanged();
}

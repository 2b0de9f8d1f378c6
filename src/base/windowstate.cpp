/*
 * Sets the sort flag, the sort button's caption and its tooltip together in one call.
 */
#include "base/windowstate.h"

void MainWindowState::setListSorted(bool sorted)
{
    listSorted = sorted;
    sortCaption = sorted ? QStringLiteral("Undo Sort") : QStringLiteral("Sort List");
    sortTooltip = sorted ? QStringLiteral(" Undo last sorting process ")
                         : QStringLiteral(" Sort image files alphabetically ");
}

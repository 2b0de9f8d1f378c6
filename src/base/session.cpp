/*
 * Reports whether anything listens to the folder or address signals, so operations can take the
 * windowless step.
 */
#include "base/session.h"

#include <QMetaMethod>

bool AppSession::hasFolderView() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&AppSession::folderRequested));
}

bool AppSession::hasAddressOpener() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&AppSession::addressRequested));
}

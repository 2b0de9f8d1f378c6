// Small helpers for the tests that open windows.
#pragma once

#include <QCoreApplication>
#include <QEvent>

// Runs the deletions that closed windows asked for (deleteLater, a window that
// deletes itself on close), so the test sees them gone now.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

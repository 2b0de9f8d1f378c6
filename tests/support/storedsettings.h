// What another run of the program would read from the settings: a store of
// its own, not the one the test's AppState holds.
#pragma once

#include "base/settingsstore.h"

#include <QString>

inline QString storedText(const QString& key)
{
    SettingsStore other;
    return other.read(key, QStringLiteral("<missing>"));
}

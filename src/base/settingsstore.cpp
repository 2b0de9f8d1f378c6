#include "base/settingsstore.h"

#include <QSettings>

namespace {
const QString kSection = QStringLiteral("User/");
}

SettingsStore::SettingsStore()
    : m_settings(new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pelmark"),
                               QStringLiteral("Pelmark")))
{
}

SettingsStore::~SettingsStore()
{
    m_settings->sync();
    delete m_settings;
}

QString SettingsStore::read(const QString& key, const QString& def) const
{
    return m_settings->value(kSection + key, def).toString();
}

void SettingsStore::write(const QString& key, const QString& value)
{
    // A value the file holds already leaves it alone: QSettings would write
    // and sync the whole file again at the end of every command that merely
    // confirms the settings it read (opening a slideshow refreshes a dozen).
    const QString full = kSection + key;
    if (m_settings->contains(full) && m_settings->value(full).toString() == value)
        return;
    m_settings->setValue(full, value);
}

bool SettingsStore::contains(const QString& key) const
{
    return m_settings->contains(kSection + key);
}

void SettingsStore::sync()
{
    m_settings->sync();
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

#pragma once

#include <QString>

class QSettings;

// The per-user settings store: text values under application "Pelmark",
// section "User", kept by QSettings as an INI file in the XDG config folder.
class SettingsStore final
{
    Q_DISABLE_COPY_MOVE(SettingsStore)

  public:
    SettingsStore();
    ~SettingsStore();

    // The stored text, or def when the key does not exist.
    QString read(const QString& key, const QString& def) const;
    void write(const QString& key, const QString& value);
    bool contains(const QString& key) const;
    void sync();
    QString fileName() const;

  private:
    QSettings* m_settings;
};

// Shared pieces of the fuzz targets that drive Pelmark's logic through an
// AppState: a prompter that answers every question with its default button,
// and a private world of folders (home, settings, program folder with the
// shipped templates) so that a target never touches the user's files.
#pragma once

#include "base/prompter.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

class FuzzPrompter final : public Prompter
{
  public:
    Answer message(Icon, Buttons buttons, int defaultButton, const QString&, const QString&) override
    {
        ++messages;
        return defaultAnswer(buttons, defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    void wait(double) override {}
    bool presentTextFile(const QString&) override { return true; }

    int messages = 0;
};

// One temporary world per fuzzing process, made on first use and removed when
// the process ends normally.
class FuzzWorld final
{
  public:
    static FuzzWorld& get()
    {
        static FuzzWorld world;
        return world;
    }

    QString root() const { return m_dir.path(); }
    QString programFolder() const { return root() + QStringLiteral("/pelmark"); }
    QString websitesFolder() const { return root() + QStringLiteral("/home/_WEB_DESIGN"); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort(); // the fuzzer's own scratch folder must be writable
    }

  private:
    FuzzWorld()
    {
        if (!m_dir.isValid())
            std::abort();
        QStandardPaths::setTestModeEnabled(true);
        const QString r = m_dir.path();
        for (const char* sub :
             {"home/.config", "home/.cache", "home/.local/share", "home/_WEB_DESIGN", "pelmark/css"})
            QDir().mkpath(r + u'/' + QLatin1String(sub));
        qputenv("HOME", QFile::encodeName(r + QStringLiteral("/home")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/home/.config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(r + QStringLiteral("/home/.cache")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/home/.local/share")));
        qputenv("PELMARK_HOME", QFile::encodeName(programFolder()));
        qputenv("PELMARK_DATA_DIR", QByteArrayLiteral(PELMARK_FUZZ_DATA_DIR));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, r + QStringLiteral("/home/.config"));
        // The templates the repair of system files compares against.
        QDirIterator it(QStringLiteral(PELMARK_FUZZ_DATA_DIR "/css"), QDir::Files);
        while (it.hasNext()) {
            const QString from = it.next();
            QFile::copy(from, programFolder() + QStringLiteral("/css/") + it.fileName());
        }
    }

    QTemporaryDir m_dir;
};

// Input bytes as text. The first byte picks how they are decoded, so the
// fuzzer reaches both well-formed Unicode (with characters outside the BMP)
// and every Latin-1 character, as files in either code page give.
inline QString FuzzInput_Text(const std::uint8_t*& data, std::size_t& size)
{
    if (size == 0)
        return {};
    const bool latin1 = data[0] & 1;
    ++data;
    --size;
    const char* chars = reinterpret_cast<const char*>(data);
    return latin1 ? QString::fromLatin1(chars, qsizetype(size)) : QString::fromUtf8(chars, qsizetype(size));
}

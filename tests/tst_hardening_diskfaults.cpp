// Saving where the disk says no: a file system with no room left (or room for
// part of the save only), and a slideshow folder that cannot be written. Each
// must end with a clear message and leave every file exactly as it was, with
// no scratch file left behind. The folders are real mounts (tmpfs, a read-only
// bind mount), so the test needs the right to mount and skips without it.

#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

using Snapshot = FolderSnapshot;

using Run = ProcessRun;

// A mount made for the test, undone when it goes out of scope.
class Mount final
{
  public:
    Mount(const QStringList& mountArgs, const QString& where) : m_where(where)
    {
        QDir().mkpath(where);
        QProcess p;
        p.start(QStringLiteral("mount"), mountArgs + QStringList{where});
        m_mounted = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!m_mounted)
            m_error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    }
    ~Mount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_where});
    }
    bool remount(const QStringList& options)
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 QStringList{QStringLiteral("-o")} + options + QStringList{m_where}) == 0;
    }
    bool ok() const { return m_mounted; }
    QString error() const { return m_error.isEmpty() ? QStringLiteral("mount failed") : m_error; }

  private:
    QString m_where;
    bool m_mounted = false;
    QString m_error;
};

// Fills the file system of folder until exactly room bytes (rounded to its
// blocks) are left; false when it cannot.
bool Disk_FillLeaving(const QString& folder, qint64 room)
{
    QFile filler(folder + QStringLiteral("/filler.bin"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Now full: give back what the case asks for.
    if (room > 0 && !filler.resize(qMax<qint64>(0, filler.size() - room)))
        return false;
    return true;
}

SlideshowFixture Fixture_Make()
{
    SlideshowFixture fixture;
    for (int i = 0; i < 3; ++i)
        fixture.legends << QStringLiteral("Legend %1 that must survive.").arg(i);
    return fixture;
}

void Outcome_Check(const Run& run, const QString& folder, const Snapshot& before)
{
    QVERIFY2(run.exitCode != 0, qPrintable(run.out + run.err));
    QVERIFY2(run.err.contains(QLatin1String("not saved")) || run.err.contains(QLatin1String("could not")),
             qPrintable(run.err));
    // The reason, in words, not just a failure.
    QVERIFY2(run.out.contains(QLatin1String("space"), Qt::CaseInsensitive) ||
                 run.err.contains(QLatin1String("space"), Qt::CaseInsensitive) ||
                 run.out.contains(QLatin1String("read-only"), Qt::CaseInsensitive) ||
                 run.err.contains(QLatin1String("read-only"), Qt::CaseInsensitive),
             qPrintable(run.out + run.err));
    const Snapshot after = Folder_Snapshot(folder);
    // A folder whose system files cannot be written is refused before
    // anything is made: then nothing at all changed.
    if (run.out.contains(QLatin1String("SYSTEM FILE NOT USABLE"))) {
        QVERIFY(after == before);
        return;
    }
    // The display copies are made before the system files: the message
    // says what became of them instead of "Nothing was changed".
    QVERIFY2(run.out.contains(QLatin1String("Display copies (folder _jas_img)")), qPrintable(run.out));
    QVERIFY2(!run.out.contains(QLatin1String("Nothing was changed")), qPrintable(run.out));
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.contains(it.key()))
            continue;
        // A display copy, the manifest or the script stays only whole: no
        // empty or cut file, no scratch file.
        if (it.key().startsWith(QLatin1String("_jas_img/"))) {
            const QString name = it.key().mid(9);
            const QByteArray& bytes = it.value();
            QVERIFY2(!bytes.isEmpty(), qPrintable(name + QStringLiteral(" was left empty")));
            if (name == QLatin1String("_jas_img.js"))
                QVERIFY2(bytes.endsWith("};\n"), qPrintable(name + QStringLiteral(" was left cut")));
            else if (name == QLatin1String("_jas_img.txt"))
                QVERIFY2(bytes.endsWith('\n'), qPrintable(name + QStringLiteral(" was left cut")));
            else if (name.endsWith(QLatin1String(".webp")))
                // A RIFF file holds its own length after its first four bytes.
                QVERIFY2(QRegularExpression(QStringLiteral("^[tml]_.+\\.webp$")).match(name).hasMatch() &&
                             bytes.startsWith("RIFF") && bytes.size() >= 8 &&
                             qint64(uchar(bytes[4]) | (uchar(bytes[5]) << 8) | (uchar(bytes[6]) << 16) |
                                    (quint32(uchar(bytes[7])) << 24)) +
                                     8 ==
                                 bytes.size(),
                         qPrintable(name + QStringLiteral(" is no whole copy")));
            else
                QVERIFY2(QRegularExpression(QStringLiteral("^[tml]_.+\\.jpg$")).match(name).hasMatch() &&
                             bytes.endsWith("\xFF\xD9"),
                         qPrintable(name + QStringLiteral(" is no whole copy")));
            continue;
        }
        // The opening's backups may appear, as whole copies of what they back up.
        const QString name = it.key();
        QVERIFY2(name.endsWith(QLatin1String("_old")) && before.value(name.chopped(4)) == it.value(),
                 qPrintable(name + QStringLiteral(" was left behind")));
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));
}

} // namespace

class HardeningDiskFaultsTest final : public QObject
{
    Q_OBJECT

  private slots:
    void saveIntoFullFileSystem_data();
    void saveIntoFullFileSystem();
    void saveIntoReadOnlyFolder();
};

void HardeningDiskFaultsTest::saveIntoFullFileSystem_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("no room at all") << qint64(0);
    QTest::newRow("room for the smallest file") << qint64(4096);
    QTest::newRow("room for part of the save") << qint64(16384);
}

void HardeningDiskFaultsTest::saveIntoFullFileSystem()
{
    QFETCH(qint64, room);
    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    const QString site = env.websitesFolder() + QStringLiteral("/site");
    Mount disk({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=512k"), QStringLiteral("tmpfs")},
               site);
    if (!disk.ok())
        QSKIP(qPrintable(QStringLiteral("a small tmpfs cannot be mounted here: ") + disk.error()));
    const QString folder = Fixture_Make().create(site + QStringLiteral("/slideshow/show"));
    QVERIFY(Disk_FillLeaving(site, room));
    const Snapshot before = Folder_Snapshot(folder);

    const Run run = Cli_Run({QStringLiteral("--yes"), QStringLiteral("save"), folder});
    Outcome_Check(run, folder, before);
}

void HardeningDiskFaultsTest::saveIntoReadOnlyFolder()
{
    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    const QString made = Fixture_Make().create(env.makeFolder(QStringLiteral("made/show")));
    const QString folder = env.websitesFolder() + QStringLiteral("/site/slideshow/show");
    Mount bind({QStringLiteral("--bind"), made}, folder);
    if (!bind.ok())
        QSKIP(qPrintable(QStringLiteral("a bind mount cannot be made here: ") + bind.error()));
    if (!bind.remount({QStringLiteral("remount,bind,ro")}))
        QSKIP("the bind mount cannot be made read-only here");
    const Snapshot before = Folder_Snapshot(folder);

    const Run run = Cli_Run({QStringLiteral("--yes"), QStringLiteral("save"), folder});
    Outcome_Check(run, folder, before);
}

QTEST_GUILESS_MAIN(HardeningDiskFaultsTest)
#include "tst_hardening_diskfaults.moc"

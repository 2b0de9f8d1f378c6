// A save killed at any moment (power cut, OOM killer, a user's kill -9) must
// leave every system file of the slideshow either as it was or as the save
// meant to write it: never truncated, never empty, never half of each. The
// test kills `pelmark-cli save` with SIGKILL at random moments, many times,
// with delays spread over the whole run and most of them over the stretch in
// which the save writes.
//
// PELMARK_KILL_RUNS sets the number of kills (default 150, which keeps the
// suite short; ./test.sh runs 1000).

#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Snapshot = FolderSnapshot;

void Folder_Restore(const QString& folder, const Snapshot& files)
{
    QDir(folder).removeRecursively();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = folder + u'/' + it.key();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY2(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size(), qPrintable(path));
        // The legends carry the images' dates: every run starts from the same.
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(QDateTime(QDate(2024, 2, 1), QTime(10, 11, 12)),
                              QFileDevice::FileModificationTime));
    }
}

// The scratch files a killed write leaves behind: hidden, named after their
// target, never taken for a system file.
bool Scratch_Is(const QString& relative)
{
    return QFileInfo(relative).fileName().startsWith(u'.') && relative.contains(QLatin1String(".pelmark-"));
}

qint64 Now_Ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Run
{
    bool killed = false;   // the signal ended it
    int exitCode = -1;     // when it ended by itself
    qint64 durationNs = 0; // start to end
};

// pelmark-cli --yes save folder, killed killAfterNs after its start (never
// when negative). Spawned directly so the kill lands within microseconds.
Run CliSave_Run(const QString& folder, qint64 killAfterNs)
{
    const QByteArray program = QByteArrayLiteral(PELMARK_BIN_DIR "/pelmark-cli");
    const QByteArray folderArg = QFile::encodeName(folder);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("--yes"),
                    const_cast<char*>("save"), const_cast<char*>(folderArg.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = -1;
    const qint64 start = Now_Ns();
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    if (killAfterNs >= 0) {
        // Poll for an early end while waiting for the moment to kill.
        while (Now_Ns() - start < killAfterNs) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                run.durationNs = Now_Ns() - start;
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return run;
            }
        }
        kill(pid, SIGKILL);
    }
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.durationNs = Now_Ns() - start;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct Variant
{
    Snapshot before; // the slideshow as the test writes it
    Snapshot after;  // the same after a complete save
};

} // namespace

class HardeningKillSaveTest final : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void killedSaveLeavesOldOrNewFiles_data();
    void killedSaveLeavesOldOrNewFiles();
    void cleanupTestCase();

  private:
    std::unique_ptr<TestEnv> m_env;
    QString m_folder;
    QList<Variant> m_variants;
    qint64 m_longest = 0;
    QRandomGenerator m_random{20261213};
    int m_runs = 0;
    int m_killed = 0;
    int m_finished = 0;
    int m_asNew = 0;
    int m_asOld = 0;
    int m_mixed = 0;
    int m_scratchLeft = 0;
};

void HardeningKillSaveTest::initTestCase()
{
    m_env = std::make_unique<TestEnv>();
    TestEnv& env = *m_env;
    SlideshowFixture::installTemplates(env.programFolder());
    const QString folder = env.websitesFolder() + QStringLiteral("/site/slideshow/show");
    m_folder = folder;

    // Three slideshows that differ in every legend, each in a shape the save
    // rewrites (its file dates are refreshed), with an older backup of both
    // system files in place, so that old, new and backup can be told apart.
    QList<Variant>& variants = m_variants;
    qint64& longest = m_longest;
    for (int v = 0; v < 3; ++v) {
        SlideshowFixture fixture;
        fixture.images = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                          QStringLiteral("d.jpg")};
        for (int i = 0; i < fixture.images.size(); ++i)
            fixture.legends << QStringLiteral("Variant %1 legend of image %2.").arg(v).arg(i);
        fixture.title = QStringLiteral("Kill test %1").arg(v);
        QDir(folder).removeRecursively();
        fixture.create(folder);
        QFile::copy(folder + QStringLiteral("/_jas.js"), folder + QStringLiteral("/_jas.js_old"));
        QFile::copy(folder + QStringLiteral("/_jas.php"), folder + QStringLiteral("/_jas.php_old"));
        for (const QString& name : {QStringLiteral("/_jas.js_old"), QStringLiteral("/_jas.php_old")}) {
            QFile f(folder + name);
            QVERIFY(f.open(QIODevice::Append));
            f.write("\r\n// older backup\r\n");
        }
        Variant variant;
        variant.before = Folder_Snapshot(folder);
        Folder_Restore(folder, variant.before);
        const Run full = CliSave_Run(folder, -1);
        QVERIFY2(!full.killed && full.exitCode == 0, "a save left to finish must succeed");
        longest = qMax(longest, full.durationNs);
        variant.after = Folder_Snapshot(folder);
        QVERIFY2(variant.after.value(QStringLiteral("_jas.js")) !=
                     variant.before.value(QStringLiteral("_jas.js")),
                 "the save must change _jas.js, or old and new cannot be told apart");
        for (auto it = variant.after.cbegin(); it != variant.after.cend(); ++it)
            QVERIFY2(!Scratch_Is(it.key()), qPrintable(QStringLiteral("a complete save left ") + it.key()));
        variants.append(variant);
    }
    for (const Variant& v : variants) {
        for (const Variant& w : variants) {
            if (&v != &w)
                QVERIFY(v.after.value(QStringLiteral("_jas.js")) != w.after.value(QStringLiteral("_jas.js")));
        }
    }
}

// In batches of at most 100 kills, so that a failure names its batch and each
// batch times the save afresh.
void HardeningKillSaveTest::killedSaveLeavesOldOrNewFiles_data()
{
    const int runs = qEnvironmentVariableIsSet("PELMARK_KILL_RUNS")
                         ? qEnvironmentVariableIntValue("PELMARK_KILL_RUNS")
                         : 150;
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    for (int first = 0; first < runs; first += 100)
        QTest::newRow(
            qPrintable(QStringLiteral("kills %1 to %2").arg(first + 1).arg(qMin(runs, first + 100))))
            << first << qMin(100, runs - first);
}

void HardeningKillSaveTest::killedSaveLeavesOldOrNewFiles()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QVERIFY(!m_variants.isEmpty());
    const QString& folder = m_folder;
    const QList<Variant>& variants = m_variants;
    // The machine's load may have changed since the save was last timed (a
    // slow start beside other tests, a quiet end): time it again for every
    // batch, so that the kills keep landing while it runs.
    qint64 longest = 0;
    for (const Variant& variant : variants) {
        Folder_Restore(folder, variant.before);
        const Run full = CliSave_Run(folder, -1);
        QVERIFY2(!full.killed && full.exitCode == 0, "a save left to finish must succeed");
        longest = qMax(longest, full.durationNs);
    }
    m_longest = longest;
    QRandomGenerator& random = m_random;
    int& killed = m_killed;
    int& finished = m_finished;
    int& asNew = m_asNew;
    int& asOld = m_asOld;
    int& mixed = m_mixed;
    int& scratchLeft = m_scratchLeft;
    const int killedBefore = killed;

    // Kills are spread evenly over the whole run, every other one over its
    // last half only, where the opening's backups and the save's writes are.
    for (int i = first; i < first + count; ++i) {
        ++m_runs;
        const Variant& variant = variants.at(i % variants.size());
        Folder_Restore(folder, variant.before);
        const qint64 span = longest * 12 / 10;
        const qint64 delay = (i % 2 == 0) ? qint64(random.bounded(double(span)))
                                          : span / 2 + qint64(random.bounded(double(span / 2)));
        const Run run = CliSave_Run(folder, delay);
        if (run.killed)
            ++killed;
        else {
            ++finished;
            QCOMPARE(run.exitCode, 0);
        }

        const Snapshot now = Folder_Snapshot(folder);
        int filesNew = 0;
        int filesOld = 0;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const QString& name = it.key();
            if (Scratch_Is(name)) {
                QVERIFY2(run.killed, qPrintable(QStringLiteral("a finished save left ") + name));
                ++scratchLeft;
                continue;
            }
            const bool isOld = variant.before.contains(name) && variant.before.value(name) == it.value();
            const bool isNew = variant.after.contains(name) && variant.after.value(name) == it.value();
            if (!isOld && !isNew && qEnvironmentVariableIsSet("PELMARK_KILL_KEEP")) {
                QFile keep(qEnvironmentVariable("PELMARK_KILL_KEEP") + u'/' + QFileInfo(name).fileName());
                if (keep.open(QIODevice::WriteOnly))
                    keep.write(it.value());
                QFile old(keep.fileName() + QStringLiteral(".old"));
                if (old.open(QIODevice::WriteOnly))
                    old.write(variant.before.value(name));
                QFile written(keep.fileName() + QStringLiteral(".new"));
                if (written.open(QIODevice::WriteOnly))
                    written.write(variant.after.value(name));
            }
            QVERIFY2(isOld || isNew,
                     qPrintable(QStringLiteral(
                                    "run %1 (killed after %2 us): %3 is neither the old nor the new version "
                                    "(%4 bytes)")
                                    .arg(i)
                                    .arg(delay / 1000)
                                    .arg(name)
                                    .arg(it.value().size())));
            if (isOld && !isNew)
                ++filesOld;
            if (isNew && !isOld)
                ++filesNew;
        }
        for (auto it = variant.before.cbegin(); it != variant.before.cend(); ++it)
            QVERIFY2(now.contains(it.key()),
                     qPrintable(QStringLiteral("run %1: %2 is gone").arg(i).arg(it.key())));
        if (filesOld && filesNew)
            ++mixed;
        else if (filesNew)
            ++asNew;
        else
            ++asOld;
    }
    QVERIFY2(killed - killedBefore > count / 4, "most kills must land while the save runs");
}

void HardeningKillSaveTest::cleanupTestCase()
{
    qInfo("%d runs: %d killed, %d finished before the kill; folders found all old %d, all new %d, "
          "part old and part new %d; %d scratch files left by killed writes; a full save takes %lld ms",
          m_runs, m_killed, m_finished, m_asOld, m_asNew, m_mixed, m_scratchLeft, m_longest / 1000000);
    m_env.reset();
}

QTEST_GUILESS_MAIN(HardeningKillSaveTest)
#include "tst_hardening_killsave.moc"

// Damaged slideshow folders, as years of hand edits, other programs and bad
// disks leave them, opened through pelmark-cli: every one must end with a
// message and an exit status (never a crash or a hang), and no image or other
// user file may change. System files change only where the repair puts a
// damaged page or style sheet right; the backups are whole copies.

#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

using Snapshot = FolderSnapshot;
using Damage = std::function<void(const QString& folder)>;

void File_Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
             qPrintable(path));
}

QByteArray Garbage_Make(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Files the repair rules may rewrite; everything else must stay byte for byte.
bool SystemFile_Is(const QString& relative)
{
    return relative == QLatin1String("_jas.js") || relative == QLatin1String("_jas.php") ||
           relative == QLatin1String("index.htm") || relative == QLatin1String("index.php") ||
           relative.startsWith(QLatin1String("_layout/")) ||
           // The display copies a save makes of the pictures, with their list.
           relative.startsWith(QLatin1String("_jas_img/"));
}

// An image name with every character a slideshow refuses in a file title.
const QString kForbiddenName = QStringLiteral("x{}()<>\\|?#%&*,\"y.jpg");

} // namespace

Q_DECLARE_METATYPE(Damage)

class HardeningBadFoldersTest final : public QObject
{
    Q_OBJECT

  private slots:
    void damagedSlideshowOpens_data();
    void damagedSlideshowOpens();
};

void HardeningBadFoldersTest::damagedSlideshowOpens_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("command");

    const auto rows = [](const char* name, const Damage& damage) {
        for (const char* command : {"open", "save"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(command))))
                << damage << QString::fromLatin1(command);
    };
    rows("truncated _jas.js", [](const QString& f) {
        const QByteArray js = readBytes(f + QStringLiteral("/_jas.js"));
        File_Put(f + QStringLiteral("/_jas.js"), js.left(js.indexOf("Legend of b.jpg")));
    });
    rows("_jas.js cut inside a string escape", [](const QString& f) {
        const QByteArray js = readBytes(f + QStringLiteral("/_jas.js"));
        File_Put(f + QStringLiteral("/_jas.js"), js.left(js.indexOf("Legend of b.jpg")) + "\\u00");
    });
    rows("_jas.js of binary garbage",
         [](const QString& f) { File_Put(f + QStringLiteral("/_jas.js"), Garbage_Make(5000, 1)); });
    rows("empty _jas.js", [](const QString& f) { File_Put(f + QStringLiteral("/_jas.js"), {}); });
    rows("_jas.php of binary garbage",
         [](const QString& f) { File_Put(f + QStringLiteral("/_jas.php"), Garbage_Make(3000, 2)); });
    rows("page of no lines", [](const QString& f) { File_Put(f + QStringLiteral("/_jas.php"), {}); });
    rows("page of 10000 lines", [](const QString& f) {
        QByteArray page = readBytes(f + QStringLiteral("/_jas.php"));
        for (int i = 0; i < 10000; ++i)
            page += "<p>line " + QByteArray::number(i) + "</p>\r\n";
        File_Put(f + QStringLiteral("/_jas.php"), page);
    });
    rows("style sheet without markers", [](const QString& f) {
        QByteArray css = readBytes(f + QStringLiteral("/_layout/jas_1-col.css"));
        css.replace("_G", "");
        File_Put(f + QStringLiteral("/_layout/jas_1-col.css"), css);
    });
    rows("style sheet of binary garbage", [](const QString& f) {
        File_Put(f + QStringLiteral("/_layout/jas_1-col.css"), Garbage_Make(4000, 3));
    });
    rows("no _layout folder",
         [](const QString& f) { QDir(f + QStringLiteral("/_layout")).removeRecursively(); });
    rows("image names with every forbidden character", [](const QString& f) {
        File_Put(f + u'/' + kForbiddenName, QByteArrayLiteral("\xff\xd8\xff\xd9"));
        QByteArray js = readBytes(f + QStringLiteral("/_jas.js"));
        const QByteArray entry = "[\"x{}()<>\\\\|?#%&*,\\\"y.jpg\",\"Forbidden.\", \"\"],\r\n";
        js.insert(js.indexOf("[\"a.jpg\""), entry);
        File_Put(f + QStringLiteral("/_jas.js"), js);
    });
    rows("empty images", [](const QString& f) {
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            File_Put(f + u'/' + QLatin1String(name), {});
    });
    rows("images with wrong extensions", [](const QString& f) {
        File_Put(f + QStringLiteral("/a.jpg"), QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"));
        File_Put(f + QStringLiteral("/b.jpg"), QByteArrayLiteral("GIF89a"));
        File_Put(f + QStringLiteral("/c.jpg"), QByteArrayLiteral("just some text, no picture at all"));
        File_Put(f + QStringLiteral("/d.gif"), QByteArrayLiteral("BM"));
    });
    rows("legend entry naming a missing file",
         [](const QString& f) { QFile::remove(f + QStringLiteral("/b.jpg")); });
}

void HardeningBadFoldersTest::damagedSlideshowOpens()
{
    QFETCH(Damage, damage);
    QFETCH(QString, command);
    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    const QString folder = QDir::cleanPath(
        SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
    damage(folder);
    const Snapshot before = Folder_Snapshot(folder);

    QProcess p;
    p.setProgram(QStringLiteral(PELMARK_BIN_DIR "/pelmark-cli"));
    p.setArguments({QStringLiteral("--yes"), command, folder});
    p.start();
    QVERIFY2(p.waitForFinished(120000), "pelmark-cli hung");
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0 || p.exitCode() == 1, qPrintable(out + err));
    // Ends with the outcome in words: the result line or the reason.
    if (p.exitCode() == 0)
        QVERIFY2(out.contains(QLatin1String("Result: ")), qPrintable(out));
    else
        QVERIFY2(err.startsWith(QLatin1String("pelmark-cli: ")) && err.trimmed().size() > 20,
                 qPrintable(err));

    const Snapshot after = Folder_Snapshot(folder);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QString& name = it.key();
        QVERIFY2(after.contains(name), qPrintable(name + QStringLiteral(" is gone")));
        if (!SystemFile_Is(name))
            QVERIFY2(after.value(name) == it.value(), qPrintable(name + QStringLiteral(" changed")));
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const QString& name = it.key();
        if (before.contains(name) || SystemFile_Is(name))
            continue;
        // The side files of what could not go into _jas.js keep it, never
        // empty.
        if (name == QLatin1String("_jas.js_missing") || name == QLatin1String("_jas.js_unread")) {
            QVERIFY2(!it.value().isEmpty(), qPrintable(name + QStringLiteral(" is empty")));
            continue;
        }
        // A backup is a whole copy of the file it backs up, as it was; an
        // earlier backup moves aside whole.
        static const QRegularExpression version(QStringLiteral("^(.*)_old(\\d*)$"));
        const QRegularExpressionMatch m = version.match(name);
        QVERIFY2(m.hasMatch(), qPrintable(name + QStringLiteral(" appeared")));
        const QString was = m.captured(2).isEmpty() ? m.captured(1) : m.captured(1) + QStringLiteral("_old");
        QVERIFY2(it.value() == before.value(was), qPrintable(name + QStringLiteral(" appeared")));
    }
    // A system file that was read and rewritten is never left empty.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (SystemFile_Is(it.key()) && it.value() != before.value(it.key()))
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(" was emptied")));
    }
}

QTEST_GUILESS_MAIN(HardeningBadFoldersTest)
#include "tst_hardening_badfolders.moc"

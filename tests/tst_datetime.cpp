/*
 * Tests setting a file's modification time from typed text or from a photo's EXIF date.
 * DateTime_Parse reads the text, File_SetDateTime stamps one file, Photo_DateTaken reads the date
 * from a JPEG, and DateTime_Action stamps every selected file of app.File1. The action reports
 * through the prompter and the info line, and it returns the number of files it stamped.
 * jpegWithExif builds test JPEGs by writing a small TIFF block by hand and splicing it in as an
 * APP1 segment, so both byte orders and other tags can be tried. folderWith prepares a folder of
 * small files and points File1 at it; tests then select all files so the action has work to do.
 */
#include "app/appstate.h"
#include "app/batchcalls.h"
#include "batch/datetime.h"
#include "fakeprompter.h"
#include "testenv.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTest>

#include <sys/stat.h>

class TestDateTime : public QObject
{
    Q_OBJECT

  private slots:
    void parse_data();
    void parse();
    void stampSetsOnlyTheModificationTime();
    void stampHoursAndMinutesOnly();
    void stampFailures_data();
    void stampFailures();
    void actionWithoutSelection();
    void actionCancelled();
    void actionInvalidTextStampsNothing();
    void actionReportsEachFailedFile();
    void photoDate_data();
    void photoDate();
    void actionTakesTheDateFromThePhoto();
};

namespace {

// A real JPEG with an EXIF block holding DateTimeOriginal (tag 0x9003) in
// the given byte order, or no EXIF block when date is empty.
QByteArray jpegWithExif(const QByteArray& date, bool littleEndian = true, quint16 tag = 0x9003)
{
    // An 8 by 8 red image saved through QImage gives a valid JPEG to start from; with an empty
    // date it is returned as it is.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    if (date.isEmpty())
        return jpeg;

    QByteArray tiff;
    // u16 and u32 write in the chosen TIFF byte order. u32 is built from two u16 halves, low half
    // first for II and high half first for MM.
    auto u16 = [&](quint16 v) {
        if (littleEndian) {
            tiff.append(char(v & 0xFF));
            tiff.append(char(v >> 8));
        } else {
            tiff.append(char(v >> 8));
            tiff.append(char(v & 0xFF));
        }
    };
    auto u32 = [&](quint32 v) {
        if (littleEndian) {
            u16(quint16(v & 0xFFFF));
            u16(quint16(v >> 16));
        } else {
            u16(quint16(v >> 16));
            u16(quint16(v & 0xFFFF));
        }
    };
    // The TIFF header is the byte-order mark, then 42, then the offset of IFD0, which is 8, the
    // header's own length.
    tiff.append(littleEndian ? "II" : "MM");
    u16(42);
    u32(8);
    // IFD0 at 8: one entry, the EXIF pointer.
    u16(1);
    // Tag 0x8769 has type 4 (LONG), count 1 and value 26. IFD0 takes 2 + 12 + 4 = 18 bytes, so the
    // EXIF IFD starts at 8 + 18 = 26; the final 0 ends the IFD chain.
    u16(0x8769);
    u16(4);
    u32(1);
    u32(26);
    u32(0);
    // EXIF IFD at 26: one entry, the date (20 bytes at 44).
    u16(1);
    // Type 2 is ASCII with a count of 20. The EXIF IFD also takes 18 bytes, so the value starts at
    // 26 + 18 = 44.
    u16(tag);
    u16(2);
    u32(20);
    u32(44);
    u32(0);
    QByteArray value = date;
    // The date is padded with blanks or cut to 19 characters, and a NUL makes up the 20 bytes the
    // count promises. The whole TIFF block is then 64 bytes long.
    value.resize(19, ' ');
    tiff.append(value);
    tiff.append('\0');

    // The APP1 length counts its own two bytes but not the marker: 6 bytes of Exif header plus 64
    // of TIFF plus 2 gives 72. The segment goes right after the two-byte start-of-image marker.
    QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(body.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    segment.append(body);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

QString folderWith(const TestEnv& env, AppState& app, const QStringList& names)
{
    // Each file holds the single byte x. File1 is pointed at the folder, but nothing is selected
    // yet.
    const QString folder = env.makeFolder(QStringLiteral("stamp"));
    for (const QString& name : names)
        env.writeFile(QStringLiteral("stamp/") + name, "x");
    app.File1.setPath(folder);
    return folder;
}

} // namespace

void TestDateTime::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    // The first two rows are built with the system locale's short forms, so they match whatever
    // locale the test runs in.
    const QLocale locale = QLocale::system();
    QTest::newRow("locale short forms with seconds")
        << locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
               locale.toString(when.time(), QStringLiteral("HH:mm:ss"))
        << when;
    QTest::newRow("locale short time without seconds")
        << locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
               locale.toString(QTime(7, 8), QLocale::ShortFormat)
        << QDateTime(QDate(2024, 5, 6), QTime(7, 8));
    QTest::newRow("iso with seconds") << "2024-05-06 07:08:09" << when;
    QTest::newRow("iso without seconds") << "2024-05-06 07:08" << QDateTime(QDate(2024, 5, 6), QTime(7, 8));
    QTest::newRow("blanks around") << "  2024-05-06   07:08:09 " << when;
    QTest::newRow("design text 33-33-2002") << "33-33-2002 10:00" << QDateTime();
    // A date alone is rejected, because the text must carry a time after the date.
    QTest::newRow("date only") << "2024-05-06" << QDateTime();
    QTest::newRow("hour 25") << "2024-05-06 25:00" << QDateTime();
    QTest::newRow("February 30") << "2024-02-30 10:00" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestDateTime::parse()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const std::optional<QDateTime> got = DateTime_Parse(text);
    if (!expected.isValid()) {
        QVERIFY2(!got, qPrintable(text));
        return;
    }
    QVERIFY2(got, qPrintable(text));
    QCOMPARE(*got, expected);
}

void TestDateTime::stampSetsOnlyTheModificationTime()
{
    TestEnv env;
    const QString path = env.writeFile(QStringLiteral("f.jpg"), "x");
    // stat is taken before and after the stamp so the access time can be compared: it must keep
    // its seconds while the modification time changes.
    struct stat before
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    const Result<> r = File_SetDateTime(path, QStringLiteral("2003-04-05 06:07:08"));
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(modified(path), QDateTime(QDate(2003, 4, 5), QTime(6, 7, 8)));
    struct stat after
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_atim.tv_sec, before.st_atim.tv_sec);
}

void TestDateTime::stampHoursAndMinutesOnly()
{
    TestEnv env;
    const QString path = env.writeFile(QStringLiteral("f.jpg"), "x");
    QVERIFY(File_SetDateTime(path, QStringLiteral("2010-12-24 18:30")).ok);
    // Without seconds in the text, the stamp uses zero seconds.
    QCOMPARE(modified(path).time(), QTime(18, 30, 0));
}

void TestDateTime::stampFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("read-only file") << "readonly";
    QTest::newRow("invalid text") << "invalid";
}

void TestDateTime::stampFailures()
{
    QFETCH(QString, kind);
    TestEnv env;
    QString path = env.writeFile(QStringLiteral("f.jpg"), "x");
    const QDateTime before = modified(path);
    QString text = QStringLiteral("2003-04-05 06:07:08");
    // In the missing case the path gets a suffix so that no file exists there, and the check of
    // the old time is skipped. The other cases must leave the file's time as it was.
    if (kind == "missing")
        path += QStringLiteral(".gone");
    if (kind == "readonly")
        QFile::setPermissions(path, QFile::ReadOwner);
    if (kind == "invalid")
        text = QStringLiteral("33-33-2002 10:00");
    const Result<> r = File_SetDateTime(path, text);
    QVERIFY(!r.ok);
    QVERIFY(!r.reason.isEmpty());
    if (kind != "missing")
        QCOMPARE(modified(path), before);
}

void TestDateTime::actionWithoutSelection()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    folderWith(env, app, {"a.jpg"});
    // With nothing selected, the action stamps nothing and says so on the info line without any
    // message box.
    QCOMPARE(DateTime_Action(app, "2003-04-05", "06:07"), 0);
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" No files selected: no Date-Time stamp was changed."));
}

void TestDateTime::actionCancelled()
{
    TestEnv env;
    FakePrompter prompter;
    // The queued Cancel answers the warning the action shows first, so the file keeps its time.
    prompter.answers.enqueue(Prompter::Answer::Cancel);
    AppState app(prompter);
    const QString folder = folderWith(env, app, {"a.jpg"});
    const QDateTime before = modified(folder + "/a.jpg");
    app.File1.selectAll(true);
    QCOMPARE(DateTime_Action(app, "2003-04-05", "06:07"), 0);
    QCOMPARE(modified(folder + "/a.jpg"), before);
    QCOMPARE(prompter.messages.first().text,
             QStringLiteral("Altering file date and time may have catastrofic effects     \r\n"
                            "on your data and operating system.     "));
}

void TestDateTime::actionInvalidTextStampsNothing()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = folderWith(env, app, {"a.jpg", "b.jpg"});
    const QDateTime before = modified(folder + "/a.jpg");
    app.File1.selectAll(true);
    // The same invalid text applies to every file, so none is stamped and the message is titled
    // INVALID DATE OR TIME.
    QCOMPARE(DateTime_Action(app, "33-33-2002", "10:00"), 0);
    QCOMPARE(modified(folder + "/a.jpg"), before);
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Date-Time stamp failed on one or more files."));
    QCOMPARE(prompter.messages.last().title, QStringLiteral(" INVALID DATE OR TIME"));
}

void TestDateTime::actionReportsEachFailedFile()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = folderWith(env, app, {"a.jpg", "b.jpg", "c.jpg"});
    // b.jpg is made read-only, and the blanks around the date and time are trimmed. a.jpg and
    // c.jpg are stamped, so 2 comes back, and the failure list names only b.jpg.
    QFile::setPermissions(folder + "/b.jpg", QFile::ReadOwner);
    app.File1.selectAll(true);
    QCOMPARE(DateTime_Action(app, " 2001-02-03 ", " 04:05:06 "), 2);
    QCOMPARE(modified(folder + "/a.jpg"), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QCOMPARE(modified(folder + "/c.jpg"), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Date-Time stamp failed on one or more files."));
    QCOMPARE(prompter.messages.last().title, QStringLiteral(" DATE-TIME STAMP FAILED"));
    QVERIFY(prompter.messages.last().text.contains("b.jpg: the file is read-only"));
    QVERIFY(!prompter.messages.last().text.contains("a.jpg"));

    // With write permission back, all three files are stamped and the info line turns to the
    // all-files message.
    QFile::setPermissions(folder + "/b.jpg", QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(DateTime_Action(app, "2001-02-03", "04:05"), 3);
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Date-Time stamp successfully changed on all files."));
}

void TestDateTime::photoDate_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime when(QDate(2019, 7, 14), QTime(15, 16, 17));
    QTest::newRow("little-endian original") << jpegWithExif("2019:07:14 15:16:17") << when;
    QTest::newRow("big-endian original") << jpegWithExif("2019:07:14 15:16:17", false) << when;
    // The digitized-date tag 0x9004 alone still gives the date, while the unrelated tag 0x9010
    // does not.
    QTest::newRow("digitized only") << jpegWithExif("2019:07:14 15:16:17", true, 0x9004) << when;
    QTest::newRow("other tag only") << jpegWithExif("2019:07:14 15:16:17", true, 0x9010) << QDateTime();
    QTest::newRow("blank date") << jpegWithExif("    :  :     :  :  ") << QDateTime();
    QTest::newRow("no exif") << jpegWithExif({}) << QDateTime();
    QTest::newRow("not a jpeg") << QByteArray("GIF89a....") << QDateTime();
    // Cutting at 40 bytes keeps the 12 bytes up to the TIFF start and 28 bytes of TIFF. The cut
    // falls just after the EXIF IFD's entry count, so the date entry and its value are both lost.
    QTest::newRow("truncated") << jpegWithExif("2019:07:14 15:16:17").left(40) << QDateTime();
}

void TestDateTime::photoDate()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QDateTime, expected);
    TestEnv env;
    // The bytes are written to a file because Photo_DateTaken reads from a path.
    const QString path = env.writeFile(QStringLiteral("p.jpg"), bytes);
    const std::optional<QDateTime> got = Photo_DateTaken(path);
    if (!expected.isValid()) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    QCOMPARE(*got, expected);
}

void TestDateTime::actionTakesTheDateFromThePhoto()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = env.makeFolder(QStringLiteral("photos"));
    // b.jpg is a JPEG without EXIF. With PhotoDate the date and time texts are empty and each file
    // uses its own photo date, so only a.jpg is stamped and b.jpg is reported.
    env.writeFile("photos/a.jpg", jpegWithExif("2015:01:02 03:04:05"));
    env.writeFile("photos/b.jpg", jpegWithExif({}));
    app.File1.setPath(folder);
    app.File1.selectAll(true);
    QCOMPARE(DateTime_Action(app, QString(), QString(), StampSource::PhotoDate), 1);
    QCOMPARE(modified(folder + "/a.jpg"), QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5)));
    QVERIFY(prompter.messages.last().text.contains("b.jpg: no date taken in the photo"));
}

// QTEST_MAIN creates the full application object before the tests run; jpegWithExif writes its
// JPEGs through QImage.
QTEST_MAIN(TestDateTime)
#include "tst_datetime.moc"

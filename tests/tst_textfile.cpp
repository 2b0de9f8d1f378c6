/*
 * Tests the text-file layer against exact bytes. Writing encodes a string as one byte per
 * character and adds a closing CR LF. Reading decodes those bytes back, and characters with no
 * single-byte form become decimal numeric entities. Line splitting treats CR LF, LF, CR and LF CR
 * each as one break, and detection reads valid UTF-8, with or without a byte order mark, but falls
 * back to single bytes when the UTF-8 is invalid.
 */
#include "platform/textfile.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

class TestTextFile : public QObject
{
    Q_OBJECT

  private slots:
    void roundTrip_data();
    void roundTrip();
    void everyByteSurvivesReadAndWrite();
    void unrepresentableBecomesEntity();
    void readLines();
    void failedWriteKeepsOldFile();
    void splitLines_data();
    void splitLines();
    void decodeDetect_data();
    void decodeDetect();
};

// Each row pairs a string with the exact file contents. The write always appends CR LF, so even an
// empty string gives two bytes.
void TestTextFile::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QStringLiteral("abc") << QByteArray("abc\r\n");
    // Each of the three non-ASCII characters becomes a single byte, so the file keeps one byte per
    // character.
    QTest::newRow("euro ae copyright") << QStringLiteral("€ æ ©") << QByteArray("\x80 \xE6 \xA9\r\n");
    // CR LF already inside the text is written unchanged, not doubled, and the closing CR LF is
    // still added.
    QTest::newRow("lines keep CR LF") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty") << QString() << QByteArray("\r\n");
}

void TestTextFile::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TestEnv env;
    const QString path = env.root() + QStringLiteral("/f.txt");
    QVERIFY(TextFile_Write(path, text));
    QCOMPARE(readBytes(path), bytes);
    QString back;
    QVERIFY(TextFile_Read(path, back));
    // The read returns the terminator the write added, so the expected text is the input plus CR
    // LF.
    QCOMPARE(back, text + QStringLiteral("\r\n"));
}

void TestTextFile::everyByteSurvivesReadAndWrite()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Decoding and then encoding must give back all 256 byte values, so the single-byte mapping
    // loses none of them, NUL and control bytes included.
    QCOMPARE(TextFile_Encode(TextFile_Decode(all)), all);
}

void TestTextFile::unrepresentableBecomesEntity()
{
    // Ł (321) and ź (378) have no single-byte form and become entities of their code points, while
    // ó fits as 0xF3. The literal is split so that the "d" is not read as part of the \xF3 hex
    // escape.
    QCOMPARE(TextFile_Encode(QStringLiteral("Łódź")), QByteArray("&#321;\xF3"
                                                                 "d&#378;"));
    // A character outside the basic plane is one entity, not two halves.
    QCOMPARE(TextFile_Encode(QString::fromUcs4(U"\U0001F600")), QByteArray("&#128512;"));
}

void TestTextFile::readLines()
{
    TestEnv env;
    const QString path = env.writeFile(QStringLiteral("l.txt"), QByteArray("  a  \r\nb\r\n\r\n c\r\n"));
    QStringList lines;
    QVERIFY(TextFile_ReadLines(path, lines, false));
    QCOMPARE(lines,
             QStringList({QStringLiteral("  a  "), QStringLiteral("b"), QString(), QStringLiteral(" c")}));
    // With the last argument true, each line is trimmed of surrounding spaces, and the empty line
    // stays as an empty entry instead of being dropped.
    QVERIFY(TextFile_ReadLines(path, lines, true));
    QCOMPARE(lines, QStringList({QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c")}));
    QVERIFY(!TextFile_ReadLines(env.root() + QStringLiteral("/missing.txt"), lines, true));
}

void TestTextFile::failedWriteKeepsOldFile()
{
    // A file-size limit makes the write fail midway, as a full disk would, and
    // works for root too (CI runs as root, which folder permissions do not stop).
    TestEnv env;
    const QString path = env.writeFile(QStringLiteral("_jas.js"), QByteArray("old\r\n"));
    // Without ignoring SIGXFSZ, going past the limit would kill the test process instead of making
    // the write return an error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 4096 bytes is far below the 100000 bytes written, so the write cannot complete.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = TextFile_Write(path, QString(100000, u'x'), &error);
    // The limit is restored before any check, because a failing QVERIFY returns at once and would
    // leave later tests under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("old\r\n"));
    // No partial or leftover file of any name is left beside the old one.
    QCOMPARE(QDir(env.root()).entryList(QDir::Files), QStringList(QStringLiteral("_jas.js")));
}

void TestTextFile::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("LF") << QStringLiteral("a\nb\nc\n") << abc;
    QTest::newRow("CR") << QStringLiteral("a\rb\rc\r") << abc;
    // Each LF CR is one break: taken for two, every rewrite doubled the lines.
    QTest::newRow("LF CR") << QStringLiteral("a\n\rb\n\rc\n\r") << abc;
    // A doubled CR LF gives an empty entry, and text without a final break still yields its last
    // line.
    QTest::newRow("blank line kept") << QStringLiteral("a\r\n\r\nb")
                                     << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
}

void TestTextFile::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextFile_SplitLines(text), lines);
}

void TestTextFile::decodeDetect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("abc") << QStringLiteral("abc");
    QTest::newRow("Windows-1252") << QByteArray("\xA9 M\xFCller") << QStringLiteral("\u00a9 M\u00fcller");
    QTest::newRow("UTF-8 edited by hand")
        << QByteArray("\xC2\xA9 M\xC3\xBCller") << QStringLiteral("\u00a9 M\u00fcller");
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF\xC3\xA6") << QStringLiteral("\u00e6");
    // C3 A6 is valid UTF-8, but the trailing E6 starts a sequence that never completes. The whole
    // buffer is therefore read byte by byte, giving three characters.
    QTest::newRow("not valid UTF-8") << QByteArray("\xC3\xA6\xE6") << QStringLiteral("\u00c3\u00a6\u00e6");
}

void TestTextFile::decodeDetect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextFile_DecodeDetect(bytes), text);
}

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"

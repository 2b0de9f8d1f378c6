// Which files count as images: one rule for the lists, the dialogs, the
// counts and the image tools.

#include "app/appstate.h"
#include "fakeprompter.h"
#include "images/imagescan.h"
#include "platform/imagetypes.h"
#include "testenv.h"

#include <QTest>

// Each row is checked against ImageFile_Is and File_IsImage, the two functions that must agree.
class TestImageTypes : public QObject
{
    Q_OBJECT

  private slots:
    void rule_data();
    void rule();
    void patternAndFilterNameTheSameFormats();
    void fileListShowsEveryImageFormat();
};

void TestImageTypes::rule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("image");
    QTest::newRow("jpg") << QStringLiteral("a.jpg") << true;
    QTest::newRow("jpeg") << QStringLiteral("a.jpeg") << true;
    QTest::newRow("gif") << QStringLiteral("a.gif") << true;
    QTest::newRow("bmp") << QStringLiteral("a.bmp") << true;
    QTest::newRow("png") << QStringLiteral("a.png") << true;
    QTest::newRow("capitals") << QStringLiteral("A.JPG") << true;
    QTest::newRow("mixed case") << QStringLiteral("a.JpEg") << true;
    QTest::newRow("full path") << QStringLiteral("/home/u/show/IMG 1.PNG") << true;
    // Only the last suffix counts, so "a.tar.gif" is a gif.
    QTest::newRow("two dots") << QStringLiteral("a.tar.gif") << true;
    QTest::newRow("tiff is no page image") << QStringLiteral("a.tif") << false;
    QTest::newRow("part of an extension") << QStringLiteral("a.jp") << false;
    QTest::newRow("longer extension") << QStringLiteral("a.jpgx") << false;
    QTest::newRow("no extension") << QStringLiteral("jpg") << false;
    QTest::newRow("dot in a folder only") << QStringLiteral("/home/u/a.jpg/readme") << false;
    // The slideshow's script file in a show folder is not an image.
    QTest::newRow("text file") << QStringLiteral("_jas.js") << false;
    // An empty name is never an image.
    QTest::newRow("empty") << QString() << false;
}

void TestImageTypes::rule()
{
    QFETCH(QString, name);
    QFETCH(bool, image);
    QCOMPARE(ImageFile_Is(name), image);
    // The image tools (image-info, the image properties window) ask the same.
    QCOMPARE(File_IsImage(name), image);
}

void TestImageTypes::patternAndFilterNameTheSameFormats()
{
    // The file-list pattern names each extension once, in lower case, separated by semicolons.
    QCOMPARE(ImageFile_Pattern(), QStringLiteral("*.jpg;*.jpeg;*.gif;*.bmp;*.png"));
    QCOMPARE(ImageFile_DialogFilter(),
             QStringLiteral("Image files (*.jpg *.jpeg *.gif *.bmp *.png *.JPG *.JPEG *.GIF *.BMP *.PNG)"));
}

void TestImageTypes::fileListShowsEveryImageFormat()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    // Each file contains only "x". The list filters by name alone, so the contents need not be
    // real images.
    for (const char* name : {"a.jpg", "b.JPEG", "c.gif", "d.bmp", "e.png", "f.tif", "g.txt", "_jas.js"})
        env.writeFile(QStringLiteral("show/") + QLatin1String(name), "x");
    app.File1.setPattern(ImageFile_Pattern());
    app.File1.setPath(env.root() + QStringLiteral("/show"));
    // b.JPEG is listed although the pattern is in lower case, so the file list matches without
    // regard to case. The .tif, .txt and .js files are left out.
    QCOMPARE(app.File1.items(),
             (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.JPEG"), QStringLiteral("c.gif"),
                          QStringLiteral("d.bmp"), QStringLiteral("e.png")}));
}

QTEST_MAIN(TestImageTypes)
#include "tst_imagetypes.moc"

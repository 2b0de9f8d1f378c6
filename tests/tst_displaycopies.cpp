// The display-size copies a save makes of a slideshow's pictures: sizes,
// only what changed remade, copies of dropped pictures removed, a picture
// that cannot be read reported without costing the save, and the page that
// names the first picture.

#include "app/appstate.h"
#include "app/siteaddress.h"
#include "fakeprompter.h"
#include "ftpserver.h"
#include "images/guidisplaycopies.h"
#include "platform/fileops.h"
#include "platform/textfile.h"
#include "processrun.h"
#include "slideshow/displaycopies.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "slideshow/save.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "upload/upload.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>

namespace {

// Fills the whole picture with one colour; the shade moves red against green so each picture
// written gets different content, and the JPEG is saved at quality 90.
void writePhoto(const QString& path, const QSize& size, int shade)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(shade, 255 - shade, 90));
    QVERIFY(image.save(path, "jpeg", 90));
}

// A JPEG whose EXIF data says "turn a quarter clockwise to show" (orientation
// 6), as cameras held upright write them.
void writeTurnedPhoto(const QString& path, const QSize& stored, bool marked = false)
{
    QImage image(stored, QImage::Format_RGB32);
    image.fill(qRgb(30, 200, 90));
    // The red square covers the stored bottom-left quarter; after the quarter turn it shows at the
    // top left.
    if (marked) // red where the turn puts the top left: the stored bottom left
        QPainter(&image).fillRect(0, stored.height() * 3 / 4, stored.width() / 4, stored.height() / 4,
                                  Qt::red);
    // The picture is encoded to memory first, so the EXIF segment can be spliced in before the
    // file is written.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "jpeg", 90));
    // The orientation record that the comment above describes, written byte by byte.
    const QByteArray tiff = QByteArray("MM\0\x2a\0\0\0\x08", 8) + QByteArray("\0\x01", 2) +
                            QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) + QByteArray(4, '\0');
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two length bytes and the payload, but not the two
    // marker bytes.
    const int length = int(exif.size()) + 2;
    QByteArray app1("\xFF\xE1", 2);
    // The length goes high byte first, as JPEG stores it.
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(exif);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The APP1 segment goes right after the two start-of-image bytes, ahead of the encoder's own
    // segments.
    file.write(jpeg.left(2) + app1 + jpeg.mid(2));
}

// Reads the size from the file's header, as stored, without decoding the picture.
QSize sizeOf(const QString& path)
{
    return QImageReader(path).size();
}

// The peak signal-to-noise ratio of b against a, in dB (same sizes).
double Psnr(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int r = qRed(p[col]) - qRed(q[col]);
            const int g = qGreen(p[col]) - qGreen(q[col]);
            const int bl = qBlue(p[col]) - qBlue(q[col]);
            squares += r * r + g * g + bl * bl;
        }
    }
    const double mean = squares / (3.0 * x.width() * x.height());
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

} // namespace

namespace {

// Holds every picture at a gate until it opens; counts the pictures begun.
class GatedMaker final : public DisplayCopyMaker
{
  public:
    DisplayCopyOutcome make(const DisplayCopyJob&) const override
    {
        // Counted before the wait, so the test sees a picture as begun while it is still held.
        ++begun;
        while (!open)
            QThread::msleep(1);
        // Every held picture ends as a success once the gate opens.
        DisplayCopyOutcome o;
        o.ok = true;
        return o;
    }
    mutable std::atomic<int> begun{0};
    std::atomic<bool> open{false};
};

} // namespace

class TestDisplayCopies : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void entryPathsFindWhatOneByOneFinds();
    void copiesFitTheirBoxes();
    void cameraOrientationIsApplied();
    void sizeScriptHoldsAnyName();
    void copiesOfEveryNameFormStay();
    void onlyChangedPicturesAreRemade();
    void droppedPicturesLoseTheirCopies();
    void strayNamesInTheCopiesFolder_data();
    void strayNamesInTheCopiesFolder();
    void unreadablePictureIsReportedAndTheSaveStands();
    void pageNamesTheFirstPicture();
    void uploadSendsNewAndChangedCopies();
    void altText_data();
    void altText();
    void linksInTheCopiesFolderAreNeverWrittenThrough_data();
    void linksInTheCopiesFolderAreNeverWrittenThrough();
    void webpCopiesFromTheSameDecode();
    void pageOffersWebpAndStaysOnePicture();
    void webpCopiesMatchTheJpegOnes_data();
    void webpCopiesMatchTheJpegOnes();
    void sharedLinkTags_data();
    void sharedLinkTags();
    void pictureListForVisitorsWithoutScript();
    void addressCharactersInNamesStay();
    void siteAddressFromTheFtpSettings_data();
    void siteAddressFromTheFtpSettings();
    void copiesJobCountsAndCanBeCancelled();

  private:
    void openShow();

    // Created in init and deleted in cleanup, so each test function starts from a fresh folder,
    // prompter and state.
    TestEnv* m_env = nullptr;
    FakePrompter* m_prompter = nullptr;
    AppState* m_app = nullptr;
    // The slideshow folder, ending in a separator: file names are appended to it directly.
    QString m_folder;
};

void TestDisplayCopies::linksInTheCopiesFolderAreNeverWrittenThrough_data()
{
    // Each row links a name inside the slideshow folder to a file outside it. The dangling row
    // points to a file that does not exist, and the last row makes the copies folder itself a link
    // to the outside folder.
    QTest::addColumn<QString>("link");   // below the slideshow folder
    QTest::addColumn<QString>("target"); // below the outside folder
    QTest::newRow("named like the manifest")
        << QStringLiteral("_jas_img/_jas_img.txt") << QStringLiteral("notes.txt");
    QTest::newRow("named like the script")
        << QStringLiteral("_jas_img/_jas_img.js") << QStringLiteral("notes.txt");
    QTest::newRow("named like a copy")
        << QStringLiteral("_jas_img/m_wide.jpg") << QStringLiteral("photo.jpg");
    QTest::newRow("named like a copy, other case")
        << QStringLiteral("_jas_img/T_WIDE.JPG") << QStringLiteral("photo.jpg");
    QTest::newRow("dangling, named like a copy")
        << QStringLiteral("_jas_img/l_wide.jpg") << QStringLiteral("new.jpg");
    QTest::newRow("the copies folder itself") << QStringLiteral("_jas_img") << QString();
}

void TestDisplayCopies::linksInTheCopiesFolderAreNeverWrittenThrough()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    // The outside folder holds a picture, the user's notes and a file named like a copy, so any
    // write through a link would show in the snapshot.
    const QString outside = m_env->makeFolder(QStringLiteral("outside"));
    QVERIFY(QFile::copy(m_folder + QStringLiteral("small.jpg"), outside + QStringLiteral("/photo.jpg")));
    m_env->writeFile(QStringLiteral("outside/notes.txt"), "The user's own notes.\n");
    m_env->writeFile(QStringLiteral("outside/m_wide.jpg"), "not Pelmark's");
    const FolderSnapshot before = Folder_Snapshot(outside);
    // For links to files the copies folder is made as a real folder first; in the last row the
    // link takes its place.
    if (link != QLatin1String("_jas_img"))
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("_jas_img")));
    // The link is made only after the snapshot, so the snapshot covers the outside folder as the
    // user left it.
    QVERIFY(QFile::link(target.isEmpty() ? outside : outside + u'/' + target, m_folder + link));

    // Marked as changed so the save runs in full, display copies included.
    m_app->SlideshowChanged = true;
    QVERIFY(SlideShowProject_Save(*m_app));
    // Nothing outside changed, nothing was made beside it.
    QCOMPARE(Folder_Snapshot(outside), before);
    QVERIFY(!QFileInfo::exists(outside + QStringLiteral("/new.jpg")));
    // The link made way for Pelmark's own folder and files, made whole.
    const QString copies = m_folder + QStringLiteral("_jas_img/");
    QVERIFY(!QFileInfo(copies.chopped(1)).isSymLink());
    // Hidden and system entries are listed too, so no link left behind can escape the check.
    for (const QString& name : QDir(copies).entryList(QDir::Files | QDir::System | QDir::Hidden))
        QVERIFY2(!QFileInfo(copies + name).isSymLink(), qPrintable(name));
    // The manifest, the script and the three copies of wide.jpg all exist as real, non-empty
    // files.
    for (const char* name : {"_jas_img.txt", "_jas_img.js", "m_wide.jpg", "t_wide.jpg", "l_wide.jpg"})
        QVERIFY2(QFileInfo(copies + QLatin1String(name)).isFile() &&
                     QFileInfo(copies + QLatin1String(name)).size() > 0,
                 name);
    // wide.jpg is 3000 × 2000, landscape, so its display copy fills the box's width.
    QCOMPARE(sizeOf(copies + QStringLiteral("m_wide.jpg")).width(), DisplayCopies_DisplayBox(*m_app).width());
    // The display copies error prompt must not appear: the links were cleared without counting as
    // a failure.
    QVERIFY2(!m_prompter->titles().contains(QStringLiteral(" DISPLAY COPIES !")),
             qPrintable(m_prompter->titles().join(u',')));
}

// The fixture names three pictures in three columns, and its files are then overwritten with real
// JPEGs of 3000 × 2000, 2000 × 3000 and 400 × 300, so the copies have something to shrink.
void TestDisplayCopies::init()
{
    m_env = new TestEnv;
    SlideshowFixture::installTemplates(m_env->programFolder());
    SlideshowFixture fixture;
    fixture.images = {QStringLiteral("wide.jpg"), QStringLiteral("tall.jpg"), QStringLiteral("small.jpg")};
    fixture.columns = 3;
    m_folder = fixture.create(m_env->websitesFolder() + QStringLiteral("/site/slideshow/copies"));
    writePhoto(m_folder + QStringLiteral("wide.jpg"), QSize(3000, 2000), 40);
    writePhoto(m_folder + QStringLiteral("tall.jpg"), QSize(2000, 3000), 120);
    writePhoto(m_folder + QStringLiteral("small.jpg"), QSize(400, 300), 200);
    m_prompter = new FakePrompter;
    m_app = new AppState(*m_prompter);
    DisplayCopyMaker_Attach(*m_app, new GuiDisplayCopyMaker);
    openShow();
}

void TestDisplayCopies::cleanup()
{
    // Deleted in reverse order: the state refers to the prompter, and the environment holds the
    // folders both use.
    delete m_app;
    delete m_prompter;
    delete m_env;
}

void TestDisplayCopies::openShow()
{
    m_app->ProgramFolder = m_env->programFolder();
    // Only these endings are listed; the tests that add BMP, PNG or odd names pass their names to
    // DisplayCopies_Update directly.
    m_app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    m_app->File1.setPath(m_folder);
    // One default record is set before opening.
    m_app->ImageFileRecords = {ImageFileRecord()};
    // Both the slideshow and its picture list must load, or the test fails here.
    QVERIFY(SlideShowProject_Open(*m_app, m_app->File1.path()) && JavaFileList_Load(*m_app));
}

void TestDisplayCopies::copiesFitTheirBoxes()
{
    const QSize display = DisplayCopies_DisplayBox(*m_app);
    const QSize thumb = DisplayCopies_ThumbBox(*m_app);
    // made counts pictures, not files: three pictures give 3, although each has several copies.
    const DisplayCopiesResult r = DisplayCopies_Update(*m_app, DisplayCopies_SlideshowNames(*m_app));
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(r.made, 3);
    const QString copies = m_folder + QStringLiteral("_jas_img/");
    // Landscape: width-bound; portrait: height-bound; both keep their shape.
    const QSize m = sizeOf(copies + QStringLiteral("m_wide.jpg"));
    QVERIFY(m.width() <= display.width() && m.height() <= display.height());
    // One side touches the box while neither passes it.
    QVERIFY(m.width() == display.width() || m.height() == display.height());
    // For a 3:2 landscape copy, twice the width equals three times the height; at 1200 × 800 the
    // difference is 0, and up to 3 allows for rounding.
    QVERIFY(qAbs(m.width() * 2 - m.height() * 3) <= 3);
    // The copy for sharp screens is exactly twice the display copy in both directions.
    QCOMPARE(sizeOf(copies + QStringLiteral("l_wide.jpg")), m * 2);
    const QSize t = sizeOf(copies + QStringLiteral("m_tall.jpg"));
    // The portrait original is 2:3, so three times the width must match twice the height.
    QVERIFY(qAbs(t.width() * 3 - t.height() * 2) <= 3);
    QVERIFY(sizeOf(copies + QStringLiteral("t_tall.jpg")).width() <= thumb.width());
    // Never enlarged, and no copy for sharp screens when the original is small.
    QCOMPARE(sizeOf(copies + QStringLiteral("m_small.jpg")), QSize(400, 300));
    QVERIFY(!QFileInfo::exists(copies + QStringLiteral("l_small.jpg")));
    // The originals stay as they were.
    QCOMPARE(sizeOf(m_folder + QStringLiteral("wide.jpg")), QSize(3000, 2000));
    QFile script(copies + QStringLiteral("_jas_img.js"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The sizes are written as a JavaScript variable holding an object.
    QVERIFY(script.readAll().startsWith("var jasCopies = {"));
}

// The page reads the sizes as a JavaScript object: every name a folder can
// hold must come out as the same key, whatever quoting it needs.
void TestDisplayCopies::sizeScriptHoldsAnyName()
{
    // A double quote, a backslash, a tab and non-ASCII letters, each of which needs quoting or
    // escaping in a script.
    const QStringList names{QStringLiteral("say \"cheese\".jpg"), QStringLiteral("back\\slash.jpg"),
                            QStringLiteral("tab\there.jpg"), QStringLiteral("bl\u00E5b\u00E6r \u20AC.jpg")};
    for (const QString& name : names)
        writePhoto(m_folder + name, QSize(120, 80), 90);
    const DisplayCopiesResult r = DisplayCopies_Update(*m_app, names);
    QVERIFY2(r.ok, qPrintable(r.reason));
    QFile script(m_folder + QStringLiteral("_jas_img/_jas_img.js"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    QByteArray text = script.readAll();
    QVERIFY(text.startsWith("var jasCopies = {") && text.endsWith("};\n"));
    // Removing the variable prefix here and the two characters ";\n" below leaves just the "{…}"
    // object.
    text = text.mid(int(qstrlen("var jasCopies = ")));
    text.chop(2);
    QJsonParseError error{};
    // The object must parse as strict JSON, so every name must be quoted and escaped the JSON way.
    const QJsonObject sizes = QJsonDocument::fromJson(text, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // One key per name and no others: no name was lost or split.
    QCOMPARE(sizes.size(), names.size());
    for (const QString& name : names) {
        const QJsonArray s = sizes.value(name).toArray();
        QCOMPARE(s.size(), 9);
        // The first two values are the original's width and height, 120 × 80.
        QCOMPARE(s.at(0).toInt(), 120);
        QCOMPARE(s.at(1).toInt(), 80);
        QCOMPARE(s.at(8).toInt(), 1); // WebP copies beside the JPEG ones
    }
}

// A copy's name is the original's with a prefix, and ".jpg" added where the
// original is not a JPEG: a second save must find every such copy its own.
void TestDisplayCopies::copiesOfEveryNameFormStay()
{
    QImage scan(QSize(160, 120), QImage::Format_RGB32);
    scan.fill(qRgb(20, 40, 60));
    // A BMP is not a JPEG, so its copies get ".jpg" appended; 160 × 120 is small enough that no
    // larger copy is made.
    QVERIFY(scan.save(m_folder + QStringLiteral("scan.bmp"), "bmp"));
    writePhoto(m_folder + QStringLiteral("Shout.JPG"), QSize(160, 120), 40);
    writePhoto(m_folder + QStringLiteral("twice.jpg.jpg"), QSize(160, 120), 80);
    const QStringList names{QStringLiteral("scan.bmp"), QStringLiteral("Shout.JPG"),
                            QStringLiteral("twice.jpg.jpg")};
    const DisplayCopiesResult first = DisplayCopies_Update(*m_app, names);
    QVERIFY2(first.ok, qPrintable(first.reason));
    QCOMPARE(first.made, 3);
    const QString copies = m_folder + QStringLiteral("_jas_img/");
    // "Shout.JPG" keeps its capitals and ending, and "twice.jpg.jpg" is not shortened: only
    // non-JPEG names gain an ending.
    const QStringList expected{QStringLiteral("t_scan.bmp.jpg"),  QStringLiteral("m_scan.bmp.jpg"),
                               QStringLiteral("t_Shout.JPG"),     QStringLiteral("m_Shout.JPG"),
                               QStringLiteral("t_twice.jpg.jpg"), QStringLiteral("m_twice.jpg.jpg")};
    for (const QString& copy : expected)
        QVERIFY2(QFileInfo::exists(copies + copy), qPrintable(copy));
    // The second run must count all three pictures as kept and delete none of their copies as
    // strays.
    const DisplayCopiesResult again = DisplayCopies_Update(*m_app, names);
    QVERIFY2(again.ok, qPrintable(again.reason));
    QCOMPARE(again.kept, 3);
    QCOMPARE(again.removed, 0);
    for (const QString& copy : expected)
        QVERIFY2(QFileInfo::exists(copies + copy), qPrintable(copy));
}

void TestDisplayCopies::cameraOrientationIsApplied()
{
    // Stored 1800 × 1200 with a quarter turn, so the picture as seen is 1200 × 1800.
    writeTurnedPhoto(m_folder + QStringLiteral("wide.jpg"), QSize(1800, 1200));
    // Qt must read the hand-made EXIF as the quarter turn, or the rest of this test proves
    // nothing.
    QCOMPARE(QImageReader(m_folder + QStringLiteral("wide.jpg")).transformation(),
             QImageIOHandler::TransformationRotate90);
    const DisplayCopiesResult r = DisplayCopies_Update(*m_app, {QStringLiteral("wide.jpg")});
    QVERIFY2(r.ok, qPrintable(r.reason));
    // The copies stand upright and carry no orientation of their own.
    for (const char* name : {"t_wide.jpg", "m_wide.jpg", "l_wide.jpg"}) {
        QImageReader reader(m_folder + QStringLiteral("_jas_img/") + QLatin1String(name));
        reader.setAutoTransform(true);
        const QImage copy = reader.read();
        QVERIFY2(copy.height() > copy.width(), name);
        // The size read without auto-transform equals the size after it, so the copy holds no
        // orientation that would turn it again.
        QCOMPARE(QImageReader(m_folder + QStringLiteral("_jas_img/") + QLatin1String(name)).size(),
                 copy.size());
    }
    QFile script(m_folder + QStringLiteral("_jas_img/_jas_img.js"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The script records the upright original, width 1200 before height 1800.
    QVERIFY2(script.readAll().contains("\"wide.jpg\":[1200,1800,"), "the sizes of the upright picture");
}

void TestDisplayCopies::onlyChangedPicturesAreRemade()
{
    const QStringList names = DisplayCopies_SlideshowNames(*m_app);
    QVERIFY(DisplayCopies_Update(*m_app, names).ok);
    const QString copy = m_folder + QStringLiteral("_jas_img/m_tall.jpg");
    const QDateTime before = QFileInfo(copy).lastModified();
    // A second run with nothing changed remakes no picture.
    DisplayCopiesResult r = DisplayCopies_Update(*m_app, names);
    QCOMPARE(r.made, 0);
    QCOMPARE(r.kept, 3);
    // A new picture under the same name: same size on disk is not enough.
    writePhoto(m_folder + QStringLiteral("tall.jpg"), QSize(1000, 3000), 10);
    // The new original is dated an hour after the copy, so it is newer than the copy whatever the
    // file time's resolution.
    QFile(m_folder + QStringLiteral("tall.jpg"))
        .setFileTime(before.addSecs(3600), QFileDevice::FileModificationTime);
    r = DisplayCopies_Update(*m_app, names);
    QCOMPARE(r.made, 1);
    QCOMPARE(r.kept, 2);
    const QSize m = sizeOf(copy);
    // The new original is 1000 × 3000, a 1:3 shape, so three times the copy's width must match its
    // height.
    QVERIFY(qAbs(m.width() * 3 - m.height()) <= 3);
    // A deleted copy is made again.
    QVERIFY(QFile::remove(m_folder + QStringLiteral("_jas_img/t_wide.jpg")));
    QCOMPARE(DisplayCopies_Update(*m_app, names).made, 1);
    // Another largest size remakes them all.
    m_app->LegendWidthValue = QStringLiteral("500px");
    QCOMPARE(DisplayCopies_Update(*m_app, names).made, 3);
    QVERIFY(sizeOf(m_folder + QStringLiteral("_jas_img/m_wide.jpg")).width() <= 500);
}

void TestDisplayCopies::strayNamesInTheCopiesFolder_data()
{
    QTest::addColumn<QString>("name"); // a file in the copies folder
    QTest::addColumn<bool>("stays");
    // Names with the copy prefix and a picture's name and ending, in any case or with an extra
    // ending, are removed; names that fit no picture, have no ending, use another prefix or belong
    // to the user stay.
    QTest::newRow("a copy's name in capitals") << QStringLiteral("T_WIDE.JPG") << false;
    QTest::newRow("a copy of a copy's name") << QStringLiteral("t_wide.jpg.jpg") << false;
    QTest::newRow("another ending") << QStringLiteral("m_wide.jpeg") << false;
    QTest::newRow("a WebP copy of no picture") << QStringLiteral("m_gone.png.webp") << false;
    QTest::newRow("no picture's name") << QStringLiteral("t_.webp") << true;
    QTest::newRow("no picture's ending") << QStringLiteral("t_wide") << true;
    QTest::newRow("another prefix") << QStringLiteral("x_wide.jpg") << true;
    QTest::newRow("the user's text") << QStringLiteral("t_notes.txt") << true;
}

void TestDisplayCopies::strayNamesInTheCopiesFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, stays);
    const QStringList names{QStringLiteral("wide.jpg")};
    QVERIFY(DisplayCopies_Update(*m_app, names).ok);
    const QString copies = m_folder + QStringLiteral("_jas_img/");
    // Each stray is a real copy of t_wide.jpg under another name, so only its name decides whether
    // it stays.
    QVERIFY(QFile::copy(copies + QStringLiteral("t_wide.jpg"), copies + name));
    const DisplayCopiesResult r = DisplayCopies_Update(*m_app, names);
    QVERIFY(r.ok);
    QCOMPARE(r.made, 0);
    // A removed stray counts once in removed, and nothing is remade because of it.
    QCOMPARE(r.removed, stays ? 0 : 1);
    QCOMPARE(QFileInfo::exists(copies + name), stays);
    // The picture's own copies stay whatever stood beside them.
    for (const char* kind : {"t_wide.jpg", "m_wide.jpg", "l_wide.jpg"})
        QVERIFY2(QFileInfo::exists(copies + QLatin1String(kind)), kind);
}

void TestDisplayCopies::droppedPicturesLoseTheirCopies()
{
    QVERIFY(DisplayCopies_Update(*m_app, DisplayCopies_SlideshowNames(*m_app)).ok);
    const QString copies = m_folder + QStringLiteral("_jas_img/");
    // An empty file in the copies folder that Pelmark did not make.
    QFile other(copies + QStringLiteral("notes.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    // Only wide.jpg stays in the list, so every copy of the other two pictures goes.
    const DisplayCopiesResult r = DisplayCopies_Update(*m_app, {QStringLiteral("wide.jpg")});
    // t_, m_ and l_ of the tall picture, t_ and m_ of the small one, each as
    // JPEG and as WebP.
    QCOMPARE(r.removed, 10);
    QVERIFY(!QFileInfo::exists(copies + QStringLiteral("m_tall.jpg.webp")));
    QVERIFY(QFileInfo::exists(copies + QStringLiteral("m_wide.jpg.webp")));
    QVERIFY(!QFileInfo::exists(copies + QStringLiteral("m_tall.jpg")));
    QVERIFY(QFileInfo::exists(copies + QStringLiteral("m_wide.jpg")));
    // What Pelmark did not make stays.
    QVERIFY(QFileInfo::exists(copies + QStringLiteral("notes.txt")));
    QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("tall.jpg")));
}

void TestDisplayCopies::unreadablePictureIsReportedAndTheSaveStands()
{
    // The original now holds plain text, so no copies can be made from it.
    QFile broken(m_folder + QStringLiteral("tall.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture at all");
    broken.close();
    m_app->SlideshowChanged = true;
    // The save still succeeds and clears the changed flag; the failure is shown as a prompt and in
    // the info line.
    QVERIFY(SlideShowProject_Save(*m_app));
    QVERIFY(!m_app->SlideshowChanged);
    QVERIFY(m_prompter->titles().contains(QStringLiteral(" DISPLAY COPIES !")));
    QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("_jas_img/m_wide.jpg")));
    // The other pictures still get their copies; the unreadable one gets none.
    QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("_jas_img/m_tall.jpg")));
    QVERIFY(m_app->InfoLine.text().contains(QStringLiteral("display copies")));
}

void TestDisplayCopies::pageNamesTheFirstPicture()
{
    // Bold tags, an entity, double quotes and a line break in the legend that alt text must
    // handle.
    m_app->ImageFileRecords[ImageFileRecords_IndexOf(*m_app, QStringLiteral("wide.jpg"))].Legend =
        QStringLiteral("Lake <b>Geneva</b> &amp; \"the\" Alps<BR>at dawn");
    m_app->SlideshowChanged = true;
    QVERIFY(SlideShowProject_Save(*m_app));
    QFile page(m_folder + QStringLiteral("_jas.php"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(page.readAll());
    // The page uses CRLF line ends and must keep exactly 43 lines.
    const QStringList lines = text.trimmed().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 43);
    // Only used as the failure message.
    const QString picture = lines.filter(QStringLiteral("id=\"slide\"")).join(QString());
    const QSize m = sizeOf(m_folder + QStringLiteral("_jas_img/m_wide.jpg"));
    // The display copy is listed at its own width and the larger copy at twice that width.
    QVERIFY2(text.contains(QStringLiteral("src=\"_jas_img/m_wide.jpg\" srcset=\"_jas_img/m_wide.jpg %1w, "
                                          "_jas_img/l_wide.jpg %2w\"")
                               .arg(m.width())
                               .arg(2 * m.width())),
             qPrintable(picture));
    QVERIFY(text.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(m.width()).arg(m.height())));
    QVERIFY(text.contains(QStringLiteral("fetchpriority=\"high\"")));
    // Tags are dropped, the break becomes a blank, &amp; stays as it is and double quotes become
    // &quot;.
    QVERIFY2(text.contains(QStringLiteral("alt=\"Lake Geneva &amp; &quot;the&quot; Alps at dawn\"")),
             qPrintable(picture));
    QVERIFY2(text.contains(QStringLiteral("<meta name=\"description\" content=\"Fixture Slideshow")),
             qPrintable(text));
}

void TestDisplayCopies::uploadSendsNewAndChangedCopies()
{
    QVERIFY(DisplayCopies_Update(*m_app, DisplayCopies_SlideshowNames(*m_app)).ok);
    // A local FTP server rooted in a folder of the test, so the uploaded files can be read back
    // from disk.
    TestFtpServer server{m_env->makeFolder(QStringLiteral("remote"))};
    QVERIFY(server.started());
    // The remote slideshow folder must exist before the upload.
    QDir().mkpath(server.root() + QStringLiteral("/slideshow"));
    UploadJobInput input;
    input.login.server = server.address();
    input.login.user = TestFtpServer::user();
    input.login.password = TestFtpServer::password();
    input.login.tls = FtpTls::Try;
    input.remoteFolder = QStringLiteral("slideshow/copies/");
    input.slideshowFolder = m_folder;
    input.cssFolder = m_env->programFolder() + QStringLiteral("/css");
    input.javaList = DisplayCopies_SlideshowNames(*m_app);
    // No pause between transfers, to keep the test short.
    input.pause = 0;
    PrompterReporter reporter(*m_prompter);
    UploadResult result;
    QVERIFY(Slideshow_Upload(input, reporter, result) > 0);
    QVERIFY2(result.Failed.isEmpty(), qPrintable(result.Failed.join(u' ')));
    // t_ and m_ of three pictures, l_ of two, each as JPEG and (where Qt
    // writes it) WebP, and the script of sizes.
    const int formats = QFileInfo::exists(m_folder + QStringLiteral("_jas_img/m_wide.jpg.webp")) ? 2 : 1;
    // t_ and m_ of three pictures plus l_ of two is 8 per format, plus the script: 17 with WebP, 9
    // without.
    QCOMPARE(result.DisplayCopies, 8 * formats + 1);
    const QString remote = server.root() + QStringLiteral("/slideshow/copies/_jas_img/");
    // The remote copy has the same byte size as the local one.
    QCOMPARE(QFileInfo(remote + QStringLiteral("m_wide.jpg")).size(),
             QFileInfo(m_folder + QStringLiteral("_jas_img/m_wide.jpg")).size());
    QVERIFY(QFileInfo::exists(remote + QStringLiteral("_jas_img.js")));
    // The manifest stays local and is never uploaded.
    QVERIFY(!QFileInfo::exists(remote + QStringLiteral("_jas_img.txt")));
    // The obsolete-image listing never offers the copies' folder.
    QVERIFY(!result.DeletedImages.contains(QStringLiteral("_jas")));

    // A second run sends what changed only (the script goes every time).
    writePhoto(m_folder + QStringLiteral("small.jpg"), QSize(300, 300), 60);
    QVERIFY(DisplayCopies_Update(*m_app, input.javaList).made == 1);
    QVERIFY(Slideshow_Upload(input, reporter, result) > 0);
    // t_ and m_ of small.jpg, which has no l_ copy: 2 per format plus the script, 5 with WebP.
    QCOMPARE(result.DisplayCopies, 2 * formats + 1);
}

void TestDisplayCopies::altText_data()
{
    QTest::addColumn<QString>("legend");
    QTest::addColumn<QString>("alt");
    // The default legend, the dummy legend and an empty one all give the file's name; markup and
    // breaks become plain words; the FileInfo tail is cut off; named and numeric entities are
    // decoded; the word "legend" inside real text stays.
    QTest::newRow("default legend") << "legend."
                                    << "a.jpg";
    QTest::newRow("dummy legend") << "legend..."
                                  << "a.jpg";
    QTest::newRow("empty") << ""
                           << "a.jpg";
    QTest::newRow("markup and breaks") << "<i>Snow</i><BR>on <b>peaks</b>"
                                       << "Snow on peaks";
    QTest::newRow("file info cut")
        << "Hut<br><font style='font-size:10px'><i>FileInfo: </i><b>A.JPG</b></font>"
        << "Hut";
    QTest::newRow("entities") << "Bl&aring;b&aelig;r &#233; &amp; &lt;bar&gt;"
                              << "Bl\u00e5b\u00e6r \u00e9 & <bar>";
    QTest::newRow("legend word inside") << "legend of the hut"
                                        << "legend of the hut";
}

void TestDisplayCopies::altText()
{
    QFETCH(QString, legend);
    QFETCH(QString, alt);
    QCOMPARE(Legend_AltText(legend, QStringLiteral("a.jpg")), alt);
}

void TestDisplayCopies::webpCopiesFromTheSameDecode()
{
    // Without a WebP writer there is nothing to check, so the test is skipped rather than failed.
    if (!GuiDisplayCopyMaker().makesWebp())
        QSKIP("Qt's WebP plugin is not installed (scripts/deps.sh installs qt6-image-formats-plugins)");
    const DisplayCopiesResult r = DisplayCopies_Update(*m_app, DisplayCopies_SlideshowNames(*m_app));
    QVERIFY2(r.ok, qPrintable(r.reason));
    const QString copies = m_folder + QStringLiteral("_jas_img/");
    for (const char* kind : {"t", "m", "l"}) {
        const QString jpeg = copies + QLatin1String(kind) + QStringLiteral("_wide.jpg");
        const QString webp = jpeg + QStringLiteral(".webp");
        QCOMPARE(QImageReader(webp).format(), QByteArray("webp"));
        QCOMPARE(sizeOf(webp), sizeOf(jpeg));
        // Same size as the JPEG copy, but a smaller file.
        QVERIFY2(QFileInfo(webp).size() < QFileInfo(jpeg).size(), kind);
    }
    // small.jpg has no larger JPEG copy, so it has no larger WebP copy either.
    QVERIFY(!QFileInfo::exists(copies + QStringLiteral("l_small.jpg.webp")));
    // Kept as they are by the next save; a lost one is made again.
    QCOMPARE(DisplayCopies_Update(*m_app, DisplayCopies_SlideshowNames(*m_app)).kept, 3);
    // Losing one WebP copy remakes only that picture.
    QVERIFY(QFile::remove(copies + QStringLiteral("t_tall.jpg.webp")));
    const DisplayCopiesResult again = DisplayCopies_Update(*m_app, DisplayCopies_SlideshowNames(*m_app));
    QCOMPARE(again.made, 1);
    QVERIFY(QFileInfo::exists(copies + QStringLiteral("t_tall.jpg.webp")));
}

void TestDisplayCopies::webpCopiesMatchTheJpegOnes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("upright"); // the original as the visitor sees it
    // The photo is stored sideways and shown upright; the PNG is an 8-bit grey picture with no
    // turn.
    QTest::newRow("camera photo held upright (EXIF turn)") << QStringLiteral("wide.jpg") << QSize(1200, 1800);
    QTest::newRow("grey PNG (8-bit rows)") << QStringLiteral("grey.png") << QSize(900, 600);
}

// The WebP copies (libwebp) are the JPEG copies' pictures: the same size,
// upright, the same content, only smaller files.
void TestDisplayCopies::webpCopiesMatchTheJpegOnes()
{
    QFETCH(QString, name);
    QFETCH(QSize, upright);
    if (name.endsWith(QStringLiteral(".png"))) {
        // Grey 160 with a black top-left quarter, so the corner test below has a clear difference
        // to find.
        QImage grey(upright, QImage::Format_Grayscale8);
        grey.fill(160);
        QPainter(&grey).fillRect(0, 0, upright.width() / 4, upright.height() / 4, Qt::black);
        QVERIFY(grey.save(m_folder + name, "png"));
    } else {
        // Stored transposed at 1800 × 1200 with the red mark, which the turn moves to the top
        // left.
        writeTurnedPhoto(m_folder + name, upright.transposed(), true);
    }
    const DisplayCopiesResult r = DisplayCopies_Update(*m_app, {name});
    QVERIFY2(r.ok, qPrintable(r.reason));
    const QString copies = m_folder + QStringLiteral("_jas_img/");
    for (const QChar kind : {u't', u'm', u'l'}) {
        const QString jpegPath = copies + DisplayCopy_Name(name, kind);
        const QString webpPath = copies + DisplayCopy_WebpName(name, kind);
        QImageReader reader(webpPath);
        QCOMPARE(reader.format(), QByteArray("webp"));
        // The WebP copy has no turn of its own.
        QCOMPARE(reader.transformation(), QImageIOHandler::TransformationNone);
        const QImage webp = reader.read();
        const QImage jpeg(jpegPath);
        QVERIFY2(!webp.isNull(), qPrintable(webpPath));
        QCOMPARE(webp.size(), jpeg.size());
        QCOMPARE(webp.width() < webp.height(), upright.width() < upright.height());
        // Above 35 dB the two copies show the same picture.
        QVERIFY2(Psnr(jpeg, webp) > 35, qPrintable(webpPath));
        // The marked corner shows at the top left, as in the JPEG copy.
        const QPoint topLeft(webp.width() / 16, webp.height() / 16);
        const QPoint topRight(webp.width() * 15 / 16, webp.height() / 16);
        // Shifts 16, 8 and 0 select red, green and blue; each must be within 24 of the JPEG copy
        // at both points.
        for (const QPoint& at : {topLeft, topRight})
            for (int shift : {16, 8, 0})
                QVERIFY2(qAbs(int(webp.pixel(at) >> shift & 0xFF) - int(jpeg.pixel(at) >> shift & 0xFF)) < 24,
                         qPrintable(webpPath));
        // Green differs by more than 60 between the corners (0 against 200 on the photo, 0 against
        // 160 on the grey picture), so the mark sits top left and is not mirrored.
        QVERIFY2(qAbs(qGreen(webp.pixel(topLeft)) - qGreen(webp.pixel(topRight))) > 60, qPrintable(webpPath));
        QVERIFY2(QFileInfo(webpPath).size() < QFileInfo(jpegPath).size(), qPrintable(webpPath));
    }
}

void TestDisplayCopies::pageOffersWebpAndStaysOnePicture()
{
    if (!GuiDisplayCopyMaker().makesWebp())
        QSKIP("Qt's WebP plugin is not installed");
    m_app->SlideshowChanged = true;
    QVERIFY(SlideShowProject_Save(*m_app));
    const QSize m = sizeOf(m_folder + QStringLiteral("_jas_img/m_wide.jpg"));
    // The WebP source lists the display and larger WebP copies at the same widths as the JPEG
    // srcset.
    const QString source =
        QStringLiteral("<picture><source type=\"image/webp\" srcset=\"_jas_img/m_wide.jpg.webp %1w, "
                       "_jas_img/l_wide.jpg.webp %2w\"")
            .arg(m.width())
            .arg(2 * m.width());
    // The first pass checks the page from the save above and then saves again, and the second
    // checks that save: a repeated save must not nest or repeat the picture element.
    for (int save = 1; save <= 2; ++save) {
        QFile page(m_folder + QStringLiteral("_jas.php"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(page.readAll());
        QCOMPARE(text.trimmed().split(QStringLiteral("\r\n")).size(), 43);
        QVERIFY2(text.contains(source), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("<picture>")), 1);
        QCOMPARE(text.count(QStringLiteral("</picture>")), 1);
        // The JPEG display copy stays the img fallback inside the picture element.
        QVERIFY(text.contains(QStringLiteral("src=\"_jas_img/m_wide.jpg\"")));
        m_app->SlideshowChanged = true;
        QVERIFY(SlideShowProject_Save(*m_app));
    }
    // A script of the user's own from before WebP copies cannot switch the
    // <source>: that page shows the JPEG copies only.
    m_app->ss.RightBlock = QString::fromLatin1(
        readBytes(QStringLiteral(PELMARK_SOURCE_DIR "/tests/fixtures/earlier/4/css/js_right.txt")));
    const QString page =
        DisplayCopies_PagePicture(*m_app, SlideshowFixture().pageText(), QStringLiteral("wide.jpg"));
    QVERIFY(!page.contains(QStringLiteral("<picture>")));
    // The JPEG img with its srcset is still written.
    QVERIFY(page.contains(QStringLiteral("src=\"_jas_img/m_wide.jpg\" srcset=")));
}

void TestDisplayCopies::sharedLinkTags_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("base");
    // With a known site address the tags use it as their base; without one the page works out the
    // address itself in PHP.
    QTest::newRow("address from the FTP settings") << "https://www.example.org/slideshow/copies/"
                                                   << "https://www.example.org/slideshow/copies/";
    QTest::newRow("address unknown") << ""
                                     << "<?php echo htmlspecialchars($jasUrl); ?>";
}

void TestDisplayCopies::sharedLinkTags()
{
    QFETCH(QString, site);
    QFETCH(QString, base);
    // Copies are made first, so the m_ copy whose size the tags give exists.
    QVERIFY(DisplayCopies_Update(*m_app, DisplayCopies_SlideshowNames(*m_app)).ok);
    m_app->ImageFileRecords[ImageFileRecords_IndexOf(*m_app, QStringLiteral("wide.jpg"))].Legend =
        QStringLiteral("Lake &amp; hills");
    // The description is filled first, because og:description must begin with it.
    const QString page = Page_FillDescription(SlideshowFixture().pageText());
    const QString filled = Page_FillSharing(*m_app, page, QStringLiteral("wide.jpg"), site);
    const QStringList lines = filled.split(QStringLiteral("\r\n"));
    // The tags are put into existing lines, so the page keeps its line count.
    QCOMPARE(lines.size(), page.split(QStringLiteral("\r\n")).size());
    // The seventh line of the fixture's page holds the head tags.
    const QString head = lines.at(6);
    const QSize m = sizeOf(m_folder + QStringLiteral("_jas_img/m_wide.jpg"));
    for (const QString& tag :
         {QStringLiteral("<link rel=\"canonical\" href=\"%1_jas.php\">").arg(base),
          QStringLiteral("<meta property=\"og:url\" content=\"%1_jas.php\">").arg(base),
          QStringLiteral("<meta property=\"og:title\" content=\"Fixture Slideshow\">"),
          QStringLiteral("<meta property=\"og:description\" content=\"Fixture Slideshow"),
          QStringLiteral("<meta property=\"og:image\" content=\"%1_jas_img/m_wide.jpg\">").arg(base),
          QStringLiteral("<meta property=\"og:image:width\" content=\"%1\">").arg(m.width()),
          QStringLiteral("<meta property=\"og:image:alt\" content=\"Lake &amp; hills\">"),
          QStringLiteral("<meta name=\"twitter:card\" content=\"summary_large_image\">")})
        QVERIFY2(head.contains(tag), qPrintable(tag + QStringLiteral("\n") + head));
    // The PHP assignment of $jasUrl is written only when the address is unknown.
    QCOMPARE(head.contains(QStringLiteral("$jasUrl = ")), site.isEmpty());
    // Filled again (every save), the line holds each tag once.
    const QString again = Page_FillSharing(*m_app, filled, QStringLiteral("wide.jpg"), site);
    QCOMPARE(again, filled);
}

void TestDisplayCopies::pictureListForVisitorsWithoutScript()
{
    writePhoto(m_folder + QStringLiteral("small.jpg"), QSize(400, 300), 200);
    // A GIF keeps no copies, whatever it holds.
    QFile anim(m_folder + QStringLiteral("anim.gif"));
    QVERIFY(anim.open(QIODevice::WriteOnly));
    anim.write("GIF89a");
    anim.close();
    const QStringList names{QStringLiteral("wide.jpg"), QStringLiteral("small.jpg"),
                            QStringLiteral("anim.gif")};
    QVERIFY(DisplayCopies_Update(*m_app, names).ok);
    m_app->ImageFileRecords[ImageFileRecords_IndexOf(*m_app, QStringLiteral("wide.jpg"))].Legend =
        QStringLiteral(
            "<b>Lake</b> &lt;3<br><font style='font-size:10px'><i>FileInfo: </i><b>WIDE.JPG</b></font>");
    // Filled straight into the fixture's page.
    const QString page = Page_FillPictureList(*m_app, SlideshowFixture().pageText(), names);
    // The whole list sits on one line of the page.
    const QString list =
        page.split(QStringLiteral("\r\n")).filter(QStringLiteral("<ul id=\"pictures\">")).join(QString());
    const QSize t = sizeOf(m_folder + QStringLiteral("_jas_img/t_wide.jpg"));
    // The link goes to the larger copy, the thumbnail loads lazily with its size and an empty alt,
    // and the caption drops the markup and the FileInfo tail but keeps &lt; escaped.
    QVERIFY2(
        list.contains(QStringLiteral(
                          "<li><a href=\"_jas_img/l_wide.jpg\"><img src=\"_jas_img/t_wide.jpg\" width=\"%1\" "
                          "height=\"%2\" alt=\"\" loading=\"lazy\"><span>Lake &lt;3</span></a></li>")
                          .arg(t.width())
                          .arg(t.height())),
        qPrintable(list));
    // No larger copy: the display copy; no copies at all (an animation): the original.
    QVERIFY2(list.contains(QStringLiteral("<a href=\"_jas_img/m_small.jpg\">")), qPrintable(list));
    QVERIFY2(list.contains(QStringLiteral("<a href=\"anim.gif\"><img src=\"anim.gif\" width=\"200\"")),
             qPrintable(list));
    // One item per name: three.
    QCOMPARE(list.count(QStringLiteral("<li>")), 3);
    // Filling a page that already has the list leaves it unchanged.
    QCOMPARE(Page_FillPictureList(*m_app, page, names), page);
}

// Percent signs of escaped names must reach the page as they are, never taken
// for placeholders of the text being filled in.
void TestDisplayCopies::addressCharactersInNamesStay()
{
    // Blank, plus and percent all need escaping in an address.
    const QString name = QStringLiteral("a+b 100%.jpg");
    writePhoto(m_folder + name, QSize(1600, 1200), 70);
    QVERIFY(DisplayCopies_Update(*m_app, {name}).ok);
    const QString page = DisplayCopies_PagePicture(*m_app, SlideshowFixture().pageText(), name);
    // + becomes %2B, the blank %20 and % %25, and the percent codes reach the page exactly as
    // written.
    QVERIFY2(page.contains(QStringLiteral("src=\"_jas_img/m_a%2Bb%20100%25.jpg\"")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("_jas_img/l_a%2Bb%20100%25.jpg ")), qPrintable(page));
    const QString list = Page_FillPictureList(*m_app, SlideshowFixture().pageText(), {name});
    QVERIFY2(list.contains(QStringLiteral("<img src=\"_jas_img/t_a%2Bb%20100%25.jpg\" width=\"")),
             qPrintable(list));
}

void TestDisplayCopies::siteAddressFromTheFtpSettings_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("address");
    QTest::newRow("bare host") << "site\r\nwww.example.org\r\nftp.example.org\r\nanna"
                               << "https://www.example.org/slideshow/copies/";
    QTest::newRow("scheme and slash kept") << "site\r\nhttp://example.net/\r\nftp.example.net\r\nanna"
                                           << "http://example.net/slideshow/copies/";
    QTest::newRow("no record for the folder") << "elsewhere\r\nwww.example.org\r\nftp.example.org\r\nanna"
                                              << "";
    QTest::newRow("no address in the record") << "site\r\n\r\nftp.example.org\r\nanna"
                                              << "";
}

void TestDisplayCopies::siteAddressFromTheFtpSettings()
{
    QFETCH(QString, record);
    QFETCH(QString, address);
    // The record is wrapped in the settings file's header and end lines.
    const QString settings = QStringLiteral("Pelmark FTP upload settings\r\n\\\\\r\n") + record +
                             QStringLiteral("\r\n\u00a7\u00a7");
    QVERIFY(TextFile_Write(m_env->programFolder() + QStringLiteral("/css/ftp_data.txt"), settings));
    // Cleared so that only messages from the lookup are counted.
    m_prompter->clear();
    // An edited viewing copy of enciphered settings waits for the next upload.
    const QString viewing = m_env->programFolder() + QStringLiteral("/css/ftp_data.dec");
    QVERIFY(TextFile_Write(viewing, QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:\r\nedited by the user")));
    QCOMPARE(SiteAddress_FromFtpData(*m_app), address);
    // Looked up for the page: the user is never asked or told anything, and
    // the settings files stay as they are.
    QVERIFY(m_prompter->messages.isEmpty());
    // The viewing copy keeps the user's edit, and no enciphered file is created.
    QVERIFY(readBytes(viewing).contains("edited by the user"));
    QVERIFY(!QFile::exists(m_env->programFolder() + QStringLiteral("/css/ftp_data.enc")));
}

// The copies of a whole slideshow are looked up in one pass: whatever the
// number of names, each finds what a look-up of its own would find (the
// name as written, else the folder's entry in other letter case, the first
// by name when several differ only in case, else nothing).
void TestDisplayCopies::entryPathsFindWhatOneByOneFinds()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Two entries differ only in case, one has accented letters, and thirty more make the folder
    // large.
    QStringList entries{QStringLiteral("Photo.JPG"), QStringLiteral("PHOTO.jpg"), QStringLiteral("b.jpg"),
                        QStringLiteral("\u00c9t\u00e9.jpg"), QStringLiteral("t_Sea.webp")};
    for (int i = 0; i < 30; ++i)
        entries << QStringLiteral("X%1.JPG").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString& name : entries) {
        QFile f(QDir(folder).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Asked names in other letter cases, one name that is missing and one empty name.
    QStringList names{QStringLiteral("photo.jpg"),
                      QStringLiteral("b.jpg"),
                      QStringLiteral("B.JPG"),
                      QStringLiteral("\u00e9T\u00c9.JPG"),
                      QStringLiteral("T_sea.WEBP"),
                      QStringLiteral("missing.jpg"),
                      QString()};
    // Every third of the thirty entries, asked in lower case: ten more names.
    for (int i = 0; i < 30; i += 3)
        names << QStringLiteral("x%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    // Four names and then all seventeen, so small and large requests are both checked against the
    // one-by-one lookup.
    for (const QStringList& asked : {names.mid(0, 4), names}) {
        const QStringList paths = Folder_EntryPaths(folder, asked);
        QCOMPARE(paths.size(), asked.size());
        // An empty name only has to keep its place in the result, so it is not compared.
        for (qsizetype i = 0; i < asked.size(); ++i)
            if (!asked.at(i).isEmpty())
                QCOMPARE(paths.at(i), Folder_EntryPath(folder, asked.at(i)));
    }
    // "photo.jpg" matches two entries; "PHOTO.jpg" comes first because 'H' sorts before 'h'.
    QCOMPARE(Folder_EntryPaths(folder, names).at(0), QDir(folder).filePath(QStringLiteral("PHOTO.jpg")));
}

// The copies are a job: the status counts the pictures while the caller
// waits on it (no event loop), and a cancel leaves the pictures not yet begun
// without copies; those begun end as they would.
void TestDisplayCopies::copiesJobCountsAndCanBeCancelled()
{
    GatedMaker maker;
    DisplayCopiesJob job;
    QStringList statuses;
    int finished = -1;
    // Statuses and the finished count are collected with the job as context object.
    connect(&job, &Job::status, &job, [&](const QString& text) { statuses << text; });
    connect(&job, &DisplayCopiesJob::finished, &job, [&](int made) { finished = made; });
    // Five default jobs; the maker never looks at their content.
    QVERIFY(job.start(maker, QList<DisplayCopyJob>(5)));
    // Waits until at least one worker is held at the gate.
    while (maker.begun == 0)
        QThread::msleep(1);
    QThread::msleep(200); // the job counts while its pictures are held
    // Cancelled while the begun pictures are held, then released, so they finish while the rest
    // never start.
    job.cancel();
    maker.open = true;
    job.wait();
    QVERIFY(!job.running());
    // The count was reported while no picture had finished.
    QVERIFY(statuses.contains(QStringLiteral(" Making display copies: 0 of 5 pictures...")));
    const int begun = maker.begun;
    // Each begun picture ends as a success, so the finished count equals the number begun.
    QCOMPARE(finished, begun);
    QCOMPARE(job.outcomes().size(), 5);
    int cancelled = 0;
    for (const DisplayCopyOutcome& o : job.outcomes())
        if (!o.ok && o.reason == QStringLiteral("not made: the copies were cancelled."))
            ++cancelled;
    // Every job either began or was cancelled, never both and never neither.
    QCOMPARE(begun + cancelled, 5);
}

// Built without a GUI application; the pictures are drawn on QImage only.
QTEST_GUILESS_MAIN(TestDisplayCopies)
#include "tst_displaycopies.moc"

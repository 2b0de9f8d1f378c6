// The legend windows as a user meets them: the legend editor, the single
// image window in its uses, the insert options window and the main window's
// legend controls, on a slideshow of real photos. With PELMARK_SCREENSHOT_DIR
// set, the windows are saved as pictures there to be looked at.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/navigation.h"
#include "images/thumbnailgrid.h"
#include "legends/frmImg.h"
#include "legends/frmLegend.h"
#include "legends/guilegendlook.h"
#include "legends/guipicture.h"
#include "legends/legendeditor.h"
#include "legends/legendmain.h"
#include "legends/legendtext.h"
#include "platform/textfile.h"
#include "showsession.h"
#include "slideshow/frmInsertOptions.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// A photo-like picture: sky, hills, a sun, and an arrow that points up in
// the picture as it should be seen.
QImage Photo(int width, int height, const QColor& sky)
{
    // Draws a sky gradient from the given colour down to colour.lighter(160), two hill ellipses
    // that run past the left, right and bottom edges, a sun, and a white arrow. The pixel colours
    // let the tests tell an upright picture from a turned one.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, sky);
    gradient.setColorAt(1, sky.lighter(160));
    p.fillRect(image.rect(), gradient);
    p.setBrush(QColor(0x3A, 0x7D, 0x2C));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(-width / 4, height * 2 / 3, width, height));
    p.setBrush(QColor(0x2E, 0x63, 0x23));
    p.drawEllipse(QRect(width / 3, height * 3 / 4, width, height));
    p.setBrush(QColor(0xFF, 0xD8, 0x4A));
    p.drawEllipse(QPoint(width * 3 / 4, height / 5), width / 12, width / 12);
    p.setBrush(Qt::white);
    // The arrow's tip is at height/8 and its base at height/3. For 800×1200 that is y 150 to 400,
    // so the pixel at (400, 200) that pictureStandsUprightAndKeepsItsShape checks lies inside it:
    // there the triangle is 16 pixels wide on each side of x 400.
    const QPolygon arrow({QPoint(width / 2, height / 8), QPoint(width / 2 - width / 10, height / 3),
                          QPoint(width / 2 + width / 10, height / 3)});
    p.drawPolygon(arrow);
    return image;
}

// Writes upright as a JPEG; turned, the pixels lie on their side and the
// EXIF orientation says how to stand them up, as a camera writes a portrait.
void Photo_Write(const QString& path, const QImage& upright, bool storedOnItsSide)
{
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    if (storedOnItsSide) {
        // Turning the pixels by -90 degrees and recording a 90-degree transformation means a
        // reader that applies the transformation gets the upright picture back. An 800×1200
        // portrait is stored 1200 wide and 800 high.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        // A failing QVERIFY here returns only from this helper; the calling test goes on.
        QVERIFY(writer.write(upright.transformed(QTransform().rotate(-90))));
    } else {
        QVERIFY(writer.write(upright));
    }
}

// One legend for each slideshow image, in the order of fixture.images in load(). The first two run
// over several lines joined by "<BR>", and all of them contain letters outside ASCII.
const QString kLegends[4] = {
    QStringLiteral("Été à Ærøskøbing: the harbour at dawn.<BR>Fishing boats return with the tide.<BR>"
                   "Photo © 2024 Søren Ødegård<BR>Nikon Z6, 24 mm<BR>Ærø, Danmark."),
    QStringLiteral("Façade of the old église – Saint-Étienne.<BR>Portrait taken from the square.<BR>"
                   "Winter light, no tripod<BR>Crème brûlée café on the left<BR>Ville de Caen."),
    QStringLiteral("Hills near Montréal, autumn."),
    QStringLiteral("Fjord at Ålesund, midsummer."),
};

struct World : ShowSession
{
    World()
    {
        // Legend width and font size are set before any window is made from the app state, so the
        // windows read these values; for example, the editor shows "710px".
        app->LegendWidthValue = QStringLiteral("710px");
        app->LegendFontSizeValue = QStringLiteral("11px");
    }

    ~World() override
    {
        // Guarded pointers are collected first. Deleting one top-level window can delete others;
        // their guards then read null and delete is given null, so no window is freed twice.
        // flushDeletes then runs deletions that were deferred.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows.append(w);
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        flushDeletes();
    }

    // A slideshow of two landscape and two portrait photos with long legends.
    bool load()
    {
        // The fixture is given four image names and their legends, and create() makes the
        // slideshow in a folder named "summer".
        SlideshowFixture fixture;
        fixture.images = {"harbour.jpg", "portrait.jpg", "hills.jpg", "tower.jpg"};
        for (const QString& l : kLegends)
            fixture.legends.append(l);
        create(fixture, QStringLiteral("summer"));
        // The photos are written after the slideshow is created and before it is opened. The
        // portrait and the tower are stored on their side, with an EXIF orientation.
        Photo_Write(folder + "harbour.jpg", Photo(1200, 800, QColor(0x6A, 0x9F, 0xD8)), false);
        Photo_Write(folder + "portrait.jpg", Photo(800, 1200, QColor(0xE8, 0x9A, 0x5C)), true);
        Photo_Write(folder + "hills.jpg", Photo(1600, 900, QColor(0x8F, 0xB8, 0xE0)), false);
        Photo_Write(folder + "tower.jpg", Photo(600, 1000, QColor(0x4C, 0x6E, 0xA8)), true);
        const bool ok = open(folder);
        // The flag is cleared after opening, so every test starts from a slideshow counted as
        // unchanged.
        app->SlideshowChanged = false;
        return ok;
    }

    QString legend(const QString& name) const { return record(name).Legend; }

    // _jas.js with its entities and numeric references read back as characters.
    QString jsLegends() const
    {
        // The entities are converted first. Then each pass replaces the first remaining "&#N;"
        // with character N and searches again from the start, until none is left; "&#233;", for
        // example, becomes "é".
        QString text = Text_ConvertEntities(jsText(), false);
        static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
        QRegularExpressionMatch m;
        while ((m = reference.match(text)).hasMatch())
            text.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
        return text;
    }

    QString jsText() const { return file(QStringLiteral("_jas.js")); }
};

void Screenshot(QWidget* window, const QString& name)
{
    // With the variable unset, nothing is grabbed or saved.
    const QString folder = qEnvironmentVariable("PELMARK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(50); // let the pictures paint before the grab
    window->grab().save(folder + u'/' + name);
}

template <typename T> T* Child(QWidget* window, const QString& name)
{
    // A missing control is reported by name in the log before the caller checks or uses the null
    // pointer.
    T* child = window->findChild<T*>(name);
    if (!child)
        qWarning("missing control %s", qPrintable(name));
    return child;
}

// Types text as a keyboard would, letters outside ASCII included.
void TypeText(QWidget* widget, const QString& text)
{
    // ASCII goes through keyClick, which takes a char. Any other character, for example "é", is
    // sent as a key press and release with Key_unknown and the character as the event text.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

void ClickRow(QTreeWidget* table, int row, Qt::MouseButton button = Qt::LeftButton)
{
    // The click lands in the centre of column 2, the "Image Legend" column.
    const QRect r = table->visualRect(table->model()->index(row, 2));
    QTest::mouseClick(table->viewport(), button, {}, r.center());
}

} // namespace

class FrmLegendTest final : public QObject
{
    Q_OBJECT

  private slots:
    void legendEditorHasEveryControl();
    void editorTableTakesALargerWindowsRoom();
    void editorTypedLegendIsWrittenWithUpdateAndClose();
    void editorRefusesAnotherLineWhileTyped();
    void editorExitAsksAboutStoredLegends();
    void editorRightClickShowsThePicture();
    void pictureStandsUprightAndKeepsItsShape();
    void singleImageHasEveryControl();
    void thumbnailClicksEnlargeAndShrink();
    void shiftClickOnThumbnailsSelectsInBothLists();
    void enlargedViewAcceptsTheLegend();
    void removeImageDisablesTheButtons();
    void clearClosesNewestFirst();
    void insertOptionsWindow();
    void mainWindowLegendControls();
};

void FrmLegendTest::legendEditorHasEveryControl()
{
    World w;
    QVERIFY(w.load());
    frmLegend window(*w.app);
    QStringList names{"lvwLegend",        "txtLegend",        "cmdAction(0)", "cmdAction(2)",  "cmdAction(3)",
                      "lblFontSize",      "lblFontSizeValue", "lblWidth",     "lblWidthValue", "lblLines",
                      "lblNumLinesValue", "lblCharsInfo",     "lblNumChars",  "lblDummy"};
    // Edit buttons 0 to 10 are added to the list, eleven in all.
    for (int i = 0; i <= 10; ++i)
        names.append(QStringLiteral("cmdEdit(%1)").arg(i));
    for (const QString& name : names)
        QVERIFY2(window.findChild<QWidget*>(name), qPrintable(name));
    // The title is the slideshow path in capitals followed by one space.
    QCOMPARE(window.windowTitle(), w.app->File1.path().toUpper() + u' ');
    auto* table = Child<QTreeWidget>(&window, "lvwLegend");
    QCOMPARE(table->topLevelItemCount(), 4);
    QCOMPARE(table->headerItem()->text(0), QStringLiteral("No"));
    QCOMPARE(table->headerItem()->text(2), QStringLiteral("Image Legend"));
    QCOMPARE(table->topLevelItem(1)->text(0), QStringLiteral(" 002"));
    QCOMPARE(table->topLevelItem(1)->text(1), QStringLiteral("portrait.jpg"));
    QCOMPARE(Child<QLabel>(&window, "lblWidthValue")->text(), QStringLiteral("710px"));
    // Before any row is chosen, the count label shows "?".
    QCOMPARE(Child<QLabel>(&window, "lblNumChars")->text(), QStringLiteral("?"));
    QCOMPARE(Child<QPushButton>(&window, "cmdEdit(9)")->text(), QStringLiteral("Copy to All"));
    QVERIFY(Child<QPushButton>(&window, "cmdAction(0)")->isDefault());
}

void FrmLegendTest::editorTableTakesALargerWindowsRoom()
{
    World w;
    QVERIFY(w.load());
    frmLegend window(*w.app);
    window.show();
    // On a screen smaller than the design (this one is 800 pixels wide, as
    // at a scale factor of 2) the window fits the screen and its page
    // scrolls; at the design's size and beyond, the page is the window.
    const QSize design = Child<QWidget>(&window, "page")->minimumSize();
    const QSize room = window.screen()->availableGeometry().size();
    // If the design fits the free room, the minimum must equal the design. Otherwise the minimum
    // must fit the room. For example, a design 900 wide on 800 free pixels needs a minimum of 800
    // or less and a page that scrolls sideways.
    const auto fits = [](int minimum, int designed, int free) {
        return designed <= free ? minimum == designed : minimum <= free;
    };
    QVERIFY(fits(window.minimumWidth(), design.width(), room.width()));
    QVERIFY(fits(window.minimumHeight(), design.height(), room.height()));
    QVERIFY(window.width() <= room.width() && window.height() <= room.height());
    auto* page = Child<QScrollArea>(&window, "scrollPage");
    if (design.width() > room.width())
        QVERIFY(page->horizontalScrollBar()->maximum() > 0);
    window.resize(design);
    // Resizing to the design size gives the page exactly that size once the layout settles, which
    // QTRY_COMPARE waits for.
    QTRY_COMPARE(page->widget()->size(), design);
    auto* table = Child<QTreeWidget>(&window, "lvwLegend");
    auto* box = Child<QTextEdit>(&window, "txtLegend");
    auto* exit = Child<QPushButton>(&window, "cmdAction(3)");
    const QSize tableBefore = table->size();
    const QRect boxBefore = box->geometry();
    const QRect exitBefore = exit->geometry();

    window.resize(design + QSize(120, 80));
    // The whole growth of 120×80 goes to the table.
    QTRY_COMPARE(table->size(), tableBefore + QSize(120, 80));
    // The box and the buttons keep their size: down with the bottom edge,
    // the buttons on the right with the right edge too.
    QCOMPARE(box->geometry(), boxBefore.translated(0, 80));
    QCOMPARE(exit->geometry(), exitBefore.translated(120, 80));
}

void FrmLegendTest::editorTypedLegendIsWrittenWithUpdateAndClose()
{
    World w;
    QVERIFY(w.load());
    auto* window = new frmLegend(*w.app);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* table = Child<QTreeWidget>(window, "lvwLegend");
    auto* box = Child<QTextEdit>(window, "txtLegend");

    // Choosing row 2 loads the hills legend into the box, fills in the measures and bolds that
    // row.
    ClickRow(table, 2);
    QCOMPARE(box->toPlainText(), QStringLiteral("Hills near Montréal, autumn."));
    QVERIFY(Child<QLabel>(window, "lblNumChars")->text().toInt() > 100);
    QVERIFY(Child<QLabel>(window, "lblNumLinesValue")->text() != QStringLiteral("?"));
    QVERIFY(table->topLevelItem(2)->font(0).bold());

    box->selectAll();
    TypeText(box, QStringLiteral("Café – 3 < 4, \"quoted\""));
    // Typed double quotes arrive as single quotes, while "<" and the dash are kept as typed.
    QCOMPARE(box->toPlainText(), QStringLiteral("Café – 3 < 4, 'quoted'"));
    // Update writes the box to the row, colours the row, and stores it in the image's record.
    QTest::mouseClick(Child<QPushButton>(window, "cmdAction(0)"), Qt::LeftButton);
    QCOMPARE(table->topLevelItem(2)->text(2), QStringLiteral("Café – 3 < 4, 'quoted'"));
    QCOMPARE(table->topLevelItem(2)->foreground(0).color(), QColor(0x15, 0x42, 0x80));
    QCOMPARE(w.legend("hills.jpg"), QStringLiteral("Café – 3 < 4, 'quoted'"));
    Screenshot(window, QStringLiteral("frmLegend.png"));

    QPointer<frmLegend> guard(window);
    // The second action button writes _jas.js and closes without a prompt. The window deletes
    // itself, which flushDeletes completes, so the guard turns null. The stored legend appears in
    // _jas.js followed by "<br>".
    QTest::mouseClick(Child<QPushButton>(window, "cmdAction(2)"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!guard);
    QVERIFY(w.prompter.messages.isEmpty());
    QVERIFY(w.jsLegends().contains(QStringLiteral("[\"hills.jpg\",\"Café – 3 < 4, 'quoted'<br>")));
}

void FrmLegendTest::editorRefusesAnotherLineWhileTyped()
{
    World w;
    QVERIFY(w.load());
    auto* window = new frmLegend(*w.app);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* table = Child<QTreeWidget>(window, "lvwLegend");
    auto* box = Child<QTextEdit>(window, "txtLegend");
    ClickRow(table, 0);
    box->setFocus();
    // The text is typed after setFocus, with no click into the box, and is still treated as an
    // unsaved edit.
    QTest::keyClicks(box, QStringLiteral(" more")); // typed, never clicked into
    // Choosing another row while the edit is unsaved brings a warning. The selection stays on row
    // 0 and the typed text stays in the box.
    ClickRow(table, 3);
    QCOMPARE(w.prompter.titles(), QStringList{" WARNING!"});
    QVERIFY(box->toPlainText().endsWith(QStringLiteral(" more")));
    QCOMPARE(table->currentItem(), table->topLevelItem(0));

    // Closing now asks, and Cancel keeps the window and the text.
    w.prompter.clear();
    // The answer is queued before close() so that the prompter returns Cancel. close() then
    // returns false and the window stays visible.
    w.prompter.answers.enqueue(Prompter::Answer::Cancel);
    QVERIFY(!window->close());
    QCOMPARE(w.prompter.titles(), QStringList{" UNSAVED LEGENDS !"});
    QVERIFY(window->isVisible());
}

void FrmLegendTest::editorExitAsksAboutStoredLegends()
{
    World w;
    QVERIFY(w.load());
    const QString before = w.jsText();
    auto* window = new frmLegend(*w.app);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ClickRow(Child<QTreeWidget>(window, "lvwLegend"), 3);
    // Update stores the changed legend in the record only. Exit asks about the stored legends;
    // answered Ok, the window closes, _jas.js stays byte for byte as before, and the record keeps
    // "<b></b>".
    window->editButton(4); // Bold with nothing selected: "<b></b>" at the caret
    QTest::mouseClick(Child<QPushButton>(window, "cmdAction(0)"), Qt::LeftButton);
    w.prompter.answers.enqueue(Prompter::Answer::Ok);
    QPointer<frmLegend> guard(window);
    QTest::mouseClick(Child<QPushButton>(window, "cmdAction(3)"), Qt::LeftButton);
    flushDeletes();
    QCOMPARE(w.prompter.titles(), QStringList{" JAVASCRIPT NOT UPDATED !"});
    QVERIFY(!guard);
    QCOMPARE(w.jsText(), before);
    QCOMPARE(w.legend("tower.jpg"), QStringLiteral("Fjord at Ålesund, midsummer.<b></b>"));
}

void FrmLegendTest::editorRightClickShowsThePicture()
{
    World w;
    QVERIFY(w.load());
    auto* window = new frmLegend(*w.app);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A right click opens an editor preview of 360×270 titled with the file name and a space. A
    // second right click on another row leaves only one preview, showing that row's picture.
    ClickRow(Child<QTreeWidget>(window, "lvwLegend"), 1, Qt::RightButton);
    frmImg* preview = SingleImage_Current();
    QVERIFY(preview);
    QCOMPARE(preview->use(), SingleImageUse::EditorPreview);
    QCOMPARE(preview->windowTitle(), QStringLiteral("portrait.jpg "));
    QCOMPARE(preview->size(), QSize(360, 270));
    ClickRow(Child<QTreeWidget>(window, "lvwLegend"), 0, Qt::RightButton);
    flushDeletes();
    QCOMPARE(SingleImage_Windows().size(), 1);
    QCOMPARE(SingleImage_Current()->fileName(), QStringLiteral("harbour.jpg"));
}

void FrmLegendTest::pictureStandsUprightAndKeepsItsShape()
{
    World w;
    QVERIFY(w.load());
    PictureBox box;
    box.resize(600, 400);
    // portrait.jpg holds pixels 1200 wide and 800 high. A loaded image taller than wide shows that
    // the EXIF orientation was applied, and the shown rectangle keeps about 800/1200 ≈ 0.667,
    // within 0.02.
    QVERIFY(box.load(w.folder + "portrait.jpg"));
    QVERIFY(box.image().height() > box.image().width());
    const QRect shown = box.pictureRect();
    QVERIFY(shown.height() > shown.width());
    QVERIFY(qAbs(double(shown.width()) / shown.height() - 800.0 / 1200.0) < 0.02);
    // The arrow of the photo points up: its tip (white) is in the upper half.
    const QImage& image = box.image();
    const QColor tip = image.pixelColor(image.width() / 2, image.height() / 6);
    QVERIFY2(tip.lightness() > 220, qPrintable(tip.name()));
    // A failed load returns false and leaves no picture.
    QVERIFY(!box.load(w.folder + "missing.jpg"));
    QVERIFY(box.image().isNull());
}

void FrmLegendTest::singleImageHasEveryControl()
{
    World w;
    QVERIFY(w.load());
    // Double-clicking row 0 of the slideshow list gives a request marked to open, and the selected
    // view is made from it.
    SelectedImageRequest request = JavaList_DblClick(*w.app, 0);
    QVERIFY(request.open);
    frmImg* view = frmImg::SelectedView(*w.app, request);
    QStringList names{"Image1",       "lblImageFileName", "txtJaSLegend",  "lblFontSize",
                      "lblCharsInfo", "lblNumChars",      "lblRemovedInfo"};
    for (int i = 0; i <= 12; ++i)
        names.append(QStringLiteral("cmdAction(%1)").arg(i));
    for (const QString& name : names)
        QVERIFY2(view->findChild<QWidget*>(name), qPrintable(name));
    QCOMPARE(view->size(), QSize(666, 495));
    QCOMPARE(Child<QLabel>(view, "lblImageFileName")->text(), QStringLiteral(" harbour.jpg "));
    QVERIFY(!Child<QTextEdit>(view, "txtJaSLegend")->isVisible());
    // "&&" is how a single "&" is written in a Qt button text.
    QCOMPARE(Child<QPushButton>(view, "cmdAction(10)")->text(), QStringLiteral("Accept && Close"));
    Screenshot(view, QStringLiteral("frmImg-selected.png"));

    // A click closes the view and empties the main window's legend box.
    QTest::mouseClick(Child<QWidget>(view, "Image1"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(SingleImage_Windows().isEmpty());
    QVERIFY(w.app->frmMain.legendText.isEmpty());
}

// With thumbnails shown for the slideshow list, a click enlarges to EnlargedJava with the legend
// box. With ThumbnailsOfJavaList false, the same click gives EnlargedFile without it.
void FrmLegendTest::thumbnailClicksEnlargeAndShrink()
{
    World w;
    QVERIFY(w.load());
    w.app->ThumbnailsShown = true;
    w.app->ThumbnailsOfJavaList = true;
    frmImg* thumb = frmImg::Thumbnail(*w.app, 2, QStringLiteral("portrait.jpg"), QPoint(162, 0));
    QImage decoded(40, 60, QImage::Format_RGB32);
    decoded.fill(Qt::red);
    thumb->setImage(decoded);
    thumb->show();
    // The tag is the number passed in, as text; the size and position are the thumbnail's fixed
    // 160×120 and the point given.
    QCOMPARE(thumb->tag(), QStringLiteral("2"));
    QCOMPARE(thumb->size(), QSize(160, 120));
    QCOMPARE(thumb->pos(), QPoint(162, 0));

    auto* picture = Child<QWidget>(thumb, "Image1");
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(thumb->use(), SingleImageUse::EnlargedJava);
    QCOMPARE(thumb->size(), QSize(666, 658));
    auto* box = Child<QTextEdit>(thumb, "txtJaSLegend");
    QVERIFY(box->isVisible());
    QCOMPARE(box->toPlainText(), LegendBox_FromEditForm(Legend_ConvertBreaks(kLegends[1], false)));
    QVERIFY(Child<QLabel>(thumb, "lblNumChars")->text().toInt() > 0);
    // Thumbnail number 2 selects row 1 of the slideshow list; the numbers start at 1 and the rows
    // at 0.
    QCOMPARE(w.app->List1.selectedRows(), QList<int>{1});
    // Typing measures the legend: red only above 3000 pixels.
    {
        auto* length = Child<QLabel>(thumb, "lblNumChars");
        const QString saved = box->toPlainText();
        // For each target, a line of "m" grows until its widest line measures at least that many
        // pixels, and an End key press updates the label. At 2400 the label stays black; at 3300,
        // being above 3000, it turns dark red. The saved text is put back afterwards.
        for (const int wanted : {2400, 3300}) {
            QString line;
            while (LegendMeasure_Pixels(LegendText_WidestLine(line)) < wanted)
                line += QStringLiteral("m");
            box->setPlainText(line);
            QTest::keyClick(box, Qt::Key_End);
            QCOMPARE(length->palette().color(QPalette::WindowText),
                     QColor(wanted > 3000 ? QStringLiteral("#960000") : QStringLiteral("#000000")));
        }
        box->setPlainText(saved);
    }
    // The real photo is loaded before the grab so that the screenshot shows it.
    thumb->loadPicture();
    Screenshot(thumb, QStringLiteral("frmImg-enlarged.png"));

    // A click on the enlarged picture shrinks it back to 160×120 at the same spot.
    QTest::mouseClick(Child<QWidget>(thumb, "Image1"), Qt::LeftButton);
    QCOMPARE(thumb->use(), SingleImageUse::Thumbnail);
    QCOMPARE(thumb->size(), QSize(160, 120));
    QCOMPARE(thumb->pos(), QPoint(162, 0));

    // A thumbnail of the image file list enlarges without the legend box.
    w.app->ThumbnailsOfJavaList = false;
    QTest::mouseClick(Child<QWidget>(thumb, "Image1"), Qt::LeftButton);
    QCOMPARE(thumb->use(), SingleImageUse::EnlargedFile);
    QCOMPARE(thumb->height(), 514);
    QVERIFY(!box->isVisible());
}

void FrmLegendTest::shiftClickOnThumbnailsSelectsInBothLists()
{
    World w;
    QVERIFY(w.load());
    w.app->ThumbnailsShown = true;
    w.app->ThumbnailsOfJavaList = true;
    frmImg* first = frmImg::Thumbnail(*w.app, 1, QStringLiteral("harbour.jpg"), QPoint(0, 0));
    frmImg* second = frmImg::Thumbnail(*w.app, 2, QStringLiteral("portrait.jpg"), QPoint(162, 0));
    first->show();
    second->show();
    // The first click enlarges and the second shrinks, so the Shift-click lands on the other
    // thumbnail with the first one still selected. This selects rows 0 and 1 of the slideshow
    // list.
    QTest::mouseClick(Child<QWidget>(first, "Image1"), Qt::LeftButton);
    QTest::mouseClick(Child<QWidget>(first, "Image1"), Qt::LeftButton); // back to the grid
    QTest::mouseClick(Child<QWidget>(second, "Image1"), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(w.app->List1.selectedRows(), (QList<int>{0, 1}));
    // In the image file list the two are not neighbours: only the first run stays.
    QCOMPARE(w.app->File1.selectedRows(), QList<int>{ImageFileList_IndexOf(*w.app, "harbour.jpg")});

    // Not in the slideshow: light red look, included by a Shift-click on the enlarged picture.
    w.app->List1.selectAll(false);
    // Row 2, hills.jpg, is selected for JavaScript_RemoveFile, which takes it out of the
    // slideshow. Its record and legend stay, which the check after the Shift-click relies on.
    w.app->List1.setSelected(2, true);
    JavaScript_RemoveFile(*w.app, QString());
    frmImg* third = frmImg::Thumbnail(*w.app, 3, QStringLiteral("hills.jpg"), QPoint(324, 0));
    // Marking the thumbnail as not in the slideshow gives it the light red look and its tooltip.
    third->setNotInSlideshow(true);
    third->show();
    QVERIFY(!third->inSlideshowLook());
    QCOMPARE(Child<QWidget>(third, "Image1")->toolTip(),
             QStringLiteral(" Not in slideshow! Enlarge and Shift-Click to include "));
    w.app->ThumbnailsOfJavaList = false;
    QTest::mouseClick(Child<QWidget>(third, "Image1"), Qt::LeftButton);
    QCOMPARE(third->use(), SingleImageUse::EnlargedFile);
    // A Shift-click on the enlarged file view includes the picture again: it is appended at the
    // end of the slideshow list, keeps its earlier legend, and is written to _jas.js.
    QTest::mouseClick(Child<QWidget>(third, "Image1"), Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(third->inSlideshowLook());
    QCOMPARE(w.app->List1.items().last(), QStringLiteral("hills.jpg"));
    QCOMPARE(w.legend("hills.jpg"), kLegends[2]);
    QVERIFY(w.jsLegends().contains(QStringLiteral("[\"hills.jpg\",\"Hills near Montréal")));
}

void FrmLegendTest::enlargedViewAcceptsTheLegend()
{
    World w;
    QVERIFY(w.load());
    w.app->ThumbnailsShown = true;
    w.app->ThumbnailsOfJavaList = true;
    frmImg* thumb = frmImg::Thumbnail(*w.app, 1, QStringLiteral("tower.jpg"), QPoint(0, 0));
    thumb->show();
    QTest::mouseClick(Child<QWidget>(thumb, "Image1"), Qt::LeftButton);
    auto* box = Child<QTextEdit>(thumb, "txtJaSLegend");
    // Clicking into the box marks the legend as edited; Accept relies on that mark.
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    QVERIFY(thumb->legendEdited());
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Tower"));
    // The main window's default text is set here; the Default button below puts it into the box.
    w.app->frmMain.legendText = QStringLiteral("© Pelmark");
    QTest::mouseClick(Child<QPushButton>(thumb, "cmdAction(3)"), Qt::LeftButton); // Italics, empty selection
    // Accept asks before overwriting. The queued Yes lets it store the legend, write _jas.js and
    // shrink the view back to a thumbnail.
    w.prompter.answers.enqueue(Prompter::Answer::Yes);
    QTest::mouseClick(Child<QPushButton>(thumb, "cmdAction(10)"), Qt::LeftButton);
    QCOMPARE(w.prompter.titles(), QStringList{" OVERWRITE WARNING !"});
    QCOMPARE(w.legend("tower.jpg"), QStringLiteral("Tower<i></i>."));
    QCOMPARE(thumb->use(), SingleImageUse::Thumbnail);
    QVERIFY(w.jsLegends().contains(QStringLiteral("[\"tower.jpg\",\"Tower<i></i>.<br>")));

    // Default puts the main window's default text string into the box.
    QTest::mouseClick(Child<QWidget>(thumb, "Image1"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(thumb, "cmdAction(0)"), Qt::LeftButton);
    QCOMPARE(box->toPlainText(), QStringLiteral("© Pelmark"));
}

void FrmLegendTest::removeImageDisablesTheButtons()
{
    World w;
    QVERIFY(w.load());
    w.app->ThumbnailsShown = true;
    w.app->ThumbnailsOfJavaList = true;
    frmImg* thumb = frmImg::Thumbnail(*w.app, 1, QStringLiteral("harbour.jpg"), QPoint(0, 0));
    thumb->show();
    QTest::mouseClick(Child<QWidget>(thumb, "Image1"), Qt::LeftButton);
    // Remove (action 12) marks the view as removed, disables Accept and shows the info label. The
    // image leaves the slideshow list, while its record keeps the legend.
    QTest::mouseClick(Child<QPushButton>(thumb, "cmdAction(12)"), Qt::LeftButton);
    QCOMPARE(thumb->windowTitle(), QStringLiteral("    ***** REMOVED *****"));
    QVERIFY(!Child<QPushButton>(thumb, "cmdAction(10)")->isEnabled());
    QVERIFY(Child<QLabel>(thumb, "lblRemovedInfo")->isVisible());
    QVERIFY(!w.app->List1.items().contains(QStringLiteral("harbour.jpg")));
    QCOMPARE(w.legend("harbour.jpg"), kLegends[0]); // kept for an insert later
    Screenshot(thumb, QStringLiteral("frmImg-removed.png"));
}

void FrmLegendTest::clearClosesNewestFirst()
{
    World w;
    QVERIFY(w.load());
    QList<QPointer<frmImg>> made;
    for (int i = 1; i <= 3; ++i)
        made.append(frmImg::Thumbnail(*w.app, i, QStringLiteral("hills.jpg"), QPoint(i * 162, 0)));
    QStringList closed;
    for (const QPointer<frmImg>& f : made)
        connect(f.data(), &QObject::destroyed, f.data(), [&closed, t = f->tag()] { closed.append(t); });
    // The newest window made is the current one.
    QCOMPARE(SingleImage_Current(), made.last().data());
    // The window list is empty at once, but destruction is deferred; after flushDeletes the
    // windows were destroyed newest first, giving tags "3", "2", "1".
    ImgGrid_Clear(*w.app, QStringLiteral("frmImg"));
    QVERIFY(SingleImage_Windows().isEmpty());
    flushDeletes();
    QCOMPARE(closed, (QStringList{"3", "2", "1"}));
}

void FrmLegendTest::insertOptionsWindow()
{
    World w;
    QVERIFY(w.load());
    // These settings are written before the window is made, so it starts from them: boxes 2 and 4
    // are checked and info box 17 is shown.
    w.app->settings.write(QStringLiteral("AddToJavaScriptInsertType"), QStringLiteral("2"));
    w.app->settings.write(QStringLiteral("AddToJavaScriptSortOrder"), QStringLiteral("1"));
    w.app->List1.selectAll(false);
    w.app->List1.setSelected(2, true);
    w.app->File1.selectAll(false);
    // File rows 0 and 2 are selected and are not next to each other, so the count label reads "2
    // -   In 2  blocks !".
    w.app->File1.setSelected(0, true);
    w.app->File1.setSelected(2, true);

    frmInsertOptions window(*w.app);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(Child<QCheckBox>(&window, "chkInsertOptions(2)")->isChecked());
    QVERIFY(Child<QCheckBox>(&window, "chkInsertOptions(4)")->isChecked());
    QCOMPARE(window.shownBox(), 17);
    QCOMPARE(Child<QLabel>(&window, "lblInfo(17)")->x(), 360);
    QCOMPARE(Child<QLabel>(&window, "lblInfo(17)")->text(), QStringLiteral("4"));
    QVERIFY(Child<QLabel>(&window, "lblInsertInfo(2)")->isVisible());
    QCOMPARE(Child<QLabel>(&window, "lblSelImage(0)")->text(), QStringLiteral(" PORTRAIT.JPG "));
    QCOMPARE(Child<QLabel>(&window, "lblSelImage(1)")->text(), QStringLiteral(" HILLS.JPG "));
    QCOMPARE(Child<QLabel>(&window, "lblNumSelImageFiles(0)")->text(),
             QStringLiteral("2   -   In 2  blocks !"));
    QVERIFY(Child<QLabel>(&window, "lblFilesSelected(1)")->isVisible());
    Screenshot(&window, QStringLiteral("frmInsertOptions.png"));

    // The insert point moves up; the boxes follow the order chosen.
    QTest::mouseClick(Child<QPushButton>(&window, "cmdMove(0)"), Qt::LeftButton);
    QCOMPARE(w.app->List1.selectedRows(), QList<int>{1});
    QTest::mouseClick(Child<QCheckBox>(&window, "chkInsertOptions(3)"), Qt::LeftButton);
    QCOMPARE(window.shownBox(), 5);
    QTest::mouseClick(Child<QCheckBox>(&window, "chkInsertOptions(1)"), Qt::LeftButton);
    QCOMPARE(window.shownBox(), 9);
    QVERIFY(!Child<QPushButton>(&window, "cmdMove(0)")->isVisible());
    // Closing from outside is refused; only the action buttons end the window.
    QVERIFY(window.close() == false); // only the buttons close it
    // The first action button records the choice as InsertBehind and InsertAscending and writes
    // the two settings back as "1" and "0".
    QTest::mouseClick(Child<QPushButton>(&window, "cmdAction(0)"), Qt::LeftButton);
    QCOMPARE(window.choice().position, int(InsertBehind));
    QCOMPARE(window.choice().order, int(InsertAscending));
    QVERIFY(!window.choice().cancelled);
    QCOMPARE(w.app->settings.read(QStringLiteral("AddToJavaScriptInsertType"), QString()),
             QStringLiteral("1"));
    QCOMPARE(w.app->settings.read(QStringLiteral("AddToJavaScriptSortOrder"), QString()),
             QStringLiteral("0"));
}

void FrmLegendTest::mainWindowLegendControls()
{
    World w;
    // TextViewer is set before the slideshow is loaded.
    w.app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
    QVERIFY(w.load());
    w.app->settings.write(QStringLiteral("OpenPathImg"), QDir::cleanPath(w.folder));
    auto* main = new frmMain(*w.app);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // The file list is pointed at the folder and the project is reopened while the main window
    // exists, so its lists and controls are filled from this slideshow.
    w.app->File1.setPath(QDir::cleanPath(w.folder));
    w.app->ImageFileRecords = {ImageFileRecord()};
    QVERIFY(SlideShowProject_Open(*w.app, w.app->File1.path()) && JavaFileList_Load(*w.app));
    MenusAndControls_Set(*w.app);
    w.prompter.clear();

    for (const char* name : {"m_legend", "LegendItem(0)", "LegendItem(1)", "LegendItem(3)", "LegendItem(5)",
                             "LegendItem(7)", "LegendItem(9)", "PopUpJavaItem(7)", "PopUpFile1Item(2)",
                             "cmdList1Actions(0)", "cmdList1Actions(2)", "cmdInsertBreak"})
        QVERIFY2(main->findChild<QObject*>(QLatin1String(name)), name);
    const QList<QAction*> bar = main->menuBar()->actions();
    QStringList titles;
    for (QAction* a : bar)
        titles.append(a->text().remove(u'&')); // mnemonics aside
    QVERIFY(titles.indexOf("Legend") == titles.indexOf("Save") + 1);
    QCOMPARE(Child<QPushButton>(main, "cmdList1Actions(0)")->text(), QStringLiteral("Add Images"));

    // A double-click shows the picture and the legend; the box edits it.
    auto* list = Child<QListView>(main, "List1");
    const QRect row = list->visualRect(w.app->List1.index(2));
    // A click selects row 2 before the double-click opens it. The QVERIFY2 message gathers the
    // prompts, the legend text, the mode and counts, the row position and the path, to help
    // explain a failure.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    frmImg* view = SingleImage_Current();
    QVERIFY2(view, qPrintable(w.prompter.titles().join(u'|') + u'|' + w.app->frmMain.legendText + u'|' +
                              QString::number(w.app->ImageMode) + QString::number(w.app->List1.count()) +
                              QString::number(w.app->NoImageFiles) + u'|' + QString::number(row.y()) + u'|' +
                              w.app->File1.path()));
    QCOMPARE(view->fileName(), QStringLiteral("hills.jpg"));
    auto* box = Child<QTextEdit>(main, "txtJaSLegend");
    QCOMPARE(box->toPlainText(), kLegends[2]);
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    // What is typed there is the default text string, never the legend.
    TypeText(box, QStringLiteral(" \"Gold\""));
    QCOMPARE(box->toPlainText(), kLegends[2] + QStringLiteral(" 'Gold'"));
    QCOMPARE(w.app->frmMain.legendText, kLegends[2] + QStringLiteral(" 'Gold'"));
    QCOMPARE(w.legend("hills.jpg"), kLegends[2]);
    // Insert Break adds "<BR>" to the default text string only.
    QTest::mouseClick(Child<QPushButton>(main, "cmdInsertBreak"), Qt::LeftButton);
    QCOMPARE(w.app->frmMain.legendText, kLegends[2] + QStringLiteral(" 'Gold'<BR>"));
    QCOMPARE(w.legend("hills.jpg"), kLegends[2]);

    // The Legend menu is refused while the legend editor is open.
    QTest::mouseClick(Child<QPushButton>(main, "cmdList1Actions(2)"), Qt::LeftButton);
    QVERIFY(LegendEditor_Window());
    w.app->List1.setSelected(0, true);
    // With the legend editor open, the Legend menu item gives the unsaved-changes warning. Once
    // the editor is closed and its deferred deletion has run, no editor window remains.
    main->findChild<QAction*>("LegendItem(3)")->trigger();
    QCOMPARE(w.prompter.titles(), QStringList{" WARNING UNSAVED CHANGES !"});
    LegendEditor_Window()->close();
    flushDeletes();
    QVERIFY(!LegendEditor_Window());
    Screenshot(main, QStringLiteral("frmMain.png"));
}

QTEST_MAIN(FrmLegendTest)
#include "tst_frmlegend.moc"

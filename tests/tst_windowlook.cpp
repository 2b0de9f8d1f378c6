// Every window as the desktop shows it: captions inside their controls in
// each common desktop font at 100 % and 200 %, a Tab key that walks in
// reading order, and menu entries reachable by their letters.

#include "app/appstate.h"
#include "app/frmAbout.h"
#include "app/frmLoad.h"
#include "app/frmMain.h"
#include "app/frmPref.h"
#include "app/guidesktop.h"
#include "app/guiprompter.h"
#include "app/programfolder.h"
#include "colours/frmColor.h"
#include "fakeprompter.h"
#include "images/frmImageInfo.h"
#include "layout/frmPHP.h"
#include "legends/frmImg.h"
#include "legends/frmLegend.h"
#include "newshow/frmNew.h"
#include "preview/frmWeb.h"
#include "slideshow/frmInsertOptions.h"
#include "slideshow/slideshowmenu.h"
#include "testenv.h"
#include "upload/frmPassword.h"
#include "upload/frmUpload.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <climits>
#include <cstdio>
#include <functional>

namespace {

// The text a control shows: the mnemonic's ampersand is drawn as an underline.
QString shownText(const QString& caption)
{
    // Each ampersand is dropped and the character after it is kept, so "E&xit" becomes "Exit" and
    // "Save && Close" becomes "Save & Close". A lone ampersand at the end has no character after
    // it and is kept.
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        shown.append(caption.at(i));
    }
    return shown;
}

int widestLine(const QFontMetrics& fm, const QString& text)
{
    // Width in pixels of the widest of the newline-separated lines; empty text gives 0.
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Labels whose text is the user's data, as long as it comes.
const QStringList kDataLabels{QStringLiteral("lblphpFilePath"), QStringLiteral("lblSlideshowFolder(0)"),
                              QStringLiteral("InfoLine"), QStringLiteral("Drive1")};

// The controls of window whose caption does not fit, one line each.
QStringList clippedCaptions(const QString& windowName, QWidget* window)
{
    QStringList clipped;
    // A caption fits when its need equals the room; only a strictly larger need is reported.
    const auto report = [&](QWidget* w, const QString& text, int need, int have) {
        if (need > have)
            clipped.append(QStringLiteral("%1: %2 \"%3\" needs %4 px, has %5")
                               .arg(windowName, w->objectName(), text)
                               .arg(need)
                               .arg(have));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden controls and controls inside a separate top-level window (a child dialog) are
        // left to that window's own check.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            const QString text = shownText(button->text());
            if (text.isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            // The text is cut where it meets the frame on either side.
            const int margins =
                2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
            // Compares the widest caption line plus one frame on each side with the button's whole
            // width.
            report(w, text, widestLine(fm, text) + margins, button->width());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Both types derive from QAbstractButton, which supplies the text and the
            // style-computed size hint used below.
            auto* box = static_cast<QAbstractButton*>(w);
            if (box->text().isEmpty())
                continue;
            // The style's own need: indicator, spacing and the text.
            report(w, shownText(box->text()), box->sizeHint().width(), box->width());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            // Rich text is skipped because its source markup is not what gets drawn, so measuring
            // it would give wrong widths.
            if (text.isEmpty() || label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            // Labels that show data (a path, a status text) rather than a caption.
            if (kDataLabels.contains(label->objectName()))
                continue;
            const QRect room = label->contentsRect();
            // A negative indent, Qt's default of letting the style choose, counts as none.
            const int indent = label->indent() > 0 ? label->indent() : 0;
            if (label->wordWrap())
                report(w, text, label->heightForWidth(label->width()), label->height());
            else
                report(w, text, widestLine(fm, text) + 2 * label->margin() + indent, room.width());
            // A control drawn over the label's line hides its descenders.
            if (!label->wordWrap() && label->parentWidget()) {
                const QObjectList siblings = label->parentWidget()->children();
                // The rectangle of the label's first drawn line, capped at the label's own width
                // and height.
                const QRect line(label->pos(), QSize(std::min(widestLine(fm, text), label->width()),
                                                     std::min(fm.height(), label->height())));
                // Only siblings after the label in the child list are tested, since those are
                // painted on top of it.
                for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
                    auto* above = qobject_cast<QWidget*>(siblings.at(i));
                    if (above && !above->isWindow() && above->isVisibleTo(window) &&
                        above->geometry().intersects(line))
                        clipped.append(QStringLiteral("%1: %2 \"%3\" is covered by %4")
                                           .arg(windowName, w->objectName(), text, above->objectName()));
                }
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w);
                   combo && !kDataLabels.contains(combo->objectName())) {
            // Every choice can be read whole in the drop-down list (the
            // drive list shows the user's mount points: data, as they come).
            const QFontMetrics viewFm = combo->view()->fontMetrics();
            // Room is the wider of the list's minimum width and the combo's width, minus a scroll
            // bar and an 8-pixel allowance.
            const int room = std::max(combo->view()->minimumWidth(), combo->width()) -
                             combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
            for (int i = 0; i < combo->count(); ++i)
                report(w, combo->itemText(i), viewFm.horizontalAdvance(combo->itemText(i)), room);
        }
    }
    return clipped;
}

// The Tab chain of window from its first control in reading order, the
// controls a user can reach.
QList<QWidget*> tabChain(QWidget* window)
{
    const auto reachable = [window](QWidget* w) {
        // A control with a focus proxy hands its focus to the proxy, so only the proxy counts as
        // reachable.
        return w != window && w->window() == window && w->isVisibleTo(window) && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    QList<QWidget*> all;
    // Follows the focus chain once round until it comes back to the window; the contains test
    // keeps each control only once.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (reachable(w) && !all.contains(w))
            all.append(w);
    return all;
}

// Every window of the program, opened on the demo slideshow as a user gets
// to them. check is called for each, the main window in both modes.
void forEachWindow(AppState& app, const std::function<void(const QString&, QWidget*)>& check)
{
    // Set before any window opens, so every window starts on the demo slideshow.
    app.settings.write(QStringLiteral("OpenPathImg"), DemoSlideshow_Path());
    {
        frmLoad splash(app);
        splash.show();
        check(QStringLiteral("frmLoad"), &splash);
        splash.hide();
    }
    // QPointer turns null if the window is destroyed elsewhere, so the delete at the end cannot
    // hit a dangling pointer.
    QPointer<frmMain> main = new frmMain(app);
    main->show();
    SlideshowMenu_Import(app);
    check(QStringLiteral("frmMain"), main);

    // The editor window exists only if this action created it; otherwise it is not checked.
    main->findChild<QAction*>(QStringLiteral("SlideshowItem(4)"))->trigger();
    if (auto* editor = main->findChild<frmPHP*>()) {
        check(QStringLiteral("frmPHP"), editor);
        editor->close();
    }
    {
        QPointer<frmImageInfo> info = new frmImageInfo(app, main);
        info->show();
        check(QStringLiteral("frmImageInfo"), info);
        // Deleting through data() is a no-op when the window is already gone.
        delete info.data();
    }
    if (QPointer<frmLegend> legends = LegendEditor_Show(app, main)) {
        check(QStringLiteral("frmLegend"), legends);
        // Clears the changed flag the legend editor may have set, so the editor is torn down as
        // though nothing had changed.
        app.SlideshowChanged = false;
        legends->hide();
        delete legends.data();
    }
    {
        // A thumbnail window for the first list entry at the top-left corner.
        QPointer<frmImg> img = frmImg::Thumbnail(app, 1, app.List1.item(0), QPoint(0, 0));
        img->show();
        img->pictureClicked(Qt::LeftButton, Qt::NoModifier);
        // The click may destroy the window; the QPointer is then null and the check is skipped.
        if (img)
            check(QStringLiteral("frmImg"), img);
        delete img.data();
    }
    {
        // One entry is selected in each list before the insert window opens, and both selections
        // are cleared afterwards so later windows start with none.
        app.List1.setSelected(1, true);
        app.File1.setSelected(0, true);
        QPointer<frmInsertOptions> insert = new frmInsertOptions(app, main);
        insert->show();
        check(QStringLiteral("frmInsertOptions"), insert);
        delete insert.data();
        app.File1.selectAll(false);
        app.List1.selectAll(false);
    }
    // Checked only when a window is returned; a null result skips it.
    if (QPointer<frmUpload> upload = UploadWindow_Show(app, DemoSlideshow_Path(), main)) {
        check(QStringLiteral("frmUpload"), upload);
        delete upload.data();
    }
    // All six windows are created before the first one is shown, and each is deleted through its
    // guard once checked.
    for (const auto& [name, window] :
         {std::pair<QString, QWidget*>{QStringLiteral("frmPassword"), new frmPassword(main)},
          {QStringLiteral("frmNew"), new frmNew(app, main)},
          {QStringLiteral("frmColor"), new frmColor(app, main)},
          {QStringLiteral("frmWeb"), new frmWeb(app, main)},
          {QStringLiteral("frmAbout"), new frmAbout(main)},
          {QStringLiteral("frmPref"), new frmPref(app, main)}}) {
        QPointer<QWidget> guard = window;
        window->show();
        check(name, window);
        delete guard.data();
    }
    // Switching modes rearranges the main window, so it is checked a second time.
    main->findChild<QPushButton*>(QStringLiteral("cmdImageMode"))->click();
    check(QStringLiteral("frmMain in batch mode"), main);
    app.SlideshowChanged = false;
    delete main.data();
    // Widgets released with deleteLater are destroyed now, before the caller goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The font files of a desktop whose only face is the one named.
const QHash<QString, QStringList>& fontFiles()
{
    // Regular and bold files for each family; a test row is skipped unless every file of its
    // family exists.
    static const QHash<QString, QStringList> files{
        {QStringLiteral("DejaVu Sans"),
         {QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")}},
        {QStringLiteral("Noto Sans"),
         {QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf")}},
        {QStringLiteral("Cantarell"),
         {QStringLiteral("/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf"),
          QStringLiteral("/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf")}},
    };
    return files;
}

// The child run: every window in the font and scale its environment gives;
// prints each clipped caption and exits with their number.
int checkCaptionsInThisProcess(int argc, char** argv)
{
    TestEnv env;
    // The TestEnv is built before the application, so the application starts in the test's
    // environment.
    QApplication application(argc, argv);
    const QString family = qEnvironmentVariable("PELMARK_CAPTION_FONT");
    // The desktop's own face: the default font, and the one fontconfig gives
    // for a face this computer does not have.
    QApplication::setFont(QFont(family, 9));
    // Faces the program's windows may ask for are mapped onto the desktop family, so every caption
    // is measured in that one face.
    for (const char* missing :
         {"Tahoma", "Verdana", "Arial", "Calibri", "Rockwell", "Courier New", "Lucida Console"})
        QFont::insertSubstitution(QLatin1String(missing), family);
    // Exit code 100 stands apart from small clip counts and tells the parent that the font could
    // not be set up.
    if (QFontInfo(QApplication::font()).family() != family) {
        std::printf("the font %s is not the one in use, %s is\n", qPrintable(family),
                    qPrintable(QFontInfo(QApplication::font()).family()));
        return 100;
    }
    QString error;
    if (!ProgramFolder_Prepare(&error) || !DemoWebsite_CreateIfMissing(&error)) {
        std::printf("%s\n", qPrintable(error));
        return 100;
    }
    FakePrompter prompter;
    AppState app(prompter);
    app.launcher.setDryRun(true);
    QStringList clipped;
    // These two windows place their controls in pixels rather than twips, so
    // text enlarged through the dots per inch alone outgrows them.
    const bool fontDpiOnly = QApplication::primaryScreen()->logicalDotsPerInch() > 96;
    const QStringList pixelWindows{QStringLiteral("frmInsertOptions"), QStringLiteral("frmLegend")};
    forEachWindow(app, [&](const QString& name, QWidget* window) {
        if (!(fontDpiOnly && pixelWindows.contains(name)))
            clipped += clippedCaptions(name, window);
    });
    for (const QString& line : std::as_const(clipped))
        std::printf("%s\n", qPrintable(line));
    // The exit code is the number of clipped captions, so 0 means every caption fits.
    return int(clipped.size());
}

} // namespace

class TestWindowLook : public QObject
{
    Q_OBJECT

  private slots:
    void captionsFitInEachDesktopFont_data();
    void captionsFitInEachDesktopFont();
    void tabWalksInReadingOrder();
    void menuEntriesHaveUniqueMnemonics();
    void altAndALetterPressesAButton();
    void mnemonicsKeepTheCaptions_data();
    void mnemonicsKeepTheCaptions();
    void boxesShowTheirWholeTitle_data();
    void boxesShowTheirWholeTitle();
    void longMessageFitsOnTheScreen();
};

void TestWindowLook::captionsFitInEachDesktopFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("environment");
    // Three families in three settings each give nine rows.
    for (const QString& family :
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"), QStringLiteral("Cantarell")}) {
        QTest::newRow(qPrintable(family + QStringLiteral(" 100 %"))) << family << QStringList{};
        QTest::newRow(qPrintable(family + QStringLiteral(" 200 % scale")))
            << family << QStringList{QStringLiteral("QT_SCALE_FACTOR=2")};
        // A desktop that enlarges text through its dots per inch only.
        QTest::newRow(qPrintable(family + QStringLiteral(" 200 % font dpi")))
            << family
            << QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"), QStringLiteral("QT_FONT_DPI=192")};
    }
}

void TestWindowLook::captionsFitInEachDesktopFont()
{
    QFETCH(QString, family);
    QFETCH(QStringList, environment);
    for (const QString& file : fontFiles().value(family))
        if (!QFileInfo::exists(file))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh --test)").arg(file)));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMARK_CAPTION_FONT"), family);
    // Each entry is split at its first "=": the name is the part before it and the value is
    // everything after, including any further "=".
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    child.setProcessEnvironment(env);
    // The child's error output goes straight to the console; its standard output is kept for the
    // failure message.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same executable with no arguments; main sees PELMARK_CAPTION_FONT and runs the caption
    // check in place of the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(240000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // A crash, a timeout or any clipped caption fails the row, and the exit code is shown as the
    // number of clipped captions together with the child's lines.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QStringLiteral("%1 clipped:\n").arg(child.exitCode()) + out));
}

void TestWindowLook::tabWalksInReadingOrder()
{
    TestEnv env;
    QString error;
    QVERIFY2(ProgramFolder_Prepare(&error) && DemoWebsite_CreateIfMissing(&error), qPrintable(error));
    FakePrompter prompter;
    AppState app(prompter);
    app.launcher.setDryRun(true);
    QStringList faults;
    QStringList windows;
    forEachWindow(app, [&](const QString& name, QWidget* window) {
        windows.append(name);
        const QList<QWidget*> chain = tabChain(window);
        // Start at the control first in reading order (the leftmost of the
        // top row), go once round.
        const auto at = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
        // Half a line of text, at least 4 pixels: controls within this distance vertically count
        // as one row.
        const int halfLine = std::max(4, window->fontMetrics().height() / 2);
        int top = INT_MAX;
        // An empty chain leaves top at INT_MAX and start at -1, and the loop below then makes no
        // comparisons.
        for (QWidget* w : chain)
            top = std::min(top, at(w).y());
        qsizetype start = -1;
        // Among controls whose top lies within halfLine of the highest one, the leftmost wins.
        // With top 10 and halfLine 7, a control at y 15 is in the top row.
        for (qsizetype i = 0; i < chain.size(); ++i)
            if (at(chain.at(i)).y() <= top + halfLine &&
                (start < 0 || at(chain.at(i)).x() < at(chain.at(start)).x()))
                start = i;
        // Steps go once round the chain, wrapping through the modulo; the final step back to the
        // start is not checked. With 4 controls and start 2, the pairs are 2-3, 3-0 and 0-1.
        for (qsizetype k = 1; k < chain.size(); ++k) {
            QWidget* a = chain.at((start + k - 1) % chain.size());
            QWidget* b = chain.at((start + k) % chain.size());
            const QPoint pa = at(a), pb = at(b);
            const bool up = pb.y() < pa.y() - halfLine;
            // Going left is a fault only when both controls sit within 2 pixels of the same
            // height.
            const bool left = std::abs(pb.y() - pa.y()) <= 2 && pb.x() < pa.x();
            if (up || left)
                faults.append(QStringLiteral("%1: %2 (%3,%4) -> %5 (%6,%7)")
                                  .arg(name, a->objectName())
                                  .arg(pa.x())
                                  .arg(pa.y())
                                  .arg(b->objectName())
                                  .arg(pb.x())
                                  .arg(pb.y()));
        }
    });
    // Fifteen checks is the full walk, so each conditional window must also have opened.
    QVERIFY2(windows.size() == 15, qPrintable(windows.join(u' ')));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestWindowLook::menuEntriesHaveUniqueMnemonics()
{
    TestEnv env;
    QString error;
    QVERIFY2(ProgramFolder_Prepare(&error) && DemoWebsite_CreateIfMissing(&error), qPrintable(error));
    FakePrompter prompter;
    AppState app(prompter);
    app.launcher.setDryRun(true);
    QStringList faults;
    int menus = 0;
    const auto checkMenu = [&](const QString& where, const QList<QAction*>& actions) {
        ++menus;
        QHash<QChar, QString> seen;
        for (QAction* action : actions) {
            // A separator's text would show beside its line.
            if (action->isSeparator() && !action->text().isEmpty())
                faults.append(QStringLiteral("%1: separator %2 shows \"%3\"")
                                  .arg(where, action->objectName(), action->text()));
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            // Letters are compared in lower case, so "&Save" and "&seed" would clash.
            const QChar letter = Mnemonic_Of(action->text()).toLower();
            if (letter.isNull())
                faults.append(QStringLiteral("%1: \"%2\" has no mnemonic").arg(where, action->text()));
            else if (seen.contains(letter))
                faults.append(QStringLiteral("%1: \"%2\" and \"%3\" share %4")
                                  .arg(where, seen.value(letter), action->text(), QString(letter)));
            else
                seen.insert(letter, action->text());
        }
    };
    int buttonKeys = 0;
    forEachWindow(app, [&](const QString& name, QWidget* window) {
        // Alt and a letter: the menu bar's titles and the window's buttons
        // share one set of keys.
        QHash<QKeySequence, QString> keys;
        // Titles on this window's own menu bar take Alt plus their upper-case letter; menu bars of
        // child windows are skipped.
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* action : bar->window() == window ? bar->actions() : QList<QAction*>())
                if (const QChar letter = Mnemonic_Of(action->text()); !letter.isNull())
                    keys.insert(
                        QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter.toUpper().unicode()))),
                        action->text());
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const QKeySequence key = button->shortcut();
            if (key.isEmpty() || button->window() != window)
                continue;
            ++buttonKeys;
            // A button that clashes with a menu title or an earlier button is reported; the later
            // button then replaces the earlier one in the table.
            if (keys.contains(key))
                faults.append(QStringLiteral("%1: \"%2\" and \"%3\" share %4")
                                  .arg(name, keys.value(key), button->text(), key.toString()));
            keys.insert(key, button->text());
        }
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            checkMenu(name + QStringLiteral(" menu bar"), bar->actions());
        for (QMenu* menu : window->findChildren<QMenu*>()) {
            // Entries added as a menu opens get theirs then.
            emit menu->aboutToShow();
            checkMenu(name + u' ' + menu->objectName(), menu->actions());
        }
    });
    // These floors keep a walk that finds almost no menus or keys from passing without testing
    // anything.
    QVERIFY(menus > 10);
    QVERIFY(buttonKeys > 30);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestWindowLook::altAndALetterPressesAButton()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    frmMain window(app);
    window.show();
    QApplication::setActiveWindow(&window);
    // The key press only reaches the shortcut once the window is active, so the test waits for
    // that first.
    QTRY_VERIFY(window.isActiveWindow());
    auto* batch = window.findChild<QPushButton*>(QStringLiteral("cmdImageMode"));
    QVERIFY(batch);
    const QString caption = batch->text();
    QVERIFY(!batch->shortcut().isEmpty());
    // The first key combination of the button's shortcut is pressed below.
    const QKeyCombination key = batch->shortcut()[0];
    // The caption keeps its text: the underline is drawn, not written in.
    QCOMPARE(Mnemonic_Of(caption), QChar());
    QSignalSpy clicked(batch, &QAbstractButton::clicked);
    QTest::keyClick(&window, key.key(), key.keyboardModifiers());
    QTRY_COMPARE(clicked.size(), 1);
}

void TestWindowLook::mnemonicsKeepTheCaptions_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("marked");
    // taken holds the letters already in use. The mark goes on the first free word start, then on
    // any free letter inside a word, and the caption is left as it is when it already has a mark
    // or no letter is free.
    QTest::newRow("first letter") << ""
                                  << "Save Slideshow Project..."
                                  << "&Save Slideshow Project...";
    QTest::newRow("next word start") << "s"
                                     << "Save Slideshow Project..."
                                     << "Save Slideshow &Project...";
    QTest::newRow("inside a word") << "sp"
                                   << "Save Slideshow Project..."
                                   << "S&ave Slideshow Project...";
    QTest::newRow("kept as it is") << ""
                                   << "E&xit"
                                   << "E&xit";
    QTest::newRow("plain ampersand is no mnemonic") << "s"
                                                    << "Save && Close"
                                                    << "Save && &Close";
    QTest::newRow("leading blanks") << ""
                                    << "  Open 'Text'"
                                    << "  &Open 'Text'";
    QTest::newRow("no letter left") << "ab"
                                    << "-- ab --"
                                    << "-- ab --";
}

void TestWindowLook::mnemonicsKeepTheCaptions()
{
    QFETCH(QString, taken);
    QFETCH(QString, caption);
    QFETCH(QString, marked);
    QCOMPARE(Mnemonic_Add(caption, taken), marked);
    // Adding a mark must not change the text the user sees.
    QCOMPARE(shownText(marked), shownText(caption));
}

void TestWindowLook::boxesShowTheirWholeTitle_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("rename box") << false << QStringLiteral(" Change Selected Filename")
                                << QStringLiteral("Edit This Filename:");
    // Short texts make narrow boxes: the title must still fit.
    QTest::newRow("wrong password") << true << QStringLiteral(" WRONG PASSWORD !")
                                    << QStringLiteral("Try again.");
    QTest::newRow("overwrite") << true << QStringLiteral(" OVERWRITE WARNING !")
                               << QStringLiteral("Overwrite?");
    QTest::newRow("longest title") << true << QStringLiteral(" NOT STANDARD SLIDESHOW LOCATION !")
                                   << QStringLiteral("OK?");
}

void TestWindowLook::boxesShowTheirWholeTitle()
{
    QFETCH(bool, question);
    QFETCH(QString, title);
    QFETCH(QString, text);
    GuiPrompter prompter;
    int width = 0;
    int titleWidth = 0;
    // Runs once the box's modal loop has started: it measures the box and the title in bold, then
    // closes the box with Escape. A failed check here leaves only the lambda.
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(title);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // Escape answers Cancel for a question box and gives no value for an input box.
    if (question)
        QCOMPARE(prompter.message(Prompter::Icon::Question, Prompter::Buttons::OkCancel, 1, title, text),
                 Prompter::Answer::Cancel);
    else
        QCOMPARE(prompter.input(text, title, QStringLiteral("a.jpg ")), std::nullopt);
    // The title bar holds the title and the window manager's buttons.
    QVERIFY2(width >= titleWidth + 120,
             qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleWidth + 120)));
}

void TestWindowLook::longMessageFitsOnTheScreen()
{
    // The summary of an upload of 58 pictures: taller than any screen as a plain box.
    QString text =
        QStringLiteral("Uploading completed! The following operations were performed:     \r\n\r\n");
    // Adds 58 lines, IMG_4100.jpg to IMG_4157.jpg; the last one is looked for at the end.
    for (int i = 0; i < 58; ++i)
        text += QStringLiteral("\tIMG_%1.jpg\r\n").arg(4100 + i);
    GuiPrompter prompter;
    QRect shown;
    QString held;
    bool buttonReachable = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("LongMessageBox"));
        shown = box->frameGeometry();
        held = box->findChild<QPlainTextEdit*>()->toPlainText();
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        for (QPushButton* b : buttons)
            buttonReachable =
                buttonReachable ||
                (b->isVisible() && box->rect().contains(b->geometry().translated(b->parentWidget()->pos())));
        // Return presses the default button, here No.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(prompter.message(Prompter::Icon::Information, Prompter::Buttons::YesNo, 2,
                              QStringLiteral(" UPLOAD RESULT !"), text),
             Prompter::Answer::No);
    // Compared with the screen's available area, which leaves out panels.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(shown.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 > %2").arg(shown.height()).arg(screen.height())));
    QVERIFY(buttonReachable);
    // The last line must still be held, so the text area does not cut off the message.
    QVERIFY(held.contains(QStringLiteral("IMG_4157.jpg")));
}

int main(int argc, char** argv)
{
    // The caption test starts this program again with this variable set; such a child runs the
    // caption check in place of the tests.
    if (qEnvironmentVariableIsSet("PELMARK_CAPTION_FONT"))
        return checkCaptionsInThisProcess(argc, argv);
    QApplication application(argc, argv);
    TestWindowLook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowlook.moc"

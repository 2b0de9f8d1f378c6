/*
 * Checks that the main window's File, Save and Java pop-up menus hold the file-list export, print
 * and legend-block entries in their expected places, and that triggering those entries reaches
 * their prompts. Each test builds its own TestEnv, FakePrompter and AppState, creates frmMain on
 * that state, and looks up menus and actions by objectName. Queued prompter answers act as dialog
 * choices, and the titles and save-dialog paths the prompter records show which prompt an entry
 * opened. Each test deletes its windows itself.
 */
#include "app/appstate.h"
#include "app/frmMain.h"
#include "fakeprompter.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// The captions of a menu's entries in order, separators as "-", sub-menus
// with their entries in brackets; each with its objectName.
QStringList Entries(const QMenu* menu)
{
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        // The objectName comes first so that equal captions in different places stay apart, and
        // mnemonic ampersands are removed so that "&Save" compares as "Save".
        QString text = action->objectName() + u' ' +
                       (action->isSeparator() ? QStringLiteral("-") : action->text().remove(u'&'));
        // Sub-menus recurse, so an entry reads like "FileItem(3) Save File List [SaveItem(1) ... |
        // SaveItem(2) ...]", and one string comparison checks the whole sub-menu.
        if (action->menu())
            text += QStringLiteral(" [") + Entries(action->menu()).join(QStringLiteral(" | ")) + u']';
        entries.append(text);
    }
    return entries;
}

} // namespace

class TestFrmMainExport : public QObject
{
    Q_OBJECT

  private slots:
    void menusHoldTheExportAndPrintEntries();
    void entriesReachTheExports();
};

void TestFrmMainExport::menusHoldTheExportAndPrintEntries()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    // frmMain has no parent here, so the test deletes it itself at the end through the QPointer.
    QPointer<frmMain> w = new frmMain(app);

    const auto* file = w->findChild<QMenu*>(QStringLiteral("m_file"));
    QVERIFY(file);
    const QStringList fileEntries = Entries(file);
    const QStringList expectedFile{
        QStringLiteral("FileItem(2) -"),
        QStringLiteral(
            "FileItem(3) Save File List [SaveItem(1) File Name + Size + Date... | SaveItem(2) File Name "
            "Only...]"),
        QStringLiteral("FileItem(4) -"),
        QStringLiteral(
            "FileItem(5) Print Directory List... [PrintDirOption(0) Main Folders... | PrintDirOption(1) "
            "Include Sub-Folders...]"),
        QStringLiteral("FileItem(6) Print File List..."),
        QStringLiteral("FileItem(7) -"),
    };
    // Between "Save Slideshow Project..." and the separator before the encoder.
    const qsizetype at = fileEntries.indexOf(expectedFile.first());
    // Requiring at >= 1 keeps at - 1 a valid index below, and a failure prints the whole menu.
    QVERIFY2(at >= 1, qPrintable(fileEntries.join(u'\n')));
    // The block must follow directly after FileItem(1).
    QVERIFY(fileEntries.at(at - 1).startsWith(QStringLiteral("FileItem(1) ")));
    // Only the six entries from that point are compared; entries further down the menu are not
    // checked.
    QCOMPARE(fileEntries.mid(at, expectedFile.size()), expectedFile);

    const auto* save = w->findChild<QMenu*>(QStringLiteral("m_save"));
    QVERIFY(save);
    const QStringList saveEntries = Entries(save);
    const QStringList expectedSave{
        QStringLiteral("SaveSlideshowItem(1) Save Slideshow Project..."),
        QStringLiteral("SaveSlideshowItem(2) -"),
        QStringLiteral("SaveSlideshowItem(4) Save Legend Block - UTF-8  (No Sorting)..."),
        QStringLiteral("SaveSlideshowItem(5) -"),
        QStringLiteral("SaveSlideshowItem(6) Save Legend Block: File Name - Ascending..."),
        QStringLiteral("SaveSlideshowItem(7) Save Legend Block: File Name - Descending..."),
        QStringLiteral("SaveSlideshowItem(8) -"),
        QStringLiteral("SaveSlideshowItem(9) Save Legend Block: File Date - Ascending..."),
        QStringLiteral("SaveSlideshowItem(10) Save Legend Block: File Date - Descending..."),
    };
    // The whole Save menu is compared, so any added, missing or reordered entry fails;
    // SaveSlideshowItem(3) is absent from the expected list.
    QCOMPARE(saveEntries, expectedSave);

    const auto* popup = w->findChild<QMenu*>(QStringLiteral("m_popupjava"));
    QVERIFY(popup);
    const QStringList popupEntries = Entries(popup);
    const qsizetype item =
        popupEntries.indexOf(QStringLiteral("PopUpJavaItem(12) Save Legend Block:  utf-8..."));
    // Index 0 would leave no entry above to check, so at least 1 is required.
    QVERIFY2(item >= 1, qPrintable(popupEntries.join(u'\n')));
    QCOMPARE(popupEntries.at(item - 1), QStringLiteral("PopUpJavaItem(10) -"));
    QCOMPARE(popupEntries.at(item + 1), QStringLiteral("PopUpJavaItem(13) -"));
    delete w.data();
}

void TestFrmMainExport::entriesReachTheExports()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    SlideshowFixture::installTemplates(env.programFolder());
    const QString papers = env.makeFolder(QStringLiteral("papers"));
    env.writeFile(QStringLiteral("papers/a.jpg"), "a");
    app.settings.write(QStringLiteral("OpenPathImg"), papers);
    QPointer<frmMain> w = new frmMain(app);
    w->show();
    QCOMPARE(w->folder(), papers);

    // Each entry asks for its file; a cancel writes nothing and starts nothing.
    for (const char* name : {"SaveItem(1)", "SaveItem(2)"}) {
        prompter.clear();
        // An empty file list in the queue acts as a cancelled save dialog.
        prompter.files.enqueue(QStringList());
        w->findChild<QAction*>(QLatin1String(name))->trigger();
        // Exactly one save dialog per entry; the prompter was cleared before each trigger.
        QCOMPARE(prompter.saveDialogPaths.size(), 1);
        QCOMPARE(app.InfoLine.text(), QStringLiteral(" Saving the file list was cancelled..."));
    }
    // The legend block entries need a slideshow, and then a selection in
    // the Java file list.
    QVERIFY(!w->findChild<QAction*>(QStringLiteral("PopUpJavaItem(12)"))->isEnabled());
    // The Save menu is checked through its menuAction, which disables the whole sub-menu.
    QVERIFY(!w->findChild<QMenu*>(QStringLiteral("m_save"))->menuAction()->isEnabled());
    // The first window is deleted, and a second one is built after the settings below are written,
    // so that it opens on the slideshow folder.
    delete w.data();
    app.settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
    const QString show = QDir::cleanPath(
        SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
    app.settings.write(QStringLiteral("OpenPathImg"), show);
    w = new frmMain(app);
    w->show();
    // SlideshowItem(0) loads the slideshow; the fixture gives List1 three entries.
    w->findChild<QAction*>(QStringLiteral("SlideshowItem(0)"))->trigger();
    QCOMPARE(app.List1.count(), 3);
    // Clearing the selection means every legend entry finds nothing chosen and only asks " SELECT
    // FILES ?".
    app.List1.selectAll(false);
    for (const char* name : {"SaveSlideshowItem(4)", "SaveSlideshowItem(6)", "SaveSlideshowItem(7)",
                             "SaveSlideshowItem(9)", "SaveSlideshowItem(10)", "PopUpJavaItem(12)"}) {
        // The prompter is cleared so that titles() holds only this entry's prompts.
        prompter.clear();
        w->findChild<QAction*>(QLatin1String(name))->trigger();
        QCOMPARE(prompter.titles(), QStringList{" SELECT FILES ?"});
    }
    delete w.data();
}

QTEST_MAIN(TestFrmMainExport)
#include "tst_frmmainexport.moc"

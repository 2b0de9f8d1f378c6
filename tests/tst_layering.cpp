// Keeps the code base's two promises that a compiler does not check: logic never
// shows a window, and only the Qt dialogs prompter opens a dialog.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestLayering : public QObject
{
    Q_OBJECT

private slots:
    void logicUsesNoWidgets();
    void onlyThePrompterOpensDialogs();

private:
    static QStringList sources();
};

QStringList TestLayering::sources()
{
    QStringList files;
    QDirIterator it(QStringLiteral(PELMARK_SOURCE_DIR "/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

static bool isWindowFile(const QString& path)
{
    const QString name = path.section(u'/', -1);
    return name.startsWith(QStringLiteral("frm")) || name.startsWith(QStringLiteral("gui")) ||
           name == QStringLiteral("main.cpp");
}

void TestLayering::logicUsesNoWidgets()
{
    const QRegularExpression widgetInclude(
        QStringLiteral(R"(#include\s*[<"](QtWidgets/|QtGui/|Q(Widget|Dialog|MainWindow|MessageBox|Label|PushButton|Application|Image|Pixmap|Painter|Color|Font)\b))"));
    QStringList offenders;
    for (const QString& f : sources()) {
        if (isWindowFile(f))
            continue;
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (widgetInclude.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders.append(f);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

void TestLayering::onlyThePrompterOpensDialogs()
{
    const QRegularExpression dialog(QStringLiteral(R"(\b(QMessageBox|QInputDialog|QFileDialog)\b)"));
    QStringList offenders;
    for (const QString& f : sources()) {
        if (f.endsWith(QStringLiteral("/guiprompter.cpp")) || f.endsWith(QStringLiteral("/guiprompter.h")))
            continue;
        QFile file(f);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (dialog.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders.append(f);
    }
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestLayering)
#include "tst_layering.moc"

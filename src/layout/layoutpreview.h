#pragma once

#include "base/layouttables.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

// How the small layout preview looks: the gradient picture and the labels laid
// over it. The layout editor and the main window draw the same preview from
// this. Sizes and positions are in twips, font sizes in points, colours #RRGGBB.
struct LayoutPreviewLook
{
    QString gradientImage; // full path of the preview picture; empty shows none

    QString legendColour = QStringLiteral("#000000");
    double legendFontPoints = 9;
    int legendWidth = 945;
    int legendHeight = 275;

    QString columnsText = QStringLiteral("||||||"); // one bar per thumbnail column
    QString autoColour = QStringLiteral("#000000");
    QString timeText = QStringLiteral("?"); // " 2 sec" once an interval is chosen
    QString subTitleColour = QStringLiteral("#000000");
    int subTitleTop = 1260;

    // The gradient direction label of the editor.
    bool reversed = false; // the direction shown, which a click on the label turns
    QString reverseText = QStringLiteral("Normal");
    QString reverseColour = QStringLiteral("#0D5C10");
};

// The layout editor's state that outlives its window: the rows of its ten
// lists and which row each shows, the gradients table, the preview look and
// the editor's status line. Operations change it and call notify(); the
// editor window and the main window's preview redraw on changed().
class LayoutPreview final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutPreview)

  public:
    LayoutPreview();

    // The rows each list holds and the row it shows (0-based; -1 none).
    QList<QString> rows[kLayoutListCount];
    int selected[kLayoutListCount];

    // True while the editor loads: the nine choice lists then only show a row
    // and do not apply it.
    bool EditorLoading = false;

    // The twelve gradient rows with full paths (built by Gradients_Load).
    QList<GradientFiles> Gradients;
    // The gradient entry at the editor's opening; Exit returns to it.
    int SavedGradientIndex = 0;
    int SavedReverseGradientSetting = 0;
    // The slideshow's _layout/background_gradient.jpg at the editor's opening
    // (path, whether it existed, its bytes); Exit puts it back.
    QString SavedBackgroundPath;
    bool SavedBackgroundExisted = false;
    QByteArray SavedBackgroundPicture;

    LayoutPreviewLook look;
    QString infoText; // the editor's status line

    int selectedRow(LayoutList list) const { return selected[LayoutList_Index(list)]; }
    QString selectedText(LayoutList list) const;

    void notify() { emit changed(); }

  signals:
    void changed();
};

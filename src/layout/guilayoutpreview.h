#pragma once

#include "layout/previewelements.h"

#include <QLabel>

class LayoutPreview;

// The small layout preview: the gradient picture with the legend, the column
// bars, Auto/Stop, the interval, the subtitle and the two edge strips laid
// over it. The widget is the picture itself; it shows LayoutPreview's look and
// redraws on its changed(). The layout editor and the main window each place
// one, under their own control names, and add what only they have (tips,
// cursors, focus).
class LayoutPreviewWidget final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutPreviewWidget)

  public:
    LayoutPreviewWidget(const LayoutPreview& preview, PreviewPlace place, QWidget* parent);

    // The element's label (the widget itself for the picture).
    QLabel* element(PreviewElement element) const;
    void refresh();

  signals:
    // A left click on an element; list is the layout editor's list that sets it.
    void elementClicked(LayoutList list);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const LayoutPreview& m_preview;
    PreviewPlace m_place;
    QString m_shownGradient;

    QLabel* m_lblLegend = nullptr;
    QLabel* m_lblNumColumns = nullptr;
    QLabel* m_lblAuto = nullptr;
    QLabel* m_lblTimePerSlide = nullptr;
    QLabel* m_lblSubTitle = nullptr;
    QLabel* m_lblHeightStrip = nullptr;
    QLabel* m_lblWidthStrip = nullptr;
};

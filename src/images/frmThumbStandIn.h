#pragma once

// TEMPORARY: stands in for the single image windows (frmImg) until they are
// merged; delete this file pair then and connect ThumbnailPresenter's
// showThumbnail / clearAll and ThumbnailGrid::singleImageRequested to frmImg.

#include <QList>
#include <QObject>
#include <QPointer>

class AppState;
class QWidget;
class ThumbnailPresenter;

class frmThumbStandIn final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmThumbStandIn)

  public:
    frmThumbStandIn(AppState& app, ThumbnailPresenter& presenter, QObject* parent = nullptr);
    ~frmThumbStandIn() override;

    // The windows open now, oldest first.
    QList<QWidget*> windows() const;

  private:
    void closeAll();

    QList<QPointer<QWidget>> m_windows;
};

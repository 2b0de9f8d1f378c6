#pragma once

#include <QObject>
#include <QTimer>

struct UploadState;

// The per-run upload limit's timer (the main window's Timer2): started when a
// twelfth upload is attempted, it frees FTP access again on its third tick,
// one minute apart. tick() is public so that a test clock can drive it.
class UploadBlock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadBlock)

  public:
    explicit UploadBlock(UploadState& upload);

    // Blocks uploads and starts the minute timer.
    void start();
    bool active() const { return m_timer.isActive(); }
    int ticks() const { return m_ticks; }
    QTimer& timer() { return m_timer; }

    // One timer tick: the third one ends the block.
    void tick();

  signals:
    void ticked(int count);
    void freed();

  private:
    UploadState& m_upload;
    QTimer m_timer;
    int m_ticks = 0;
};

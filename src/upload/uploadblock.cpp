/*
 * Sets UploadBlocked and counts minute ticks; the third tick clears it and UploadCounter, then
 * emits freed.
 */
#include "upload/uploadblock.h"

#include "upload/uploadstate.h"

UploadBlock::UploadBlock(UploadState& upload) : m_upload(upload)
{
    m_timer.setObjectName(QStringLiteral("Timer2"));
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, &UploadBlock::tick);
}

void UploadBlock::start()
{
    m_upload.UploadBlocked = true;
    // Starting again while the timer runs keeps the count, so the block is not extended.
    if (!m_timer.isActive()) {
        m_ticks = 0;
        m_timer.start();
    }
}

void UploadBlock::tick()
{
    ++m_ticks;
    if (m_ticks < 3) {
        emit ticked(m_ticks);
        return;
    }
    m_upload.UploadBlocked = false;
    m_upload.UploadCounter = 0;
    m_ticks = 0;
    m_timer.stop();
    emit freed();
}

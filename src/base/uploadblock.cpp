/*
 * Blocks uploads for three minutes. start sets UploadBlocked and starts a one-minute timer. The
 * first two ticks report their count, and the third clears the block and the upload counter and
 * stops the timer.
 */
#include "base/uploadblock.h"

#include "app/appstate.h"

UploadBlock::UploadBlock(AppState& app) : m_app(app)
{
    m_timer.setObjectName(QStringLiteral("Timer2"));
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, &UploadBlock::tick);
}

void UploadBlock::start()
{
    m_app.UploadBlocked = true;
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
    m_app.UploadBlocked = false;
    m_app.UploadCounter = 0;
    m_ticks = 0;
    m_timer.stop();
    emit freed();
}

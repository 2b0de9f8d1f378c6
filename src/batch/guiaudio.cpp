/*
 * Plays a list of audio files one after another on a single lazily created media player, moving on
 * through the player's own signals rather than a waiting loop. start() resets any earlier walk,
 * sets the list and calls playNext(), which steps m_index forward, loads and plays each file, and
 * arms the start watchdog. The watchdog, an error, or the end of a file each lead back to
 * playNext(), and playNext() or stop() emits finished. m_index is -1 whenever no walk is active,
 * and every handler checks it first.
 */
#include "batch/guiaudio.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace {

// A file the player has not started within this time is skipped, so that a
// broken back end or a busy device never leaves the button waiting.
constexpr int kStartTimeoutMs = 5000;

} // namespace

AudioPlayback::AudioPlayback(QObject* parent) : QObject(parent)
{
    // One single-shot watchdog serves every file: playNext() restarts it for each file and
    // reaching PlayingState cancels it.
    m_startWatch = new QTimer(this);
    m_startWatch->setSingleShot(true);
    m_startWatch->setInterval(kStartTimeoutMs);
    connect(m_startWatch, &QTimer::timeout, this, [this] {
        // A timeout that arrives after stop() or after the last file has no file to report.
        if (m_index < 0)
            return;
        emit failed(QStringLiteral(" Unable to play: ") + QFileInfo(m_paths.value(m_index)).fileName());
        playNext();
    });
}

AudioPlayback::~AudioPlayback() = default;

bool AudioPlayback::Device_Available()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool AudioPlayback::start(const QStringList& paths, int volume, QString* error)
{
    // A walk already running ends here and emits finished before the new one begins.
    stop();
    if (paths.isEmpty()) {
        *error = QStringLiteral("No audio file is selected.");
        return false;
    }
    if (!Device_Available()) {
        *error =
            QStringLiteral("No audio output device was found on this computer, so the audio files cannot "
                           "be played.");
        return false;
    }
    // The player, its output and their connections are made once and reused by every later
    // start().
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &AudioPlayback::onStatus);
        connect(m_player, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    if (state == QMediaPlayer::PlayingState)
                        m_startWatch->stop();
                });
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) {
                    if (m_index < 0)
                        return;
                    m_startWatch->stop();
                    emit failed(QStringLiteral(" Unable to play ") +
                                QFileInfo(m_paths.value(m_index)).fileName() + QStringLiteral(": ") + text);
                    // Not from inside the player's own signal.
                    const int failing = m_index;
                    // The index is captured so that a skip arriving late does nothing if stop(),
                    // the watchdog or an end of media has already moved the walk on.
                    QTimer::singleShot(0, this, [this, failing] {
                        if (m_index == failing)
                            playNext();
                    });
                });
    }
    m_paths = paths;
    // playNext() first increments, so -1 makes the first file index 0.
    m_index = -1;
    // This comes after the output exists, because setVolume() does nothing while m_output is null.
    setVolume(volume);
    playNext();
    return true;
}

void AudioPlayback::stop()
{
    m_startWatch->stop();
    // Read before the reset, so that stopping an idle player emits no finished.
    const bool wasPlaying = m_index >= 0;
    m_index = -1;
    m_paths.clear();
    if (m_player) {
        m_player->stop();
        // The empty source releases the file the player had open.
        m_player->setSource(QUrl());
    }
    if (wasPlaying)
        emit finished();
}

void AudioPlayback::setVolume(int percent)
{
    // Values are clamped and scaled to the output's 0 to 1 range: 40 gives 0.4, and 150 gives 1.0.
    if (m_output)
        m_output->setVolume(float(qBound(0, percent, 100)) / 100.0f);
}

void AudioPlayback::playNext()
{
    // A file that failed or timed out also gets fileEnded, after its failed message.
    if (m_index >= 0 && m_index < m_paths.size())
        emit fileEnded(m_paths.at(m_index));
    ++m_index;
    // Past the last file the walk resets to idle in the same way stop() does.
    if (m_index >= m_paths.size()) {
        m_startWatch->stop();
        m_index = -1;
        m_paths.clear();
        m_player->setSource(QUrl());
        emit finished();
        return;
    }
    const QString path = m_paths.at(m_index);
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
    m_startWatch->start();
    emit fileStarted(path);
}

void AudioPlayback::onStatus()
{
    // The advance is deferred to a later event-loop turn and rechecks m_index, since stop() may
    // run in between.
    if (m_index >= 0 && m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        QTimer::singleShot(0, this, [this] {
            if (m_index >= 0)
                playNext();
        });
}

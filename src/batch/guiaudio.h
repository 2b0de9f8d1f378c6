#pragma once

#include <QObject>
#include <QStringList>

class QAudioOutput;
class QMediaPlayer;
class QTimer;

// Plays the batch mode's selected audio files one after another (the main
// window's media player). Everything is driven by the player's signals, so the
// window never waits in a loop: a file that does not start playing within a
// few seconds, or that the player cannot read, is reported and skipped.
class AudioPlayback final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AudioPlayback)

  public:
    explicit AudioPlayback(QObject* parent = nullptr);
    ~AudioPlayback() override;

    // True when the system has an audio output device to play on.
    static bool Device_Available();

    // Starts playing paths in order at volume (0-100). False, with the reason,
    // when nothing can be played (no device, no file).
    bool start(const QStringList& paths, int volume, QString* error);
    // Stops the file playing and the rest of the walk.
    void stop();
    bool isPlaying() const { return m_index >= 0; }
    void setVolume(int percent);

  signals:
    void fileStarted(const QString& path);
    void fileEnded(const QString& path);
    void failed(const QString& message);
    void finished();

  private:
    void playNext();
    void onStatus();

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
    QTimer* m_startWatch = nullptr; // a file must start playing in time
    QStringList m_paths;
    int m_index = -1;
};

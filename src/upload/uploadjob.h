#pragma once

#include "upload/upload.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class Prompter;

// Runs a connection check or an upload off the window thread, so the windows
// stay responsive while files travel. Status, progress and the end are
// signalled to the thread this object lives in; questions are asked there,
// through the prompter, while the run waits for the answer. One run at a time.
class UploadJob final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadJob)

public:
    explicit UploadJob(Prompter& prompter, QObject* parent = nullptr);
    // Waits for a run still going (its questions are answered No).
    ~UploadJob() override;

    // False, and nothing started, while a run is going.
    bool startUpload(const UploadJobInput& input);
    bool startCheck(const FtpLogin& login, double pause);
    bool running() const { return m_running; }

signals:
    void status(const QString& text);
    void progress(int percent);
    void uploadFinished(int sent, const UploadResult& result);
    void checkFinished(bool connected);

private:
    class Reporter;
    bool start(std::function<void(UploadReporter&)> work);
    void join();

    Prompter& m_prompter;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_workDone{true}; // the thread has nothing left to do
};

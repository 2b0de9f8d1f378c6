#include "upload/uploadjob.h"

#include "base/prompter.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

class UploadJob::Reporter final : public UploadReporter
{
public:
    explicit Reporter(UploadJob& job) : m_job(job) {}

    void status(const QString& text) override
    {
        QMetaObject::invokeMethod(&m_job, [job = &m_job, text] { emit job->status(text); }, Qt::QueuedConnection);
    }
    void progress(int percent) override
    {
        QMetaObject::invokeMethod(&m_job, [job = &m_job, percent] { emit job->progress(percent); },
                                  Qt::QueuedConnection);
    }
    Prompter::Answer ask(Prompter::Icon icon, Prompter::Buttons buttons, int defaultButton, const QString& title,
                         const QString& text) override
    {
        Prompter::Answer answer = Prompter::Answer::No;
        if (m_job.m_abandoned)
            return answer;
        // Asked in the window thread; this thread waits for the answer.
        QMetaObject::invokeMethod(
            &m_job,
            [&] {
                if (!m_job.m_abandoned)
                    answer = m_job.m_prompter.message(icon, buttons, defaultButton, title, text);
            },
            Qt::BlockingQueuedConnection);
        return answer;
    }
    void wait(double seconds) override
    {
        // The pause is for reading the status; the window keeps running meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!m_job.m_abandoned && std::chrono::steady_clock::now() < end)
            QThread::msleep(20);
    }

private:
    UploadJob& m_job;
};

UploadJob::UploadJob(Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter)
{
    qRegisterMetaType<UploadResult>("UploadResult");
}

UploadJob::~UploadJob()
{
    m_abandoned = true;
    // A question the run is waiting on is answered (No) by this loop.
    while (m_running && !m_workDone) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    join();
}

void UploadJob::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool UploadJob::start(std::function<void(UploadReporter&)> work)
{
    if (m_running)
        return false;
    join();
    m_running = true;
    m_workDone = false;
    m_thread = std::thread([this, work = std::move(work)] {
        Reporter reporter(*this);
        work(reporter);
        m_workDone = true;
    });
    return true;
}

bool UploadJob::startUpload(const UploadJobInput& input)
{
    return start([this, input](UploadReporter& reporter) {
        UploadResult result;
        const int sent = Slideshow_Upload(input, reporter, result);
        QMetaObject::invokeMethod(
            this,
            [this, sent, result] {
                m_running = false;
                join();
                emit uploadFinished(sent, result);
            },
            Qt::QueuedConnection);
    });
}

bool UploadJob::startCheck(const FtpLogin& login, double pause)
{
    return start([this, login, pause](UploadReporter& reporter) {
        const bool connected = Internet_CheckConnection(login, pause, reporter);
        QMetaObject::invokeMethod(
            this,
            [this, connected] {
                m_running = false;
                join();
                emit checkFinished(connected);
            },
            Qt::QueuedConnection);
    });
}

// Its meta-object code here rather than in the library-wide one: a program
// that never uploads (pelmark-cli) then links no FTP client.
#include "moc_uploadjob.cpp"

#include "upload/uploadjob.h"

#include "base/prompter.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

// A question the run waits on: answered in the window thread, or given up
// (No) when the job is cancelled or goes away first.
struct UploadJob::Question
{
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false;
    Prompter::Answer answer = Prompter::Answer::No;

    void give(Prompter::Answer a)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (answered)
                return;
            answer = a;
            answered = true;
        }
        done.notify_all();
    }
};

class UploadJob::Reporter final : public UploadReporter
{
  public:
    explicit Reporter(UploadJob& job) : m_job(job) {}

    void status(const QString& text) override { m_job.reportStatus(text); }
    void progress(int percent) override { m_job.reportProgress(percent); }
    Prompter::Answer ask(Prompter::Icon icon, Prompter::Buttons buttons, int defaultButton,
                         const QString& title, const QString& text) override
    {
        if (m_job.cancelling())
            return Prompter::Answer::No;
        auto question = std::make_shared<Question>();
        {
            const std::lock_guard<std::mutex> lock(m_job.m_questionMutex);
            m_job.m_question = question;
        }
        // cancel() sets its flag before it looks for the question: one of the
        // two sees the other.
        if (m_job.cancelling())
            question->give(Prompter::Answer::No);
        // Asked in the window thread; this thread waits for the answer, which
        // cancel() or the job's end may also give (No).
        QMetaObject::invokeMethod(
            &m_job,
            [job = &m_job, question, icon, buttons, defaultButton, title, text] {
                if (!question->answered && !job->cancelling())
                    question->give(job->m_prompter.message(icon, buttons, defaultButton, title, text));
                else
                    question->give(Prompter::Answer::No);
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(question->mutex);
        question->done.wait(lock, [&] { return question->answered; });
        const Prompter::Answer answer = question->answer;
        lock.unlock();
        const std::lock_guard<std::mutex> guard(m_job.m_questionMutex);
        m_job.m_question.reset();
        return answer;
    }
    void wait(double seconds) override
    {
        // The pause is for reading the status; the window keeps running meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!m_job.cancelling() && std::chrono::steady_clock::now() < end)
            QThread::msleep(20);
    }

  private:
    UploadJob& m_job;
};

UploadJob::UploadJob(Prompter& prompter, QObject* parent) : Job(parent), m_prompter(prompter)
{
    qRegisterMetaType<UploadResult>("UploadResult");
}

UploadJob::~UploadJob()
{
    stop();
}

void UploadJob::cancel()
{
    if (!running())
        return;
    Job::cancel();
    std::shared_ptr<Question> question;
    {
        const std::lock_guard<std::mutex> lock(m_questionMutex);
        question = m_question;
    }
    if (question)
        question->give(Prompter::Answer::No);
}

bool UploadJob::start(std::function<std::function<void()>(UploadReporter&)> work)
{
    return run([this, work = std::move(work)] {
        Reporter reporter(*this);
        return work(reporter);
    });
}

bool UploadJob::startUpload(UploadJobInput input)
{
    input.cancel = &cancelFlag();
    return start([this, input](UploadReporter& reporter) -> std::function<void()> {
        UploadResult result;
        const int sent = Slideshow_Upload(input, reporter, result);
        return [this, sent, result] { emit uploadFinished(sent, result); };
    });
}

bool UploadJob::startCheck(const FtpLogin& login, double pause)
{
    return start([this, login, pause](UploadReporter& reporter) -> std::function<void()> {
        ConnectionCheck check;
        const bool connected = Internet_CheckConnection(login, pause, reporter, &check);
        return [this, connected, check] {
            m_lastCheck = check;
            emit checkFinished(connected);
        };
    });
}

bool UploadJob::startPlan(UploadJobInput input)
{
    input.cancel = &cancelFlag();
    return start([this, input](UploadReporter& reporter) -> std::function<void()> {
        reporter.status(QStringLiteral(" Listing the web server's files for the plan..."));
        UploadPlan plan;
        const FtpResult made = Upload_Plan(input, plan);
        return [this, made, plan] {
            m_lastPlan = plan;
            m_lastPlanResult = made;
            emit planFinished(made.ok);
        };
    });
}

// Its meta-object code here rather than in the library-wide one: a program
// that never uploads (pelmark-cli) then links no FTP client.
#include "moc_uploadjob.cpp"

#pragma once

#include "base/job.h"
#include "upload/upload.h"

#include <functional>
#include <memory>
#include <mutex>

class Prompter;

// Runs a connection check or an upload off the window thread, so the windows
// stay responsive while files travel. Status, progress and the end are
// signalled to the thread this object lives in; questions are asked there,
// through the prompter, while the run waits for the answer, so the upload is
// never waited on with Job::wait(). One run at a time; cancel() stops it
// between files and aborts the transfer under way.
class UploadJob final : public Job
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadJob)

  public:
    explicit UploadJob(Prompter& prompter, QObject* parent = nullptr);
    // Cancels a run still going (a question it waits on is answered No) and
    // waits for it to end, without running the event loop.
    ~UploadJob() override;

    // False, and nothing started, while a run is going. The input's cancel
    // flag is the job's own.
    bool startUpload(UploadJobInput input);
    bool startCheck(const FtpLogin& login, double pause);
    // Makes the upload's plan (Upload_Plan): nothing is written to the server.
    bool startPlan(UploadJobInput input);
    // How the last connection check's login went (valid after checkFinished).
    const ConnectionCheck& lastCheck() const { return m_lastCheck; }
    // The last plan and how its login went (valid after planFinished).
    const UploadPlan& lastPlan() const { return m_lastPlan; }
    const FtpResult& lastPlanResult() const { return m_lastPlanResult; }
    // Asks the run to stop; uploadFinished still comes, with what was done.
    // A question the run waits on is answered No.
    void cancel() override;

  signals:
    void uploadFinished(int sent, const UploadResult& result);
    void checkFinished(bool connected);
    void planFinished(bool made);

  private:
    class Reporter;
    struct Question;
    bool start(std::function<std::function<void()>(UploadReporter&)> work);

    Prompter& m_prompter;
    ConnectionCheck m_lastCheck;
    UploadPlan m_lastPlan;
    FtpResult m_lastPlanResult;
    std::mutex m_questionMutex;
    std::shared_ptr<Question> m_question; // the one the run waits on, if any
};

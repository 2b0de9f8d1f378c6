#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The one shape of Pelmark's long jobs (the upload, the image-size scan, the
// display copies of a save): a job is started with its input as a value and
// works on its own thread; it tells how it goes by status and progress, ends
// with a result (each job's own typed finished signal, then ended()), and can
// be cancelled. Nothing here runs the event loop: a caller that must have the
// result before it goes on waits on the job itself (wait()), which hands it
// the job's reports and its end on the waiting thread.
//
// A job belongs to the thread it lives in; start, cancel and wait are called
// there. One run at a time.
class Job : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Job)

  public:
    explicit Job(QObject* parent = nullptr);
    ~Job() override;

    // From start until the end is delivered (the finished signal).
    bool running() const { return m_running; }
    bool cancelling() const { return m_cancel; }
    // Asks the run to stop as soon as it can; its end still comes, with what
    // was done.
    virtual void cancel();
    // Waits on this thread, without the event loop, for the run to end:
    // status and progress are emitted here as they come, then the end. For
    // jobs that ask the user nothing while they run.
    void wait();

  signals:
    void status(const QString& text);
    void progress(int percent);
    // After the job's own finished signal.
    void ended();

  protected:
    // What a run does on the job's thread; it gives back what delivers its
    // result (emits the typed finished signal) on the job's owner thread.
    using Work = std::function<std::function<void()>()>;
    // False, and nothing started, while a run is going.
    bool run(Work work);
    // From the run: queued to the owner thread (or to a wait()).
    void reportStatus(const QString& text);
    void reportProgress(int percent);
    // A report of the job's own (a signal of its type), in order with the rest.
    void report(std::function<void()> emitter);
    std::atomic<bool>& cancelFlag() { return m_cancel; }
    // Cancels a run still going and waits for its thread, without the event
    // loop; its end is not delivered. For destructors only: derived jobs call
    // it first in theirs, as the run may use their members.
    void stop();

  private:
    struct Report
    {
        enum Kind
        {
            Status,
            Progress,
            Own,
            End
        } kind = Status;
        QString text;
        int percent = 0;
        std::function<void()> emitter;
    };
    void post(Report report);
    // Emits the reports there are; true once the end was among them.
    bool deliver();
    void join();

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<Report> m_reports;
    std::function<void()> m_finish; // the result's delivery, once the run is over
};

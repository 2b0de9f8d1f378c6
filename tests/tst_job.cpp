// The common shape of the long jobs: a job counting to its input, with the
// reports and the end a caller gets by the event loop or by waiting on it.

#include "base/job.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

// Counts to its input, reporting each step; holds at a step while told to.
class CountJob final : public Job
{
    Q_OBJECT

  public:
    ~CountJob() override { stop(); }
    bool start(int to)
    {
        return run([this, to]() -> std::function<void()> {
            int counted = 0;
            while (counted < to && !cancelFlag()) {
                while (hold && !cancelFlag())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++counted;
                reportStatus(QStringLiteral("step %1").arg(counted));
                reportProgress(counted * 100 / to);
            }
            return [this, counted] { emit finished(counted); };
        });
    }
    std::atomic<bool> hold{false};

  signals:
    void finished(int counted);
};

} // namespace

class TestJob : public QObject
{
    Q_OBJECT

  private slots:
    void waitDeliversEverythingInOrderWithoutTheEventLoop();
    void theEventLoopDeliversTheSame();
    void oneRunAtATimeAndCancelStillEnds();
    void deletingARunningJobWaitsForIt();
};

void TestJob::waitDeliversEverythingInOrderWithoutTheEventLoop()
{
    CountJob job;
    QStringList seen;
    connect(&job, &Job::status, &job, [&](const QString& text) { seen << text; });
    connect(&job, &Job::progress, &job, [&](int percent) { seen << QString::number(percent); });
    connect(&job, &CountJob::finished, &job, [&](int counted) {
        QVERIFY(!job.running()); // the receiver may start the next run
        seen << QStringLiteral("finished %1").arg(counted);
    });
    connect(&job, &Job::ended, &job, [&] { seen << QStringLiteral("ended"); });
    QVERIFY(job.start(2));
    QVERIFY(job.running());
    job.wait();
    QVERIFY(!job.running());
    QCOMPARE(seen,
             (QStringList{QStringLiteral("step 1"), QStringLiteral("50"), QStringLiteral("step 2"),
                          QStringLiteral("100"), QStringLiteral("finished 2"), QStringLiteral("ended")}));
    // The queued deliveries that follow find nothing left to tell.
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 6);
    job.wait(); // nothing running: returns at once
}

void TestJob::theEventLoopDeliversTheSame()
{
    CountJob job;
    QSignalSpy statuses(&job, &Job::status);
    QSignalSpy finished(&job, &CountJob::finished);
    QVERIFY(job.start(3));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toInt(), 3);
    QCOMPARE(statuses.size(), 3);
    QCOMPARE(statuses.last().first().toString(), QStringLiteral("step 3"));
}

void TestJob::oneRunAtATimeAndCancelStillEnds()
{
    CountJob job;
    QSignalSpy finished(&job, &CountJob::finished);
    job.hold = true;
    QVERIFY(job.start(1000));
    QVERIFY(!job.start(1));
    job.cancel();
    QVERIFY(job.cancelling());
    job.wait();
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().toInt() < 1000);
    // A new run after the end.
    job.hold = false;
    QVERIFY(job.start(1));
    job.wait();
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.last().first().toInt(), 1);
    QVERIFY(!job.cancelling());
}

void TestJob::deletingARunningJobWaitsForIt()
{
    auto* job = new CountJob;
    int finished = 0;
    connect(job, &CountJob::finished, this, [&] { ++finished; });
    job->hold = true;
    QVERIFY(job->start(5));
    delete job; // cancels and joins; the end is not told to anyone
    QCoreApplication::processEvents();
    QCOMPARE(finished, 0);
}

QTEST_GUILESS_MAIN(TestJob)
#include "tst_job.moc"

#pragma once
// The PDF tools the printing tests read printouts with.
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv::test {

// The standard output of a program; empty when it could not run or failed.
inline QString runTool(const QString& program, const QStringList& arguments, int timeoutMs = 30000) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString& path) { return runTool("pdftotext", {"-layout", path, "-"}); }

inline int pdfPages(const QString& path) {
    for (const QString& line : runTool("pdfinfo", {path}).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return 0;
}

// The folder the PDF printer queue writes its files to: PDF in the user's home.
inline QDir pdfFolder() {
    const passwd* user = ::getpwuid(::geteuid());
    return QDir(QString::fromLocal8Bit(user ? user->pw_dir : "/root") + "/PDF");
}

inline QStringList pdfFileNames() { return pdfFolder().entryList({"*.pdf"}, QDir::Files, QDir::Name); }

// The paths of the PDF files the queue wrote since `before` (names), once `count`
// of them are complete (have pages); empty when they did not come in time.
inline QStringList newPdfs(const QStringList& before, int count) {
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        QStringList ready;
        for (const QString& name : pdfFileNames())
            if (!before.contains(name) && pdfPages(pdfFolder().filePath(name)) > 0) ready << pdfFolder().filePath(name);
        if (ready.size() >= count) return ready;
        QThread::msleep(300);
    }
    return {};
}

// Tests that print on the queue hold this for their whole run: they find their
// printouts as the files that appeared meanwhile, so two of them printing at once
// (CTest runs test programs in parallel) would read each other's files. Tests that
// change another queue's state for a moment hold the lock of that queue.
class PdfQueueLock {
public:
    explicit PdfQueueLock(const std::string& queue = "quorvante-pdf")
        : fd_(::open(("/tmp/" + queue + "-queue.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~PdfQueueLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    PdfQueueLock(const PdfQueueLock&) = delete;
    PdfQueueLock& operator=(const PdfQueueLock&) = delete;

private:
    int fd_;
};

}  // namespace qv::test

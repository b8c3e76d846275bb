#pragma once
// The PDF tools the printing tests read printouts with.
#include <QProcess>
#include <QString>
#include <QStringList>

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

}  // namespace qv::test

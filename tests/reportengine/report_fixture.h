#pragma once
// Shared pieces of the report engine's tests: a run/stop/student database, layouts on disk, and
// reading pages and exported files back.

#include <sys/resource.h>
#include <QString>
#include <QStringList>
#include <csignal>
#include <memory>

#include "platform/db/database.h"
#include "reportengine/document.h"
#include "reportengine/report.h"

namespace zv::report::test {

// RUNS(RUN, DESCRIPTION, STARTTIME), STOPS(INT_STOPID, RUN, RUNSEQ, ADDR1, NUM_STUDENTS),
// STUDENTS(INT_STOPID, STUDNAME, GRADE). Stop ids run from 1 over all runs; names are "Student r-s-k".
void makeRunDatabase(const QString& path, int runs, int stopsPerRun, int studentsPerStop);

void writeText(const QString& path, const QString& text);
QString readText(const QString& path);

// The texts of a page, top to bottom and left to right.
QStringList pageTexts(const Page& page);
QStringList allTexts(const Document& document);

// Runs a program and returns what it wrote; empty when it failed.
QString programOutput(const QString& program, const QStringList& arguments);

// The stop report: runs grouped with a new page each, stops as detail, a students subreport file
// bound by stop id, sums in the group footer, page n of m in the footer.
QString stopLayoutXml(const QString& subreportFile = QStringLiteral("students.rpx"));
QString studentLayoutXml();

// While it lives, no file of this process may grow past `bytes`: a write beyond fails as on a full
// disk (EFBIG instead of the signal that would end the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
};

}  // namespace zv::report::test

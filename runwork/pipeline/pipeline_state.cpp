/*
 * Sends each log line either to the sink, when one is set, or to the end of log.txt, and makes the
 * lines' time text from the system clock.
 */
#include "runwork/pipeline/pipeline_state.h"

#include "foundation/small_routines.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"

namespace zv::runwork {

PipelineLog::PipelineLog(const QString& progPath)
    : m_path(sys::joinPath(progPath, QStringLiteral("log.txt"))) {}

void PipelineLog::write(const QString& line) const {
    if (m_sink) {
        m_sink(line);
        return;
    }
    AppendToTextFile(m_path, line, AppendOptions{.retryPauseSeconds = 3});
}

QString logTime() {
    return text::dateTimeText(sys::now());
}

}  // namespace zv::runwork

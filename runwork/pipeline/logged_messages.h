#pragma once
// The messages of the pipeline's programs, which run without a person at the screen: each goes to standard
// error and, once the program folder is known, to log.txt, and takes its default answer.

#include <QString>
#include <functional>

#include "platform/system/seams.h"

namespace zv::runwork {

class LoggedMessages final : public sys::MessageSink {
public:
    QString logFile;
    std::function<void()> beforeShow;  // once, before the first message
    sys::Answer show(const sys::Message& m) override;

private:
    class Quiet final : public sys::MessageSink {
    public:
        sys::Answer show(const sys::Message& m) override;
    } m_quiet;
};

}  // namespace zv::runwork

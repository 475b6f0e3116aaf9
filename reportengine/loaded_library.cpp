/*
 * Opens a shared library once, in the constructor, and looks its functions up by name; a failed
 * opening is kept as text and thrown when a function is asked for.
 */
#include "reportengine/loaded_library.h"

#include <dlfcn.h>

#include "platform/system/error.h"
#include "reportengine/report_error.h"

namespace zv::report {

LoadedLibrary::LoadedLibrary(const char* name, QString what)
    : m_name(QString::fromLatin1(name)),
      m_what(std::move(what)),
      m_handle(dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
    if (m_handle == nullptr) {
        // The loader's message is copied at once, since a later dl call may overwrite or clear it.
        m_loadError = QString::fromLocal8Bit(dlerror());
    }
}

void* LoadedLibrary::address(const char* symbol) const {
    if (m_handle == nullptr) {
        throw Error(ErrExportFailed,
                    QStringLiteral("%1 (%2) could not be loaded: %3").arg(m_what, m_name, m_loadError));
    }
    void* found = dlsym(m_handle, symbol);
    if (found == nullptr) {
        throw Error(
            ErrExportFailed,
            QStringLiteral("%1 (%2) has no function %3.").arg(m_what, m_name, QString::fromLatin1(symbol)));
    }
    return found;
}

}  // namespace zv::report

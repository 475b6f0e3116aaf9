#pragma once
// A library that only a rare export needs, loaded on its first use instead of at the start of every
// program that links the report engine: the workbook and TIFF writers. It stays loaded.

#include <QString>

namespace zv::report {

class LoadedLibrary {
public:
    // `name` as the dynamic loader knows it ("libtiff.so.6"); `what` names it in errors ("The TIFF
    // writer").
    LoadedLibrary(const char* name, QString what);

    // The library's function `symbol`. Throws zv::Error (ErrExportFailed) when the library or the
    // function cannot be found.
    template <typename Function>
    Function function(const char* symbol) const {
        return reinterpret_cast<Function>(address(symbol));
    }

private:
    void* address(const char* symbol) const;

    QString m_name;
    QString m_what;
    void* m_handle = nullptr;
    QString m_loadError;
};

// Declares, in a struct that holds a LoadedLibrary `library`, the member `name` of the library
// function's own type, found by that name.
#define ZV_LOADED_FUNCTION(name) decltype(&::name) name = library.function<decltype(&::name)>(#name)

}  // namespace zv::report

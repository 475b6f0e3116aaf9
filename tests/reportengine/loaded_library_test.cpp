#include <gtest/gtest.h>

#include "reportengine/loaded_library.h"
#include "reportengine/report_error.h"

using namespace zv;
using namespace zv::report;

namespace {

// A writer that is not installed, or lacks a function, is an export error that names it, not a crash.
TEST(LoadedLibrary, AMissingLibraryOrFunctionIsAnExportErrorThatNamesIt) {
    const struct {
        const char* library;
        const char* function;
        const char* said;
    } cases[] = {
        {"libzivavid-no-such-writer.so.1", "write",
         "The test writer (libzivavid-no-such-writer.so.1) could not be loaded"},
        {"libc.so.6", "zivavid_no_such_function",
         "The test writer (libc.so.6) has no function zivavid_no_such_function."},
    };
    for (const auto& c : cases) {
        const LoadedLibrary library(c.library, QStringLiteral("The test writer"));
        try {
            library.function<void (*)()>(c.function);
            ADD_FAILURE() << c.library << " " << c.function;
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), ErrExportFailed);
            EXPECT_TRUE(error.description().startsWith(QLatin1String(c.said)))
                << error.description().toStdString();
        }
    }
    // A function that is there is found.
    const LoadedLibrary libc("libc.so.6", QStringLiteral("The C library"));
    EXPECT_EQ(libc.function<size_t (*)(const char*)>("strlen")("four"), 4U);
}

}  // namespace

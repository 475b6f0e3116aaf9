/*
 * Gives the start settings of the maintenance programs as plain values, chiefly which databases
 * are opened before the window appears. Repair, Restore and Attach start with none and Backup with
 * the first three, while Zevavad starts with all, which its window then closes before working on
 * the files.
 */
#include "dbtools/shared/start_options.h"

namespace zv::dbtools {

StartOptions zevavadOptions() {
    // The fields must stay in the order in which StartOptions declares them, or this does not
    // compile; a field left out keeps its default.
    return {.programName = QStringLiteral("Zevavad"),
            .title = QStringLiteral("Zevavad"),
            .startupModule = QStringLiteral("mdlZevavadStartup"),
            .databases = Databases::all(),
            .takesUserId = true,
            .signOnTag = QStringLiteral("ZEVAVAD")};
}

StartOptions repairOptions() {
    // No connection at start: the repair may replace the files.
    return {.programName = QStringLiteral("Repair"),
            .title = QStringLiteral("Repair"),
            .startupModule = QStringLiteral("mdlRepairStartup"),
            .databases = Databases::none()};
}

StartOptions backupOptions() {
    return {.programName = QStringLiteral("Backup"),
            .title = QStringLiteral("Backup"),
            .startupModule = QStringLiteral("BackupStartup"),
            .databases = Databases::firstThree()};
}

StartOptions restoreOptions() {
    // Only the work database, which the window opens without its links.
    return {.programName = QStringLiteral("Restore"),
            .title = QStringLiteral("Restore"),
            .startupModule = QStringLiteral("mdlRestoreStartup"),
            .databases = Databases::none()};
}

StartOptions attachOptions() {
    return {.programName = QStringLiteral("Attach"),
            .title = QStringLiteral("Attach"),
            .startupModule = QStringLiteral("AttachStartup"),
            .databases = Databases::none(),
            .alwaysTrapAtStart = true};
}

}  // namespace zv::dbtools

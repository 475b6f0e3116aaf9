#include "dbtools/archive/zip_archive.h"

#include <unistd.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "platform/system/error.h"

namespace zv::dbtools {
namespace {

// The level the stock zip tool uses: nearly the smallest archive at a fraction of the time of the best.
constexpr zip_uint32_t DeflateLevel = 6;

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t* zip) {
    return QString::fromUtf8(zip_error_strerror(zip_get_error(zip)));
}

}  // namespace

struct ArchiveReader::Zip {
    zip_t* handle = nullptr;
    ~Zip() {
        if (handle != nullptr) {
            zip_discard(handle);
        }
    }
};

void writeArchive(const QString& path, const std::vector<ArchiveEntry>& entries, const ArchiveWatch& watch) {
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    const auto fail = [&](const QString& why) {
        QFile::remove(temporary);
        throw Error(ErrPermissionDenied,
                    QStringLiteral("The backup file %1 could not be written: %2").arg(path, why));
    };
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (zip == nullptr) {
        fail(zipErrorText(code));
    }
    for (const ArchiveEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(zip, entry.data, static_cast<zip_uint64_t>(entry.size), 0);
        const zip_int64_t index =
            source == nullptr ? -1
                              : zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0 || zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                                  DeflateLevel) != 0) {
            const QString why = archiveErrorText(zip);
            if (source != nullptr && index < 0) {
                zip_source_free(source);
            }
            zip_discard(zip);
            fail(why);
        }
    }
    // The entries are deflated while the archive closes: that is where it tells how far it is and
    // where a cancellation stops it.
    const auto progress = [](zip_t*, double done, void* watching) {
        static_cast<const ArchiveWatch*>(watching)->progress(done);
    };
    const auto cancelled = [](zip_t*, void* watching) {
        return static_cast<const ArchiveWatch*>(watching)->isCancelled() ? 1 : 0;
    };
    if (watch.progress) {
        zip_register_progress_callback_with_state(zip, 0.01, progress, nullptr,
                                                  const_cast<ArchiveWatch*>(&watch));
    }
    if (watch.cancelled) {
        zip_register_cancel_callback_with_state(zip, cancelled, nullptr, const_cast<ArchiveWatch*>(&watch));
    }
    // The archive is written to a file of its own and renamed onto the temporary name here.
    if (watch.isCancelled() || zip_close(zip) != 0) {
        const QString why =
            watch.isCancelled() ? QStringLiteral("the backup was cancelled") : archiveErrorText(zip);
        zip_discard(zip);
        fail(why);
    }
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QFile written(temporary);
        if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0) {
            fail(QStringLiteral("it could not be flushed to the disk"));
        }
    }
    if (watch.isCancelled()) {
        fail(QStringLiteral("the backup was cancelled"));
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        fail(QStringLiteral("it could not be renamed into place"));
    }
}

ArchiveReader::ArchiveReader(const QString& path) : m_path(path), m_zip(std::make_unique<Zip>()) {
    if (!QFileInfo(path).isFile()) {
        throw Error(ErrFileNotFound, QStringLiteral("The backup file %1 does not exist.").arg(path));
    }
    int code = 0;
    m_zip->handle = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (m_zip->handle == nullptr) {
        throw Error(ErrDatabaseCorrupt,
                    QStringLiteral("The backup file %1 is damaged or is not a backup archive (%2).")
                        .arg(path, zipErrorText(code)));
    }
}

ArchiveReader::~ArchiveReader() = default;

std::optional<ArchiveReader::Entry> ArchiveReader::find(const QString& name) const {
    std::optional<Entry> found;
    const zip_int64_t count = zip_get_num_entries(m_zip->handle, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip->handle, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            (st.valid & ZIP_STAT_NAME) == 0) {
            continue;
        }
        const QString entryName = QString::fromUtf8(st.name);
        if (entryName.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        if (found) {
            throw Error(ErrDatabaseCorrupt,
                        QStringLiteral("The backup file %1 holds two entries named %2.").arg(m_path, name));
        }
        found = Entry{i, entryName, (st.valid & ZIP_STAT_SIZE) != 0 ? static_cast<qint64>(st.size) : -1};
    }
    return found;
}

void ArchiveReader::extract(const Entry& entry, const QString& target) const {
    QFile::remove(target);
    QFile out(target);
    zip_file_t* in = nullptr;
    const auto fail = [&](const QString& why) {
        if (in != nullptr) {
            zip_fclose(in);
        }
        out.close();
        QFile::remove(target);
        throw Error(
            ErrDatabaseCorrupt,
            QStringLiteral("%1 could not be taken from the backup file %2: %3").arg(entry.name, m_path, why));
    };
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(out.errorString());
    }
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    in = zip_fopen_index(m_zip->handle, static_cast<zip_uint64_t>(entry.index), 0);
    if (in == nullptr) {
        fail(archiveErrorText(m_zip->handle));
    }
    std::vector<char> buffer(1 << 20);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) {
            fail(QString::fromUtf8(zip_error_strerror(zip_file_get_error(in))));
        }
        if (n == 0) {
            break;
        }
        total += n;
        // Never more than the entry says it holds: the room was checked against that size.
        if (total > entry.size || out.write(buffer.data(), n) != n) {
            fail(total > entry.size ? QStringLiteral("it holds more than its stated size")
                                    : out.errorString());
        }
    }
    if (total != entry.size) {
        fail(QStringLiteral("it holds %1 bytes, not the %2 it states").arg(total).arg(entry.size));
    }
    if (zip_fclose(in) != 0) {
        in = nullptr;
        fail(QStringLiteral("its check sum is wrong"));
    }
    in = nullptr;
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        fail(out.errorString());
    }
    out.close();
}

}  // namespace zv::dbtools
